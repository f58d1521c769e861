/*
 * Drives the timer component with a Qt timer that is made only when the timer first has to tick.
 * Every setter, and Loaded, ends in UpdateTimer, which stops any running ticker and restarts it
 * only when the timer is enabled, has a nonzero interval and a handler, and is neither loading nor
 * designing. Tick runs the handler through the event loop's guard and notes whether the handler
 * freed its own timer.
 */
#include "framework/core/Timers.h"

#include <QTimer>

#include <algorithm>
#include <climits>

#include "framework/core/EventLoop.h"
#include "framework/core/TypInfo.h"

class TTimer::TTicker : public QTimer {};

const TMetaClass* TTimer::StaticClass() {
  using C = TTimer;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true),
      Published("Interval", &C::Interval, &C::SetInterval).Default(1000u),
  });
  return &Class;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  if (!FTicker) return;
  FTicker->stop();
  // Cutting the connection means no timeout queued for this ticker can reach Tick once this object
  // is gone.
  FTicker->disconnect();
  // Freed by its own handler: the Qt timer is still delivering this tick, so
  // it goes once control is back in the loop.
  if (FInTick) FTicker.release()->deleteLater();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::DoTimer() { Fire(FOnTimer, this); }

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Stopping first is what makes a changed interval start a fresh period, and what silences a
  // timer that has just been disabled.
  if (FTicker) FTicker->stop();
  const TComponentState& state = ComponentState();
  if (!FEnabled || FInterval == 0 || !FOnTimer || state.Contains(TComponentStateFlag::csLoading) ||
      state.Contains(TComponentStateFlag::csDesigning))
    return;
  if (!FTicker) {
    EventLoop::EnsureApplication();
    FTicker = std::make_unique<TTicker>();
    QObject::connect(FTicker.get(), &QTimer::timeout, [this] { Tick(); });
  }
  // QTimer takes an int, so larger intervals are clamped: 4294967295 becomes 2147483647.
  FTicker->start(static_cast<int>(std::min<unsigned>(FInterval, INT_MAX)));
}

void TTimer::Tick() {
  const TLiveGuard alive(this);
  FInTick = true;
  EventLoop::RunGuarded([this] { DoTimer(); });
  // If the handler freed the timer, alive is false and no member may be touched.
  if (alive) FInTick = false;
}
