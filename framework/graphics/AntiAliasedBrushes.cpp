// Pens and brushes: the linear gradient as a Qt gradient across the unit
// square placed on its rectangle; the path gradient rendered as colours
// blended across triangles from the centre to the outline.

#include "framework/graphics/AntiAliasedBrushes.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "framework/graphics/internal/AntiAliasedQt.h"

namespace {

// Null-safe, so the path-gradient setters refuse a null handle and a brush of another kind with
// the same answer.
bool IsPathGradient(const TAaBrush* Brush) { return Brush && Brush->Kind == TAaBrush::PathGradient; }

}  // namespace

// ---------------------------------------------------------------------------
// Pens

TAaStatus AaCreatePen(TAaArgb Color, float Width, TAaUnit Unit, TAaPen*& Pen) {
  // Negative widths are refused. The width becomes pixels once, here: 1.5 points is 1.5 × 96 / 72
  // = 2 pixels.
  return AaMake(Pen, Width >= 0, [&](TAaPen& made) {
    made.Color = FromArgb(Color);
    made.Width = Width * PixelsPerUnit(Unit);
  });
}

TAaStatus AaDeletePen(TAaPen* Pen) { return AaFreeObject(Pen); }

TAaStatus AaSetPenDashStyle(TAaPen* Pen, TAaDashStyle Style) {
  return AaSetField(Pen, &TAaPen::Dash, Style);
}

TAaStatus AaSetPenAlignment(TAaPen* Pen, TAaPenAlignment Alignment) {
  return AaSetField(Pen, &TAaPen::Alignment, Alignment);
}

// ---------------------------------------------------------------------------
// Solid and linear-gradient brushes

TAaStatus AaCreateSolidBrush(TAaArgb Color, TAaBrush*& Brush) {
  // A solid brush is valid whatever the colour, so the condition is always true.
  return AaMake(Brush, true, [&](TAaBrush& made) { made.Color = FromArgb(Color); });
}

TAaStatus AaDeleteBrush(TAaBrush* Brush) { return AaFreeObject(Brush); }

namespace {

// The gradient's run across the unit square.
QLineF UnitRun(TAaLinearGradientMode Mode) {
  // Horizontal, and any unlisted mode, run from (0, 0) to (1, 0). Placement later stretches the
  // unit square onto the brush's rectangle.
  switch (Mode) {
    case TAaLinearGradientMode::Vertical: return QLineF(0, 0, 0, 1);
    case TAaLinearGradientMode::ForwardDiagonal: return QLineF(0, 0, 1, 1);
    case TAaLinearGradientMode::BackwardDiagonal: return QLineF(1, 0, 0, 1);
    default: return QLineF(0, 0, 1, 0);
  }
}

// Tiles mirror when they are flipped along an axis the gradient runs on.
QGradient::Spread Spread(TAaLinearGradientMode Mode, TAaWrapMode Wrap) {
  const bool flipX = Wrap == TAaWrapMode::TileFlipX || Wrap == TAaWrapMode::TileFlipXY;
  const bool flipY = Wrap == TAaWrapMode::TileFlipY || Wrap == TAaWrapMode::TileFlipXY;
  const QLineF run = UnitRun(Mode);
  // A flip counts only along an axis the run moves on. Horizontal with TileFlipY keeps
  // RepeatSpread because its run has no dy, while either diagonal reflects under any flip.
  const bool mirrored = (flipX && run.dx() != 0) || (flipY && run.dy() != 0);
  return mirrored ? QGradient::ReflectSpread : QGradient::RepeatSpread;
}

QColor Mix(const QColor& From, const QColor& To, double Share) {
  // Each channel moves Share of the way and is rounded. From 0 to 255 at Share 0.25 gives
  // lround(63.75) = 64.
  auto channel = [&](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * Share)); };
  return QColor(channel(From.red(), To.red()), channel(From.green(), To.green()), channel(From.blue(), To.blue()),
                channel(From.alpha(), To.alpha()));
}

bool ValidBlend(const float* Factors, const float* Positions, int Count) {
  // Refuses null arrays, fewer than two entries, a first position other than 0 or a last other
  // than 1. Equal neighbouring positions pass.
  if (!Factors || !Positions || Count < 2 || Positions[0] != 0 || Positions[Count - 1] != 1) return false;
  for (int i = 0; i < Count; ++i) {
    if (Factors[i] < 0 || Factors[i] > 1 || (i > 0 && Positions[i] < Positions[i - 1])) return false;
  }
  return true;
}

}  // namespace

TAaStatus AaCreateLinearGradientBrush(const TAaRectF& Rect, TAaArgb Color1, TAaArgb Color2,
                                      TAaLinearGradientMode Mode, TAaWrapMode Wrap, TAaBrush*& Brush) {
  const bool valid = Rect.Width > 0 && Rect.Height > 0 && Wrap != TAaWrapMode::Clamp;
  return AaMake(Brush, valid, [&](TAaBrush& made) {
    made.Kind = TAaBrush::LinearGradient;
    made.Color1 = FromArgb(Color1);
    // Both colours are kept apart from the gradient so AaSetLinearGradientBlend can mix new stops
    // from them.
    made.Color2 = FromArgb(Color2);
    const QLineF run = UnitRun(Mode);
    made.Gradient = QLinearGradient(run.p1(), run.p2());
    made.Gradient.setColorAt(0, made.Color1);
    made.Gradient.setColorAt(1, made.Color2);
    made.Gradient.setSpread(Spread(Mode, Wrap));
    // Maps unit-square (x, y) to (X + x·Width, Y + y·Height). For Rect (10, 20, 100, 50),
    // ForwardDiagonal's run becomes (10, 20)–(110, 70).
    made.Placement = QTransform(Rect.Width, 0, 0, Rect.Height, Rect.X, Rect.Y);
  });
}

TAaStatus AaSetLinearGradientBlend(TAaBrush* Brush, const float* Factors, const float* Positions, int Count) {
  if (!Brush || Brush->Kind != TAaBrush::LinearGradient || !ValidBlend(Factors, Positions, Count))
    return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    QGradientStops stops;
    // Replaces every stop with mixes of the two kept colours. Factors {0, 1, 0} at positions {0,
    // 0.5, 1} put Color1 at both ends and Color2 in the middle.
    for (int i = 0; i < Count; ++i) stops.append({Positions[i], Mix(Brush->Color1, Brush->Color2, Factors[i])});
    Brush->Gradient.setStops(stops);
    return TAaStatus::Ok;
  });
}

// ---------------------------------------------------------------------------
// Path-gradient brushes

namespace {

// A corner of the triangles a path gradient is painted with.
struct TShadedPoint {
  QPointF At;
  QColor Color;
};

// Each figure of the outline as a closed polygon, curves flattened, with the
// colours of its points (along a curve, blended between its ends).
std::vector<std::vector<TShadedPoint>> ShadedOutline(const TAaBrush& Brush) {
  constexpr int kCurveSteps = 16;
  const std::vector<TAaPath::TPathPoint>& points = Brush.Outline.Points;
  std::vector<std::vector<TShadedPoint>> figures;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // SurroundColors is sized to the path's points at creation, so index i matches point i.
    const QColor& color = Brush.SurroundColors[i];
    // A Start point, or the first point whatever its kind, opens a new figure.
    if (points[i].Kind == TAaPath::Start || figures.empty()) figures.emplace_back();
    std::vector<TShadedPoint>& figure = figures.back();
    // A Bezier point without two more points after it, or one that opens a figure, is taken as a
    // plain corner.
    if (points[i].Kind != TAaPath::Bezier || i + 2 >= points.size() || figure.empty()) {
      figure.push_back({points[i].At, color});
      continue;
    }
    const TShadedPoint from = figure.back();
    const QPointF c1 = points[i].At, c2 = points[i + 1].At, to = points[i + 2].At;
    const QColor& toColor = Brush.SurroundColors[i + 2];
    // Points i, i + 1 and i + 2 are the two control points and the end. Sixteen steps along t
    // finish exactly on the end point with its colour, and the control points' colours go unused.
    for (int step = 1; step <= kCurveSteps; ++step) {
      const double t = static_cast<double>(step) / kCurveSteps, u = 1 - t;
      const QPointF at = u * u * u * from.At + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * to;
      figure.push_back({at, Mix(from.Color, toColor, t)});
    }
    i += 2;
  }
  return figures;
}

// The centre of the outline's area; the mean of its points when it has none.
QPointF Centroid(const std::vector<TAaPath::TPathPoint>& Points) {
  // The shoelace sums over all points as one polygon, wrapping from the last point to the first.
  // Square (0, 0), (2, 0), (2, 2), (0, 2) gives area 8 and sums 24, so the centroid is 24 / 24 =
  // (1, 1).
  double area = 0, cx = 0, cy = 0, sx = 0, sy = 0;
  for (std::size_t i = 0; i < Points.size(); ++i) {
    const QPointF p = Points[i].At, q = Points[(i + 1) % Points.size()].At;
    const double cross = p.x() * q.y() - q.x() * p.y();
    area += cross;
    cx += (p.x() + q.x()) * cross;
    cy += (p.y() + q.y()) * cross;
    sx += p.x();
    sy += p.y();
  }
  // Collinear or coincident points give no area, so their plain mean is used instead.
  if (std::abs(area) < 1e-9) return QPointF(sx / Points.size(), sy / Points.size());
  return QPointF(cx / (3 * area), cy / (3 * area));
}

// Blends the corners' colours over the pixels (centres on whole coordinates,
// Image's top-left pixel at Origin) whose centres lie in the triangle.
void ShadeTriangle(QImage& Image, QPoint Origin, const TShadedPoint& A, const TShadedPoint& B,
                   const TShadedPoint& C) {
  // Twice the signed area of the triangle. A near-zero value is a degenerate triangle, which
  // shades no pixel.
  const double det = (B.At.y() - C.At.y()) * (A.At.x() - C.At.x()) + (C.At.x() - B.At.x()) * (A.At.y() - C.At.y());
  if (std::abs(det) < 1e-12) return;
  const QRectF box = QPolygonF({A.At, B.At, C.At}).boundingRect();
  // The bounding box is widened to whole pixels, shifted into image indices and clamped to the
  // image.
  const int left = std::max(0, static_cast<int>(std::floor(box.left())) - Origin.x());
  const int right = std::min(Image.width() - 1, static_cast<int>(std::ceil(box.right())) - Origin.x());
  const int top = std::max(0, static_cast<int>(std::floor(box.top())) - Origin.y());
  const int bottom = std::min(Image.height() - 1, static_cast<int>(std::ceil(box.bottom())) - Origin.y());
  // A small tolerance, so pixels centred exactly on an edge shared by two neighbouring triangles
  // are not missed by both.
  constexpr double kEdge = -1e-6;
  for (int y = top; y <= bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int x = left; x <= right; ++x) {
      const double px = x + Origin.x(), py = y + Origin.y();
      // Barycentric weights of the pixel centre. All three are at least about zero only inside the
      // triangle, and they weight each corner's channels.
      const double wa = ((B.At.y() - C.At.y()) * (px - C.At.x()) + (C.At.x() - B.At.x()) * (py - C.At.y())) / det;
      const double wb = ((C.At.y() - A.At.y()) * (px - C.At.x()) + (A.At.x() - C.At.x()) * (py - C.At.y())) / det;
      const double wc = 1 - wa - wb;
      if (wa < kEdge || wb < kEdge || wc < kEdge) continue;
      auto channel = [&](int a, int b, int c) { return std::clamp(static_cast<int>(std::lround(wa * a + wb * b + wc * c)), 0, 255); };
      // Writes straight ARGB over whatever is there, so where triangles share an edge the later
      // one's colour wins.
      row[x] = qRgba(channel(A.Color.red(), B.Color.red(), C.Color.red()),
                     channel(A.Color.green(), B.Color.green(), C.Color.green()),
                     channel(A.Color.blue(), B.Color.blue(), C.Color.blue()),
                     channel(A.Color.alpha(), B.Color.alpha(), C.Color.alpha()));
    }
  }
}

// The path gradient's pixels over the outline's box: colours blended across
// the triangles from the centre to each edge, the outline's edge smoothed,
// nothing outside.
TAaBrushPaint PathGradientPaint(const TAaBrush& Brush) {
  const std::vector<std::vector<TShadedPoint>> figures = ShadedOutline(Brush);
  const QRectF outlineBox = ToQPainterPath(Brush.Outline).boundingRect();
  // One pixel per whole coordinate from floor to ceil, inclusive. An outline spanning 0.5 to 3.2
  // gives origin 0 and width 3 + 0 + 1 … i.e. ceil(3.2) − 0 + 1 = 5 pixels, centred on 0 to 4.
  const QPoint origin(static_cast<int>(std::floor(outlineBox.left())), static_cast<int>(std::floor(outlineBox.top())));
  const QSize size(static_cast<int>(std::ceil(outlineBox.right())) - origin.x() + 1,
                   static_cast<int>(std::ceil(outlineBox.bottom())) - origin.y() + 1);
  QImage image(size, QImage::Format_ARGB32);
  // If the image cannot be made, the brush and its bounds are empty, so FillArea's clip leaves
  // nothing painted.
  if (image.isNull()) return {QBrush(), QRectF()};
  // Pixels the triangle fan does not reach, such as those beyond a centre point placed outside the
  // outline, keep the first surround colour.
  image.fill(Brush.SurroundColors.front());
  const TShadedPoint centre{Brush.CenterPoint, Brush.CenterColor};
  for (const std::vector<TShadedPoint>& figure : figures) {
    // One triangle from the centre to each edge of each figure, the modulo adding the closing
    // edge.
    for (std::size_t i = 0; i < figure.size(); ++i)
      ShadeTriangle(image, origin, centre, figure[i], figure[(i + 1) % figure.size()]);
  }
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage mask(size, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  QPainter masking(&mask);
  masking.setRenderHint(QPainter::Antialiasing);
  // Maps an outline point at the origin to (0.5, 0.5), the centre of mask pixel 0, matching the
  // image's pixel centres.
  masking.translate(0.5 - origin.x(), 0.5 - origin.y());
  masking.fillPath(ToQPainterPath(Brush.Outline), Qt::black);
  masking.end();
  QPainter painter(&image);
  // DestinationIn keeps the image only where the mask was painted, scaled by the mask's smoothed
  // alpha, so the outline's edge fades out and the outside becomes transparent.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.drawImage(0, 0, mask);
  painter.end();
  // Pixel (0, 0) of the image has its centre on the origin.
  const QPointF corner = QPointF(origin) - QPointF(0.5, 0.5);
  QBrush brush(image);
  brush.setTransform(QTransform::fromTranslate(corner.x(), corner.y()));
  // The bounds cover exactly one copy of the image, which FillArea clips to so the brush's tiling
  // never shows. The image is rebuilt on every fill.
  return {brush, QRectF(corner, QSizeF(size))};
}

}  // namespace

TAaBrushPaint ToBrushPaint(const TAaBrush& Brush) {
  switch (Brush.Kind) {
    case TAaBrush::LinearGradient: {
      QBrush brush(Brush.Gradient);
      // Placement moves the unit-square gradient onto the rectangle given at creation.
      brush.setTransform(Brush.Placement);
      return {brush, std::nullopt};
    }
    case TAaBrush::PathGradient: return PathGradientPaint(Brush);
    default: return {QBrush(Brush.Color), std::nullopt};
  }
}

TAaStatus AaCreatePathGradientBrush(const TAaPath* Path, TAaBrush*& Brush) {
  // Fewer than two points, or no path, is refused. The brush holds its own copy of the outline, so
  // later changes to the path do not reach it.
  return AaMake(Brush, Path && Path->Points.size() >= 2, [&](TAaBrush& made) {
    made.Kind = TAaBrush::PathGradient;
    made.Outline = *Path;
    made.SurroundColors.assign(Path->Points.size(), Qt::white);
    // Only set here. A later AaSetPathGradientCenterPoint replaces it, and nothing recomputes it.
    made.CenterPoint = Centroid(Path->Points);
  });
}

TAaStatus AaSetPathGradientCenterColor(TAaBrush* Brush, TAaArgb Color) {
  if (!IsPathGradient(Brush)) return TAaStatus::InvalidParameter;
  Brush->CenterColor = FromArgb(Color);
  return TAaStatus::Ok;
}

TAaStatus AaSetPathGradientCenterPoint(TAaBrush* Brush, const TAaPointF& Point) {
  if (!IsPathGradient(Brush)) return TAaStatus::InvalidParameter;
  Brush->CenterPoint = QPointF(Point.X, Point.Y);
  return TAaStatus::Ok;
}

TAaStatus AaGetPathGradientPointCount(const TAaBrush* Brush, int& Count) {
  if (!IsPathGradient(Brush)) return TAaStatus::InvalidParameter;
  // Equals the path's point count, since the colours were sized to it at creation.
  Count = static_cast<int>(Brush->SurroundColors.size());
  return TAaStatus::Ok;
}

TAaStatus AaSetPathGradientSurroundColors(TAaBrush* Brush, const TAaArgb* Colors, int& Count) {
  if (!IsPathGradient(Brush) || !Colors || Count < 1 || Count > static_cast<int>(Brush->SurroundColors.size()))
    return TAaStatus::InvalidParameter;
  std::vector<QColor>& surround = Brush->SurroundColors;
  for (std::size_t i = 0; i < surround.size(); ++i)
    surround[i] = FromArgb(Colors[std::min(i, static_cast<std::size_t>(Count - 1))]);
  return TAaStatus::Ok;
}
