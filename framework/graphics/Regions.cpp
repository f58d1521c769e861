/*
 * Implements the classic region calls on top of QRegion: each HRGN is a heap TRegion whose TData
 * holds a QRegion area in device pixels. The create calls first order each rectangle's corners and
 * make its right and bottom edges exclusive. Rounded and elliptic shapes are then built row by row
 * from ellipse insets, and PathArea turns a painter path into runs of painted pixels. CombineRgn,
 * OffsetRgn and GetRgnBox answer the region kind through RegionKind. The caller owns each handle
 * and frees it with DeleteObject.
 */
#include "framework/graphics/Regions.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/internal/GraphicsQt.h"

TRegion::TRegion() : FData(std::make_unique<TData>()) {}
TRegion::~TRegion() = default;
// Copies the area into a new TData, so the two regions never share state.
TRegion::TRegion(const TRegion& Other) : FData(std::make_unique<TData>(*Other.FData)) {}
TRegion& TRegion::operator=(const TRegion& Other) {
  *FData = *Other.FData;
  return *this;
}

namespace {

HRGN MakeRegion(const QRegion& area) {
  auto* region = new TRegion;
  region->Data().Area = area;
  return region;
}

// Orders the corners and drops the far edge: (10, 20, 0, 5) gives left 0, top 5, right 9, bottom
// 19, a 10 x 15 rectangle.
QRect NormalRect(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

}  // namespace

namespace {

// How many pixels each row of the top half of a W x H ellipse leaves out at
// either end, taken at the row's centre; the middle rows reach the sides and
// every row keeps at least its middle pixels.
std::vector<int> EllipseInsets(int w, int h) {
  const double a = w / 2.0, b = h / 2.0;
  // Only the top h/2 rows are stored; RoundBoxArea mirrors them to the bottom, and an odd middle
  // row has no entry, so it gets inset 0.
  std::vector<int> insets(static_cast<std::size_t>(h / 2));
  for (std::size_t row = 0; row < insets.size(); ++row) {
    const double dy = std::abs(static_cast<double>(row) + 0.5 - b) / b;
    const double halfWidth = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    // For a 4 x 4 ellipse, a = b = 2. Row 0 has dy 0.75 and half width 1.32, so ceil(0.68 - 0.5)
    // gives 1; row 1 gives 0. The top and bottom rows are two pixels wide and the middle rows are
    // full.
    const int inset = static_cast<int>(std::ceil(a - halfWidth - 0.5 - 1e-9));
    // The cap of (w - 1) / 2 keeps one middle pixel for odd widths and two for even ones.
    insets[row] = std::clamp(inset, 0, (w - 1) / 2);
  }
  if (!insets.empty()) insets.back() = 0;
  return insets;
}

}  // namespace

// Corner sizes are capped at the box, and corners smaller than 2 give the plain rectangle. Row y
// and row h - 1 - y share an inset, and rows past the stored insets span the full width.
QRegion RoundBoxArea(const QRect& Bounds, int CornerWidth, int CornerHeight) {
  const int w = Bounds.width(), h = Bounds.height();
  if (w <= 0 || h <= 0) return {};
  const int cornerWidth = std::min(CornerWidth, w), cornerHeight = std::min(CornerHeight, h);
  if (cornerWidth < 2 || cornerHeight < 2) return QRegion(Bounds);
  const std::vector<int> insets = EllipseInsets(cornerWidth, cornerHeight);
  QRegion area;
  for (int y = 0; y < h; ++y) {
    const auto row = static_cast<std::size_t>(std::min(y, h - 1 - y));
    const int inset = row < insets.size() ? insets[row] : 0;
    area += QRect(Bounds.left() + inset, Bounds.top() + y, w - 2 * inset, 1);
  }
  return area;
}

// Keeps the pixels of Area that have at least one of their four neighbours outside it.
QRegion AreaOutline(const QRegion& Area) {
  const QRegion inner = Area & Area.translated(1, 0) & Area.translated(-1, 0) & Area.translated(0, 1) &
                        Area.translated(0, -1);
  return Area - inner;
}

QRegion PathArea(const QPainterPath& Path) {
  // The one-pixel margin keeps edge pixels inside the mask. Any non-zero mask pixel counts as
  // inside, and each run of them in a row becomes a one-pixel-tall rectangle.
  const QRect box = Path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  if (box.isEmpty()) return {};
  QImage mask(box.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter painter(&mask);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.translate(-box.topLeft());
  painter.drawPath(Path);
  painter.end();
  QRegion area;
  for (int y = 0; y < mask.height(); ++y) {
    const uchar* row = mask.constScanLine(y);
    for (int x = 0; x < mask.width();) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.width() && row[x]) ++x;
      area += QRect(box.left() + start, box.top() + y, x - start, 1);
    }
  }
  return area;
}

// An area made of exactly one rectangle is SIMPLEREGION.
int RegionKind(const QRegion& area) {
  if (area.isEmpty()) return NULLREGION;
  return area.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int X1, int Y1, int X2, int Y2) { return MakeRegion(QRegion(NormalRect(X1, Y1, X2, Y2))); }
HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }

// Rounded and elliptic regions come out one pixel short on the right and
// bottom, as the classic calls make them.
HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H) {
  // The extra adjustment trims one more column and row: (0, 0, 10, 10) gives a 10 x 10 rectangle,
  // and the shape fills 9 x 9.
  return MakeRegion(RoundBoxArea(NormalRect(X1, Y1, X2, Y2).adjusted(0, 0, -1, -1), W, H));
}

HRGN CreateEllipticRgn(int X1, int Y1, int X2, int Y2) {
  const QRect box = NormalRect(X1, Y1, X2, Y2).adjusted(0, 0, -1, -1);
  return MakeRegion(RoundBoxArea(box, box.width(), box.height()));
}
HRGN CreateEllipticRgnIndirect(const TRect& R) { return CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom); }

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
  QPolygon polygon;
  for (int i = 0; i < Count; ++i) polygon << ToQPoint(Points[i]);
  // Any fill mode other than WINDING uses the odd-even rule.
  return MakeRegion(QRegion(polygon, FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolygonRgn(const std::vector<TPoint>& Points, int FillMode) {
  return CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), FillMode);
}

bool DeleteObject(HRGN Region) {
  delete Region;
  // Answers false only for a null handle.
  return Region != nullptr;
}

int CombineRgn(HRGN Dest, HRGN Source1, HRGN Source2, int Mode) {
  // Source2 is needed for every mode except RGN_COPY. The result goes into a local first, so Dest
  // may be one of the sources.
  if (!Dest || !Source1 || (Mode != RGN_COPY && !Source2)) return ERROR;
  const QRegion& a = Source1->Data().Area;
  QRegion result;
  switch (Mode) {
    case RGN_AND: result = a & Source2->Data().Area; break;
    case RGN_OR: result = a | Source2->Data().Area; break;
    case RGN_XOR: result = a ^ Source2->Data().Area; break;
    case RGN_DIFF: result = a - Source2->Data().Area; break;
    case RGN_COPY: result = a; break;
    default: return ERROR;
  }
  Dest->Data().Area = result;
  return RegionKind(result);
}

bool PtInRegion(HRGN Region, int X, int Y) { return Region && Region->Data().Area.contains(QPoint(X, Y)); }

bool RectInRegion(HRGN Region, const TRect& R) { return Region && Region->Data().Area.intersects(ToQRect(R)); }

int OffsetRgn(HRGN Region, int X, int Y) {
  if (!Region) return ERROR;
  Region->Data().Area.translate(X, Y);
  return RegionKind(Region->Data().Area);
}

// R may be null; the kind is still answered.
int GetRgnBox(HRGN Region, TRect* R) {
  if (!Region) return ERROR;
  if (R) *R = FromQRect(Region->Data().Area.boundingRect());
  return RegionKind(Region->Data().Area);
}

bool EqualRgn(HRGN A, HRGN B) { return A && B && A->Data().Area == B->Data().Area; }

bool SetRectRgn(HRGN Region, int X1, int Y1, int X2, int Y2) {
  if (!Region) return false;
  Region->Data().Area = QRegion(NormalRect(X1, Y1, X2, Y2));
  return true;
}
