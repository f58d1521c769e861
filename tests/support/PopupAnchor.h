#pragma once
// The anchor a popup menu opened at a screen point (Popup) gives its first
// window, for tables of where menus open.

#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"

inline TMenuAnchor PopupAnchorAt(int X, int Y, TPopupAlignment Alignment, bool RightToLeft = false) {
  TPopupMenu menu(nullptr);
  if (RightToLeft) menu.SetBiDiMode(TBiDiMode::bdRightToLeft);
  return MenuItemsAnchorAt(menu.Items(), {X, Y}, Alignment);
}
