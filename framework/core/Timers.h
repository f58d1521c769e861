#pragma once
// The timer component: fires OnTimer every Interval milliseconds on the main
// thread while it is enabled. An interval of 0, or no handler, means no ticks.
// A handler may stop, restart or free its own timer while it runs.

#include <memory>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

class TTimer : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  // A new interval starts the period afresh.
  void SetInterval(unsigned Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

protected:
  virtual void DoTimer();
  void Loaded() override;

private:
  class TTicker;
  void UpdateTimer();
  void Tick();

  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
  std::unique_ptr<TTicker> FTicker;
  bool FInTick = false;
};
