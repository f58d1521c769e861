// The tab strip's layout: the places of its buttons, of the tab area and
// the cards, and of each tab along the strip, with the scrolling that
// shows the tabs a single row has no room for.

#include <algorithm>
#include <cstdlib>

#include "components/controls/EcTabButtons.h"
#include "components/controls/EcTabCtrl.h"
#include "framework/core/SysUtils.h"

// ---------------------------------------------------------------------------
// Button places

std::vector<String> TEcCustomTabControl::CaptionLines(const String& Caption) {
  // Splits at each CRLF and yields at least one line, so an empty caption gives one empty line and
  // a trailing CRLF an empty last line. Example: "Open\r\nFile" gives "Open" and "File".
  std::vector<String> lines;
  size_t start = 0;
  for (;;) {
    const size_t found = Caption.find("\r\n", start);
    lines.push_back(Caption.substr(start, found == String::npos ? String::npos : found - start));
    if (found == String::npos) return lines;
    start = found + 2;
  }
}

int TEcCustomTabControl::GetButtonSize() const {
  MeasureCanvas()->Font()->Assign(FTabFont.get());
  // Text height plus 4, plus 2 more for vertical text, capped at two less than the tab thickness:
  // 13-pixel horizontal text gives 17, and FFixedDimension 18 caps it at 16.
  int size = MeasureCanvas()->TextHeight("A") + 4 + (FTextOrientation == orVertical ? 2 : 0);
  size = std::min(size, FFixedDimension - 2);
  const bool textAlongStrip = (FTextOrientation == orHorizontal) != SideTabs();
  const bool thicknessFixed = SideTabs() ? FTabWidth > 0 : FTabHeight > 0;
  // With text along the strip and a fixed tab thickness, the button grows to fill the tab:
  // FFixedDimension 24 gives 22.
  if (textAlongStrip && thicknessFixed) size = std::max(size, FFixedDimension - 2);
  return size;
}

int TEcCustomTabControl::ButtonRoom() const {
  const bool anyTabs = FTabData->Count() > 0;
  const int s = GetButtonSize();
  // The close and menu buttons each take their size plus 2, and neither counts when there are no
  // tabs.
  return (FShowCloseButton && anyTabs ? s + 2 : 0) + (FShowMenuButton && anyTabs ? s + 2 : 0);
}

void TEcCustomTabControl::PositionButtons() {
  if (IsLoadingOrReading()) return;
  // L is the scroller's length along the strip; c and m are the room the close and menu buttons
  // take, 0 when off or when there are no tabs.
  const int s = GetButtonSize(), M = FMargin, L = 2 * s - 1;
  const bool anyTabs = FTabData->Count() > 0;
  const int c = FShowCloseButton && anyTabs ? s + 2 : 0;
  const int m = FShowMenuButton && anyTabs ? s + 2 : 0;
  const int e = FShowShadow ? 0 : 2, f = FShowShadow ? -1 : 1;
  const TRect R = GetTabAreaRect();
  const bool reverse = FTabSequence == tsReverse;
  TPoint close, menu, scroller;
  switch (FTabOrientation) {
    // In standard sequence the close button sits at the end the tabs run toward, then the menu
    // button, then the scroller nearest the tabs; reverse sequence puts the same order at the
    // other end.
    case toTop:
      if (reverse) close = {R.Left + M, R.Bottom - s - 2}, menu = {close.X + c, close.Y}, scroller = {menu.X + m, close.Y};
      else
        close = {R.Right + e - s - M - 1, R.Bottom - s - 2}, menu = {R.Right + f - s - M - c, close.Y},
        scroller = {R.Right + f - L - M - c - m, close.Y};
      break;
    case toBottom:
      if (reverse) close = {R.Left + M, R.Top + 2}, menu = {close.X + c, close.Y}, scroller = {menu.X + m, close.Y};
      else
        close = {R.Right - s - M + 1, R.Top + 2}, menu = {close.X - c, close.Y},
        scroller = {R.Right - L - M + 1 - c - m, close.Y};
      break;
    case toLeft:
      if (reverse)
        close = {R.Right - s - 2, R.Bottom - s - M + 1}, menu = {close.X, close.Y - c},
        scroller = {close.X, R.Bottom - L - M + 1 - c - m};
      else close = {R.Right - s - 2, R.Top + M}, menu = {close.X, close.Y + c}, scroller = {close.X, menu.Y + m};
      break;
    case toRight:
      if (reverse) close = {R.Left + 2, R.Top + M}, menu = {close.X, close.Y + c}, scroller = {close.X, menu.Y + m};
      else
        close = {R.Left + 2, R.Bottom - s - M + 1}, menu = {close.X, close.Y - c},
        scroller = {close.X, R.Bottom - L - M + 1 - c - m};
      break;
  }
  // Each button's resize and showing reach its handlers, which may free the
  // button or this control; the buttons are links that read null once gone.
  const TLiveGuard alive(this);
  auto place = [&alive](TControl* Button, TPoint At, int Width, int Height, bool Visible) {
    // A button link that reads null is skipped.
    if (!alive || !Button) return;
    const TLiveGuard buttonAlive(Button);
    Button->SetBounds(At.X, At.Y, Width, Height);
    // Visibility is set only if both controls survived the resize.
    if (alive && buttonAlive) Button->SetVisible(Visible);
  };
  place(FCloseButton, close, s, s, FShowCloseButton);
  place(FMenuButton, menu, s, s, FShowMenuButton);
  if (!alive) return;
  // The scroller is made only once scrolling is first needed.
  if (FScrollingNeeded && !FScroller) CreateScroller();
  if (!FScroller) return;
  const int w = SideTabs() ? s : L, h = SideTabs() ? L : s;
  FScroller->SetOrientation(SideTabs() ? orVertical : orHorizontal);
  if (FScrollingNeeded) place(FScroller, scroller, w, h, true);
  else if (FScroller) FScroller->SetBounds(-w - 1, -h - 1, w, h);
}

// ---------------------------------------------------------------------------
// Geometry

TRect TEcCustomTabControl::DrawRect() const {
  const bool handle = HandleAllocated();
  // Right and bottom are inclusive: a 200-wide client gives Right 199.
  return Rect(0, 0, (handle ? ClientWidth() : Width()) - 1, (handle ? ClientHeight() : Height()) - 1);
}

int TEcCustomTabControl::TabAreaDepth() const {
  if (FCardVisible)
    return (FTabStyle == tsRoundCorners ? 3 : 0) + FFixedDimension + (FFixedDimension - FRowOverlap) * (FRowCount - 1);
  const bool farSide = FTabOrientation == toBottom || FTabOrientation == toRight;
  // Without a card the tab area takes the control's whole depth.
  return (SideTabs() ? Width() : Height()) - 1 - (farSide && FTabStyle == tsRoundCorners ? 1 : 0);
}

TRect TEcCustomTabControl::GetTabAreaRect() const {
  const int W = Width() - 1, H = Height() - 1, D = TabAreaDepth();
  switch (FTabOrientation) {
    case toTop: return Rect(0, 0, W - (FShowShadow && FTabSequence == tsStandard ? 2 : 0), D);
    case toBottom: return Rect(0, H - D, W, H);
    case toLeft: return Rect(0, 0, D, H);
    case toRight: return Rect(W - D, 0, W, H);
  }
  return {};
}

int TEcCustomTabControl::StripLength() const {
  const TRect R = GetTabAreaRect();
  return SideTabs() ? R.Height() : R.Width();
}

TRect TEcCustomTabControl::GetCardRect(int Row) const {
  TRect r = DrawRect();
  // With no tabs and a visible card, the card fills the drawing area.
  if (FTabData->Count() == 0 && FCardVisible) return r;
  const int step = FFixedDimension - FRowOverlap;
  // Row 0 is the front card under the tab area; each row behind it moves its near edge toward the
  // tabs and its far edge in by one step.
  const int near = TabAreaDepth() - Row * step, far = Row * step;
  // Example: three rows and FRowIndent 10 inset row 0 by 0 at its starting side and 20 at the
  // other; row 2 the other way round.
  const int start = Row * FRowIndent, end = (FRowCount - Row - 1) * FRowIndent;
  const bool reverse = FTabSequence == tsReverse;
  switch (FTabOrientation) {
    case toTop:
      r.Top += near, r.Bottom -= far;
      (reverse ? r.Right : r.Left) += reverse ? -start : start;
      (reverse ? r.Left : r.Right) += reverse ? end : -end;
      break;
    case toBottom:
      r.Bottom -= near, r.Top += far;
      (reverse ? r.Right : r.Left) += reverse ? -start : start;
      (reverse ? r.Left : r.Right) += reverse ? end : -end;
      break;
    case toLeft:
      r.Left += near, r.Right -= far;
      (reverse ? r.Top : r.Bottom) += reverse ? start : -start;
      (reverse ? r.Bottom : r.Top) += reverse ? -end : end;
      break;
    case toRight:
      r.Right -= near, r.Left += far;
      (reverse ? r.Bottom : r.Top) += reverse ? -start : start;
      (reverse ? r.Top : r.Bottom) += reverse ? end : -end;
      break;
  }
  // A card squeezed to nothing comes back empty.
  if (r.Right < r.Left || r.Bottom < r.Top) return {};
  if (!FCardVisible) {
    // Push the frame out of sight on the three sides away from the tabs.
    if (FTabOrientation != toBottom) r.Bottom += 3;
    if (FTabOrientation != toTop) r.Top -= 3;
    if (FTabOrientation != toRight) r.Right += 3;
    if (FTabOrientation != toLeft) r.Left -= 3;
  }
  return r;
}

int TEcCustomTabControl::ScrollOffset() const {
  if (FFirstShownTab < 0 || FFirstShownTab >= FTabData->Count()) return 0;
  const TRect& f = FTabData->Items(FFirstShownTab)->LayoutRect;
  const int margin = FMargin + (FTabStyle == tsRoundCorners ? 2 : 0);
  // The first shown tab's leading edge less the margin, 2 more for round corners; reverse sequence
  // takes its right edge plus the margin.
  return FTabSequence == tsStandard ? f.Left - margin : f.Right + margin;
}

TPoint TEcCustomTabControl::LogicalToClient(TPoint P) const {
  const TRect R = GetTabAreaRect();
  const int A = ScrollOffset(), x = P.X, y = P.Y;
  const bool standard = FTabSequence == tsStandard;
  switch (FTabOrientation) {
    // Logical x runs along the strip in tab order and y inward from the outer edge. Example: top
    // tabs, R.Left 0, offset 40: (100, 5) becomes (60, 5).
    case toTop: return {(standard ? R.Left : R.Right) + x - A, R.Top + y};
    // Left-side tabs run upward from the bottom.
    case toLeft: return {R.Left + y, (standard ? R.Bottom : R.Top) + A - x};
    case toBottom: return {(standard ? R.Left : R.Right) + x - A, R.Bottom - y};
    case toRight: return {R.Right - y, (standard ? R.Top : R.Bottom) + x - A};
  }
  return P;
}

TRect TEcCustomTabControl::GetTabLayoutRect(int Index) const {
  const TEcTabData* tab = FTabData->Items(Index);
  TRect r = tab->LayoutRect;
  // Each row shifts along the strip by its indent, leftward in reverse sequence.
  OffsetRect(r, (FTabSequence == tsReverse ? -1 : 1) * tab->Row * FRowIndent, 0);
  // The selected round-cornered tab stands 2 pixels wider on each side and 2 taller.
  if (FTabStyle == tsRoundCorners && Index == FTabIndex) {
    r.Left -= 2;
    r.Right += 2;
    r.Top -= 2;
  }
  return r;
}

TRect TEcCustomTabControl::GetTabClientRect(int Index) const {
  const TRect r = GetTabLayoutRect(Index);
  const TPoint a = LogicalToClient({r.Left, r.Top}), b = LogicalToClient({r.Right, r.Bottom});
  // Corners are sorted back into order, as the mapping flips axes for bottom, left and right
  // strips.
  return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

std::vector<TPoint> TEcCustomTabControl::GetTabOutlinePoints(int Index) const {
  std::vector<TPoint> points = BuildTabOutline(FTabStyle, FSoftCorners, GetTabLayoutRect(Index), FCutCornerSize);
  for (TPoint& p : points) p = LogicalToClient(p);
  return points;
}

HRGN TEcCustomTabControl::GetTabRegion(int Index) {
  const TRect r = GetTabClientRect(Index);
  // Regions are cached by client rectangle; ScrollTabs and EnsureLayout clear the cache once
  // rectangles move. A returned region is the cache's.
  if (HRGN cached = FRegionCache->Find(r)) return cached;
  const std::vector<TPoint> points = GetTabOutlinePoints(Index);
  // Fewer than three points make no polygon, and the tab gets no region.
  if (points.size() < 3) return nullptr;
  HRGN region = CreatePolygonRgn(points, ALTERNATE);
  if (!region) throw Exception("Error creating region");
  FRegionCache->Add(r, region);
  return region;
}

TRect TEcCustomTabControl::ChildrenRect() const {
  // Without a card the children get a 1-by-1 rectangle off the client area.
  if (!FCardVisible) return Rect(-2, -2, -1, -1);
  TRect r = GetCardRect(0);
  if (!FShowCardFrame) r.Right += 1, r.Bottom += 1;
  if (FShowFullFrame) {
    r.Left += 1, r.Top += 1;
    if (FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow) r.Right -= 2, r.Bottom -= 2;
  } else {
    if (FTabOrientation != toRight) r.Top += 1;
    r.Right += 1, r.Bottom += 1;
  }
  return r;
}

void TEcCustomTabControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Kept so RealignIfMoved can tell whether the children's rectangle changed.
  FChildrenRect = ChildrenRect();
  Rect = FChildrenRect;
  // A page's OnResize may free this control as the pages are placed.
  const TLiveGuard alive(this);
  TCustomControl::AlignControls(AControl, Rect);
  // After the framework's aligning, which would move buttons made meanwhile
  // back to where they were made.
  if (alive) PositionButtons();
}

void TEcCustomTabControl::RealignIfMoved() {
  if (ChildrenRect() != FChildrenRect) Realign();
}

// ---------------------------------------------------------------------------
// Layout

TEcTabShape TEcCustomTabControl::Shape() const {
  return {FTabStyle, SideTabs(), FTextOrientation == orVertical, FTabHeight, FTabWidth, FCutCornerSize, FTabOverlap};
}

TSize TEcCustomTabControl::TextSize(const String& Caption, bool Bold) const {
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(FTabFont.get());
  if (Bold) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
  TSize size;
  for (const String& line : CaptionLines(Caption)) {
    const TSize extent = canvas->TextExtent(StripAccelChars(line));
    size.cx = std::max(size.cx, extent.cx);
    size.cy += extent.cy;
  }
  // Vertical text turns the block, so width and height trade places.
  if (FTextOrientation == orVertical) std::swap(size.cx, size.cy);
  return size;
}

TSize TEcCustomTabControl::ImageSize(const TEcTabData* Tab) const {
  if (!FImages || Tab->ImageIndex < 0) return {};
  return {FImages->Width(), FImages->Height()};
}

TSize TEcCustomTabControl::MinimumSize() const {
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(FTabFont.get());
  if (FBoldCurrentTab) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
  // The font height's magnitude is the least size across the text; the width of "A", or "AAA" for
  // round corners, the least along it.
  const int across = std::abs(FTabFont->Height());
  const int along = canvas->TextWidth(FTabStyle == tsRoundCorners ? "AAA" : "A");
  return FTextOrientation == orHorizontal ? TSize{along, across} : TSize{across, along};
}

TSize TEcCustomTabControl::ContentSize(const TEcTabData* Tab) const {
  const TSize image = ImageSize(Tab);
  const TSize text = TextSize(Tab->Caption, FBoldCurrentTab);
  TSize size = text;
  switch (FImagePosition) {
    case ipLeft:
    // Example: a 16-by-16 image, margin 4 and 40-by-13 text give 60 by 16.
    case ipRight: size = {image.cx + FImageMargin + text.cx, std::max(image.cy, text.cy)}; break;
    case ipTop:
    case ipBottom: size = {std::max(image.cx, text.cx), image.cy + FImageMargin + text.cy}; break;
    case ipBack: size = {std::max(image.cx, text.cx), std::max(image.cy, text.cy)}; break;
    // A stretched image adds nothing; the text alone sets the size.
    case ipStretch: break;
  }
  const TSize minimum = MinimumSize();
  // The minimum applies only to a side no fixed tab width or height sets.
  if (FTabWidth <= 0) size.cx = std::max(size.cx, minimum.cx);
  if (FTabHeight <= 0) size.cy = std::max(size.cy, minimum.cy);
  return size;
}

std::vector<int> TEcCustomTabControl::VisibleTabs() const {
  std::vector<int> visible;
  for (int i = 0; i < FTabData->Count(); ++i)
    if (FTabData->Items(i)->Visible) visible.push_back(i);
  return visible;
}

int TEcCustomTabControl::FirstVisibleTab() const {
  const std::vector<int> visible = VisibleTabs();
  return visible.empty() ? -1 : visible.front();
}

int TEcCustomTabControl::LastVisibleTab() const {
  const std::vector<int> visible = VisibleTabs();
  return visible.empty() ? -1 : visible.back();
}

int TEcCustomTabControl::TabRoom(int Rows) const {
  // Room between the margins: several rows each lose FRowIndent after the first; a single row also
  // gives up the buttons and the scroller, two button sizes plus 2.
  int room = StripLength() - 2 * FMargin;
  if (FMultiLine) return room - (Rows - 1) * FRowIndent;
  return room - ButtonRoom() - (2 * GetButtonSize() + 2);
}

void TEcCustomTabControl::LayoutTabs() {
  const std::vector<int> visible = VisibleTabs();
  const TEcTabShape shape = Shape();
  TSize largest;
  for (int i : visible) {
    const TSize content = ContentSize(FTabData->Items(i));
    largest = {std::max(largest.cx, content.cx), std::max(largest.cy, content.cy)};
  }
  const TSize uniform = FixedTabSize(shape, largest);
  FFixedDimension = SideTabs() ? uniform.cx : uniform.cy;

  const int overlap = TabOverlapAmount(FTabStyle, FTabOverlap, FFixedDimension);
  auto lengths = [&](int Rows) {
    const int cap = TabRoom(Rows) - (FTabStyle == tsRoundCorners ? 4 : 0);
    std::vector<int> result;
    for (int i : visible) {
      TSize content = ContentSize(FTabData->Items(i));
      (SideTabs() ? content.cx : content.cy) = SideTabs() ? largest.cx : largest.cy;
      const TSize size = FixedTabSize(shape, content);
      result.push_back(std::min(SideTabs() ? size.cy : size.cx, cap));
    }
    return result;
  };
  int rows = 1;
  // Rows are counted with the room of one row; placing then uses the room left for that many rows.
  if (FMultiLine) rows = CountTabRows(lengths(1), {FMargin, TabRoom(1), FRowIndent, overlap});
  SetRowCount(rows);

  const TEcStripRoom strip{FMargin, TabRoom(rows), FRowIndent, overlap};
  const TEcPlacement place{FTabSequence, FMultiLine, TabAreaDepth(), FFixedDimension, FRowOverlap,
                           SideTabs() ? Height() : Width()};
  std::vector<TEcTabPlace> tabs = PlaceTabs(lengths(rows), strip, place);
  const bool lengthFixed = SideTabs() ? FTabHeight > 0 : FTabWidth > 0;
  // Rows are stretched to the strip only for aligned multi-line tabs of free length.
  if (FAlignTabs && FMultiLine && !lengthFixed)
    JustifyRows(tabs, StripLength() - 2 * FMargin - (rows - 1) * FRowIndent - (FTabStyle == tsRoundCorners ? 4 : 0),
                FTabSequence);
  // Results map back in visible order; hidden tabs keep their old rectangles and rows.
  for (size_t k = 0; k < visible.size() && k < tabs.size(); ++k) {
    FTabData->Items(visible[k])->LayoutRect = tabs[k].Rect;
    FTabData->Items(visible[k])->Row = tabs[k].Row;
  }
  if (FMultiLine) BringSelectedRowToFront();
}

void TEcCustomTabControl::BringSelectedRowToFront() {
  if (FTabIndex < 0 || FTabIndex >= FTabData->Count() || !FTabData->Items(FTabIndex)->Visible) return;
  const std::vector<int> visible = VisibleTabs();
  std::vector<TEcTabPlace> tabs;
  int selected = -1;
  for (int i : visible) {
    // The selected tab's position in the visible list, as BringRowToFront takes it.
    if (i == FTabIndex) selected = static_cast<int>(tabs.size());
    tabs.push_back({FTabData->Items(i)->LayoutRect, FTabData->Items(i)->Row});
  }
  BringRowToFront(tabs, selected);
  for (size_t k = 0; k < visible.size(); ++k) {
    FTabData->Items(visible[k])->LayoutRect = tabs[k].Rect;
    FTabData->Items(visible[k])->Row = tabs[k].Row;
  }
}

void TEcCustomTabControl::ComputeScrolling() {
  const int first = FirstVisibleTab();
  FScrollingNeeded = false;
  // Only a single row scrolls, and only when the far edge of its tabs passes the room beside the
  // buttons.
  if (!FMultiLine && first >= 0) {
    const int room = StripLength() - 2 * FMargin - ButtonRoom();
    const int edge = FTabSequence == tsStandard ? FTabData->Items(LastVisibleTab())->LayoutRect.Right
                                                : FTabData->Items(first)->LayoutRect.Right;
    FScrollingNeeded = edge > room;
  }
  if (!FScrollingNeeded) {
    // Without scrolling the first visible tab, or 0 when none, is shown first.
    FFirstShownTab = std::max(first, 0);
    return;
  }
  // Each candidate is tried as the first shown tab, with the scroll offset
  // it would give.
  const int old = FFirstShownTab;
  auto shownFirst = [this](int Candidate) {
    // IsTabShown measures from the first shown tab, so each candidate is set before it is tested.
    FFirstShownTab = Candidate;
    return IsTabShown(Candidate);
  };
  // Forward from the old first shown tab, then back from the one before it; a tab too long for the
  // room never passes, and with no candidate the first visible tab is used.
  int candidate = std::max(old, 0);
  while (candidate < FTabData->Count() && !shownFirst(candidate)) ++candidate;
  if (candidate >= FTabData->Count()) {
    candidate = old - 1;
    while (candidate >= 0 && !shownFirst(candidate)) --candidate;
  }
  FFirstShownTab = candidate >= 0 ? candidate : first;
}

bool TEcCustomTabControl::IsTabShown(int Index) const {
  if (Index < 0 || Index >= FTabData->Count() || !FTabData->Items(Index)->Visible) return false;
  if (!FScrollingNeeded) return true;
  // The scroller's two button sizes, both margins and the close and menu buttons are taken from
  // the strip.
  const int limit = StripLength() - 2 * GetButtonSize() - 2 * FMargin - ButtonRoom();
  const TRect& r = FTabData->Items(Index)->LayoutRect;
  const int A = ScrollOffset();
  const int dir = FTabSequence == tsStandard ? 1 : -1;
  const int a = dir * (r.Left - A), b = dir * (r.Right - A);
  // Shown only when wholly inside that room: offset 40, room 300, a tab from 280 to 360 maps to
  // 240..320 and is not shown.
  return std::min(a, b) >= 0 && std::max(a, b) <= limit;
}

bool TEcCustomTabControl::CanScrollForward() const {
  const int last = LastVisibleTab();
  return last >= 0 && !IsTabShown(last);
}

void TEcCustomTabControl::ScrollTabs(bool Forward) {
  if (Forward ? !CanScrollForward() : !CanScrollBackward()) return;
  int next = FFirstShownTab;
  do next += Forward ? 1 : -1;
  while (next >= 0 && next < FTabData->Count() && !FTabData->Items(next)->Visible);
  if (next < 0 || next >= FTabData->Count()) return;
  FFirstShownTab = next;
  // Client rectangles moved, so cached regions are stale.
  FRegionCache->Clear();
  InvalidateTabs();
  if (FScroller) FScroller->Invalidate();
}

// The index is applied even when it stays, so that the first shown tab moves
// to bring the current tab into view. The changing handler each candidate
// asks may free the control, or change its tabs: the search back starts
// from what is left, and only while the control lives.
void TEcCustomTabControl::ChooseTabIndex() {
  const TLiveGuard alive(this);
  int index = -1;
  if (!VisibleTabs().empty() && FTabIndex >= 0) {
    index = SearchSelectable(FTabIndex, 1, -1);
    // Example: selection 5 with four tabs left: the forward search tries nothing and the backward
    // one starts at 3.
    if (alive && index < 0) index = SearchSelectable(std::min(FTabIndex, FTabData->Count() - 1), -1, -1);
  }
  if (!alive) return;
  if (index != FTabIndex) SelectApproved(index);
  else SetTabIndex(index);
}

void TEcCustomTabControl::EnsureLayout() {
  if (!FLayoutDirty) return;
  // Cleared first, so a call from a handler during the work returns at once.
  FLayoutDirty = false;
  // Layout sets the rectangles, stale regions go, scrolling reads the rectangles, the index choice
  // reads what is shown, and realigning and buttons follow the final layout.
  LayoutTabs();
  FRegionCache->Clear();
  ComputeScrolling();
  const TLiveGuard alive(this);
  ChooseTabIndex();
  if (!alive) return;
  RealignIfMoved();
  if (alive) PositionButtons();
}
