#include "app/wait_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace tav {

void RunInWaitThread(const TThreadProc &Proc) {
    TSimpleThread worker(Proc, true);
    // Wakes the wait below once the worker is done.
    worker.SetOnFinished([] { QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection); });
    worker.Start();
    // Not a nested QEventLoop: after a quit() it would return at once and stop serving the worker.
    while (!worker.Finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    worker.WaitForAndRethrow();
}

} // namespace tav
