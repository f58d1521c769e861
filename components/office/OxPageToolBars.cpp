// The page's row of toolbars when it runs out of room: toolbars compact one
// by one from the right and expand again from the left, and when even the
// compacted ones do not fit the row scrolls.

#include <algorithm>

#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxVistaButtons.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {

constexpr int Gap = 3;
constexpr int ScrollStep = 5;
constexpr int ScrollButtonWidth = 12;

}  // namespace

// Compacting or expanding a toolbar, and arranging the row, fire the
// toolbars' handlers: they may free a toolbar or the page, which ends the
// work.
void TOxPage::CompactToolBars() {
  if (Designing()) return;
  const TLiveGuard alive(this);
  // One toolbar changes per pass; a row of n toolbars settles within 2n + 1.
  for (int pass = 0; pass <= 2 * FToolBars.Count(); ++pass) {
    TDbgList<TOxCustomToolBar> bars;
    GetToolBarsByLeft(bars);
    if (bars.Count() == 0 || !CompactOneToolBar(bars) || !alive) return;
    ArrangeToolBars();
    if (!alive) return;
  }
}

bool TOxPage::CompactOneToolBar(const TDbgList<TOxCustomToolBar>& Bars) {
  const TOxCustomToolBar* last = Bars.Items(Bars.Count() - 1);
  const int room = Width() - (last->Left() + last->Width()) - 2;
  const auto changes = [](TOxCustomToolBar* Bar, bool Compacted) {
    const TLiveGuard alive(Bar);
    Bar->SetCompacted(Compacted);
    return alive && Bar->GetCompacted() == Compacted;
  };
  if (room > 0) {
    for (TOxCustomToolBar* bar : Bars) {
      if (!bar->GetCompacted() || !bar->CanExpand()) continue;
      if (bar->GetExpandedWidth() - bar->GetCompactWidth() + 4 > room) return false;
      return changes(bar, false);
    }
    return false;
  }
  for (int i = Bars.Count() - 1; i >= 0; --i) {
    TOxCustomToolBar* bar = Bars.Items(i);
    if (bar->GetCompacted() || !bar->IsLoaded()) continue;
    return changes(bar, true);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Scrolling

// In position order, as the row shows them.
void TOxPage::VisibleToolBars(TDbgList<TOxCustomToolBar>& List) const {
  for (int i = 0; i < FToolBars.Count(); ++i)
    if (FToolBars.Items(i)->Visible()) InsertByLeft(List, FToolBars.Items(i));
}

int TOxPage::ToolBarFitCount(int Start, bool Forward, int* LastFitting) const {
  TDbgList<TOxCustomToolBar> bars;
  VisibleToolBars(bars);
  int x = Gap, count = 0;
  for (int i = Start; i >= 0 && i < bars.Count(); i += Forward ? 1 : -1) {
    x += bars.Items(i)->Width();
    if (x >= Width()) break;
    x += Gap;
    ++count;
    if (LastFitting) *LastFitting = i;
  }
  return count;
}

void TOxPage::UpdateToolBarScroll() {
  if (Designing()) return;
  TDbgList<TOxCustomToolBar> bars;
  VisibleToolBars(bars);
  const int visible = bars.Count();
  const bool allCompacted = std::all_of(bars.begin(), bars.end(), [](const TOxCustomToolBar* Bar) {
    return Bar->GetCompacted();
  });
  int steps = 0;
  if (std::max(1, ToolBarFitCount(0, true)) < visible && allCompacted) {
    for (int start = 0, sum = 0;;) {
      int last = start;
      sum += std::max(1, ToolBarFitCount(start, true, &last));
      if (sum >= visible) break;
      start = last + 1;
      ++steps;
    }
  }
  FScroller.SetMax(steps);
  FScroller.SetPosition(std::min(FScroller.Position(), FScroller.Max()));
  const bool back = FScroller.CanScrollBack(), forward = FScroller.CanScrollForward();
  StepsWhileAlive(this, {[this, back] { UpdateToolBarScrollButton(FLeftScroller, back, false); },
                         [this, forward] { UpdateToolBarScrollButton(FRightScroller, forward, true); }});
}

// A button that comes, goes or changes its size realigns the page, whose
// toolbars' handlers may free the button or the page.
void TOxPage::UpdateToolBarScrollButton(TWeakRef<TOxPageScrollButton>& Button, bool Needed, bool Right) {
  if (!Needed) {
    if (Button) Button->Hide();
    return;
  }
  const bool made = !Button;
  if (made && !MakePageScrollButton(this, Button, Right, [this, Right] { ScrollToolBars(Right ? 1 : -1); })) return;
  TOxPageScrollButton* button = Button;
  StepsWhileAlive({this, button}, {[button, made, Right] {
                                     if (made) button->SetAlign(Right ? TAlign::alRight : TAlign::alLeft);
                                   },
                                   [button, made] {
                                     if (made) button->SetWidth(ScrollButtonWidth);
                                   },
                                   [this, button] {
                                     if (!FPager) return;
                                     button->SetAppearance(FPager->CurrentStyler()->CompactGlowButtonAppearance());
                                   },
                                   [button] { button->Show(); }, [button] { button->Invalidate(); }});
}

void TOxPage::ResetToolBarScroll() {
  FFirstShownToolBar = 0;
  FScroller.SetMin(0);
  FScroller.SetMax(0);
  FScroller.SetPosition(0);
  UpdateToolBarScroll();
}

int TOxPage::ScrollToolBars(int Delta) {
  int steps = 0, target = FFirstShownToolBar;
  if (Delta > 0) {
    steps = std::min(Delta, FScroller.Max() - FScroller.Position());
    if (steps <= 0) return 0;
    FScroller.SetPosition(FScroller.Position() + steps);
    target = FFirstShownToolBar + ToolBarFitCount(FFirstShownToolBar, true);
  } else {
    if (FFirstShownToolBar <= 0) return 0;
    steps = std::min(-Delta, FScroller.Position() - FScroller.Min());
    if (steps <= 0) return 0;
    FScroller.SetPosition(FScroller.Position() - steps);
    target = FFirstShownToolBar - ToolBarFitCount(FFirstShownToolBar - 1, false);
    steps = -steps;
  }
  const TLiveGuard alive(this);
  ScrollToToolBar(target);
  if (!alive) return steps;
  for (TOxPageScrollButton* button : {FLeftScroller, FRightScroller})
    if (button) button->Invalidate();
  return steps;
}

// Each toolbar moved reaches its handlers, which may free toolbars, the page
// or what holds it.
void TOxPage::MoveToolBarsBy(int Delta) {
  ForEachLiving(
      FToolBars.Snapshot(),
      [Delta](TOxCustomToolBar* Bar) { Bar->SetBounds(Bar->Left() + Delta, Bar->Top(), Bar->Width(), Bar->Height()); },
      this);
}

// The row moves in small steps until the toolbar Index comes first. A step
// may free the page, which ends the scroll, or a toolbar the steps measure
// by: the scroll then stops and the row is laid out anew from its start.
void TOxPage::ScrollToToolBar(int Index) {
  TDbgList<TOxCustomToolBar> bars;
  VisibleToolBars(bars);
  if (Index < 0 || Index >= bars.Count() || FArranging) return;
  const TLiveGuard alive(this);
  bool whole = true;
  {
    const TLiveFlag guard(this, FArranging);
    if (Index > FFirstShownToolBar) {
      while (Index > 0 && ToolBarFitCount(Index - 1, true) > ToolBarFitCount(Index, true)) --Index;
      if (Index <= FFirstShownToolBar) return;
      const TOxCustomToolBar* last = bars.Items(bars.Count() - 1);
      const TOxCustomToolBar* first = bars.Items(Index);
      const TLiveGuard lastAlive(last), firstAlive(first);
      for (bool done = false; !done && whole;) {
        int step = ScrollStep;
        const int lastRight = last->Left() + last->Width();
        if (lastRight + Gap - step <= Width() - Gap) {
          step = lastRight - (Width() - Gap);
          done = true;
        }
        const int left = first->Left();
        if (left - step <= Gap) {
          step = left - Gap;
          done = true;
        }
        MoveToolBarsBy(-step);
        if (!alive) return;
        whole = lastAlive && firstAlive;
      }
    } else if (Index < FFirstShownToolBar) {
      const TOxCustomToolBar* first = bars.Items(Index);
      const TLiveGuard firstAlive(first);
      for (bool done = false; !done && whole;) {
        int step = ScrollStep;
        const int left = first->Left();
        if (left + step >= 0) {
          step = Gap - left;
          done = true;
        }
        MoveToolBarsBy(step);
        if (!alive) return;
        whole = firstAlive.Alive();
      }
    }
  }
  if (!whole) {
    ArrangeToolBars();
    if (alive) ResetToolBarScroll();
    return;
  }
  FFirstShownToolBar = Index;
  UpdateToolBarScroll();
}
