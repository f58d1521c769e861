#pragma once
// The geometry of a tab strip, free of any window: the sizes of tabs, how
// many rows they need, where each one stands, row justification and
// bringing a row to the front, the outline of each tab style and the cache
// of the regions built from those outlines.
//
// Everything here works in strip coordinates, as if the tabs stood on top:
// x runs along the strip, y from the strip's outer edge toward the card.

#include <memory>
#include <vector>

#include "framework/core/Types.h"
#include "framework/graphics/Regions.h"

enum TEcTabStyle { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant };
enum TEcTabOrientation { toTop, toLeft, toBottom, toRight };
enum TEcTabSequence { tsStandard, tsReverse };

// How far neighbouring tabs of thickness N overlap (negative: a gap).
int TabOverlapAmount(TEcTabStyle Style, int TabOverlap, int N);

struct TEcTabShape {
  TEcTabStyle Style = tsSingleSlant;
  bool SideTabs = false;      // left or right of the card
  bool VerticalText = false;
  int TabHeight = 0;          // 0: automatic
  int TabWidth = 0;           // 0: automatic
  int CutCornerSize = 6;
  int TabOverlap = -1;
};

// The tab's outer size for a content size (image and text), before the
// fixed TabWidth and TabHeight are applied.
TSize TabSizeFromContent(const TEcTabShape& Shape, TSize Content);
// The same with a positive TabWidth or TabHeight replacing the result.
TSize FixedTabSize(const TEcTabShape& Shape, TSize Content);

// What a row walk needs of the strip.
struct TEcStripRoom {
  int Margin = 0;
  int Room = 0;        // the room along the strip for a single row
  int RowIndent = 5;
  int Overlap = 0;     // the overlap of neighbouring tabs
};

// The number of rows the tab lengths need. Never more than there are tabs,
// so a strip with no room at all still ends with one tab in each row.
int CountTabRows(const std::vector<int>& Lengths, const TEcStripRoom& Strip);

struct TEcTabPlace {
  TRect Rect;
  int Row = 0;
};

struct TEcPlacement {
  TEcTabSequence Sequence = tsStandard;
  bool MultiLine = false;
  int Depth = 0;           // depth of the tab area
  int FixedDimension = 0;  // thickness of one row
  int RowOverlap = 5;
  int Width = 0;           // the control's extent along the strip
};

// Places the tabs row by row; Strip.Room is the room for the final row
// count.
std::vector<TEcTabPlace> PlaceTabs(const std::vector<int>& Lengths, const TEcStripRoom& Strip,
                                   const TEcPlacement& Place);

// Spreads each row's spare length over its tabs (toward negative x in the
// reverse sequence). RowLength is the length a row may fill.
void JustifyRows(std::vector<TEcTabPlace>& Tabs, int RowLength, TEcTabSequence Sequence);

// Makes the row of tab Selected row 0, rotating the others; every tab takes
// the vertical extent its new row had before.
void BringRowToFront(std::vector<TEcTabPlace>& Tabs, int Selected);

// The outline of a tab's layout rectangle, in strip coordinates, open at
// the card side.
std::vector<TPoint> BuildTabOutline(TEcTabStyle Style, bool SoftCorners, const TRect& R, int CutCornerSize);
// The point count the style's outline must have.
int TabOutlinePointCount(TEcTabStyle Style, bool SoftCorners);

// Regions of tab outlines by client rectangle, most recently used first.
class TEcTabRegionCacheItem {
public:
  explicit TEcTabRegionCacheItem(const TRect& R) : FRect(R) {}
  ~TEcTabRegionCacheItem() { SetRegion(nullptr); }
  TEcTabRegionCacheItem(const TEcTabRegionCacheItem&) = delete;
  TEcTabRegionCacheItem& operator=(const TEcTabRegionCacheItem&) = delete;
  const TRect& Rect() const { return FRect; }
  HRGN Region() const { return FRegion; }
  void SetRegion(HRGN Value);

private:
  TRect FRect{-1, -1, -1, -1};
  HRGN FRegion = nullptr;
};

class TEcTabRegionCache {
public:
  HRGN Find(const TRect& R) const;
  // Takes the region; an equal rectangle already cached only moves to the
  // front, and the region given is then deleted.
  void Add(const TRect& R, HRGN Region);
  int Capacity() const { return FCapacity; }
  // -1 caches every region; 0 and values below -1 raise Exception.
  void SetCapacity(int Value);
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

private:
  void Trim();
  std::vector<std::unique_ptr<TEcTabRegionCacheItem>> FItems;
  int FCapacity = 1;
};
