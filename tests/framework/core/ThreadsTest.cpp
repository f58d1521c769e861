#include "framework/core/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "framework/core/EventLoop.h"
#include "support/ProcessUntil.h"

using testing_support::ProcessUntil;

namespace {

// A worker whose every step runs a call on the main thread.
class TSyncingThread : public TThread {
public:
  TSyncingThread(int Steps) : TThread(true), FSteps(Steps) {}
  std::vector<bool> OnMainThread;  // one entry per synchronised call

protected:
  void Execute() override {
    for (int i = 0; i < FSteps && !Terminated(); ++i)
      Synchronize([this] { OnMainThread.push_back(EventLoop::IsMainThread()); });
    SetReturnValue(42);
  }

private:
  int FSteps;
};

// Runs until told to terminate, using its own members all the while.
class TLoopingThread : public TThread {
public:
  explicit TLoopingThread(std::atomic<bool>* Freed) : TThread(true), FFreed(Freed) {}
  ~TLoopingThread() override { *FFreed = true; }
  std::atomic<int> Started{0};

protected:
  void Execute() override {
    Started = 1;
    while (!Terminated()) {
      FLog.push_back(static_cast<int>(FLog.size()));
      Synchronize([] {});
    }
  }

private:
  std::atomic<bool>* FFreed;
  std::vector<int> FLog;
};

class TFunctionThread : public TThread {
public:
  TFunctionThread(bool CreateSuspended, std::function<void(TFunctionThread&)> Body)
      : TThread(CreateSuspended), FBody(std::move(Body)) {}
  using TThread::SetReturnValue;

protected:
  void Execute() override { FBody(*this); }

private:
  std::function<void(TFunctionThread&)> FBody;
};

// In a child that is to end: a watchdog that ends it with code 2 should its
// way out hang.
void EndAHangingExit() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::_Exit(2);
  }).detach();
}

String MessageOf(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  }
}

}  // namespace

TEST(Threads, WaitForServesSynchronizeAndAnswersTheReturnValue) {
  TSyncingThread thread(25);
  thread.Start();
  EXPECT_EQ(thread.WaitFor(), 42);
  EXPECT_EQ(thread.OnMainThread, std::vector<bool>(25, true));
  EXPECT_TRUE(thread.Finished());
  EXPECT_EQ(thread.ReturnValue(), 42);
}

TEST(Threads, SynchronizedCallsAlsoRunFromTheEventLoop) {
  TSyncingThread thread(3);
  thread.Start();
  ASSERT_TRUE(ProcessUntil([&] { return thread.Finished(); }));
  EXPECT_EQ(thread.OnMainThread.size(), 3u);
  EXPECT_EQ(thread.WaitFor(), 42);
}

TEST(Threads, FreeingARunningThreadTerminatesAndWaitsWhileItSynchronizes) {
  std::atomic<bool> freed{false};
  auto* thread = new TLoopingThread(&freed);
  thread->Start();
  while (!thread->Started) std::this_thread::yield();
  delete thread;
  EXPECT_TRUE(freed);
}

TEST(Threads, ExceptionsAreKeptAndSynchronizeRaisesInTheWorker) {
  bool terminatedOnMain = false;
  TFunctionThread failing(true, [](TFunctionThread&) { throw EConvertError("bad input"); });
  failing.SetOnTerminate([&](TObject*) { terminatedOnMain = EventLoop::IsMainThread(); });
  failing.Start();
  failing.WaitFor();
  ASSERT_TRUE(failing.FatalException());
  EXPECT_EQ(MessageOf(failing.FatalException()), "bad input");
  EXPECT_TRUE(terminatedOnMain);

  String caught;
  TFunctionThread relaying(true, [&](TFunctionThread&) {
    try {
      TThread::Synchronize([] { throw EAbort("stopped on main"); });
    } catch (const EAbort& e) {
      caught = e.Message();
    }
  });
  relaying.Start();
  relaying.WaitFor();
  EXPECT_EQ(caught, "stopped on main");
  EXPECT_FALSE(relaying.FatalException());
}

TEST(Threads, StartingAndWaitingRules) {
  std::atomic<int> runs{0};
  TFunctionThread suspended(true, [&](TFunctionThread& self) {
    ++runs;
    self.SetReturnValue(7);
  });
  EXPECT_TRUE(suspended.Suspended());
  EXPECT_THROW(suspended.WaitFor(), EThread);
  suspended.Resume();
  EXPECT_THROW(suspended.Start(), EThread);
  EXPECT_EQ(suspended.WaitFor(), 7);
  suspended.Resume();  // a finished thread does not run again
  EXPECT_EQ(runs, 1);

  TFunctionThread running(false, [&](TFunctionThread&) { ++runs; });
  running.AfterConstruction();
  running.WaitFor();
  EXPECT_EQ(runs, 2);

  TFunctionThread terminatedEarly(true, [&](TFunctionThread&) { ++runs; });
  terminatedEarly.Terminate();
  terminatedEarly.Start();
  terminatedEarly.WaitFor();
  EXPECT_EQ(runs, 2);
}

TEST(Threads, AThreadThatFreesItselfRunsOnTerminateOnTheMainThread) {
  std::atomic<bool> freed{false};
  bool terminatedOnMain = false;
  auto* thread = new TLoopingThread(&freed);
  thread->SetFreeOnTerminate(true);
  thread->SetOnTerminate([&](TObject*) { terminatedOnMain = EventLoop::IsMainThread(); });
  thread->Terminate();
  EXPECT_THROW(thread->WaitFor(), EThread);
  thread->Start();
  ASSERT_TRUE(ProcessUntil([&] { return freed.load(); }));
  EXPECT_TRUE(terminatedOnMain);
}

// A program may end while a thread that frees itself still waits for the
// main thread; the process ends all the same. A watchdog ends a child that
// hangs on its way out with another code.
TEST(Threads, TheProgramEndsWhileAThreadThatFreesItselfWaitsToSynchronize) {
  EXPECT_EXIT(
      {
        EndAHangingExit();
        std::atomic<bool> waiting{false};
        auto* thread = new TFunctionThread(true, [&](TFunctionThread& Self) {
          waiting = true;
          Self.Synchronize([] {});
        });
        thread->SetFreeOnTerminate(true);
        thread->Start();
        while (!waiting) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the wait
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The program's end waits for every thread that frees itself, telling it to
// terminate and serving its calls to the main thread, so that none outlives
// the program's statics: one made to free itself before it starts, one made
// so while it runs (as a component lets go of a worker from one of its
// events), and one waiting for the main thread when the end comes. Each
// writes its last words well after the end began; a child that hangs on its
// way out ends with another code.
TEST(Threads, TheProgramsEndWaitsForEveryThreadThatFreesItself) {
  enum class Freed { BeforeStart, WhileRunning, WhileSynchronizing };
  for (const Freed freed : {Freed::BeforeStart, Freed::WhileRunning, Freed::WhileSynchronizing}) {
    EXPECT_EXIT(
        {
          EndAHangingExit();
          std::atomic<bool> running{false};
          auto* thread = new TFunctionThread(true, [&running, freed](TFunctionThread& Self) {
            running = true;
            while (!Self.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (freed == Freed::WhileSynchronizing) Self.Synchronize([] {});
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::fputs("worker ended\n", stderr);
          });
          thread->SetFreeOnTerminate(freed == Freed::BeforeStart);
          thread->Start();
          while (!running) std::this_thread::yield();
          if (freed != Freed::BeforeStart) thread->SetFreeOnTerminate(true);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "worker ended")
        << static_cast<int>(freed);
  }
}

TEST(Threads, CriticalSectionIsReentrantAndExcludesOtherThreads) {
  TCriticalSection lock;
  lock.Enter();
  lock.Acquire();
  const auto tryFromOtherThread = [&] {
    return std::async(std::launch::async, [&] {
             const bool entered = lock.TryEnter();
             if (entered) lock.Leave();
             return entered;
           }).get();
  };
  EXPECT_FALSE(tryFromOtherThread());
  lock.Leave();
  EXPECT_FALSE(tryFromOtherThread());
  lock.Release();
  EXPECT_TRUE(tryFromOtherThread());
}

// Every index runs once; one thread runs them in order on the caller's
// thread, more share them (work that waits lets the helpers take some).
TEST(Threads, RunSideBySideRunsEachIndexOnceOnUpToTheThreadsAsked) {
  struct TCase {
    std::size_t Count;
    unsigned Threads;
  };
  for (const TCase c : {TCase{0, 4}, TCase{1, 4}, TCase{50, 1}, TCase{50, 4}}) {
    std::vector<std::atomic<int>> runs(c.Count);
    std::vector<std::size_t> order;
    std::mutex lock;
    std::set<std::thread::id> threads;
    RunSideBySide(c.Count, c.Threads, [&](std::size_t Index) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++runs[Index];
      const std::lock_guard<std::mutex> guard(lock);
      order.push_back(Index);
      threads.insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < c.Count; ++i) EXPECT_EQ(runs[i], 1) << i << " of " << c.Count;
    EXPECT_LE(threads.size(), std::max<std::size_t>(1, std::min<std::size_t>(c.Threads, c.Count)));
    if (c.Threads == 1) {
      EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
      EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
    if (c.Threads > 1 && c.Count > 1) { EXPECT_GT(threads.size(), 1u); }
  }
}

// An index that raises ends the run: the exception reaches the caller (it
// ended the process on a helper thread), no index starts after it, and the
// others run once at most; on one thread, the indices after it never run.
TEST(Threads, RunSideBySideRaisesAWorkersExceptionInTheCaller) {
  for (const unsigned threads : {1u, 4u}) {
    std::vector<std::atomic<int>> runs(50);
    try {
      RunSideBySide(runs.size(), threads, [&](std::size_t Index) {
        ++runs[Index];
        if (Index == 3) throw EThread("index 3 failed");
      });
      ADD_FAILURE() << threads << " threads: nothing raised";
    } catch (const EThread& e) {
      EXPECT_EQ(e.Message(), "index 3 failed") << threads;
    }
    EXPECT_EQ(runs[3], 1) << threads;
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_LE(runs[i], 1) << i;
    if (threads == 1) { EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](const auto& r) { return r > 0; }), 4); }
  }
}
