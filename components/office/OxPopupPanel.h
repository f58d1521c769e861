#pragma once
// What the small popups of the Office toolbars share (the option selector
// and the "Add or Remove Buttons" levels): a borderless stay-on-top window
// that hides itself shortly after it loses activation, a panel with a flat
// or gradient background and a thin frame, and their placement beside what
// opened them, inside the work area of the screen nearest that place
// wherever that screen lies on the desktop.

#include "components/office/OxStyles.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/core/Timers.h"

// The work area of the screen nearest P.
TRect PopupWorkArea(const TPoint& P);
// P moved so that a popup of Size stays inside Work: up to 2 pixels above a
// bottom it would cross, and to LeftX (its place on the other side of what
// opened it) when it would cross the right edge.
TPoint KeepPopupInWorkArea(TPoint P, const TSize& Size, const TRect& Work, int LeftX);

class TOxPopupPanel : public TCustomPanel {
  VORNAXIS_CLASS_INFO

public:
  // Margin: the inner room on the left and at the top.
  TOxPopupPanel(TComponent* AOwner, int Margin);

  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { FColorTo = Value; }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
  TColor WindowBorderColor() const { return FWindowBorderColor; }
  void SetWindowBorderColor(TColor Value) { FWindowBorderColor = Value; }
  int Margin() const { return FMargin; }
  // The height the window shows of the panel.
  virtual int GetVisibleHeight() { return Height(); }

protected:
  // The background gradient (none while ColorTo is clNone) and the frame.
  void Paint() override;

private:
  TColor FColorTo = clNone;
  TGradientDirection FGradientDirection = TGradientDirection::gdHorizontal;
  TColor FWindowBorderColor = clGray;
  int FMargin;
};

class TOxPopupWindow : public TCustomForm {
public:
  explicit TOxPopupWindow(TComponent* AOwner);

  // The panel the window shows; it fits the window to it.
  TOxPopupPanel* Panel() const { return FPanel; }
  void SetPanel(TOxPopupPanel* Value) { FPanel = Value; }
  void UpdateSize();
  // Cleared while a popup opened from this one is shown, so that it stays.
  bool HideOnDeactivate() const { return FHideOnDeactivate; }
  void SetHideOnDeactivate(bool Value) { FHideOnDeactivate = Value; }
  // Shows the window at P (screen).
  void ShowAt(const TPoint& P);
  // The window whose caption stays active while the popup has the focus.
  virtual TControl* CaptionKeeper() const { return Owner() ? dynamic_cast<TControl*>(Owner()) : nullptr; }

protected:
  void WMActivate(TMessage& Message) override;
  void WMNCHitTest(TMessage& Message) override;
  // What the window holds, without the parts it makes itself.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  virtual bool IsOwnPart(const TComponent* Component) const { return FHideTimer.Names(Component); }
  // The deactivation hide, 1 ms after the window lost activation.
  virtual void DeactivateHide();

private:
  TWeakRef<TOxPopupPanel> FPanel;
  bool FHideOnDeactivate = true;
  TWeakRef<TTimer> FHideTimer;
};
