#include "app/window_progress.h"

#include <QMetaObject>
#include <QString>
#include <QThread>

#include <exception>

#include "app/batch_run.h"
#include "app/dialog_helpers.h"
#include "app/main_window.h"

namespace tav {

TWindowProgress::TWindowProgress(TMF &Window, TUnattendedProgress *Unattended)
    : FWindow(Window), FUnattended(Unattended) {}

bool TWindowProgress::OnMainThread() const {
    return QThread::currentThread() == FWindow.thread();
}

void TWindowProgress::Post(std::function<void()> call) {
    if (OnMainThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(&FWindow, std::move(call), Qt::QueuedConnection);
}

void TWindowProgress::Send(const std::function<void()> &call) {
    // A blocking call to the own thread would never return.
    if (OnMainThread()) {
        call();
        return;
    }
    // An error on the main thread comes back to the worker rather than into the event loop.
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        &FWindow,
        [&] {
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error) std::rethrow_exception(error);
}

void TWindowProgress::StatusText(const std::string &text, const std::string &detail) {
    if (FUnattended) FUnattended->StatusText(text, detail);
    TMF *window = &FWindow;
    auto show = [window, text = QString::fromStdString(CutProgressText(text)),
                 detail = QString::fromStdString(CutProgressText(detail))] { window->WMStatusText(text, detail); };
    if (FBuilding)
        Post(show);
    else
        Send(show);
}

void TWindowProgress::LineProgress(int currentLine, int linesToAdd) {
    if (FUnattended) FUnattended->LineProgress(currentLine, linesToAdd);
    TMF *window = &FWindow;
    Post([window, currentLine, linesToAdd] { window->WMLineProgress(currentLine, linesToAdd); });
}

void TWindowProgress::DocumentsProgress(int done, int queued) {
    if (FUnattended) FUnattended->DocumentsProgress(done, queued);
    TMF *window = &FWindow;
    Post([window, done, queued] { window->WMBuildProgress(done, queued); });
}

void TWindowProgress::TimeLeft(int milliseconds) {
    if (FUnattended) FUnattended->TimeLeft(milliseconds);
    TMF *window = &FWindow;
    Post([window, milliseconds] { window->WMTimeLeft(milliseconds); });
}

void TWindowProgress::SetStatusMode(bool building) {
    FBuilding = building;
    TMF *window = &FWindow;
    Send([window, building] { window->SetStatusMode(building); });
}

bool TWindowProgress::AskYesNo(const std::string &question) {
    if (FUnattended) return FUnattended->AskYesNo(question);
    bool yes = false;
    TMF *window = &FWindow;
    Send([&yes, window, &question] {
        yes = ShowMessageBox(window, question, "TAV", MB_YESNO | MB_ICONQUESTION) == IDYES;
    });
    return yes;
}

void TWindowProgress::Warning(const std::string &text) {
    if (FUnattended) {
        FUnattended->Warning(text);
        return;
    }
    Send([&text] { ShowWarning(text); });
}

} // namespace tav
