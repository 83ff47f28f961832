#include "foundation/threads.h"

#include "foundation/exceptions.h"
#include "foundation/raised_text.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(SimpleThread, RunsTheProcedureOnAnotherThread) {
    std::thread::id worker;
    TSimpleThread t([&] { worker = std::this_thread::get_id(); });
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(t.FatalException(), nullptr);
}

TEST(SimpleThread, SuspendedThreadRunsOnlyWhenStarted) {
    std::atomic<bool> ran{false};
    std::atomic<bool> notified{false};
    TSimpleThread t([&] { ran = true; }, true);
    t.SetOnFinished([&] { notified = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(notified);
    EXPECT_THROW(t.Start(), Exception);
}

TEST(SimpleThread, AnEscapingExceptionIsKeptForTheOwner) {
    std::atomic<bool> notified{false};
    TSimpleThread t([] { throw ECancelled(); }, true);
    t.SetOnFinished([&] { notified = true; });
    t.Start();
    EXPECT_EQ(RaisedText<ECancelled>([&] { t.WaitForAndRethrow(); }), "Cancelled by user");
    EXPECT_NE(t.FatalException(), nullptr);
    EXPECT_TRUE(notified);

    TSimpleThread other([] { throw std::runtime_error("not ours"); });
    other.WaitFor();
    EXPECT_THROW(std::rethrow_exception(other.FatalException()), std::runtime_error);
}

// About 10 MiB of stack: more than the usual 8 MiB default of a thread.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return depth == 0 ? 0 : Recurse(depth - 1) + (frame[0] == static_cast<char>(depth) ? 1 : 0);
}

TEST(SimpleThread, WorkerHasALargeStack) {
    int result = -1;
    TSimpleThread t([&] { result = Recurse(10000); });
    t.WaitForAndRethrow();
    EXPECT_EQ(result, 10000);
}

TEST(StartSimpleThread, RunsAndSurvivesExceptions) {
    std::atomic<int> done{0};
    StartSimpleThread([] { throw std::runtime_error("lost"); });
    for (int i = 0; i < 5; ++i)
        StartSimpleThread([&] { ++done; });
    WaitForSimpleThreads();
    EXPECT_EQ(done, 5);
}

} // namespace
} // namespace tav
