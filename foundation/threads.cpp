#include "foundation/threads.h"

#include "foundation/exceptions.h"

#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace tav {

TSimpleThread::TSimpleThread(TThreadProc proc, bool createSuspended, std::size_t stackSize)
    : FProc(std::move(proc)), FStackSize(stackSize) {
    if (!createSuspended) Start();
}

TSimpleThread::~TSimpleThread() {
    WaitFor();
}

void TSimpleThread::SetOnFinished(std::function<void()> onFinished) {
    FOnFinished = std::move(onFinished);
}

void TSimpleThread::Start() {
    if (FStarted) throw Exception("Thread already started");
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (FStackSize) pthread_attr_setstacksize(&attr, FStackSize);
    const int rc = pthread_create(&FHandle, &attr, &TSimpleThread::Entry, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) throw Exception(std::string("Cannot start a thread: ") + std::strerror(rc));
    FStarted = true;
}

void TSimpleThread::WaitFor() {
    if (!FStarted || FJoined) return;
    pthread_join(FHandle, nullptr);
    FJoined = true;
}

std::exception_ptr TSimpleThread::FatalException() const noexcept {
    return Finished() ? FException : std::exception_ptr();
}

void TSimpleThread::WaitForAndRethrow() {
    WaitFor();
    if (FException) std::rethrow_exception(FException);
}

void *TSimpleThread::Entry(void *self) {
    static_cast<TSimpleThread *>(self)->Execute();
    return nullptr;
}

void TSimpleThread::Execute() {
    try {
        if (FProc) FProc();
    } catch (...) {
        FException = std::current_exception();
    }
    FFinished.store(true, std::memory_order_release);
    if (FOnFinished) {
        try {
            FOnFinished();
        } catch (...) {
        }
    }
}

// ---- Start and forget

namespace {

class TSimpleThreads {
public:
    ~TSimpleThreads() { WaitForAll(); }

    void Add(TThreadProc proc) {
        std::lock_guard lock(FLock);
        // Reap the threads that have ended.
        FThreads.remove_if([](const std::unique_ptr<TSimpleThread> &t) { return t->Finished(); });
        FThreads.push_back(std::make_unique<TSimpleThread>(std::move(proc)));
    }

    void WaitForAll() {
        std::list<std::unique_ptr<TSimpleThread>> threads;
        {
            std::lock_guard lock(FLock);
            threads.swap(FThreads);
        }
        threads.clear(); // each destructor waits
    }

private:
    std::mutex FLock;
    std::list<std::unique_ptr<TSimpleThread>> FThreads;
};

TSimpleThreads &SimpleThreads() {
    static TSimpleThreads threads;
    return threads;
}

} // namespace

void StartSimpleThread(TThreadProc proc) {
    SimpleThreads().Add(std::move(proc));
}

void WaitForSimpleThreads() {
    SimpleThreads().WaitForAll();
}

} // namespace tav
