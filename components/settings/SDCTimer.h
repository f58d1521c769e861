#pragma once
// A timer component with millisecond intervals. It ticks from a worker thread
// that sleeps for the interval between ticks (the default), or from a
// periodic multimedia timer whose callback posts a message to a hidden window
// of the component. Each tick fires OnTimer, whose handler may stop, restart
// or free the timer in either mode. A message-driven timer whose handler
// raised makes no further tick until it is started again.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "components/settings/SDCCustomComponent.h"
#include "framework/controls/Controls.h"
#include "framework/core/Threads.h"

class TSDCHiTimer;

// What a worker thread shares with its timer: the timer while it lives, and
// the thread's sleep, which a stop cuts short. The timer lets go of it when
// it stops the thread, so a tick in flight never reaches a freed timer.
struct TSDCTimerLink {
  std::mutex Mutex;
  std::condition_variable Wake;
  TSDCHiTimer* Owner = nullptr;  // raw: guarded hold: under Mutex; null once the timer stopped the thread
};

class TSDCThreadedTimer : public TThread {
public:
  // Created suspended; frees itself when it ends.
  explicit TSDCThreadedTimer(std::shared_ptr<TSDCTimerLink> Link);

  // Milliseconds between ticks.
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t Value) { FInterval = Value; }

protected:
  void Execute() override;

private:
  // Sleeps for the interval; false when the sleep ended early.
  bool SleepInterval();
  bool MayTick() const;
  void Tick();

  std::shared_ptr<TSDCTimerLink> FLink;
  std::uint32_t FInterval = 1000;
};

class TSDCHiTimer : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCHiTimer(TComponent* AOwner);
  TSDCHiTimer(TComponent* AOwner, std::uint16_t AInterval);
  ~TSDCHiTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds between ticks; a new value is clamped to the periods the
  // multimedia timers support. An interval of 0 (which only the constructor
  // takes) makes no ticks in either mode.
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Restarts the timer, as it may start or stop ticking with a handler.
  void SetOnTimer(TNotifyEvent Value);
  // Thread mode: run the tick on the GUI thread (read at each tick).
  bool Synchronize() const { return FSynchronize; }
  void SetSynchronize(bool Value) { FSynchronize = Value; }
  bool UseThread() const { return FUseThread; }
  void SetUseThread(bool Value);
  TThreadPriority ThreadPriority() const { return FThreadPriority; }
  void SetThreadPriority(TThreadPriority Value);

  // What runs now, for those who must know: a worker thread, a multimedia
  // timer, the hidden window of the multimedia mode.
  bool ThreadRunning() const { return FLink != nullptr; }
  unsigned TimerId() const { return FTimerId; }
  HWND WindowHandle() const { return FWindow; }

protected:
  friend class TSDCThreadedTimer;
  // Fires OnTimer with the timer as sender.
  virtual void DoTimer();

private:
  // Stops whatever ticks and, when the settings call for it, starts afresh.
  void UpdateTimer();
  void StopTicking();
  void StartThread();
  void StartMultimediaTimer();
  void ReleaseWindow();
  void TimerWndProc(TMessage& Message);

  // Read by the worker thread at each tick.
  std::atomic<bool> FEnabled = false;
  std::atomic<bool> FSynchronize = true;
  std::uint32_t FInterval = 1000;
  TNotifyEvent FOnTimer;
  bool FUseThread = true;
  TThreadPriority FThreadPriority = tpNormal;
  unsigned FPeriodMin = 1;
  unsigned FPeriodMax = 1000000;
  unsigned FTimerId = 0;
  HWND FWindow = nullptr;
  std::shared_ptr<TSDCTimerLink> FLink;
  bool FInTick = false;
};
