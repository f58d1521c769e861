#pragma once
// The three small buttons a tab strip places at the end of a single row:
// the scroller (two arrow halves that scroll the strip one tab at a time,
// repeating while held), the close button (asks to close the current tab)
// and the menu button (pops up a menu of every visible tab).

#include <memory>

#include "components/controls/EcCommon.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"

class TEcCustomTabControl;

// What the three buttons share: the tab strip that made them, a frame
// colour, and a press that tracks whether the cursor stays over it.
class TEcTabButton : public TCustomControl {
public:
  explicit TEcTabButton(TEcCustomTabControl* TabControl);
  TEcCustomTabControl* TabControl() const { return FTabControl; }
  TColor FrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value);
  bool Pressed() const { return FPressed; }
  bool Hot() const { return FHot; }

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Whether the press still counts at this point.
  virtual bool PressTargetContains(int X, int Y) const;
  virtual void PressStarted(int X, int Y) { (void)X, (void)Y; }
  // The button was released over its pressed part.
  virtual void Released() {}
  virtual void ReleaseStarted() {}
  // The flat face of the strip's buttons: a gradient or plain fill inside a
  // frame of the frame colour.
  void PaintFlatFace(TCanvas* C, const TRect& R, bool Down);
  bool UseTheme() const;
  void SetHot(bool Value);

private:
  // The tab control that made this button and frees it; a caller may take
  // the button over, and it then outlives the control: null once gone.
  TWeakRef<TEcCustomTabControl> FTabControl;
  TColor FFrameColor = clBtnShadow;
  bool FPressed = false;
  bool FHot = false;
};

class TEcTabScroller : public TEcTabButton {
public:
  explicit TEcTabScroller(TEcCustomTabControl* TabControl);
  ~TEcTabScroller() override;
  TOrientation Orientation() const { return FOrientation; }
  virtual void SetOrientation(TOrientation Value);
  // Which half the press began in.
  bool UpRightPressed() const { return FUpRightPressed; }

  TNotifyEvent OnUpRightClick;
  TNotifyEvent OnDownLeftClick;

  // One tick of the repeat timer.
  void RepeatTick();
  TTimer* RepeatTimer() const { return FTimer.Get(); }

protected:
  void Paint() override;
  bool PressTargetContains(int X, int Y) const override;
  void PressStarted(int X, int Y) override;
  void ReleaseStarted() override;
  void Released() override { FireClick(); }

private:
  bool InUpRightHalf(int X, int Y) const;
  void FireClick();
  void PaintHalf(TCanvas* C, const TRect& R, bool UpRight);

  TOrientation FOrientation = orHorizontal;
  bool FUpRightPressed = false;
  TSolePart<TTimer> FTimer;
};

class TEcTabCloseButton : public TEcTabButton {
public:
  using TEcTabButton::TEcTabButton;
  TNotifyEvent OnClose;

protected:
  void Paint() override;
  void Released() override { Fire(OnClose, this); }
};

class TEcTabMenuButton : public TEcTabButton {
public:
  explicit TEcTabMenuButton(TEcCustomTabControl* TabControl);
  TPopupMenu* Menu() const { return FMenu.Get(); }
  // Fills the menu with the visible tabs: the current one checked, each
  // selecting its tab.
  void FillMenu();
  // Fills the menu and pops it up beside the button.
  void DisplayMenu();

protected:
  void Paint() override;
  void Released() override { DisplayMenu(); }

private:
  void MenuItemClick(TObject* Sender);
  // The glyph points toward the card.
  int ArrowDirection() const;
  TSolePart<TPopupMenu> FMenu;
};
