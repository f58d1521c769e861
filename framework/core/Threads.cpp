#include "framework/core/Threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <vector>

#include "framework/core/EventLoop.h"

namespace {

// A call a worker waits for, living on the worker's stack until Done.
struct TSyncRequest {
  const std::function<void()>& Method;
  std::exception_ptr Error;
  bool Done = false;
};

// One queue of waiting calls for the process. Changed wakes the workers
// waiting for their call and the main thread waiting for a worker.
struct TSyncQueue {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<TSyncRequest*> Pending;
};

// Never destroyed: a thread that frees itself may still wait on it while the
// program ends, and destroying a condition variable with a waiter blocks the
// exit for ever.
TSyncQueue& SyncQueue() {
  static TSyncQueue& queue = *new TSyncQueue;
  return queue;
}

}  // namespace

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {
  if (EventLoop::IsMainThread()) EventLoop::EnsureApplication();
}

TThread::~TThread() { StopRunning(); }

void TThread::operator delete(TThread* Thread, std::destroying_delete_t) {
  // The descendant's members are still alive here, so a running Execute may
  // go on using them until it has ended.
  Thread->StopRunning();
  Thread->~TThread();
  ::operator delete(Thread);
}

void* TThread::operator new(std::size_t Size) { return ::operator new(Size); }

void TThread::operator delete(void* Memory) { ::operator delete(Memory); }

void TThread::StopRunning() {
  if (!FThread.joinable()) return;
  if (FThread.get_id() == std::this_thread::get_id()) {
    FThread.detach();
    return;
  }
  Terminate();
  WaitUntilFinished();
}

void TThread::AfterConstruction() {
  if (!FCreateSuspended) Start();
}

void TThread::Start() {
  if (FStarted) throw EThread("Cannot call Start on a running or finished thread");
  FStarted = true;
  try {
    FThread = std::thread([this] { ThreadProc(); });
  } catch (const std::system_error& e) {
    FStarted = false;
    throw EThread(Format("Thread creation error: %s", {e.what()}));
  }
}

void TThread::Resume() {
  if (!FStarted) Start();
}

int TThread::WaitFor() {
  if (!FStarted) throw EThread("Cannot wait for a thread that was never started");
  if (FFreeOnTerminate) throw EThread("Cannot wait for a thread that frees itself");
  WaitUntilFinished();
  return FReturnValue;
}

void TThread::WaitUntilFinished() {
  TSyncQueue& queue = SyncQueue();
  const bool serve = EventLoop::IsMainThread();
  {
    std::unique_lock lock(queue.Mutex);
    while (!FFinished) {
      queue.Changed.wait(lock, [&] { return FFinished || (serve && !queue.Pending.empty()); });
      if (FFinished) break;
      lock.unlock();
      CheckSynchronize();
      lock.lock();
    }
  }
  if (FThread.joinable()) FThread.join();
}

void TThread::DoTerminate() {
  if (FOnTerminate) Synchronize([this] { FOnTerminate(this); });
}

void TThread::ThreadProc() {
  try {
    if (!FTerminated) Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  const bool freeThread = FFreeOnTerminate;
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  MarkFinished();
  if (freeThread) delete this;
}

void TThread::MarkFinished() {
  TSyncQueue& queue = SyncQueue();
  {
    std::lock_guard lock(queue.Mutex);
    FFinished = true;
  }
  queue.Changed.notify_all();
}

void TThread::Synchronize(const std::function<void()>& Method) {
  if (EventLoop::IsMainThread()) {
    Method();
    return;
  }
  TSyncQueue& queue = SyncQueue();
  TSyncRequest request{Method, nullptr, false};
  {
    std::lock_guard lock(queue.Mutex);
    queue.Pending.push_back(&request);
  }
  queue.Changed.notify_all();
  EventLoop::PostToMainThread(&TThread::CheckSynchronize);
  {
    std::unique_lock lock(queue.Mutex);
    queue.Changed.wait(lock, [&] { return request.Done; });
  }
  if (request.Error) std::rethrow_exception(request.Error);
}

void TThread::CheckSynchronize() {
  TSyncQueue& queue = SyncQueue();
  for (;;) {
    TSyncRequest* request;
    {
      std::lock_guard lock(queue.Mutex);
      if (queue.Pending.empty()) return;
      request = queue.Pending.front();
      queue.Pending.pop_front();
    }
    try {
      request->Method();
    } catch (...) {
      request->Error = std::current_exception();
    }
    {
      std::lock_guard lock(queue.Mutex);
      request->Done = true;
    }
    queue.Changed.notify_all();
  }
}

void RunSideBySide(std::size_t Count, unsigned Threads, const std::function<void(std::size_t)>& Work) {
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto runRemaining = [&] {
    for (std::size_t index = next++; index < Count; index = next++) {
      try {
        Work(index);
      } catch (...) {
        // No index starts after it; the first one raised reaches the caller
        // once every thread has ended.
        next = Count;
        const std::lock_guard<std::mutex> guard(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t helper = 1; helper < std::min<std::size_t>(Threads, Count); ++helper) {
    try {
      helpers.emplace_back(runRemaining);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones there share the work
    }
  }
  runRemaining();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}
