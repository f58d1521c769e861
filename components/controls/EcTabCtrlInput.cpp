// The tab strip's input: hit tests, the mouse with hot tracking and tab
// hints, keys and accelerators, and dragging a tab to another place.

#include <cctype>

#include "components/controls/EcTabCtrl.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ScreenCanvas.h"

namespace {

// Identifies the hot-tracking timer in SetTimer, KillTimer and WMTimer; a timer message with any
// other id goes to the base class.
constexpr int HotTrackTimerId = 1;
// Milliseconds between hot-tracking polls, which let WMTimer clear a hot tab from the cursor's
// position even when no further mouse move reaches the control.
constexpr unsigned HotTrackInterval = 60;
// Milliseconds from a drag leaving the tabs to the first scroll step; each tick resets the
// interval to DragScrollInterval for the steps after it.
constexpr unsigned DragScrollDelay = 400;
constexpr unsigned DragScrollInterval = 300;

}  // namespace

// ---------------------------------------------------------------------------
// Hit tests

// The layout may fire the selection's events, whose handlers may free the
// control: no tab is hit then.
int TEcCustomTabControl::TabAtPoint(int X, int Y) {
  const int count = FTabData->Count();
  if (count == 0 || FFirstShownTab < 0) return -1;
  const TLiveGuard alive(this);
  EnsureLayout();
  if (!alive) return -1;
  auto hit = [&](int i) {
    // The cheap rectangle test runs before the region test, and a tab scrolled out of view is
    // never hit even when its rectangle lies under the point.
    return IsTabShown(i) && GetTabClientRect(i).Contains({X, Y}) && PtInRegion(GetTabRegion(i), X, Y);
  };
  // The selected tab is tested first, so where it overlaps a neighbour the point goes to it.
  if (FTabIndex >= 0 && FTabIndex < count && hit(FTabIndex)) return FTabIndex;
  // The other tabs are visited once each in a circle from the first shown tab: with five tabs and
  // index 2 shown first, the order is 2, 3, 4, 0, 1.
  int i = FFirstShownTab;
  do {
    if (i != FTabIndex && hit(i)) return i;
    i = (i + 1) % count;
  } while (i != FFirstShownTab);
  return -1;
}

// ---------------------------------------------------------------------------
// Input

// Every handler on the way (the mouse's, the focus's, the selection's) may
// free the control.
void TEcCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive) return;
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  // Only the left button selects, and in a disabled control only at design time.
  if (Button != TMouseButton::mbLeft || !(Enabled() || designing)) return;
  const int tab = TabAtPoint(X, Y);
  if (!alive) return;
  // Recorded even when no tab is hit, so a press off the tabs cannot start a drag in MouseMove.
  FMouseDownTab = tab;
  if (tab < 0 || !FTabData->Items(tab)->Enabled) return;
  // A tab strip holds its pages, so the framework gives it no focus on a
  // click: a press on a tab takes it, as the strip's own keys need it, and
  // an exit handler that keeps the focus keeps the tab too.
  if (TabStop() && !designing) {
    if (!Focused()) SetFocus();
    // A focus the strip could not take leaves the selection as it is.
    if (!alive || !Focused()) return;
  }
  SetTabIndex(tab);
  // The click fires whenever the pressed tab ends up selected, also when it already was; a
  // changing handler that refuses it leaves FTabIndex elsewhere and no click fires.
  if (alive && FTabIndex == tab) DoTabClick();
}

void TEcCustomTabControl::EndHotTrack() {
  StopHotTrackTimer();
  FHotTab = -1;
  // Tells the paint code to redraw only the tabs; the area is invalidated without erasing its
  // background.
  FTabsOnlyRepaint = true;
  const TRect area = GetTabAreaRect();
  InvalidateRect(WindowHost(), &area, false);
  // Restores the control's own hint, which tab hints replace while a tab is hot.
  SetHint(FSavedHint);
}

void TEcCustomTabControl::StopHotTrackTimer() {
  // Returns at once when no timer runs, so repeated calls kill the timer only once; without a
  // window handle only the flag is cleared.
  if (!FHotTrackTimerRunning) return;
  FHotTrackTimerRunning = false;
  if (HandleAllocated()) KillTimer(WindowHost(), HotTrackTimerId);
}

void TEcCustomTabControl::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  if (!designing && (FHotTrack || FTabHints)) {
    const int tab = TabAtPoint(X, Y);
    if (!alive) return;
    const bool inArea = GetTabAreaRect().Contains({X, Y});
    if (tab < 0) {
      if (FTabHints && (FHotTab >= 0 || inArea) && Application) Application->CancelHint();
      // Only a tab that was hot needs its look restored.
      if (FHotTab >= 0 || FHotTrackTimerRunning) EndHotTrack();
      else SetHint(FSavedHint);
      // Between tabs inside the tab area the hint is blanked, so the control's own hint does not
      // show there.
      if (FTabHints && inArea) SetHint("");
    } else if (tab != FHotTab) {
      FHotTab = tab;
      if (FHotTrack) {
        FTabsOnlyRepaint = true;
        const TRect area = GetTabAreaRect();
        InvalidateRect(WindowHost(), &area, false);
      }
      if (FTabHints) {
        if (Application) Application->CancelHint();
        // A tab with no hint of its own leaves the current hint in place.
        if (!FTabData->Items(tab)->Hint.empty()) SetHint(FTabData->Items(tab)->Hint);
      }
      // The flag holds SetTimer's result, so a timer that failed to start is tried again at the
      // next change of hot tab.
      if (!FHotTrackTimerRunning) FHotTrackTimerRunning = SetTimer(Handle(), HotTrackTimerId, HotTrackInterval);
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
  // The bounds check covers tabs removed since the press, and Dragging() keeps a running drag from
  // starting another.
  if (alive && FAllowTabDragging && Shift.Contains(TShiftStateFlag::ssLeft) && FMouseDownTab >= 0 &&
      FMouseDownTab < FTabData->Count() && FTabData->Items(FMouseDownTab)->Enabled && !Dragging())
    BeginDrag(false);
}

void TEcCustomTabControl::WMTimer(TMessage& Message) {
  if (static_cast<int>(Message.WParam) != HotTrackTimerId || !FHotTrackTimerRunning)
    return TCustomControl::WMTimer(Message);
  const TPoint p = ScreenToClient(GetCursorPos());
  const TLiveGuard alive(this);
  // While the cursor stays on a tab the timer keeps polling; once it is off every tab, EndHotTrack
  // repaints and stops it.
  if (TabAtPoint(p.X, p.Y) < 0 && alive) EndHotTrack();
}

// The changing handler each candidate asks may free the control; the search
// ends there.
int TEcCustomTabControl::SearchSelectable(int Start, int Step, int Fallback) {
  const TLiveGuard alive(this);
  // The count is read again each step because a changing handler may add or remove tabs. Example:
  // Start 3, Step -1 tries 3, 2, 1, 0 and then returns Fallback.
  for (int i = Start; i >= 0 && i < FTabData->Count(); i += Step) {
    if (CanSelectTab(i)) return i;
    if (!alive) return Fallback;
  }
  return Fallback;
}

void TEcCustomTabControl::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TCustomControl::KeyDown(Key, Shift);
  if (!alive) return;
  const int count = FTabData->Count();
  if (count == 0) return;
  int index = FTabIndex;
  // True when exactly one of left-side tabs or reverse sequence holds; either one turns the keys'
  // visual direction against index order, and both together cancel.
  const bool flipped = (FTabOrientation == toLeft) != (FTabSequence == tsReverse);
  if (Key == VK_HOME || Key == VK_END) {
    // Unflipped, End searches back from the last tab and Home forward from the first; flipped, the
    // two swap. The fallback keeps the current tab when none can be selected.
    const bool fromEnd = (Key == VK_HOME) == flipped;
    index = fromEnd ? SearchSelectable(count - 1, -1, FTabIndex) : SearchSelectable(0, 1, FTabIndex);
  } else if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
    const bool next = (Key == VK_RIGHT || Key == VK_DOWN) != flipped;
    int i = FTabIndex;
    for (int steps = 0; steps < count && alive; ++steps) {
      // Wraps at both ends: with four tabs, next from 3 gives 0 and previous from 0 gives 3; with
      // no selection (-1), previous also starts at 3.
      i = next ? (i + 1) % count : (i <= 0 ? count - 1 : i - 1);
      // Coming round to the current tab means no other tab can be selected; the step count bounds
      // the loop when nothing is selected.
      if (i == FTabIndex) break;
      if (CanSelectTab(i)) {
        index = i;
        break;
      }
    }
  } else {
    return;
  }
  if (!alive || index == FTabIndex) return;
  SelectApproved(index);
  if (alive) DoTabClick();
}

void TEcCustomTabControl::CMDialogChar(TMessage& Message) {
  // Only the low byte is used, upper-cased so the match ignores case; a zero byte matches nothing.
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam & 0xFF)));
  if (key != 0 && CanFocus()) {
    for (int i = 0; i < FTabData->Count(); ++i) {
      const TEcTabData* tab = FTabData->Items(i);
      if (!tab->Enabled || !tab->Visible || AccelCharOf(tab->Caption) != key) continue;
      // Marked handled before the focus moves, so the key counts as used even when focus or
      // selection is refused.
      Message.Result = 1;
      const TLiveGuard alive(this);
      SetFocus();
      if (!alive || !Focused()) return;
      const int old = FTabIndex;
      SetTabIndex(i);
      // The click fires only when this tab was not selected before and the selection took.
      if (alive && FTabIndex == i && old != i) DoTabClick();
      return;
    }
  }
  TCustomControl::CMDialogChar(Message);
}

// ---------------------------------------------------------------------------
// Dragging tabs

TRect TEcCustomTabControl::DragArrowsRect(int Target) const {
  const TRect t = GetTabClientRect(Target);
  const int half = FFixedDimension / 2;
  // Whether the target lies before the selected tab in index order; the reverse sequence turns
  // this round.
  const bool before = FTabSequence == tsStandard ? Target < FTabIndex : Target > FTabIndex;
  const bool doubleOrBack = FTabStyle == tsDoubleSlant || FTabStyle == tsBackSlant;
  const bool singleOrDouble = FTabStyle == tsSingleSlant || FTabStyle == tsDoubleSlant;
  const bool cutOrRound = FTabStyle == tsCutCorner || FTabStyle == tsRoundCorners;
  TRect r;
  if (!SideTabs()) {
    // Along the strip the rectangle is 8 deep at the tab's outer edge and 15 across its side edge.
    // Example: t.Left 100, plain style, target before: Left 92, Right 107.
    if (FTabOrientation == toTop) r.Top = t.Top - 2, r.Bottom = t.Top + 6;
    else r.Top = t.Bottom - 6, r.Bottom = t.Bottom + 2;
    // Slanted and rounded styles shift the arrows to meet the tab's edge: with FFixedDimension 20,
    // a double-slant target before the selection moves 10 pixels right.
    const int dx = before ? (doubleOrBack ? half : 0) : (singleOrDouble ? -half : cutOrRound ? 1 : 0);
    r.Left = (before ? t.Left - 8 : t.Right - 7) + dx;
    r.Right = (before ? t.Left + 7 : t.Right + 8) + dx;
    return r;
  }
  if (FTabOrientation == toLeft) {
    r.Left = t.Left - 2, r.Right = t.Left + 6;
    const int dy = before ? (doubleOrBack ? -half : cutOrRound ? 1 : 0) : (singleOrDouble ? half : 0);
    r.Top = (before ? t.Bottom - 7 : t.Top - 8) + dy;
    r.Bottom = (before ? t.Bottom + 8 : t.Top + 7) + dy;
  } else {
    r.Left = t.Right - 5, r.Right = t.Right + 3;
    const int dy = before ? (doubleOrBack ? half + 1 : 0) : (singleOrDouble ? -half : cutOrRound ? 1 : 0);
    r.Top = (before ? t.Top - 8 : t.Bottom - 7) + dy;
    r.Bottom = (before ? t.Top + 7 : t.Bottom + 8) + dy;
  }
  return r;
}

void TEcCustomTabControl::DrawDragArrows(const TRect& R) { InvertDragArrows(ClientToScreen({R.Left, R.Top}), R); }

void TEcCustomTabControl::InvertDragArrows(const TPoint& TopLeft, const TRect& R) {
  TBitmap arrow(R.Width(), R.Height());
  TCanvas* c = arrow.Canvas();
  c->Brush()->SetColor(clBtnShadow);
  c->FillRect(Rect(0, 0, R.Width(), R.Height()));
  c->Brush()->SetColor(clBlack);
  c->Pen()->SetStyle(psClear);
  switch (FTabOrientation) {
    case toTop: c->Polygon({{0, 0}, {8, 8}, {0, 8}}), c->Polygon({{7, 8}, {15, 0}, {15, 8}}); break;
    case toLeft: c->Polygon({{1, 0}, {8, 0}, {8, 8}}), c->Polygon({{-1, 15}, {8, 7}, {8, 15}}); break;
    case toBottom: c->Polygon({{-1, 8}, {-1, -1}, {8, -1}}), c->Polygon({{7, -1}, {15, 0}, {15, 8}}); break;
    case toRight: c->Polygon({{0, 0}, {7, 0}, {0, 7}}), c->Polygon({{0, 7}, {8, 15}, {0, 15}}); break;
  }
  TScreenCanvas screen;
  // SRCINVERT XORs the bitmap onto the screen, so drawing it twice at one place restores the
  // pixels; EraseDragArrows relies on that.
  BitBlt(&screen, TopLeft.X, TopLeft.Y, R.Width(), R.Height(), c, 0, 0, SRCINVERT);
}

// Erased where it was drawn, though the form may have moved since: the
// rectangle given is the one that lies there now. The drawing is a
// subclass's, which may free the control.
void TEcCustomTabControl::EraseDragArrows() {
  if (!FArrowsShown) return;
  // Cleared before drawing, so a second call cannot invert the pixels back again.
  FArrowsShown = false;
  TRect r = FArrowsRect;
  const TPoint now = ClientToScreen(r.TopLeft());
  // Example: drawn at screen (500, 300) and the form moved so the top-left now maps to (520, 300):
  // the -20 offset makes the drawing land on the old pixels.
  OffsetRect(r, FArrowsAt.X - now.X, FArrowsAt.Y - now.Y);
  DrawDragArrows(r);
}

void TEcCustomTabControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  const TLiveGuard alive(this);
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  if (!alive || !FAllowTabDragging || Source != this) return;
  const int i = TabAtPoint(X, Y);
  if (!alive) return;
  // Over no tab the scroll timer is armed; while the cursor stays inside the control,
  // DragScrollStep finds no direction and does nothing.
  if (i == -1) {
    if (!FDragScrollTimer) {
      FDragScrollTimer = std::make_unique<TTimer>(nullptr);
      FDragScrollTimer->SetOnTimer([this](TObject* Sender) { DragScrollTimerTick(Sender); });
    }
    FDragScrollTimer->SetInterval(DragScrollDelay);
    FDragScrollTimer->SetEnabled(true);
  }
  // A drop is accepted only on a tab other than the selected one.
  Accept = i != -1 && i != FTabIndex;
  // Arrows are redrawn only when the tab under the cursor changes.
  if (i != FLastDragOverTab) {
    FLastDragOverTab = i;
    EraseDragArrows();
    if (!alive) return;
    if (Accept) {
      FArrowsRect = DragArrowsRect(i);
      FArrowsAt = ClientToScreen(FArrowsRect.TopLeft());
      // Shown before it is drawn: a control freed by the drawing erases it.
      FArrowsShown = true;
      DrawDragArrows(FArrowsRect);
      if (!alive) return;
    }
  }
  // On leaving, the arrows go and the last tab is reset, so coming back over the same tab draws
  // them again.
  if (State == TDragState::dsDragLeave && FArrowsShown) {
    EraseDragArrows();
    if (alive) FLastDragOverTab = -1;
  }
}

void TEcCustomTabControl::DragScrollTimerTick(TObject*) {
  FDragScrollTimer->SetInterval(DragScrollInterval);
  if (!Dragging()) return;
  try {
    DragScrollStep(ScreenToClient(GetCursorPos()));
  } catch (...) {
    // An exception from scrolling stops the timer before it passes on, so the failing step does
    // not repeat on every tick.
    FDragScrollTimer->SetEnabled(false);
    throw;
  }
}

void TEcCustomTabControl::DragScrollStep(TPoint Cursor) {
  int d = 0;
  switch (FTabOrientation) {
    case toTop:
    // Only a cursor past an end of the control gives a direction: for top tabs, X of -5 gives -1
    // and ScrollTabs(false).
    case toBottom: d = Cursor.X < 0 ? -1 : Cursor.X > Width() ? 1 : 0; break;
    // Left-side tabs run upward from the bottom, so above the control means forward.
    case toLeft: d = Cursor.Y < 0 ? 1 : Cursor.Y > Height() ? -1 : 0; break;
    case toRight: d = Cursor.Y < 0 ? -1 : Cursor.Y > Height() ? 1 : 0; break;
  }
  if (FTabSequence == tsReverse) d = -d;
  if (d != 0) ScrollTabs(d == 1);
}

// Moving the tab tells the tab order's handler, which may free the control.
void TEcCustomTabControl::DragDrop(TObject* Source, int X, int Y) {
  if (FAllowTabDragging && Source == this) {
    if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
    const TLiveGuard alive(this);
    EraseDragArrows();
    if (!alive) return;
    FLastDragOverTab = -1;
    const int i = TabAtPoint(X, Y);
    // A drop on no tab moves nothing.
    if (i != -1) MoveActiveTab(i);
    if (!alive) return;
  }
  // The base handler runs for every drop, the control's own or not, unless the control was freed.
  TCustomControl::DragDrop(Source, X, Y);
}
