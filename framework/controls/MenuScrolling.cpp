// The scrolling of a menu window taller than the work area: its items move
// between an arrow strip at its top and one at its bottom.

#include <algorithm>

#include "framework/controls/Controls.h"
#include "framework/controls/MenuWindows.h"

namespace {

constexpr int kScrollTimer = 1;
// How often the items move on while the pointer rests on an arrow.
constexpr unsigned kScrollInterval = 100;

}  // namespace

TRect TMenuWindow::ItemRect(int Index) const {
  TRect r = FItems.at(static_cast<std::size_t>(Index)).Rect;
  if (Scrolls()) OffsetRect(r, 0, MenuScrollArrowHeight - FScroll);
  return r;
}

TRect TMenuWindow::ScrollArrowRect(bool Up) const {
  if (!Scrolls()) return {};
  const int border = Decorator()->MenuBorderWidth(this);
  const int top = Up ? border : Height() - border - MenuScrollArrowHeight;
  return Rect(border, top, Width() - border, top + MenuScrollArrowHeight);
}

TRect TMenuWindow::ItemsView() const {
  if (!Scrolls()) return ClientRect();
  return Rect(0, ScrollArrowRect(true).Bottom, Width(), ScrollArrowRect(false).Top);
}

// The items' whole height less what the window shows of them.
int TMenuWindow::MaxScroll() const { return std::max(0, FItemsHeight - Height() + 2 * MenuScrollArrowHeight); }

void TMenuWindow::SetScrollPos(int Value) {
  Value = std::clamp(Value, 0, MaxScroll());
  if (Value == FScroll) return;
  FScroll = Value;
  Invalidate();
}

void TMenuWindow::ScrollIntoView(int Index) {
  if (!Scrolls() || Index < 0 || Index >= ItemCount()) return;
  const TRect view = ItemsView();
  const TRect item = ItemRect(Index);
  if (item.Top < view.Top) SetScrollPos(FScroll - (view.Top - item.Top));
  else if (item.Bottom > view.Bottom) SetScrollPos(FScroll + item.Bottom - view.Bottom);
}

// The nearest item hidden that way comes wholly into view.
void TMenuWindow::ScrollStep(bool Up) {
  const TRect view = ItemsView();
  if (Up) {
    for (int i = ItemCount() - 1; i >= 0; --i)
      if (ItemRect(i).Top < view.Top) return ScrollIntoView(i);
  } else {
    for (int i = 0; i < ItemCount(); ++i)
      if (ItemRect(i).Bottom > view.Bottom) return ScrollIntoView(i);
  }
}

// Input: the pointer came to rest on an arrow; the timer scrolls on while it
// stays there.
void TMenuWindow::ScrollAtPointer(const TPoint& ClientPos) {
  if (FScrollTimer || !Scrolls() || !HandleAllocated()) return;
  if (!ScrollArrowRect(true).Contains(ClientPos) && !ScrollArrowRect(false).Contains(ClientPos)) return;
  FScrollTimer = SetTimer(Handle(), kScrollTimer, kScrollInterval);
}

void TMenuWindow::WMTimer(TMessage& Message) {
  if (Message.WParam != kScrollTimer) return TCustomControl::WMTimer(Message);
  const TPoint at = ScreenToClient(GetCursorPos());
  const bool up = ScrollArrowRect(true).Contains(at);
  if (Visible() && (up || ScrollArrowRect(false).Contains(at))) return ScrollStep(up);
  KillTimer(Handle(), kScrollTimer);
  FScrollTimer = false;
}

// Input: the wheel scrolls a window that scrolls, an item at a notch.
bool TMenuWindow::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (!Scrolls()) return TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
  ScrollStep(WheelDelta > 0);
  return true;
}

int TMenuWindow::LeastSize() const {
  int tallest = 0;
  for (const TEntry& entry : FItems) tallest = std::max(tallest, entry.Rect.Height());
  return 2 * (Decorator()->MenuBorderWidth(this) + MenuScrollArrowHeight) + tallest;
}
