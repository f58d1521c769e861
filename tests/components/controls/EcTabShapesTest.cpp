/*
 * Tests the geometry helpers that size, count, place, justify and reorder tabs, build their
 * outlines and cache their regions. A content size becomes a tab size per style and side. Tab
 * lengths and a strip's room give row counts and rectangles. Whole rows of those rectangles are
 * then stretched or reordered. Every helper except the region cache takes plain values, so the
 * tests share no state.
 */
#include "components/controls/EcTabShapes.h"

#include <gtest/gtest.h>

#include "framework/core/SysUtils.h"

namespace {

// One expected tab size for a style and two orientation flags, all measured for the same 40 x 13
// content.
struct TSizeCase {
  TEcTabStyle Style;
  bool SideTabs;
  bool VerticalText;
  TSize Expected;
};

}  // namespace

// Content 40 x 13 (w2 = 42, h2 = 15), automatic height, cut corner 6.
TEST(EcTabShapes, TabSizeOfEachStyle) {
  // The expected values spell out the sums: single slant on top is 2 * 9 + 42 + 4 = 64 wide and 15
  // + 4 = 19 high, and 9 is also the single-slant overlap for height 19 checked below. Side tabs
  // move the slant extent into the height instead, e.g. double slant 2 * 42 + 15 + 4 = 103.
  const TSizeCase cases[] = {
      {tsSingleSlant, false, false, {2 * 9 + 42 + 4, 19}},
      {tsSingleSlant, true, false, {46, 2 * 23 + 15 + 4}},
      {tsBackSlant, false, false, {64, 19}},
      {tsDoubleSlant, false, false, {2 * 15 + 42 + 4, 19}},
      {tsDoubleSlant, true, false, {46, 2 * 42 + 15 + 4}},
      {tsCutCorner, false, false, {2 * 6 + 42 + 6, 20}},
      {tsCutCorner, true, false, {42 + 6 + 5, 23}},
      {tsCutCorner, false, true, {50, 15 + 6 + 5}},
      {tsCutCorner, true, true, {47, 2 * 6 + 15 + 6}},
      {tsRoundCorners, false, false, {56, 19}},
      {tsRoundCorners, true, true, {46, 29}},
  };
  // A fresh default shape per case, so only the three flags differ between runs.
  for (const TSizeCase& c : cases) {
    TEcTabShape shape;
    shape.Style = c.Style;
    shape.SideTabs = c.SideTabs;
    shape.VerticalText = c.VerticalText;
    EXPECT_EQ(TabSizeFromContent(shape, {40, 13}), c.Expected) << c.Style << " side " << c.SideTabs;
  }
}

// A default shape's automatic width 64 grows by 12, twice the 6 rows the fixed height 25 adds to
// the automatic 19; a set TabWidth then replaces the width outright.
TEST(EcTabShapes, FixedTabHeightWidensSlantsAndReplacesTheHeight) {
  TEcTabShape shape;
  shape.TabHeight = 25;
  EXPECT_EQ(FixedTabSize(shape, {40, 13}), (TSize{64 + 12, 25}));
  shape.TabWidth = 80;
  EXPECT_EQ(FixedTabSize(shape, {40, 13}), (TSize{80, 25}));
}

// The slant styles derive the overlap from the height (9 or the full 19 for height 19). The others
// return the overlap passed in unchanged, shown with -1 and 3.
TEST(EcTabShapes, OverlapFollowsTheStyle) {
  EXPECT_EQ(TabOverlapAmount(tsSingleSlant, -1, 19), 9);
  EXPECT_EQ(TabOverlapAmount(tsBackSlant, -1, 19), 9);
  EXPECT_EQ(TabOverlapAmount(tsDoubleSlant, -1, 19), 19);
  EXPECT_EQ(TabOverlapAmount(tsCutCorner, -1, 19), -1);
  EXPECT_EQ(TabOverlapAmount(tsRoundCorners, 3, 19), 3);
}

TEST(EcTabShapes, RowCount) {
  struct TCase {
    std::vector<int> Lengths;
    int Room;
    int Expected;
  };
  // An empty list still counts one row. A tab longer than the room takes a row alone.
  const TCase cases[] = {
      {{}, 100, 1},
      {{50, 50}, 120, 1},
      {{50, 50, 50}, 120, 2},        // the third tab wraps
      {{50, 50, 50, 50, 50}, 120, 3},
      {{200, 20}, 120, 2},           // too long for any row: alone in the first
      // No room at all: each tab ends alone in a row of its own and the walk
      // stops there instead of adding rows for ever.
      {{50, 50, 50}, 0, 3},
      {{50, 50, 50, 50}, -40, 4},
  };
  // Only the second field of the strip, the room, varies between cases.
  for (const TCase& c : cases)
    EXPECT_EQ(CountTabRows(c.Lengths, {0, c.Room, 5, 0}), c.Expected) << "room " << c.Room;
}

TEST(EcTabShapes, PlacementInOneRowAndWrapped) {
  const TEcStripRoom strip{2, 200, 5, 1};
  // Tabs sit 20 high and start at the strip's first field, 2, so 30 and 40 wide give 2..32 and
  // 32..72.
  TEcPlacement place{tsStandard, false, 20, 20, 5, 300};
  std::vector<TEcTabPlace> tabs = PlaceTabs({30, 40}, strip, place);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].Rect, Rect(2, 0, 32, 20));
  EXPECT_EQ(tabs[1].Rect, Rect(32, 0, 72, 20));  // overlapping by one pixel less than O

  place.MultiLine = true;
  // With room 60 the second tab wraps to row 1, drawn 15 higher (the 20 height less 5) and
  // starting again at 2.
  tabs = PlaceTabs({30, 40}, {2, 60, 5, 1}, place);
  EXPECT_EQ(tabs[1].Rect, Rect(2, -15, 42, 5));
  EXPECT_EQ(tabs[1].Row, 1);

  place.MultiLine = false;
  // Reversed, the last tab comes first from 0, so tab 1 spans 0..40 and tab 0 spans 40..70.
  place.Sequence = tsReverse;
  tabs = PlaceTabs({30, 40}, strip, place);
  EXPECT_EQ(tabs[0].Rect, Rect(40, 0, 70, 20));
  EXPECT_EQ(tabs[1].Rect, Rect(0, 0, 40, 20));
}

// Row 0 holds 30 of 37, so 7 is spare. 7 / 3 gives 2 each, and the remainder 1 goes to the first
// tab: widths 13, 12 and 12. The lone tab in row 1 stretches to the full 37.
TEST(EcTabShapes, JustifiedRowSharesTheSpareFromTheFirstTab) {
  std::vector<TEcTabPlace> tabs{{Rect(0, 0, 10, 20), 0}, {Rect(10, 0, 20, 20), 0}, {Rect(20, 0, 30, 20), 0},
                                {Rect(0, -15, 30, 5), 1}};
  JustifyRows(tabs, 37, tsStandard);
  EXPECT_EQ(tabs[0].Rect, Rect(0, 0, 13, 20));
  EXPECT_EQ(tabs[1].Rect, Rect(13, 0, 25, 20));
  EXPECT_EQ(tabs[2].Rect, Rect(25, 0, 37, 20));
  EXPECT_EQ(tabs[3].Rect, Rect(0, -15, 37, 5));
}

// Tab 3 sits in row 2, which becomes row 0 while rows 0 and 1 each move one back. Every tab takes
// the vertical band of its new row, e.g. tab 0 moves to 25..45.
TEST(EcTabShapes, SelectedRowComesToTheFrontAndTheOthersRotate) {
  std::vector<TEcTabPlace> tabs{{Rect(0, 40, 30, 60), 0}, {Rect(0, 25, 30, 45), 1}, {Rect(0, 10, 30, 30), 2},
                                {Rect(30, 10, 60, 30), 2}};
  BringRowToFront(tabs, 3);
  EXPECT_EQ(tabs[0].Row, 1);
  EXPECT_EQ(tabs[1].Row, 2);
  EXPECT_EQ(tabs[2].Row, 0);
  EXPECT_EQ(tabs[3].Rect, Rect(30, 40, 60, 60));  // horizontal place kept
  EXPECT_EQ(tabs[0].Rect, Rect(0, 25, 30, 45));
}

// Each outline runs from the rectangle's bottom-left to its bottom-right. Its point count depends
// on the style and the soft flag and must match TabOutlinePointCount.
TEST(EcTabShapes, OutlinePointsOfEachStyle) {
  const TRect r = Rect(10, 0, 70, 20);
  struct TCase {
    TEcTabStyle Style;
    bool Soft;
    int Count;
  };
  const TCase cases[] = {{tsSingleSlant, false, 5}, {tsSingleSlant, true, 6}, {tsDoubleSlant, false, 4},
                         {tsDoubleSlant, true, 6},  {tsCutCorner, false, 5},  {tsCutCorner, true, 5},
                         {tsRoundCorners, false, 6}, {tsBackSlant, false, 5}, {tsBackSlant, true, 6}};
  for (const TCase& c : cases) {
    const std::vector<TPoint> points = BuildTabOutline(c.Style, c.Soft, r, 6);
    EXPECT_EQ(static_cast<int>(points.size()), c.Count) << c.Style << " soft " << c.Soft;
    EXPECT_EQ(TabOutlinePointCount(c.Style, c.Soft), c.Count);
    EXPECT_EQ(points.front(), (TPoint{10, 20}));
    EXPECT_EQ(points.back(), (TPoint{70, 20}));
  }
  // The slants run at 45 degrees.
  const std::vector<TPoint> slant = BuildTabOutline(tsDoubleSlant, false, r, 6);
  // With height 20 the top corners sit 20 in from each side: 10 + 20 and 70 - 20.
  EXPECT_EQ(slant[1], (TPoint{30, 0}));
  EXPECT_EQ(slant[2], (TPoint{50, 0}));
  // The cut corner leaves the right edge 6 rows below the top.
  EXPECT_EQ(BuildTabOutline(tsCutCorner, false, r, 6)[3], (TPoint{70, 6}));
}

// The default capacity is one, so adding b drops a and a lookup of a's rectangle misses with
// nullptr.
TEST(EcTabShapes, RegionCacheKeepsTheMostRecentlyUsed) {
  TEcTabRegionCache cache;
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(0, 0, 20, 20);
  cache.Add(Rect(0, 0, 10, 10), a);
  cache.Add(Rect(0, 0, 20, 20), b);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Find(Rect(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(cache.Find(Rect(0, 0, 20, 20)), b);

  // -1 lifts the limit.
  cache.SetCapacity(-1);
  HRGN c = CreateRectRgn(0, 0, 30, 30);
  cache.Add(Rect(0, 0, 30, 30), c);
  // A rectangle already cached keeps its first region, b, and only moves to the front.
  cache.Add(Rect(0, 0, 20, 20), CreateRectRgn(1, 1, 2, 2));  // already cached: moves to the front
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Find(Rect(0, 0, 20, 20)), b);
  // Shrinking to 1 keeps only the front entry, b, and drops c.
  cache.SetCapacity(1);
  EXPECT_EQ(cache.Find(Rect(0, 0, 30, 30)), nullptr);
  EXPECT_EQ(cache.Find(Rect(0, 0, 20, 20)), b);
}

// Both 0 and -2 must throw with this message, and the capacity stays at its default of 1.
TEST(EcTabShapes, RegionCacheCapacityMustBeMinusOneOrPositive) {
  TEcTabRegionCache cache;
  for (int bad : {0, -2}) {
    try {
      cache.SetCapacity(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Capacity must be -1 (to cache all regions) or > 0");
    }
  }
  EXPECT_EQ(cache.Capacity(), 1);
}
