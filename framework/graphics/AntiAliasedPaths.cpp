// Paths as lists of points and kinds, arcs as cubic curves, and regions as
// Qt paths combined.

#include "framework/graphics/AntiAliasedPaths.h"

#include <cmath>
#include <numbers>

#include "framework/graphics/internal/AntiAliasedQt.h"

namespace {

using TPathPoint = TAaPath::TPathPoint;

// A line or curve goes on the open figure, joined to its last point, or
// starts a new one.
void BeginSegment(TAaPath& Path, QPointF First) {
  // With no figure open the point starts one as a Start point. Otherwise it is added as a line
  // only if it differs from the last point, so segments that meet end to end share a point: a line
  // (0,0)-(10,0) followed by (10,0)-(10,10) stores 3 points, not 4.
  if (!Path.FigureOpen) {
    Path.Points.push_back({First, TAaPath::Start});
    Path.FigureOpen = true;
  } else if (Path.Points.back().At != First) {
    Path.Points.push_back({First, TAaPath::Line});
  }
}

// Both control points and the end are stored as Bezier points in this order, and ToQPainterPath
// reads them back three at a time.
void AddCurve(TAaPath& Path, QPointF C1, QPointF C2, QPointF End) {
  for (QPointF point : {C1, C2, End}) Path.Points.push_back({point, TAaPath::Bezier});
}

// Ends the current figure, closed or open: what comes next starts a new one.
void EndFigure(TAaPath& Path, bool Closed) {
  // Only a figure's last point carries the close mark, which is where ToQPainterPath looks. With
  // no figure open, a close marks nothing, so closing twice is harmless.
  if (Closed && Path.FigureOpen && !Path.Points.empty()) Path.Points.back().ClosesFigure = true;
  Path.FigureOpen = false;
}

// The parametric angle (radians) of the point an angle of Degrees from the
// centre meets on an ellipse of half-axes A and B.
double ParametricAngle(double Degrees, double A, double B) {
  // Finds the t at which (A cos t, B sin t) lies on the ray, that is tan t = (A/B) tan(angle). On
  // a circle t is just the angle; with A=2 and B=1, a ray at 45 degrees gives atan(2), about 63.4
  // degrees.
  const double radians = Degrees * std::numbers::pi / 180;
  return std::atan2(A * std::sin(radians), B * std::cos(radians));
}

// The arc as cubic curves of at most a quarter turn each, its first point
// starting or joining the figure.
void AddArcCurves(TAaPath& Path, const QRectF& Box, double StartAngle, double SweepAngle) {
  const double a = Box.width() / 2, b = Box.height() / 2;
  const QPointF centre = Box.center();
  const double turn = 2 * std::numbers::pi;
  const double from = ParametricAngle(StartAngle, a, b);
  // atan2 wraps, so the span is moved back to the sweep's side. For example, start 0 and sweep 270
  // give an end parameter of -90 degrees and a span of -90, which becomes +270. A sweep of 360 or
  // more is one whole turn.
  double span = ParametricAngle(StartAngle + SweepAngle, a, b) - from;
  if (std::abs(SweepAngle) >= 360) span = SweepAngle > 0 ? turn : -turn;
  else if (SweepAngle > 0 && span <= 0) span += turn;
  else if (SweepAngle < 0 && span >= 0) span -= turn;
  else if (SweepAngle == 0) span = 0;
  auto at = [&](double t) { return centre + QPointF(a * std::cos(t), b * std::sin(t)); };
  auto tangent = [&](double t) { return QPointF(-a * std::sin(t), b * std::cos(t)); };
  BeginSegment(Path, at(from));
  // The arc is cut into quarter-turn pieces, at least one: 270 degrees gives 3 pieces and a full
  // ellipse gives 4, which is a start point plus 4 x 3 = 13 points. The 1e-9 keeps an exact
  // quarter turn from rounding up to 2 pieces.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(span) / (turn / 4) - 1e-9)));
  const double step = span / pieces;
  // This is the control distance for a cubic that matches an arc of one step; a quarter turn gives
  // 4/3 tan(pi/8), about 0.552. Scaling along the derivative carries the circle fit over to the
  // ellipse.
  const double k = 4.0 / 3 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double t1 = from + i * step, t2 = t1 + step;
    AddCurve(Path, at(t1) + k * tangent(t1), at(t2) - k * tangent(t2), at(t2));
  }
}

// A negative size is refused with InvalidParameter; a zero size is accepted but adds nothing.
bool Negative(float Width, float Height) { return Width < 0 || Height < 0; }
bool Empty(float Width, float Height) { return Width == 0 || Height == 0; }

// Runs Change on the path, unless it is missing.
template <typename Change>
TAaStatus OnPath(TAaPath* Path, Change&& Body) {
  if (!Path) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    Body(*Path);
    return TAaStatus::Ok;
  });
}

}  // namespace

// Splits Points into figures at each Start point and replays them into a Qt path with the stored
// fill rule. Figures picks all figures, only closed ones for Closed, or otherwise only open ones.
QPainterPath ToQPainterPath(const TAaPath& Path, TAaFigures Figures) {
  QPainterPath result;
  result.setFillRule(Path.FillRule);
  const std::vector<TPathPoint>& points = Path.Points;
  std::size_t start = 0;
  while (start < points.size()) {
    std::size_t end = start + 1;
    while (end < points.size() && points[end].Kind != TAaPath::Start) ++end;
    const bool closed = points[end - 1].ClosesFigure;
    if (Figures == TAaFigures::All || closed == (Figures == TAaFigures::Closed)) {
      result.moveTo(points[start].At);
      for (std::size_t i = start + 1; i < end; ++i) {
        // A Bezier point without two more points after it in its figure is drawn as a straight
        // line.
        if (points[i].Kind == TAaPath::Bezier && i + 2 < end) {
          result.cubicTo(points[i].At, points[i + 1].At, points[i + 2].At);
          i += 2;
        } else {
          result.lineTo(points[i].At);
        }
      }
      if (closed) result.closeSubpath();
    }
    start = end;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Paths

TAaStatus AaCreatePath(TAaFillMode FillMode, TAaPath*& Path) {
  // Only the two known fill modes pass the gate; Alternate maps to Qt's odd-even rule.
  return AaMake(Path, FillMode == TAaFillMode::Alternate || FillMode == TAaFillMode::Winding, [&](TAaPath& made) {
    made.FillRule = FillMode == TAaFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
  });
}

TAaStatus AaDeletePath(TAaPath* Path) { return AaFreeObject(Path); }

TAaStatus AaAddPathLine(TAaPath* Path, float X1, float Y1, float X2, float Y2) {
  return OnPath(Path, [&](TAaPath& path) {
    BeginSegment(path, QPointF(X1, Y1));
    // The end point is always added, even when it equals the start.
    path.Points.push_back({QPointF(X2, Y2), TAaPath::Line});
  });
}

TAaStatus AaAddPathArc(TAaPath* Path, float X, float Y, float Width, float Height, float StartAngle,
                       float SweepAngle) {
  if (Negative(Width, Height)) return TAaStatus::InvalidParameter;
  return OnPath(Path, [&](TAaPath& path) {
    // The arc stays on the current figure and leaves it open.
    if (!Empty(Width, Height)) AddArcCurves(path, QRectF(X, Y, Width, Height), StartAngle, SweepAngle);
  });
}

TAaStatus AaAddPathBezier(TAaPath* Path, float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4,
                          float Y4) {
  return OnPath(Path, [&](TAaPath& path) {
    BeginSegment(path, QPointF(X1, Y1));
    AddCurve(path, QPointF(X2, Y2), QPointF(X3, Y3), QPointF(X4, Y4));
  });
}

TAaStatus AaAddPathEllipse(TAaPath* Path, float X, float Y, float Width, float Height) {
  if (Negative(Width, Height)) return TAaStatus::InvalidParameter;
  return OnPath(Path, [&](TAaPath& path) {
    if (Empty(Width, Height)) return;
    // Ending any open figure first gives the ellipse a figure of its own. It starts at parameter
    // 0, its rightmost point, and is closed after its fourth curve.
    EndFigure(path, false);
    AddArcCurves(path, QRectF(X, Y, Width, Height), 0, 360);
    EndFigure(path, true);
  });
}

TAaStatus AaAddPathRectangle(TAaPath* Path, float X, float Y, float Width, float Height) {
  if (Negative(Width, Height)) return TAaStatus::InvalidParameter;
  return OnPath(Path, [&](TAaPath& path) {
    if (Empty(Width, Height)) return;
    const QRectF box(X, Y, Width, Height);
    // A new Start point splits off any open figure without closing it. FigureOpen is set only so
    // that EndFigure marks the last corner as closing.
    path.Points.push_back({box.topLeft(), TAaPath::Start});
    for (QPointF corner : {box.topRight(), box.bottomRight(), box.bottomLeft()})
      path.Points.push_back({corner, TAaPath::Line});
    path.FigureOpen = true;
    EndFigure(path, true);
  });
}

TAaStatus AaClosePathFigure(TAaPath* Path) {
  return OnPath(Path, [](TAaPath& path) { EndFigure(path, true); });
}

TAaStatus AaStartPathFigure(TAaPath* Path) {
  return OnPath(Path, [](TAaPath& path) { EndFigure(path, false); });
}

TAaStatus AaGetPathPointCount(const TAaPath* Path, int& Count) {
  if (!Path) return TAaStatus::InvalidParameter;
  // Counts stored points after shared ends are merged: an ellipse adds 13 and a rectangle adds 4.
  Count = static_cast<int>(Path->Points.size());
  return TAaStatus::Ok;
}

TAaStatus AaGetPathBounds(const TAaPath* Path, TAaRectF& Bounds) {
  if (!Path) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    // The Qt path is rebuilt from the points on each call; nothing is cached.
    Bounds = ToAaRect(ToQPainterPath(*Path).boundingRect());
    return TAaStatus::Ok;
  });
}

TAaStatus AaIsVisiblePathPoint(const TAaPath* Path, float X, float Y, bool& Visible) {
  if (!Path) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    Visible = ToQPainterPath(*Path).contains(QPointF(X, Y));
    return TAaStatus::Ok;
  });
}

// ---------------------------------------------------------------------------
// Regions

namespace {

QPainterPath RectArea(const TAaRectF& Rect) {
  QPainterPath area;
  area.addRect(ToQRectF(Rect));
  return area;
}

// Only Region is checked here; callers check the other operand first.
TAaStatus Combine(TAaRegion* Region, const QPainterPath& Other, TAaCombineMode Mode) {
  if (!Region) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    Region->Area = CombineAreas(Region->Area, Other, Mode);
    return TAaStatus::Ok;
  });
}

}  // namespace

TAaStatus AaCreateRegion(TAaRegion*& Region) {
  return AaMake(Region, true, [](TAaRegion& made) { made.Area = Everything(); });
}

TAaStatus AaCreateRegionRect(const TAaRectF& Rect, TAaRegion*& Region) {
  return AaMake(Region, true, [&](TAaRegion& made) { made.Area = RectArea(Rect); });
}

TAaStatus AaCreateRegionPath(const TAaPath* Path, TAaRegion*& Region) {
  // The gate keeps the lambda from dereferencing a null path. The area is a QPainterPath value
  // built now, so later additions to the path do not reach the region.
  return AaMake(Region, Path != nullptr, [&](TAaRegion& made) { made.Area = ToQPainterPath(*Path); });
}

TAaStatus AaDeleteRegion(TAaRegion* Region) { return AaFreeObject(Region); }

TAaStatus AaCombineRegionRect(TAaRegion* Region, const TAaRectF& Rect, TAaCombineMode Mode) {
  return Combine(Region, RectArea(Rect), Mode);
}

TAaStatus AaCombineRegionPath(TAaRegion* Region, const TAaPath* Path, TAaCombineMode Mode) {
  // A path is checked here because Combine checks only Region.
  if (!Path) return TAaStatus::InvalidParameter;
  return Combine(Region, ToQPainterPath(*Path), Mode);
}

TAaStatus AaCombineRegionRegion(TAaRegion* Region, const TAaRegion* Other, TAaCombineMode Mode) {
  if (!Other) return TAaStatus::InvalidParameter;
  return Combine(Region, Other->Area, Mode);
}

TAaStatus AaGetRegionBounds(const TAaRegion* Region, TAaRectF& Bounds) {
  if (!Region) return TAaStatus::InvalidParameter;
  Bounds = ToAaRect(Region->Area.boundingRect());
  return TAaStatus::Ok;
}

TAaStatus AaIsVisibleRegionPoint(const TAaRegion* Region, float X, float Y, bool& Visible) {
  if (!Region) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    Visible = Region->Area.contains(QPointF(X, Y));
    return TAaStatus::Ok;
  });
}
