#include "components/settings/SDCTimer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "components/settings/SDCApplication.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "framework/controls/UtilityWindows.h"
#include "framework/core/MultimediaTimers.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"

namespace {

// The link whose tick runs without Synchronize on this thread: that tick
// holds the link's lock while its handler runs, and the handler may stop,
// restart or free its timer.
thread_local const TSDCTimerLink* TickingLink = nullptr;

// The link's lock, taken by whoever stops the timer. A worker that ticks
// without Synchronize holds it for its tick, and that tick may wait for the
// GUI thread in turn, so the wait serves those calls. The tick's own handler
// already holds it: nothing to take then.
std::unique_lock<std::mutex> LockServingSynchronize(TSDCTimerLink& Link) {
  if (TickingLink == &Link) return {};
  std::unique_lock<std::mutex> lock(Link.Mutex, std::defer_lock);
  while (!lock.try_lock()) {
    TThread::CheckSynchronize();
    std::this_thread::yield();
  }
  return lock;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSDCThreadedTimer

TSDCThreadedTimer::TSDCThreadedTimer(std::shared_ptr<TSDCTimerLink> Link) : TThread(true), FLink(std::move(Link)) {
  SetFreeOnTerminate(true);
}

void TSDCThreadedTimer::Execute() {
  while (!Terminated()) {
    if (!SleepInterval() || !MayTick()) continue;
    Tick();
  }
}

bool TSDCThreadedTimer::SleepInterval() {
  std::unique_lock<std::mutex> lock(FLink->Mutex);
  const bool stopped = FLink->Wake.wait_for(lock, std::chrono::milliseconds(FInterval), [this] {
    return FLink->Owner == nullptr;
  });
  if (stopped) Terminate();
  return !stopped;
}

bool TSDCThreadedTimer::MayTick() const { return !Terminated() && !(Application && Application->Terminated()); }

void TSDCThreadedTimer::Tick() {
  std::unique_lock<std::mutex> lock(FLink->Mutex);
  TSDCHiTimer* owner = FLink->Owner;
  if (!owner || !owner->Enabled()) return;
  if (!owner->Synchronize()) {
    const TScopeExit ticked([] { TickingLink = nullptr; });
    TickingLink = FLink.get();
    owner->DoTimer();
    return;
  }
  lock.unlock();
  // The timer is freed on the GUI thread only, so once there the link tells
  // for certain whether it still lives.
  TThread::Synchronize([link = FLink] {
    TSDCHiTimer* current = nullptr;
    {
      const std::lock_guard<std::mutex> guard(link->Mutex);
      current = link->Owner;
    }
    if (current && current->Enabled()) current->DoTimer();
  });
}

// ---------------------------------------------------------------------------
// TSDCHiTimer

const TMetaClass* TSDCHiTimer::StaticClass() {
  using C = TSDCHiTimer;
  static const TMetaClass Class = DeclareClass<C, TSDCCustomComponent>({
      Published("About", &C::About, &C::SetAbout),
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(false),
      Published("Interval", &C::Interval, &C::SetInterval).Default(1000u),
      Published("Synchronize", &C::Synchronize, &C::SetSynchronize).Default(true),
      Published("UseThread", &C::UseThread, &C::SetUseThread).Default(true),
      Published("ThreadPriority", &C::ThreadPriority, &C::SetThreadPriority)
          .Names({"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"})
          .Default(tpNormal),
  });
  return &Class;
}

TSDCHiTimer::TSDCHiTimer(TComponent* AOwner) : TSDCHiTimer(AOwner, 1000) {}

TSDCHiTimer::TSDCHiTimer(TComponent* AOwner, std::uint16_t AInterval) : TSDCCustomComponent(AOwner) {
  TTimeCaps caps;
  if (timeGetDevCaps(caps) == TIMERR_NOERROR) {
    FPeriodMin = caps.PeriodMin;
    FPeriodMax = caps.PeriodMax;
  }
  timeBeginPeriod(FPeriodMin);
  FInterval = AInterval;
}

TSDCHiTimer::~TSDCHiTimer() {
  Destroying();
  FOnTimer = nullptr;
  StopTicking();
  timeEndPeriod(FPeriodMin);
  FEnabled = false;
  ReleaseWindow();
}

void TSDCHiTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TSDCHiTimer::SetInterval(std::uint32_t Value) {
  if (FInterval == Value) return;
  FInterval = std::clamp<std::uint32_t>(Value, FPeriodMin, FPeriodMax);
  UpdateTimer();
}

void TSDCHiTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TSDCHiTimer::SetUseThread(bool Value) {
  if (FUseThread == Value) return;
  FUseThread = Value;
  UpdateTimer();
}

void TSDCHiTimer::SetThreadPriority(TThreadPriority Value) {
  if (FThreadPriority == Value) return;
  FThreadPriority = Value;
  if (FUseThread) UpdateTimer();
}

void TSDCHiTimer::DoTimer() {
  Fire(FOnTimer, this);
}

void TSDCHiTimer::UpdateTimer() {
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  StopTicking();
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  if (FUseThread) {
    ReleaseWindow();
    if (FInterval != 0 && FEnabled && FOnTimer) StartThread();
  } else {
    StartMultimediaTimer();
  }
}

void TSDCHiTimer::StopTicking() {
  if (FLink) {
    {
      const std::unique_lock<std::mutex> lock = LockServingSynchronize(*FLink);
      FLink->Owner = nullptr;
    }
    FLink->Wake.notify_all();
    FLink.reset();
  }
  if (FTimerId != 0) {
    timeKillEvent(FTimerId);
    FTimerId = 0;
  }
}

void TSDCHiTimer::StartThread() {
  FLink = std::make_shared<TSDCTimerLink>();
  FLink->Owner = this;
  auto* thread = new TSDCThreadedTimer(FLink);
  thread->SetInterval(FInterval);
  thread->SetPriority(FThreadPriority);
  thread->Resume();
}

void TSDCHiTimer::StartMultimediaTimer() {
  if (!FWindow) FWindow = AllocateHWnd([this](TMessage& Message) { TimerWndProc(Message); });
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  const HWND window = FWindow;
  FTimerId = timeSetEvent(
      FInterval, FInterval, [window](unsigned TimerId) { PostMessage(window, WM_TIMER, TimerId, 0); },
      TIME_PERIODIC);
  FInTick = false;
  if (FTimerId == 0) throw EOutOfResources(SSDCOutOfTimers);
}

void TSDCHiTimer::ReleaseWindow() {
  if (!FWindow) return;
  DeallocateHWnd(FWindow);
  FWindow = nullptr;
}

void TSDCHiTimer::TimerWndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER || FTimerId == 0 || Message.WParam != FTimerId) {
    Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  Message.Result = 0;
  // Ticks posted while one runs are dropped; so are all after a handler
  // raised, until the timer is started again.
  if (FInTick) return;
  FInTick = true;
  const TLiveGuard alive(this);
  try {
    DoTimer();
  } catch (...) {
    Application->HandleException(alive ? this : nullptr);
    return;
  }
  if (alive) FInTick = false;
}
