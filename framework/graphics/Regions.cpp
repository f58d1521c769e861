#include "framework/graphics/Regions.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/internal/GraphicsQt.h"

TRegion::TRegion() : FData(std::make_unique<TData>()) {}
TRegion::~TRegion() = default;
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

QRect NormalRect(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

}  // namespace

int RegionKind(const QRegion& area) {
  if (area.isEmpty()) return NULLREGION;
  return area.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int X1, int Y1, int X2, int Y2) { return MakeRegion(QRegion(NormalRect(X1, Y1, X2, Y2))); }
HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H) {
  QPainterPath path;
  path.addRoundedRect(QRectF(NormalRect(X1, Y1, X2, Y2)).adjusted(0, 0, 1, 1), W / 2.0, H / 2.0);
  return MakeRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreateEllipticRgn(int X1, int Y1, int X2, int Y2) {
  return MakeRegion(QRegion(NormalRect(X1, Y1, X2, Y2), QRegion::Ellipse));
}
HRGN CreateEllipticRgnIndirect(const TRect& R) { return CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom); }

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
  QPolygon polygon;
  for (int i = 0; i < Count; ++i) polygon << ToQPoint(Points[i]);
  return MakeRegion(QRegion(polygon, FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolygonRgn(const std::vector<TPoint>& Points, int FillMode) {
  return CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), FillMode);
}

bool DeleteObject(HRGN Region) {
  delete Region;
  return Region != nullptr;
}

int CombineRgn(HRGN Dest, HRGN Source1, HRGN Source2, int Mode) {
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
