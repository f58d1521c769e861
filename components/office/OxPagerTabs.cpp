// The pager's tab row: measuring the tabs, squeezing them into the room
// there is and giving it back, scrolling them when even squeezed tabs do not
// fit, the hover and selection fades, and painting tabs and tab groups.

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "components/office/OxGlowPaint.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxVistaButtons.h"
#include "framework/core/Encoding.h"
#include "framework/core/LiveSteps.h"

namespace {

// The no-rect marker. Callers test for negative Left and Right.
const TRect NoRect{-1, -1, -1, -1};
// In percent. A selection fade ends once it passes this; a hover fade passing it is held at
// HeldHot.
constexpr int FadeEnd = 100;
// Above FadeEnd, so a fade-out from the held state takes a few ticks before the face starts to
// change.
constexpr int HeldHot = 120;

// Moves each value one step towards its goal in turn, the first value
// first, until Stop holds or every value has reached its goal. With Undo the
// step after which Stop held is taken back. Only values lying on the far side
// of their goal (as Direction sees it) move.
void StepTowards(std::initializer_list<std::pair<int*, int>> Values, int Direction, const std::function<bool()>& Stop,
                 bool Undo) {
  // Each value off its goal moves one step per round. With Direction -1, margins 6 and 4 both
  // aiming at 2 become 5,3, then 4,2, then 3 (the second is skipped at its goal), then 2.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [value, goal] : Values) {
      // A value already at or past its goal is left alone.
      if ((goal - *value) * Direction <= 0) continue;
      *value += Direction;
      moved = true;
      // Stop is checked after every single step, so the loop halts at the first step that
      // satisfies it.
      if (Stop()) {
        if (Undo) *value -= Direction;
        return;
      }
    }
  }
}

// Counts UTF-16 code units of the UTF-8 caption; MeasureTab pads one pixel per unit.
int CharCount(const String& Text) { return static_cast<int>(Utf8ToUtf16(Text).size()); }

}  // namespace

// ---------------------------------------------------------------------------
// Measuring and laying out

const TCustomTabAppearance* TOxToolBarPager::TabAppearanceOf(int Index) const {
  // Ungrouped tabs use the styler's tab look; grouped tabs use their group's tab look.
  const int group = FindTabGroup(Index);
  if (group < 0) return FCurrentStyler->TabAppearance();
  return FTabGroups->Items(group)->AppearanceFor(FCurrentStyler->GroupAppearance())->TabAppearance();
}

// Sets both the current and the full caption width, which undoes any shortening. ArrangeTabs must
// run again afterwards.
void TOxToolBarPager::MeasureTab(int Index) {
  TOxPage* page = FPages.Items(Index);
  TCanvas* canvas = Canvas();
  TFont saved;
  saved.Assign(canvas->Font());
  const TFont* font = TabAppearanceOf(Index)->Font();
  canvas->Font()->Assign(font);
  const String& caption = page->Caption();
  // Measured with the tab's own font on the pager's canvas. The canvas font is restored right
  // after.
  int width = caption.empty() ? 0 : canvas->TextWidth(caption);
  int pad = caption.empty() ? 5 : std::max(5, CharCount(caption));
  canvas->Font()->Assign(&saved);
  // Anti-aliased text gets at least 5 pixels, or one per character, plus one per point above 8.
  // For example, "Home" at size 10 pads 5+2=7, while no anti-aliasing always pads 2.
  pad = FAntiAlias == TAntiAlias::aaNone ? 2 : pad + std::max(0, font->Size() - 8);
  width += pad;
  if ((FImages || FDisabledImages) && page->ImageIndex() >= 0) {
    // Picks the same list as PaintTabCaption, so the image's room matches.
    const TCustomImageList* list = page->Enabled() ? FImages : (FDisabledImages ? FDisabledImages : FImages);
    if (list) width += list->Width() + 2;
  }
  page->SetCaptionWidth(width);
  page->SetFullCaptionWidth(width);
}

void TOxToolBarPager::UpdateTabSettings() {
  // Resets spacing and every margin to the settings, undoing any squeeze.
  FSpacing = FTabSettings->Spacing();
  FLeftMargin = FGroupLeftMargin = FTabSettings->LeftMargin();
  FRightMargin = FGroupRightMargin = FTabSettings->RightMargin();
  // Measures first, because ResetTabScroll lays the tabs out by their widths.
  for (int i = 0; i < FPages.Count(); ++i) MeasureTab(i);
  ResetTabScroll();
}

int TOxToolBarPager::VisibleTabsWidth() const {
  int total = 0;
  for (int i = 0; i < FPages.Count(); ++i) {
    const TOxPage* page = FPages.Items(i);
    if (!page->TabVisible()) continue;
    total += page->GetTabWidth();
    // Spacing follows every visible tab except the page at the last index.
    if (i < FPages.Count() - 1) total += FSpacing;
  }
  return total;
}

// Only visible tabs are placed. Hidden ones keep their old left.
void TOxToolBarPager::LayTabsOut(int StartX) {
  int x = StartX;
  for (int i = 0; i < FPages.Count(); ++i) {
    TOxPage* page = FPages.Items(i);
    if (!page->TabVisible()) continue;
    page->SetTabLeft(x);
    x += page->GetTabWidth() + FSpacing;
  }
}

// Re-lays from the first visible tab's current left. This keeps any scroll offset while widths or
// spacing change.
void TOxToolBarPager::RelayTabs() {
  for (int i = 0; i < FPages.Count(); ++i)
    if (FPages.Items(i)->TabVisible()) return LayTabsOut(FPages.Items(i)->TabLeft());
}

// Used after one caption changes width, so the tabs after it follow without a full relayout.
void TOxToolBarPager::ShiftTabsAfter(int Index, int Delta) {
  for (int i = Index + 1; i < FPages.Count(); ++i) {
    TOxPage* page = FPages.Items(i);
    if (page->TabVisible()) page->SetTabLeft(page->TabLeft() + Delta);
  }
}

// Total pixels cut from the captions of visible grouped tabs; 0 when none are cut.
int TOxToolBarPager::GroupedShortening() const {
  int total = 0;
  for (int i = 0; i < FPages.Count(); ++i) {
    const TOxPage* page = FPages.Items(i);
    if (page->TabVisible() && page->IsInTabGroup()) total += page->FullCaptionWidth() - page->CaptionWidth();
  }
  return total;
}

void TOxToolBarPager::ArrangeTabs() {
  // Does nothing until loaded or while there are no pages.
  if (FPages.Count() == 0 || !FLoaded) return;
  int avail = GetTabsAreaRect().Width();
  const int total = VisibleTabsWidth();
  // When the tabs fit exactly but grouped captions are cut, up to 5 more pixels are allowed. This
  // lets GiveTabsRoom lengthen them, matching the 5 pixels ShortenTabs lets grouped tabs stick
  // out.
  if (total == avail) {
    const int shortened = GroupedShortening();
    if (shortened > 0) avail += std::min(5, shortened);
  }
  if (total > avail)
    SqueezeTabs(avail);
  else if (total < avail)
    GiveTabsRoom(avail);
  Invalidate();
}

// Spacing, then the ungrouped margins, then the grouped ones, then the
// captions of the widest tabs, until the tabs fit in Avail.
void TOxToolBarPager::SqueezeTabs(int Avail) {
  // The tabs fit once their total is no more than Avail.
  const auto fits = [this, Avail] { return VisibleTabsWidth() - Avail < 1; };
  constexpr int minSpacing = TATBTabSettings::MinSpacing, minMargin = TATBTabSettings::MinMargin;
  StepTowards({{&FSpacing, minSpacing}}, -1, fits, false);
  // Each stage changes tab widths or gaps, so the tabs are relaid before fit is checked again.
  RelayTabs();
  if (fits()) return;
  StepTowards({{&FLeftMargin, minMargin}, {&FRightMargin, minMargin}}, -1, fits, false);
  RelayTabs();
  if (fits()) return;
  StepTowards({{&FGroupLeftMargin, minMargin}, {&FGroupRightMargin, minMargin}}, -1, fits, false);
  RelayTabs();
  if (fits()) return;
  // Only the pixels still over are cut from captions.
  ShortenTabs(VisibleTabsWidth() - Avail);
}

int TOxToolBarPager::WidestTab(bool UngroupedOnly) const {
  int widest = -1;
  for (int i = 0; i < FPages.Count(); ++i) {
    const TOxPage* page = FPages.Items(i);
    if (!page->TabVisible() || (UngroupedOnly && page->IsInTabGroup())) continue;
    // The comparison is strict, so among equally wide tabs the first one wins. Returns -1 when no
    // tab qualifies.
    if (widest < 0 || page->GetTabWidth() > FPages.Items(widest)->GetTabWidth()) widest = i;
  }
  return widest;
}

void TOxToolBarPager::ResizeTabCaption(int Index, int Delta) {
  TOxPage* page = FPages.Items(Index);
  page->SetCaptionWidth(page->CaptionWidth() + Delta);
  ShiftTabsAfter(Index, Delta);
}

void TOxToolBarPager::ShortenTabs(int Excess) {
  const int widestUngrouped = WidestTab(true);
  // When no ungrouped tab is wider than the minimum, only grouped tabs are cut.
  const bool ungroupedWide =
      widestUngrouped >= 0 && FPages.Items(widestUngrouped)->GetTabWidth() > PagerMetrics::MinTabWidth;
  if (!ungroupedWide) {
    // Grouped tabs may stick out a little rather than lose their captions.
    Excess -= 5;
    // Excess of 5 pixels or less is tolerated.
    if (Excess <= 0) return;
  }
  // The pass count is capped at the starting total width, so the loop always ends.
  for (int pass = VisibleTabsWidth(); pass > 0 && Excess >= 1; --pass) {
    const int widest = WidestTab(ungroupedWide);
    if (widest < 0) return;
    const TOxPage* page = FPages.Items(widest);
    // In the grouped-only case, a widest tab that is ungrouped stops the cutting.
    if (!ungroupedWide && !page->IsInTabGroup()) return;
    const int width = page->GetTabWidth();
    if (width <= PagerMetrics::MinTabWidth) return;
    // At most 5 pixels per pass, so cuts spread over the widest tabs. Excess 12 on one wide tab is
    // cut as 5, 5, then 2.
    const int cut = std::min({width - PagerMetrics::MinTabWidth, 5, Excess});
    ResizeTabCaption(widest, -cut);
    Excess -= cut;
  }
}

int TOxToolBarPager::NarrowestShortenedTab() const {
  int best = -1;
  bool bestGrouped = false;
  for (int i = 0; i < FPages.Count(); ++i) {
    const TOxPage* page = FPages.Items(i);
    if (!page->TabVisible() || !page->IsShortened()) continue;
    const bool grouped = page->IsInTabGroup();
    // Grouped tabs come before ungrouped ones, then the narrowest wins; ties go to the first.
    if (best < 0 || (grouped && !bestGrouped) ||
        (grouped == bestGrouped && page->GetTabWidth() < FPages.Items(best)->GetTabWidth())) {
      best = i;
      bestGrouped = grouped;
    }
  }
  return best;
}

// Lengthens shortened captions, the narrowest grouped ones first, then
// brings the spacing and the margins back towards the settings.
void TOxToolBarPager::GiveTabsRoom(int Avail) {
  int spare = Avail - VisibleTabsWidth();
  if (NarrowestShortenedTab() >= 0) {
    const int grouped = GroupedShortening();
    // Grouped tabs may take up to 5 pixels more than there is room for. With spare 3 and 10 cut,
    // spare becomes 8.
    if (grouped > 0 && spare < grouped) spare += std::min(5, grouped - spare);
    for (int pass = VisibleTabsWidth(); pass > 0 && spare > 0; --pass) {
      const int tab = NarrowestShortenedTab();
      if (tab < 0) break;
      const TOxPage* page = FPages.Items(tab);
      // A caption grows by at most 5 pixels per pass and never past its full width.
      const int grow = std::min({page->FullCaptionWidth() - page->CaptionWidth(), 5, spare});
      ResizeTabCaption(tab, grow);
      spare -= grow;
    }
    // While any caption stays shortened, spacing and margins stay squeezed.
    if (NarrowestShortenedTab() >= 0) return;
  }
  const auto overflows = [this, Avail] { return VisibleTabsWidth() > Avail; };
  // Each Undo takes back the step that made the tabs overflow, so the total stays within Avail.
  // Spacing comes back first, then the grouped margins, then the ungrouped ones.
  StepTowards({{&FSpacing, FTabSettings->Spacing()}}, 1, overflows, true);
  RelayTabs();
  StepTowards({{&FGroupLeftMargin, FTabSettings->LeftMargin()}, {&FGroupRightMargin, FTabSettings->RightMargin()}}, 1,
              overflows, true);
  RelayTabs();
  StepTowards({{&FLeftMargin, FTabSettings->LeftMargin()}, {&FRightMargin, FTabSettings->RightMargin()}}, 1, overflows,
              true);
  RelayTabs();
}

// ---------------------------------------------------------------------------
// Geometry of tabs

TRect TOxToolBarPager::GetTabRect(int Index) const {
  if (Index < 0 || Index >= FPages.Count()) return NoRect;
  const TOxPage* page = FPages.Items(Index);
  if (!page->TabVisible()) return NoRect;
  const TRect area = GetTabsAreaRect();
  // The vertical extent always comes from the tabs area.
  return {page->TabLeft(), area.Top, page->TabLeft() + page->GetTabWidth(), area.Bottom};
}

TRect TOxToolBarPager::GetVisibleTabRect(const TOxPage* Page) const {
  TRect r = GetTabRect(Page);
  if (r.Left < 0 && r.Right < 0) return NoRect;
  const TRect area = GetTabsAreaRect();
  // A tab wholly outside the area gives no rect. One partly outside is trimmed to the area.
  if (r.Right <= area.Left || r.Left >= area.Right) return NoRect;
  r.Left = std::max(r.Left, area.Left);
  r.Right = std::min(r.Right, area.Right);
  return r;
}

// ---------------------------------------------------------------------------
// Scrolling

int TOxToolBarPager::FitCount(int Start, bool Forward, int* LastFitting) const {
  const TRect area = GetTabsAreaRect();
  int x = area.Left, count = 0;
  // Counts tabs in index order from Start, laid from the area's left by width and spacing.
  // Backwards, the count is the same as if they lay in reverse order.
  for (int i = Start; i >= 0 && i < FPages.Count(); i += Forward ? 1 : -1) {
    const TOxPage* page = FPages.Items(i);
    if (!page->TabVisible()) continue;
    const int width = page->GetTabWidth();
    // A tab must end strictly before the area's right edge. The first tab that does not fit ends
    // the count, so a too-wide Start gives 0.
    if (x + width >= area.Right) break;
    ++count;
    // Left unchanged when nothing fits.
    if (LastFitting) *LastFitting = i;
    x += width + FSpacing;
  }
  return count;
}

int TOxToolBarPager::VisibleTabCount() const {
  int count = 0;
  for (int i = 0; i < FPages.Count(); ++i)
    if (FPages.Items(i)->TabVisible()) ++count;
  return count;
}

void TOxToolBarPager::UpdateTabScroll() {
  if (Designing() || IsLoading() || FPages.Count() == 0) return;
  int steps = 0;
  if (GetTabsAreaRect().Width() < VisibleTabsWidth()) {
    const int visible = VisibleTabCount();
    for (int start = 0, sum = 0;;) {
      int last = start;
      // Splits the tabs into screenfuls, each counting at least one tab so an overwide tab still
      // advances. Ten tabs fitting 4, 4 and 2 give two steps.
      sum += std::max(1, FitCount(start, true, &last));
      if (sum >= visible) break;
      start = last + 1;
      ++steps;
    }
  }
  FTabScroller.SetMax(steps);
  // The position is clamped to the new maximum.
  FTabScroller.SetPosition(std::min(FTabScroller.Position(), FTabScroller.Max()));
  UpdateTabScrollButtons();
}

// The button is whole, and Button names it, before it is parented: the
// owner's handlers of the new child may free the button, or the owner (which
// holds Button) and the button with it.
bool MakePageScrollButton(TWinControl* Owner, TWeakRef<TOxPageScrollButton>& Button, bool Right,
                          std::function<void()> OnClick) {
  auto* button = new TOxPageScrollButton(Owner);
  button->SetButtonPosition(Right ? TButtonPosition::bpRight : TButtonPosition::bpLeft);
  button->SetArrowDirection(Right ? 2 : 0);
  // The click goes through Fire, with the sender dropped.
  button->OnClick = [OnClick = std::move(OnClick)](TObject*) { Fire(OnClick); };
  Button = button;
  // UpdateTabScrollButton goes no further when this returns false.
  return StepsWhileAlive({Owner, button}, {[Owner, button] { button->SetParent(Owner); }});
}

// A button that comes, is placed, shows or comes to the front reaches its
// own window procedure and the pager's, whose handlers may free the button
// or the pager.
void TOxToolBarPager::UpdateTabScrollButton(TWeakRef<TOxPageScrollButton>& Button, bool Needed, bool Right) {
  if (!Needed) {
    // An unneeded button is only hidden and is kept for reuse.
    if (Button) Button->Hide();
    return;
  }
  // Created on first need. A click scrolls one screenful right or left.
  if (!Button && !MakePageScrollButton(this, Button, Right, [this, Right] { ScrollTabs(Right ? 1 : -1); })) return;
  TOxPageScrollButton* button = Button;
  StepsWhileAlive({this, button}, {[this, button, Right] {
                                     const TRect area = GetTabsAreaRect();
                                     constexpr int width = 12;
                                     // 12 pixels wide at the matching end of the tabs area, and 5
                                     // pixels shorter than the area.
                                     button->SetBounds(Right ? area.Right - width : area.Left, area.Top, width,
                                                       area.Height() - 5);
                                   },
                                   [this, button] { button->SetAppearance(FCurrentStyler->GlowButtonAppearance()); },
                                   [button] { button->Show(); }, [button] { button->BringToFront(); }});
}

void TOxToolBarPager::UpdateTabScrollButtons() {
  // Both flags are read once, before either button update runs handlers.
  const bool back = FTabScroller.CanScrollBack(), forward = FTabScroller.CanScrollForward();
  StepsWhileAlive(this, {[this, back] { UpdateTabScrollButton(FLeftScroller, back, false); },
                         [this, forward] { UpdateTabScrollButton(FRightScroller, forward, true); }});
}

void TOxToolBarPager::ResetTabScroll() {
  FFirstShownTab = 0;
  FTabScroller.SetMin(0);
  FTabScroller.SetMax(0);
  FTabScroller.SetPosition(0);
  // Tabs start again from the area's left, with the first tab first. UpdateTabScroll then
  // recomputes how far they can scroll.
  LayTabsOut(GetTabsAreaRect().Left);
  UpdateTabScroll();
}

int TOxToolBarPager::ScrollTabs(int Delta) {
  int steps = 0;
  int target = FFirstShownTab;
  if (Delta > 0) {
    // Limited to the screenfuls left. Returns 0 when already at the end.
    steps = std::min(Delta, FTabScroller.Max() - FTabScroller.Position());
    if (steps <= 0) return 0;
    FTabScroller.SetPosition(FTabScroller.Position() + steps);
    for (int s = 0; s < steps; ++s) {
      int last = target;
      FitCount(target, true, &last);
      // Each step begins at the tab after the last one that fits, capped at the last page.
      target = std::min(last + 1, FPages.Count() - 1);
    }
  } else {
    steps = std::min(-Delta, FTabScroller.Position() - FTabScroller.Min());
    // Nothing scrolls back from the first tab, whatever the scroller holds.
    if (steps <= 0 || FFirstShownTab == 0) return 0;
    FTabScroller.SetPosition(FTabScroller.Position() - steps);
    target = FFirstShownTab - 1;
    for (int s = 0; s < steps; ++s) {
      int lowest = target;
      FitCount(target, false, &lowest);
      // Going back, each step walks the screenful that fits backwards from the tab before, landing
      // on its lowest index.
      target = std::max(lowest - 1, 0);
    }
    // The result is signed: negative for steps taken backwards.
    steps = -steps;
  }
  // The scroll buttons set up anew may free the pager.
  const TLiveGuard alive(this);
  ScrollToTab(target);
  if (!alive) return steps;
  if (TOxPage* page = ActivePage(); page && page->HandleAllocated()) {
    const TRect top{0, 0, page->Width(), 3};
    // Repaints the active page's top 3 pixels without erasing.
    InvalidateRect(page->WindowHost(), &top, false);
  }
  return steps;
}

void TOxToolBarPager::MoveAllTabs(int Delta) {
  // Hidden tabs move too, so relaying from any tab keeps the offset.
  for (int i = 0; i < FPages.Count(); ++i) FPages.Items(i)->SetTabLeft(FPages.Items(i)->TabLeft() + Delta);
  InvalidateTab(-1);
}

int TOxToolBarPager::LastVisibleTab() const {
  for (int i = FPages.Count() - 1; i >= 0; --i)
    if (FPages.Items(i)->TabVisible()) return i;
  return -1;
}

void TOxToolBarPager::ScrollToTab(int Index) {
  if (Index < 0 || Index >= FPages.Count()) return;
  const TRect area = GetTabsAreaRect();
  if (Index > FFirstShownTab) {
    while (Index > 0 && FitCount(Index - 1, true) > FitCount(Index, true)) --Index;
    if (Index <= FFirstShownTab) return;
    const int last = LastVisibleTab();
    for (bool done = false; !done;) {
      // Moves left in 5-pixel steps until either the last tab's right edge reaches the area's
      // right or Index's left reaches the area's left. The last step is exact: a last tab at 612
      // with the right edge at 600 moves 5, then 2.
      int step = 5;
      const int lastRight = GetTabRect(last).Right;
      if (lastRight - step <= area.Right) {
        step = lastRight - area.Right;
        done = true;
      }
      const int left = FPages.Items(Index)->TabLeft();
      if (left - step <= area.Left) {
        step = left - area.Left;
        done = true;
      }
      MoveAllTabs(-step);
    }
  } else if (Index < FFirstShownTab) {
    // Moves right in 5-pixel steps until Index's left reaches the area's left edge. When Index is
    // already the first shown tab, nothing moves.
    for (bool done = false; !done;) {
      int step = 5;
      const int left = FPages.Items(Index)->TabLeft();
      if (left + step >= area.Left) {
        step = area.Left - left;
        done = true;
      }
      MoveAllTabs(step);
    }
  }
  FFirstShownTab = Index;
  // May rebuild the scroll buttons, whose handlers can free the pager.
  UpdateTabScroll();
}

// ---------------------------------------------------------------------------
// Fades

void TOxToolBarPager::StartTabFade(int Index, int Step, TTabFadeMode Mode) {
  if (Index < 0 || Index >= FPages.Count()) return;
  TOxPage* page = FPages.Items(Index);
  // Reuses the page's timer if it has one. Positions are not reset, so a new fade carries on from
  // where the last one stopped.
  TTimer* timer = page->NeedFadeTimer(this);
  timer->SetOnTimer([this, page](TObject*) { TabFadeTick(page); });
  page->FadeStep = Step;
  page->FadeMode = Mode;
  timer->SetEnabled(true);
}

void TOxToolBarPager::TabFadeTick(TOxPage* Page) {
  if (Page->FadeMode == tfSelection) {
    Page->SelectionPosition += Page->FadeStep;
    // A selection fade ends past 100 or below 0. Its position is reset and the timer freed,
    // without a repaint.
    if (Page->SelectionPosition > FadeEnd || Page->SelectionPosition < 0) {
      Page->FreeFadeTimer();
      Page->FadeMode = tfIdle;
      Page->SelectionPosition = 0;
    } else {
      InvalidateTab(-1);
    }
    return;
  }
  if (Page->FadeMode != tfHot) return;
  Page->HotPosition += Page->FadeStep;
  // Past 100 the hover fade is held at HeldHot. While the cursor stays on the tab, the step stays
  // positive and the hold repeats each tick.
  if (Page->HotPosition > FadeEnd) {
    Page->HotPosition = HeldHot;
    const TRect tab = GetTabRect(Page);
    if (!PtInRect(tab, ScreenToClient(Mouse->CursorPos()))) {
      // Once the cursor has left, the fade turns back down and the tab stops counting as hot.
      Page->FadeStep = -PagerMetrics::TabFadeStep;
      if (FHotTab == IndexOfPage(Page)) FHotTab = -1;
    }
    Page->SelectionPosition = 0;
  } else if (Page->HotPosition < 0) {
    Page->FreeFadeTimer();
    Page->FadeMode = tfIdle;
    // With step PagerMetrics::TabFadeStep, the next hover fade reaches 0 on its first tick.
    Page->HotPosition = -PagerMetrics::TabFadeStep;
    Page->SelectionPosition = 0;
    InvalidateTab(-1);
  } else {
    InvalidateTab(-1);
  }
}
