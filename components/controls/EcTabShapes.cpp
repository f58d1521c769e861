/*
 * Geometry for the tab strip: how far tabs overlap, how big a tab must be to hold its content, how
 * tab lengths break into rows and where each tab lands, and the outline points of each tab style,
 * with a cache of tab regions keyed by rectangle. CountTabRows finds how many rows the lengths
 * need, PlaceTabs turns lengths into rects tagged with rows, and JustifyRows and BringRowToFront
 * work on that output. TabOutlinePointCount and BuildTabOutline must agree on counts, which the
 * painting code checks before it indexes the points. The cache keeps items most recent first and
 * deletes a region handle it replaces or a duplicate it is handed.
 */
#include "components/controls/EcTabShapes.h"

#include <algorithm>

#include "framework/core/SysUtils.h"

int TabOverlapAmount(TEcTabStyle Style, int TabOverlap, int N) {
  switch (Style) {
    case tsSingleSlant:
    // Slanted styles overlap by half the tab's thickness, the double slant by all of it, so a
    // 20-pixel tab overlaps by 10 or 20; other styles use TabOverlap.
    case tsBackSlant: return N / 2;
    case tsDoubleSlant: return N;
    default: return TabOverlap;
  }
}

TSize TabSizeFromContent(const TEcTabShape& Shape, TSize Content) {
  // w2 and h2 pad the content by two pixels in all.
  const int w = Content.cx, h = Content.cy, w2 = w + 2, h2 = h + 2;
  const int s = Shape.CutCornerSize;
  auto o = [&](int n) { return TabOverlapAmount(Shape.Style, Shape.TabOverlap, n); };
  const bool side = Shape.SideTabs;
  switch (Shape.Style) {
    case tsSingleSlant:
    case tsBackSlant:
      // For a 50 by 14 content with single slant and TabHeight 0: h2 + 4 is 20, its overlap 10, so
      // the tab is 2 * 10 + 52 + 0 + 4 = 76 wide and 20 high. Side tabs swap the roles and measure
      // the overlap on the width.
      return side ? TSize{w2 + 4, 2 * o(w2 + 4) + h2 + Shape.TabHeight / 2 + 4}
                  : TSize{2 * o(h2 + 4) + w2 + Shape.TabHeight / 2 + 4, h2 + 4};
    case tsDoubleSlant:
      // The double slant measures its overlap on w2 or h2 without the extra 4 and adds the whole
      // TabHeight.
      return side ? TSize{w2 + 4, 2 * o(w2) + h2 + Shape.TabHeight + 4}
                  : TSize{2 * o(h2) + w2 + Shape.TabHeight + 4, h2 + 4};
    case tsCutCorner:
      // Cut corners add S to the height for vertical text and to the width otherwise, doubled when
      // SideTabs and vertical text are both set or both clear.
      if (Shape.VerticalText) return side ? TSize{w + 7, 2 * s + h2 + 6} : TSize{w + 10, h2 + s + 5};
      return side ? TSize{w2 + s + 5, h + 10} : TSize{2 * s + w2 + 6, h + 7};
    case tsRoundCorners: return Shape.VerticalText ? TSize{w2 + 4, h + 16} : TSize{w2 + 14, h + 6};
  }
  // An unknown style yields an empty size.
  return {};
}

TSize FixedTabSize(const TEcTabShape& Shape, TSize Content) {
  TSize size = TabSizeFromContent(Shape, Content);
  // A positive fixed width or height replaces the computed one; zero or less keeps it.
  if (Shape.TabWidth > 0) size.cx = Shape.TabWidth;
  if (Shape.TabHeight > 0) size.cy = Shape.TabHeight;
  return size;
}

// ---------------------------------------------------------------------------
// Rows

namespace {

// One walk over the tabs with a given number of rows; answers false when
// they need one more row.
bool WalkFits(const std::vector<int>& Lengths, const TEcStripRoom& Strip, int Rows, int Room) {
  const int n = static_cast<int>(Lengths.size());
  int row = 0, p = Strip.Margin;
  for (int i = 0; i < n;) {
    // A tab fits while its far end stays strictly below Room; each step advances by length -
    // Overlap + 1, so neighbours overlap by Overlap - 1 pixels.
    if (p + Lengths[i] < Room) {
      p += Lengths[i] - Strip.Overlap + 1;
      ++i;
      continue;
    }
    // A tab that does not fit an empty row fits no row and takes this one alone; any other is
    // retried on the next row, and running out of rows fails. With Room 100, Margin 2, Overlap 1
    // and lengths 60, 60, 60, the second tab would end at 122, so each row holds one tab: three
    // rows fit, two do not.
    const bool rowEmpty = p == Strip.Margin;
    if (rowEmpty) {
      // Too long for any row: it stands alone in this one.
      ++i;
      if (i == n) return true;
    }
    if (row + 1 >= Rows) return false;
    ++row;
    p = Strip.Margin;
  }
  return true;
}

}  // namespace

int CountTabRows(const std::vector<int>& Lengths, const TEcStripRoom& Strip) {
  const int n = static_cast<int>(Lengths.size());
  int rows = 1, room = Strip.Room;
  // Each row holds at least one tab, so more rows than tabs never help.
  while (rows < n && !WalkFits(Lengths, Strip, rows, room)) {
    ++rows;
    room -= Strip.RowIndent;
  }
  return rows;
}

std::vector<TEcTabPlace> PlaceTabs(const std::vector<int>& Lengths, const TEcStripRoom& Strip,
                                   const TEcPlacement& Place) {
  std::vector<TEcTabPlace> tabs;
  const bool reverse = Place.Sequence == tsReverse;
  const int dir = reverse ? -1 : 1;
  // In reverse order positions run negative from -Margin and are shifted back at the end. The
  // first row's top sits FixedDimension above Depth, and each further row moves it by RowOverlap -
  // FixedDimension.
  int p = dir * Strip.Margin, y = Place.Depth - Place.FixedDimension, row = 0;
  for (size_t i = 0; i < Lengths.size();) {
    const int length = Lengths[i];
    const int farEnd = p + dir * length;
    // Only multi-line strips wrap, with the same strict fit test as WalkFits.
    if (Place.MultiLine && dir * farEnd >= Strip.Room) {
      const bool rowEmpty = p == dir * Strip.Margin;
      // A tab too long for an empty row is placed alone in it and consumed; any other tab that
      // does not fit is retried on the next row.
      if (rowEmpty) tabs.push_back({Rect(std::min(p, farEnd), y, std::max(p, farEnd), y + Place.FixedDimension), row});
      y += Place.RowOverlap - Place.FixedDimension;
      ++row;
      p = dir * Strip.Margin;
      if (rowEmpty) ++i;
      continue;
    }
    // min and max keep each rect normalised when positions run leftward.
    tabs.push_back({Rect(std::min(p, farEnd), y, std::max(p, farEnd), y + Place.FixedDimension), row});
    p += dir * (length - Strip.Overlap + 1);
    ++i;
  }
  if (reverse) {
    // Multi-line reverse strips shift by the whole Width; a single line shifts by how far the walk
    // went, which puts the last tab's left edge at Overlap - 1.
    const int shift = Place.MultiLine ? Place.Width : std::abs(p);
    for (TEcTabPlace& tab : tabs) OffsetRect(tab.Rect, shift, 0);
  }
  return tabs;
}

void JustifyRows(std::vector<TEcTabPlace>& Tabs, int RowLength, TEcTabSequence Sequence) {
  const int dir = Sequence == tsReverse ? -1 : 1;
  for (size_t first = 0; first < Tabs.size();) {
    size_t last = first;
    while (last + 1 < Tabs.size() && Tabs[last + 1].Row == Tabs[first].Row) ++last;
    const int n = static_cast<int>(last - first + 1);
    // The extent spans the row's outer edges whichever end lies left, so it works in both orders.
    const int extent = std::max(Tabs[first].Rect.Right, Tabs[last].Rect.Right) -
                       std::min(Tabs[first].Rect.Left, Tabs[last].Rect.Left);
    const int spare = RowLength - extent;
    if (spare >= 1) {
      int shift = 0;
      for (int k = 0; k < n; ++k) {
        TRect& r = Tabs[first + k].Rect;
        // Spare room goes out evenly, the first spare % n tabs taking one pixel more, and each tab
        // moves by the extras given before it: spare 7 over 3 tabs gives extras 3, 2, 2 and shifts
        // 0, 3, 5. Reverse rows grow leftward.
        const int extra = spare / n + (k < spare % n ? 1 : 0);
        if (dir > 0) {
          r.Left += shift;
          r.Right += shift + extra;
        } else {
          r.Right -= shift;
          r.Left -= shift + extra;
        }
        shift += extra;
      }
    }
    first = last + 1;
  }
}

void BringRowToFront(std::vector<TEcTabPlace>& Tabs, int Selected) {
  // An out-of-range index leaves the tabs untouched.
  if (Selected < 0 || Selected >= static_cast<int>(Tabs.size())) return;
  int highest = 0;
  for (const TEcTabPlace& tab : Tabs) highest = std::max(highest, tab.Row);
  std::vector<std::pair<int, int>> extent(static_cast<size_t>(highest) + 1, {0, 0});
  std::vector<bool> seen(extent.size(), false);
  // Each row's vertical extent is taken from its first tab, before any renumbering.
  for (const TEcTabPlace& tab : Tabs)
    if (!seen[static_cast<size_t>(tab.Row)]) {
      seen[static_cast<size_t>(tab.Row)] = true;
      extent[static_cast<size_t>(tab.Row)] = {tab.Rect.Top, tab.Rect.Bottom};
    }
  const int s = Tabs[static_cast<size_t>(Selected)].Row;
  for (TEcTabPlace& tab : Tabs) {
    // The selected row becomes 0, rows after it 1, 2 and so on, and rows before it wrap to the
    // back; each tab then takes the Top and Bottom its new row number had. With rows 0 to 2 and
    // the selection in row 1: 1 becomes 0, 2 becomes 1, 0 becomes 2.
    tab.Row = (tab.Row + highest - s + 1) % (highest + 1);
    tab.Rect.Top = extent[static_cast<size_t>(tab.Row)].first;
    tab.Rect.Bottom = extent[static_cast<size_t>(tab.Row)].second;
  }
}

// ---------------------------------------------------------------------------
// Outlines

int TabOutlinePointCount(TEcTabStyle Style, bool SoftCorners) {
  // Each count matches the size of the list BuildTabOutline returns for the same style and flag;
  // an unknown style gives 0 in both.
  switch (Style) {
    case tsSingleSlant:
    case tsBackSlant: return SoftCorners ? 6 : 5;
    case tsDoubleSlant: return SoftCorners ? 6 : 4;
    case tsCutCorner: return 5;
    case tsRoundCorners: return 6;
  }
  return 0;
}

std::vector<TPoint> BuildTabOutline(TEcTabStyle Style, bool SoftCorners, const TRect& R, int CutCornerSize) {
  // Every style starts at the base corner (L, B), runs over the top and ends at (Rt, B); H, the
  // tab's height, sets how far each slope runs across.
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, H = B - T, S = CutCornerSize;
  switch (Style) {
    case tsSingleSlant:
      if (SoftCorners) return {{L, B}, {L, T + 2}, {L + 2, T}, {Rt - H - 4, T}, {Rt - H + 2, T + 2}, {Rt, B}};
      // For R = (0, 0, 80, 20) this gives (0, 20), (0, 2), (2, 0), (60, 0), (80, 20): a two-pixel
      // cut at the top left and a slant down to the right.
      return {{L, B}, {L, T + 2}, {L + 2, T}, {Rt - H, T}, {Rt, B}};
    case tsDoubleSlant:
      if (SoftCorners)
        return {{L, B}, {L + H - 2, T + 2}, {L + H + 4, T}, {Rt - H - 4, T}, {Rt - H + 2, T + 2}, {Rt, B}};
      return {{L, B}, {L + H, T}, {Rt - H, T}, {Rt, B}};
    // Cut corners take S off the top-right corner only.
    case tsCutCorner: return {{L, B}, {L, T}, {Rt - S, T}, {Rt, T + S}, {Rt, B}};
    case tsRoundCorners: return {{L, B}, {L, T + 2}, {L + 2, T}, {Rt - 2, T}, {Rt, T + 2}, {Rt, B}};
    case tsBackSlant:
      if (SoftCorners) return {{L, B}, {L + H - 2, T + 2}, {L + H + 4, T}, {Rt - 2, T}, {Rt, T + 2}, {Rt, B}};
      return {{L, B}, {L + H, T}, {Rt - 2, T}, {Rt, T + 2}, {Rt, B}};
  }
  return {};
}

// ---------------------------------------------------------------------------
// Region cache

void TEcTabRegionCacheItem::SetRegion(HRGN Value) {
  // Replacing a region deletes the old handle unless it is the same one, so setting the current
  // handle again keeps it.
  if (FRegion && FRegion != Value) DeleteObject(FRegion);
  FRegion = Value;
}

HRGN TEcTabRegionCache::Find(const TRect& R) const {
  // Rects must match exactly; the returned handle stays in the cache.
  for (const auto& item : FItems)
    if (item->Rect() == R) return item->Region();
  return nullptr;
}

void TEcTabRegionCache::Add(const TRect& R, HRGN Region) {
  auto found = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item->Rect() == R; });
  if (found != FItems.end()) {
    // A rect already cached keeps its region; the handle passed in is deleted unless it is that
    // same one, so the caller hands the handle over in every case.
    if ((*found)->Region() != Region) DeleteObject(Region);
    // The found item moves to the front, the others keeping their order.
    std::rotate(FItems.begin(), found, found + 1);
  } else {
    auto item = std::make_unique<TEcTabRegionCacheItem>(R);
    item->SetRegion(Region);
    // New items go to the front, so the back holds the item least recently added, which Trim drops
    // first.
    FItems.insert(FItems.begin(), std::move(item));
  }
  Trim();
}

void TEcTabRegionCache::SetCapacity(int Value) {
  // -1 means no limit; 0 and values below -1 are rejected.
  if (Value < -1 || Value == 0) throw Exception("Capacity must be -1 (to cache all regions) or > 0");
  if (Value == FCapacity) return;
  FCapacity = Value;
  Trim();
}

void TEcTabRegionCache::Trim() {
  // Items are dropped from the back until the count is within capacity.
  if (FCapacity == -1) return;
  while (static_cast<int>(FItems.size()) > FCapacity) FItems.pop_back();
}
