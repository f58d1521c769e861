#pragma once
// The window side of the Office menus: the frame of their popup windows (a
// region that hides the strip every popup keeps free on its right, a border
// in the styler's colour, a first drop-down that seems to grow out of its
// menu-bar item), the refresh that follows a styler change, the MDI frame's
// window list in the menus' own look, and the desktop's menu animation,
// switched off while the program runs.

#include "framework/controls/MdiFrame.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"

class IOxMenu;

// The width of the strip on the right of every popup item that the popup
// window hides.
constexpr int OxPopupStrip = 17;
// The shortcut value that marks the separator in front of the window list
// (no key produces it).
constexpr TShortCut OxWindowListMarker = 43981;
// The group of the window list's radio items.
constexpr int OxWindowListGroup = 205;

// The frame of the Office menus' popup windows.
class TOxMenuWindowDecorator : public TMenuWindowDecorator {
public:
  void PaintMenuBorder(TMenuWindow* Window, TCanvas* Canvas) override;
  HRGN MenuWindowRegion(const TMenuWindow* Window) override;
  TPoint MenuWindowOffset(const TMenuWindow* Window) override;
  void PaintMenuScrollArrow(TMenuWindow* Window, TCanvas* Canvas, const TRect& Band, bool Up, bool Enabled) override;
};

// Repaints an Office menu after a styler change (with Rebuild its items are
// measured again) and, for a main menu of an MDI frame or child, takes over
// the MDI client's window list. Does nothing without a menu.
void RefreshOxMenu(TMenu* Menu, bool Rebuild);
// The MDI client whose window list a main menu keeps: the client of the
// MDI frame that owns it, or the one its MDI child lives in; else null.
TWinControl* MDIClientOfMenu(TMenu* Menu);
// The menu bar that shows a main menu, else null.
TMenuBar* MenuBarOf(const TMenu* Menu);
// Whether the menu-bar item's open drop-down had no room below it and
// stands on it (the item then joins its menu along its top).
bool DropDownStandsOnBarItem(const TMenuItem* Item);

// While an object of this class lives, the desktop's menu animation is off;
// the setting it found is written back when it goes. The program keeps one
// for its run.
class TMenuAnimationSwitch {
public:
  TMenuAnimationSwitch();
  ~TMenuAnimationSwitch();
  TMenuAnimationSwitch(const TMenuAnimationSwitch&) = delete;
  TMenuAnimationSwitch& operator=(const TMenuAnimationSwitch&) = delete;

private:
  bool FSaved = false;
};
