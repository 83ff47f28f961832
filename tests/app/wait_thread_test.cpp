// The worker whose end the main thread awaits while it keeps serving events.
#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/wait_thread.h"
#include "qt_test_support.h"

namespace tav {
namespace {

TEST(RunInWaitThread, ServesEventsUntilTheWorkerEndsAndRaisesItsError) {
    test_support::TestApplication();
    bool ran = false;
    RunInWaitThread([&] { ran = true; });
    EXPECT_TRUE(ran);

    // A timer of the main thread fires while the worker waits for it.
    std::atomic<bool> fired{false};
    QTimer::singleShot(10, [&] { fired = true; });
    RunInWaitThread([&] {
        while (!fired)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(fired);

    // A blocking call to the main thread is answered during the wait.
    int answer = 0;
    QObject receiver;
    RunInWaitThread([&] {
        QMetaObject::invokeMethod(&receiver, [&] { answer = 42; }, Qt::BlockingQueuedConnection);
    });
    EXPECT_EQ(answer, 42);

    EXPECT_THROW(RunInWaitThread([] { throw std::runtime_error("worker failed"); }), std::runtime_error);
}

} // namespace
} // namespace tav
