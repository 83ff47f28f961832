// Worker threads that run one procedure each. An exception that escapes the procedure never ends the
// process: the thread keeps it for its owner.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>

#include <pthread.h>

namespace tav {

using TThreadProc = std::function<void()>;

// Deep nesting in analysed code recurses deeply: workers get a large stack.
inline constexpr std::size_t WorkerStackSize = std::size_t{64} << 20;

class TSimpleThread {
public:
    // Runs `proc` on a new thread at once unless `createSuspended`, in which case Start() runs it.
    explicit TSimpleThread(TThreadProc proc, bool createSuspended = false,
                           std::size_t stackSize = WorkerStackSize);
    // Waits for the procedure to end.
    ~TSimpleThread();
    TSimpleThread(const TSimpleThread &) = delete;
    TSimpleThread &operator=(const TSimpleThread &) = delete;

    // Called on the worker thread right after the procedure has ended (also after it raised), e.g. to
    // wake a waiting event loop. Set it before Start(). Its own exceptions are dropped.
    void SetOnFinished(std::function<void()> onFinished);
    // Starts a suspended thread; raises an error when it was started already or cannot be created.
    void Start();
    // Blocks until the procedure has ended (returns at once when it was never started).
    void WaitFor();
    bool Finished() const noexcept { return FFinished.load(std::memory_order_acquire); }
    // The exception that escaped the procedure, or null.
    std::exception_ptr FatalException() const noexcept;
    // WaitFor, then raises the exception that escaped the procedure, if any.
    void WaitForAndRethrow();

private:
    static void *Entry(void *self);
    void Execute();

    TThreadProc FProc;
    std::function<void()> FOnFinished;
    std::size_t FStackSize;
    pthread_t FHandle{};
    bool FStarted = false;
    bool FJoined = false;
    std::atomic<bool> FFinished{false};
    std::exception_ptr FException;
};

// Starts `proc` on its own thread and returns; the caller never waits for it. An exception of `proc`
// ends that thread and nothing else. Threads still running when the process ends are waited for then
// (or earlier by WaitForSimpleThreads).
void StartSimpleThread(TThreadProc proc);
// Waits for every thread started by StartSimpleThread.
void WaitForSimpleThreads();

} // namespace tav
