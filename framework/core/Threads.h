#pragma once
// Worker threads and the locks between them.
//
// A worker reaches the main thread through Synchronize, which runs a call
// there and waits until it has run. Whoever blocks the main thread waiting
// for a worker (WaitFor, freeing a running thread) keeps serving those calls,
// so a worker waiting in Synchronize never deadlocks against it.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

// Kept for the callers that set it; scheduling under Linux gives ordinary
// users no higher priorities, so every thread runs at the normal one.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread : public TObject {
public:
  // C++ cannot run Execute before the descendant's constructor has ended, so
  // a thread created not suspended starts in AfterConstruction, which its
  // creator calls; one created suspended starts with Start.
  explicit TThread(bool CreateSuspended);
  // Freeing a thread that runs tells it to terminate and waits for it, before
  // any part of the object goes (delete goes through TThread's own operator
  // delete); a thread freeing itself after Execute is not waited for. A
  // thread object on the stack must be waited for before its scope ends, as
  // the descendant's members go before ~TThread runs.
  ~TThread() override;
  static void operator delete(TThread* Thread, std::destroying_delete_t);
  // The allocation that pairs with it.
  static void* operator new(std::size_t Size);
  static void operator delete(void* Memory);

  void AfterConstruction();
  // Raises EThread when the thread was already started.
  void Start();
  // Starts a thread that has not run yet; does nothing otherwise.
  void Resume();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Suspended() const { return !FStarted; }
  bool Finished() const { return FFinished; }
  // Waits until Execute and OnTerminate have run and answers ReturnValue.
  // Raises EThread for a thread that was never started or frees itself.
  int WaitFor();

  // A thread that frees itself is never waited for by its creator; the
  // program's end tells each one still running to terminate and waits for
  // it, serving its Synchronize calls, before the program's statics go.
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value);
  // Runs on the main thread after Execute, while the worker waits.
  const TNotifyEvent& OnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(TNotifyEvent Value) { FOnTerminate = std::move(Value); }
  TThreadPriority Priority() const { return FPriority; }
  void SetPriority(TThreadPriority Value) { FPriority = Value; }
  int ReturnValue() const { return FReturnValue; }
  // The exception that ended Execute (or OnTerminate), else null.
  std::exception_ptr FatalException() const { return FFatalException; }

  // Runs Method on the main thread and waits until it has run; an exception
  // it raises is raised again in the caller. On the main thread Method runs
  // at once.
  static void Synchronize(const std::function<void()>& Method);
  // Runs the calls that workers wait for. The event loop calls it; so does
  // every wait of the main thread for a worker.
  static void CheckSynchronize();

protected:
  virtual void Execute() = 0;
  // Fires OnTerminate on the main thread.
  virtual void DoTerminate();
  void SetReturnValue(int Value) { FReturnValue = Value; }

private:
  void ThreadProc();
  // Answers whether the thread frees itself now.
  bool MarkFinished();
  // For a thread freeing itself (the queue's lock held): unlists it and
  // hands its system thread to the program's end, which joins it.
  void HandOverSystemThread();
  // Waits, serving Synchronize on the main thread, then joins the thread.
  void WaitUntilFinished();
  // Terminates and waits for a running thread; the thread itself, freeing
  // itself, hands its system thread to the program's end to be joined.
  void StopRunning();

  std::thread FThread;
  bool FCreateSuspended;
  bool FStarted = false;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  bool FFreeOnTerminate = false;
  TNotifyEvent FOnTerminate;
  TThreadPriority FPriority = tpNormal;
  int FReturnValue = 0;
  std::exception_ptr FFatalException;
};

// A re-entrant lock: the thread holding it may enter it again, and leaves it
// as often as it entered.
class TCriticalSection : public TObject {
public:
  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  bool TryEnter() { return FMutex.try_lock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }

private:
  std::recursive_mutex FMutex;
};

// Runs Work(0) to Work(Count - 1), each once, on up to Threads threads (the
// caller's among them, so one thread runs them all in order) and returns when
// all have run. For work that waits on the system more than it computes, such
// as making many small files. Work may run on any of the threads, so it
// touches nothing another index touches. When Work raises, no further index
// starts; the indices under way end, and the first exception raised is
// raised again in the caller.
void RunSideBySide(std::size_t Count, unsigned Threads, const std::function<void(std::size_t)>& Work);
