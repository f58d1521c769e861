#pragma once
// The animations of a desktop alert's window: a style handler runs the
// phases show (in steps), display (for a time), hide (in steps) on its own
// timer and closes the window at the end. The fade handler steps the
// window's opacity, the centre-grow handler a centred window region.

#include "framework/core/Classes.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"

class TLaFormDesktopAlert;

enum class TLaAlertPhase { apIdle, apShowing, apHiding, apDisplaying };

class TLaCustomDesktopAlertStyleHandler : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaCustomDesktopAlertStyleHandler(TLaFormDesktopAlert* AlertForm);
  ~TLaCustomDesktopAlertStyleHandler() override;

  unsigned StartSteps() const { return FStartSteps; }
  unsigned EndSteps() const { return FEndSteps; }
  unsigned EndInterval() const { return FEndInterval; }
  unsigned StartInterval() const { return FStartInterval; }
  unsigned DisplayDuration() const { return FDisplayDuration; }
  virtual void SetEndInterval(unsigned Value) { FEndInterval = Value; }
  // 0 steps are stored as 1.
  virtual void SetEndSteps(unsigned Value) { FEndSteps = Value == 0 ? 1 : Value; }
  virtual void SetStartInterval(unsigned Value) { FStartInterval = Value; }
  virtual void SetStartSteps(unsigned Value) { FStartSteps = Value == 0 ? 1 : Value; }
  void SetDisplayDuration(unsigned Value) { FDisplayDuration = Value; }

  virtual void StartShow();
  virtual void StartHide();
  virtual void StartDisplay();
  // Stops a running phase; the handlers put the window back to its full
  // opacity or size unless it is showing or displaying.
  virtual void Abort();
  // Ends the running phase where it stands, without a last step: the window
  // closed, and no step of a phase may show or close it again.
  void Stop();
  // True while the timer is enabled (also with an interval of 0, which holds
  // the phase before its first step).
  bool IsActive() const { return FTimer->Enabled(); }
  TLaAlertPhase Phase() const { return FPhase; }
  // The handler's clock: every tick of it is one step of the running phase.
  TTimer* Timer() const { return FTimer; }
  TLaFormDesktopAlert* AlertForm() const { return FAlertForm; }

  void AssignFrom(const TPersistent* Source) override;

protected:
  virtual void ShowTick();
  virtual void HideTick();
  virtual void DisplayTimeout();
  virtual void BeginShow();
  virtual void ShowFinished() {}
  virtual void BeginHide() {}
  virtual void HideFinished();

  unsigned Counter() const { return FCounter; }

private:
  void Run(TLaAlertPhase Phase, unsigned Interval, void (TLaCustomDesktopAlertStyleHandler::*Tick)());

  // Made and freed by the handler; a caller may free it, and a read after
  // that makes a stopped one again.
  TOwnedPart<TTimer> FTimer;
  TWeakRef<TLaFormDesktopAlert> FAlertForm;
  unsigned FStartSteps = 10;
  unsigned FEndSteps = 10;
  unsigned FEndInterval = 50;
  unsigned FStartInterval = 25;
  unsigned FDisplayDuration = 1400;
  unsigned FCounter = 0;
  TLaAlertPhase FPhase = TLaAlertPhase::apIdle;
};

class TLaFadeAlertStyleHandler : public TLaCustomDesktopAlertStyleHandler {
  VORNAXIS_CLASS_INFO

public:
  using TLaCustomDesktopAlertStyleHandler::TLaCustomDesktopAlertStyleHandler;

  std::uint8_t MinAlphaBlendValue() const { return FMinAlpha; }
  void SetMinAlphaBlendValue(std::uint8_t Value) { FMinAlpha = Value; }
  std::uint8_t MaxAlphaBlendValue() const { return FMaxAlpha; }
  void SetMaxAlphaBlendValue(std::uint8_t Value) { FMaxAlpha = Value; }
  // The opacity last given to the window.
  std::uint8_t CurrentAlphaBlendValue() const { return FCurrentAlpha; }

  void Abort() override;
  void AssignFrom(const TPersistent* Source) override;

protected:
  void BeginShow() override;
  void ShowTick() override;
  void ShowFinished() override { ApplyAlpha(FMaxAlpha); }
  void BeginHide() override { ApplyAlpha(FMaxAlpha); }
  void HideTick() override;
  void HideFinished() override;

private:
  void ApplyAlpha(std::uint8_t Alpha);

  std::uint8_t FMinAlpha = 0;
  std::uint8_t FMaxAlpha = 255;
  std::uint8_t FCurrentAlpha = 0;
};

class TLaCenterGrowAlertStyleHandler : public TLaCustomDesktopAlertStyleHandler {
  VORNAXIS_CLASS_INFO

public:
  using TLaCustomDesktopAlertStyleHandler::TLaCustomDesktopAlertStyleHandler;

  // 0 to 100; below 0 or not a number is 0, above 100 is 100.
  double MinGrowthPercentage() const { return FMinGrowth; }
  void SetMinGrowthPercentage(double Value) { FMinGrowth = Percentage(Value); }
  double MaxGrowthPercentage() const { return FMaxGrowth; }
  void SetMaxGrowthPercentage(double Value) { FMaxGrowth = Percentage(Value); }

  void Abort() override;
  void AssignFrom(const TPersistent* Source) override;

protected:
  void BeginShow() override;
  void ShowTick() override;
  void ShowFinished() override { ApplyGrowth(FMaxGrowth); }
  void BeginHide() override { ApplyGrowth(FMaxGrowth); }
  void HideTick() override;
  void HideFinished() override;

private:
  static double Percentage(double Value);
  void ApplyGrowth(double Percent);

  double FMinGrowth = 0;
  double FMaxGrowth = 100;
};
