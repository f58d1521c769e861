#pragma once
// Regions: areas made of rectangles, rounded rectangles, ellipses and
// polygons, combined and hit-tested, used for clipping and window shapes.
// Handles follow the classic calls: a region is created by a Create...Rgn
// call and freed with DeleteObject.

#include <memory>
#include <vector>

#include "framework/core/Types.h"
#include "framework/graphics/GraphicsLayer.h"

class TRegion {
public:
  TRegion();
  ~TRegion();
  TRegion(const TRegion& Other);
  TRegion& operator=(const TRegion& Other);

  struct TData;
  TData& Data() const { return *FData; }

private:
  std::unique_ptr<TData> FData;
};

using HRGN = TRegion*;

enum TPolyFillMode { ALTERNATE = 1, WINDING = 2 };
enum TCombineMode { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// The Create...Rgn calls never fail here; the result is freed with
// DeleteObject. Rectangles exclude their right and bottom edges.
HRGN CreateRectRgn(int X1, int Y1, int X2, int Y2);
HRGN CreateRectRgnIndirect(const TRect& R);
// Corner ellipse W x H.
HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H);
HRGN CreateEllipticRgn(int X1, int Y1, int X2, int Y2);
HRGN CreateEllipticRgnIndirect(const TRect& R);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
HRGN CreatePolygonRgn(const std::vector<TPoint>& Points, int FillMode);
bool DeleteObject(HRGN Region);

// Dest = Source1 (op) Source2; Dest may be one of the sources. Answers the
// region kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR (0).
int CombineRgn(HRGN Dest, HRGN Source1, HRGN Source2, int Mode);
bool PtInRegion(HRGN Region, int X, int Y);
bool RectInRegion(HRGN Region, const TRect& R);
int OffsetRgn(HRGN Region, int X, int Y);
int GetRgnBox(HRGN Region, TRect* R);
bool EqualRgn(HRGN A, HRGN B);
bool SetRectRgn(HRGN Region, int X1, int Y1, int X2, int Y2);
