#include "framework/core/Threads.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iterator>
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

// One queue of waiting calls for the process, and the threads that free
// themselves: those still running, and the system threads of those that
// have freed their object and are returning. Changed wakes the workers
// waiting for their call and the main thread waiting for a worker.
struct TSyncQueue {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<TSyncRequest*> Pending;
  std::vector<TThread*> SelfFreeing;
  std::vector<std::thread> Ended;
};

// Never destroyed: a thread that frees itself may still wait on it while the
// program ends, and destroying a condition variable with a waiter blocks the
// exit for ever.
TSyncQueue& SyncQueue() {
  static TSyncQueue& queue = *new TSyncQueue;
  return queue;
}

// The thread object whose Execute runs on this system thread, if any.
thread_local const TThread* CurrentThread = nullptr;

// Joins the system threads of threads that have freed themselves; the
// caller's own, should it be among them, cannot be joined and is let go.
void JoinEnded(std::vector<std::thread> Ended) {
  for (std::thread& thread : Ended) {
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();
    else
      thread.join();
  }
}

// The program's end: every thread that frees itself is told to terminate
// and waited for, its calls to the main thread served meanwhile, and the
// system threads of those that have ended are joined, so that none outlives
// the statics it may use.
void EndSelfFreeingThreads() {
  TSyncQueue& queue = SyncQueue();
  const bool serve = EventLoop::IsMainThread();
  const auto othersRun = [&queue] {
    return std::any_of(queue.SelfFreeing.begin(), queue.SelfFreeing.end(),
                       [](const TThread* Thread) { return Thread != CurrentThread; });
  };
  std::unique_lock lock(queue.Mutex);
  for (TThread* thread : queue.SelfFreeing) thread->Terminate();
  while (othersRun()) {
    queue.Changed.wait(lock, [&] { return !othersRun() || (serve && !queue.Pending.empty()); });
    if (!othersRun()) break;
    lock.unlock();
    TThread::CheckSynchronize();
    lock.lock();
  }
  std::vector<std::thread> ended = std::move(queue.Ended);
  queue.Ended.clear();
  lock.unlock();
  JoinEnded(std::move(ended));
}

// A forked child has none of its parent's other threads: it neither waits
// for them nor joins them at its end (their handles are let go unused).
void ForgetThreadsInForkedChild() {
  TSyncQueue& queue = SyncQueue();
  static auto& orphans = *new std::vector<std::thread>;  // never destroyed: joinable handles must not be
  std::move(queue.Ended.begin(), queue.Ended.end(), std::back_inserter(orphans));
  queue.Ended.clear();
  queue.SelfFreeing.clear();
  queue.Mutex.unlock();
}

// Lists a thread that frees itself, the queue's lock held by Lock, which it
// leaves. The first of a new set registers the end's wait, after every
// static made so far, so that the wait runs before those go; the threads
// ended meanwhile are joined.
void EnlistSelfFreeing(TThread* Thread, std::unique_lock<std::mutex>& Lock) {
  static std::once_flag forkHandlers;
  std::call_once(forkHandlers, [] {
    pthread_atfork([] { SyncQueue().Mutex.lock(); }, [] { SyncQueue().Mutex.unlock(); }, ForgetThreadsInForkedChild);
  });
  TSyncQueue& queue = SyncQueue();
  const bool first = queue.SelfFreeing.empty();
  queue.SelfFreeing.push_back(Thread);
  std::vector<std::thread> ended = std::move(queue.Ended);
  queue.Ended.clear();
  Lock.unlock();
  JoinEnded(std::move(ended));
  if (first) std::atexit(EndSelfFreeingThreads);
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
    const std::lock_guard lock(SyncQueue().Mutex);
    return HandOverSystemThread();
  }
  Terminate();
  WaitUntilFinished();
}

void TThread::HandOverSystemThread() {
  TSyncQueue& queue = SyncQueue();
  std::erase(queue.SelfFreeing, this);
  queue.Ended.push_back(std::move(FThread));
  queue.Changed.notify_all();
}

void TThread::SetFreeOnTerminate(bool Value) {
  std::unique_lock lock(SyncQueue().Mutex);
  const bool running = FStarted && !FFinished;
  const bool enlist = running && Value && !FFreeOnTerminate;
  if (running && !Value) std::erase(SyncQueue().SelfFreeing, this);
  FFreeOnTerminate = Value;
  if (enlist) EnlistSelfFreeing(this, lock);
}

void TThread::AfterConstruction() {
  if (!FCreateSuspended) Start();
}

void TThread::Start() {
  if (FStarted) throw EThread("Cannot call Start on a running or finished thread");
  FStarted = true;
  // Under the lock, so that a thread that ends and frees itself at once
  // finds its handle stored and itself listed.
  std::unique_lock lock(SyncQueue().Mutex);
  try {
    FThread = std::thread([this] { ThreadProc(); });
  } catch (const std::system_error& e) {
    FStarted = false;
    throw EThread(Format("Thread creation error: %s", {e.what()}));
  }
  if (FFreeOnTerminate) EnlistSelfFreeing(this, lock);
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
  if (FOnTerminate) Synchronize([this] { Fire(FOnTerminate, this); });
}

void TThread::ThreadProc() {
  CurrentThread = this;
  try {
    if (!FTerminated) Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  if (MarkFinished()) delete this;
}

bool TThread::MarkFinished() {
  TSyncQueue& queue = SyncQueue();
  bool freeThread;
  {
    std::lock_guard lock(queue.Mutex);
    FFinished = true;
    freeThread = FFreeOnTerminate;
    if (freeThread) HandOverSystemThread();
  }
  queue.Changed.notify_all();
  return freeThread;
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
