/*
 * Animates a desktop alert window with one timer through a show phase, a display time and a hide
 * phase, and registers the handlers' published settings. Run points the timer at a tick method and
 * resets the step count. ShowTick counts StartSteps ticks, then calls ShowFinished and
 * StartDisplay, whose single DisplayDuration tick makes the handler idle. HideTick counts EndSteps
 * ticks and then closes the window. The fade and centre-grow handlers set the window's opacity or
 * clipping region from the count around the base step, and their Abort leaves a show or display
 * running.
 */
#include "components/logalert/LaDesktopAlertStyles.h"

#include <cmath>

#include "components/logalert/LaDesktopAlertForm.h"
#include "framework/controls/WinApi.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Regions.h"

const TMetaClass* TLaCustomDesktopAlertStyleHandler::StaticClass() {
  using C = TLaCustomDesktopAlertStyleHandler;
  // The defaults give a show of 10 ticks 25 ms apart (about 250 ms), a hide of 10 ticks 50 ms
  // apart, and 1400 ms on display.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("StartSteps", &C::StartSteps, &C::SetStartSteps).Default(10u),
      Published("EndSteps", &C::EndSteps, &C::SetEndSteps).Default(10u),
      Published("EndInterval", &C::EndInterval, &C::SetEndInterval).Default(50u),
      Published("StartInterval", &C::StartInterval, &C::SetStartInterval).Default(25u),
      Published("DisplayDuration", &C::DisplayDuration, &C::SetDisplayDuration).Default(1400u),
  });
  return &Class;
}

const TMetaClass* TLaFadeAlertStyleHandler::StaticClass() {
  using C = TLaFadeAlertStyleHandler;
  static const TMetaClass Class = DeclareClass<C, TLaCustomDesktopAlertStyleHandler>({
      Published("MinAlphaBlendValue", &C::MinAlphaBlendValue, &C::SetMinAlphaBlendValue).Default(std::uint8_t{0}),
      Published("MaxAlphaBlendValue", &C::MaxAlphaBlendValue, &C::SetMaxAlphaBlendValue).Default(std::uint8_t{255}),
      // Read only: a form has nothing to give it.
      Published("CurrentAlphaBlendValue", &C::CurrentAlphaBlendValue).Stored(false),
  });
  return &Class;
}

const TMetaClass* TLaCenterGrowAlertStyleHandler::StaticClass() {
  using C = TLaCenterGrowAlertStyleHandler;
  static const TMetaClass Class = DeclareClass<C, TLaCustomDesktopAlertStyleHandler>({
      Published("MinGrowthPercentage", &C::MinGrowthPercentage, &C::SetMinGrowthPercentage),
      Published("MaxGrowthPercentage", &C::MaxGrowthPercentage, &C::SetMaxGrowthPercentage),
  });
  return &Class;
}

TLaCustomDesktopAlertStyleHandler::TLaCustomDesktopAlertStyleHandler(TLaFormDesktopAlert* AlertForm)
    : FAlertForm(AlertForm) {
  // The timer has no owner and starts disabled. The destructor frees it, and Run sets its event
  // for each phase.
  FTimer.MakeWith([] {
    auto* timer = new TTimer(nullptr);
    timer->SetEnabled(false);
    return timer;
  });
}

TLaCustomDesktopAlertStyleHandler::~TLaCustomDesktopAlertStyleHandler() {
  TTimer* timer = FTimer.Held();
  if (!timer) return;
  // Disabling the timer and clearing its event first keeps a pending tick from calling into the
  // handler while it is being destroyed.
  timer->SetEnabled(false);
  timer->SetOnTimer(nullptr);
  delete timer;
}

void TLaCustomDesktopAlertStyleHandler::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TLaCustomDesktopAlertStyleHandler*>(Source);
  // Any other source falls to the base copy. A handler's settings go through the setters rather
  // than straight into the fields.
  if (!other) return TPersistent::AssignFrom(Source);
  SetStartSteps(other->FStartSteps);
  SetEndSteps(other->FEndSteps);
  SetStartInterval(other->FStartInterval);
  SetEndInterval(other->FEndInterval);
  SetDisplayDuration(other->FDisplayDuration);
}

// Beginning the show shows the window, whose show handling fires the
// alert's showing events: a handler there may free the alert and this
// handler with it, or change the alert's style, which frees the handler.
void TLaCustomDesktopAlertStyleHandler::Run(TLaAlertPhase Phase, unsigned Interval,
                                            void (TLaCustomDesktopAlertStyleHandler::*Tick)()) {
  // The timer is stopped before its event and interval change, so no tick of the previous phase
  // runs the new method. The count restarts at zero for every phase.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this, Tick](TObject*) { (this->*Tick)(); });
  FTimer->SetInterval(Interval);
  FCounter = 0;
  const TLiveGuard alive(this);
  if (Phase == TLaAlertPhase::apShowing) BeginShow();
  if (Phase == TLaAlertPhase::apHiding) BeginHide();
  // The phase and the timer are set only if the handler survived the begin step. The display phase
  // reaches this point without any begin step.
  if (!alive) return;
  FPhase = Phase;
  FTimer->SetEnabled(true);
}

void TLaCustomDesktopAlertStyleHandler::StartShow() {
  if (FStartSteps == 0) return;
  Run(TLaAlertPhase::apShowing, FStartInterval, &TLaCustomDesktopAlertStyleHandler::ShowTick);
}

void TLaCustomDesktopAlertStyleHandler::ShowTick() {
  // The count runs from 0 up to FStartSteps. With 10 steps, the tenth tick ends the show and the
  // display phase follows at once.
  if (++FCounter < FStartSteps) return;
  FTimer->SetEnabled(false);
  ShowFinished();
  StartDisplay();
}

void TLaCustomDesktopAlertStyleHandler::StartDisplay() {
  // With a zero display duration no display timer runs, and Run does not change the phase.
  if (FDisplayDuration == 0) return;
  Run(TLaAlertPhase::apDisplaying, FDisplayDuration, &TLaCustomDesktopAlertStyleHandler::DisplayTimeout);
}

void TLaCustomDesktopAlertStyleHandler::DisplayTimeout() {
  // One firing ends the display: the timer stops and the handler goes idle.
  FTimer->SetEnabled(false);
  FPhase = TLaAlertPhase::apIdle;
}

void TLaCustomDesktopAlertStyleHandler::StartHide() {
  if (FEndSteps == 0) return;
  Run(TLaAlertPhase::apHiding, FEndInterval, &TLaCustomDesktopAlertStyleHandler::HideTick);
}

void TLaCustomDesktopAlertStyleHandler::HideTick() {
  if (++FCounter < FEndSteps) return;
  FTimer->SetEnabled(false);
  HideFinished();
}

// The window may be freed by its user before the alert: with it gone there
// is nothing to show, hide or shape.
void TLaCustomDesktopAlertStyleHandler::BeginShow() {
  if (!FAlertForm) return;
  // With a handle, the window is shown without taking activation. Without one, Show creates the
  // window and shows it.
  if (FAlertForm->HandleAllocated()) ShowWindow(FAlertForm->Handle(), SW_SHOWNOACTIVATE);
  else FAlertForm->Show();
}

void TLaCustomDesktopAlertStyleHandler::HideFinished() {
  if (FAlertForm) FAlertForm->Close();
}

void TLaCustomDesktopAlertStyleHandler::Abort() {
  // Unlike Stop, Abort runs the finishing step of a show or hide in progress at once, and leaves
  // FPhase as it was.
  FTimer->SetEnabled(false);
  if (FPhase == TLaAlertPhase::apShowing) ShowFinished();
  if (FPhase == TLaAlertPhase::apHiding) HideFinished();
}

void TLaCustomDesktopAlertStyleHandler::Stop() {
  // Halts whichever phase is running, without its finishing step.
  FTimer->SetEnabled(false);
  FPhase = TLaAlertPhase::apIdle;
}

// ---------------------------------------------------------------------------
// Fading

void TLaFadeAlertStyleHandler::AssignFrom(const TPersistent* Source) {
  TLaCustomDesktopAlertStyleHandler::AssignFrom(Source);
  if (const auto* other = dynamic_cast<const TLaFadeAlertStyleHandler*>(Source)) {
    FMinAlpha = other->FMinAlpha;
    FMaxAlpha = other->FMaxAlpha;
  }
}

// Where the window system has no window opacity the window simply shows opaque.
void TLaFadeAlertStyleHandler::ApplyAlpha(std::uint8_t Alpha) {
  // The value is kept even without a handle, so CurrentAlphaBlendValue reports the last one asked
  // for.
  FCurrentAlpha = Alpha;
  if (AlertForm() && AlertForm()->HandleAllocated())
    SetLayeredWindowAttributes(AlertForm()->Handle(), 0, Alpha, LWA_ALPHA);
}

void TLaFadeAlertStyleHandler::BeginShow() {
  // Where the handle already exists, the window is set to the minimum opacity before it appears.
  ApplyAlpha(FMinAlpha);
  TLaCustomDesktopAlertStyleHandler::BeginShow();
}

void TLaFadeAlertStyleHandler::ShowTick() {
  // The alpha uses the count before the base step adds one. Going from 0 to 255 in 10 steps, the
  // tick at count 5 gives 0 + 255 * 5 / 10 = 127, and the last tick, at count 9, gives 229.
  const unsigned range = static_cast<unsigned>(FMaxAlpha - FMinAlpha);
  ApplyAlpha(static_cast<std::uint8_t>(FMinAlpha + (range * Counter()) / StartSteps()));
  TLaCustomDesktopAlertStyleHandler::ShowTick();
}

// The last step closes the window, whose OnClose may free the alert and
// this handler with it.
void TLaFadeAlertStyleHandler::HideTick() {
  const TLiveGuard alive(this);
  TLaCustomDesktopAlertStyleHandler::HideTick();
  if (!alive) return;
  // The base step has counted first: going from 255 to 0 in 10 steps, count 1 gives 255 - 25 =
  // 230. Only a step that left the handler hiding, with a window, is applied.
  if (Phase() != TLaAlertPhase::apHiding || !AlertForm()) return;
  const unsigned range = static_cast<unsigned>(FMaxAlpha - FMinAlpha);
  ApplyAlpha(static_cast<std::uint8_t>(FMaxAlpha - (range * Counter()) / EndSteps()));
}

void TLaFadeAlertStyleHandler::HideFinished() {
  // The window takes the minimum opacity before it closes.
  ApplyAlpha(FMinAlpha);
  TLaCustomDesktopAlertStyleHandler::HideFinished();
}

void TLaFadeAlertStyleHandler::Abort() {
  // A show or display keeps running. Otherwise the timer stops and the window is set back to
  // MaxAlphaBlendValue.
  if (Phase() == TLaAlertPhase::apShowing || Phase() == TLaAlertPhase::apDisplaying) return;
  Timer()->SetEnabled(false);
  ApplyAlpha(FMaxAlpha);
}

// ---------------------------------------------------------------------------
// Growing from the centre

double TLaCenterGrowAlertStyleHandler::Percentage(double Value) {
  // Clamps to 0..100, with NaN and negatives giving 0: 150 gives 100, and -5 gives 0.
  if (std::isnan(Value) || Value < 0) return 0;
  return Value > 100 ? 100 : Value;
}

void TLaCenterGrowAlertStyleHandler::AssignFrom(const TPersistent* Source) {
  TLaCustomDesktopAlertStyleHandler::AssignFrom(Source);
  if (const auto* other = dynamic_cast<const TLaCenterGrowAlertStyleHandler*>(Source)) {
    FMinGrowth = other->FMinGrowth;
    FMaxGrowth = other->FMaxGrowth;
  }
}

void TLaCenterGrowAlertStyleHandler::ApplyGrowth(double Percent) {
  TLaFormDesktopAlert* form = AlertForm();
  if (!form || !form->HandleAllocated()) return;
  // The region is centred in window coordinates. A 300 x 100 window at 50 percent gives w 150, h
  // 50, left 75 and top 25, so the rectangle from 75,25 to 225,75 stays visible.
  const int h = static_cast<int>(std::nearbyint(form->Height() * Percent / 100));
  const int w = static_cast<int>(std::nearbyint(form->Width() * Percent / 100));
  const int left = (form->Width() - w) / 2, top = (form->Height() - h) / 2;
  HRGN region = CreateRectRgn(left, top, left + w, top + h);
  SetWindowRgn(form->Handle(), region, true);
  DeleteObject(region);
}

void TLaCenterGrowAlertStyleHandler::BeginShow() {
  ApplyGrowth(FMinGrowth);
  TLaCustomDesktopAlertStyleHandler::BeginShow();
}

void TLaCenterGrowAlertStyleHandler::ShowTick() {
  // As with the fade, this uses the count before the base step. Going from 20 to 100 percent in 10
  // steps, count 5 gives 20 + 80 * 5 / 10 = 60 percent.
  ApplyGrowth(FMinGrowth + (FMaxGrowth - FMinGrowth) * Counter() / StartSteps());
  TLaCustomDesktopAlertStyleHandler::ShowTick();
}

// The last step closes the window, whose OnClose may free the alert and
// this handler with it.
void TLaCenterGrowAlertStyleHandler::HideTick() {
  const TLiveGuard alive(this);
  TLaCustomDesktopAlertStyleHandler::HideTick();
  if (!alive) return;
  // Only a step that left the handler hiding reshapes the window. ApplyGrowth itself skips a
  // missing window.
  if (Phase() != TLaAlertPhase::apHiding) return;
  ApplyGrowth(FMaxGrowth - (FMaxGrowth - FMinGrowth) * Counter() / EndSteps());
}

void TLaCenterGrowAlertStyleHandler::HideFinished() {
  ApplyGrowth(FMinGrowth);
  TLaCustomDesktopAlertStyleHandler::HideFinished();
}

void TLaCenterGrowAlertStyleHandler::Abort() {
  // A show or display keeps running. Otherwise the timer stops and the window takes its full
  // MaxGrowthPercentage region.
  if (Phase() == TLaAlertPhase::apShowing || Phase() == TLaAlertPhase::apDisplaying) return;
  Timer()->SetEnabled(false);
  ApplyGrowth(FMaxGrowth);
}
