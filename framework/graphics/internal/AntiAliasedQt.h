#pragma once
// Framework-internal: the objects of the antialiased drawing surface as Qt
// holds them, and what its units share. Only framework sources include this
// header.

#include "framework/graphics/GraphicsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/AntiAliasedBrushes.h"
#include "framework/graphics/AntiAliasedPaths.h"

struct TAaGraphics {
  TCanvas* Canvas = nullptr;  // raw: one call: the canvas of the paint it was made for
  TAaSmoothingMode Smoothing = TAaSmoothingMode::Default;
  TAaTextRenderingHint TextHint = TAaTextRenderingHint::SystemDefault;
  TAaInterpolationMode Interpolation = TAaInterpolationMode::Default;
  std::optional<QPainterPath> Clip;  // none: everything
};

struct TAaPen {
  QColor Color;
  qreal Width = 1;  // pixels
  TAaDashStyle Dash = TAaDashStyle::Solid;
  TAaPenAlignment Alignment = TAaPenAlignment::Center;
};

// A path as the library keeps it: points, each starting a figure, ending a
// line or being one of the three points of a cubic curve, the last point of
// a closed figure marked.
struct TAaPath {
  enum TPointKind : std::uint8_t { Start, Line, Bezier };
  struct TPathPoint {
    QPointF At;
    TPointKind Kind = Start;
    bool ClosesFigure = false;
  };
  Qt::FillRule FillRule = Qt::OddEvenFill;
  std::vector<TPathPoint> Points;
  bool FigureOpen = false;  // the next line or curve goes on the last figure
};

// The path as Qt draws it: all its figures, or only the closed or open ones.
enum class TAaFigures { All, Closed, Open };
QPainterPath ToQPainterPath(const TAaPath& Path, TAaFigures Figures = TAaFigures::All);

struct TAaRegion {
  QPainterPath Area;
};

// The area a combination leaves: Current (Mode) Other.
QPainterPath CombineAreas(const QPainterPath& Current, const QPainterPath& Other, TAaCombineMode Mode);
// A region that covers everything there is to draw on.
QPainterPath Everything();

struct TAaBrush {
  enum TKind { Solid, LinearGradient, PathGradient } Kind = Solid;
  QColor Color;  // solid
  // Linear gradient: drawn across the unit square, placed on its rectangle.
  QLinearGradient Gradient;
  QTransform Placement;
  QColor Color1, Color2;
  // Path gradient
  TAaPath Outline;
  QColor CenterColor = Qt::white;
  QPointF CenterPoint;
  std::vector<QColor> SurroundColors;  // one per point of the outline
};

// What painting with a brush takes: the Qt brush (placed in the surface's
// coordinates), and the box outside which it paints nothing, if any.
struct TAaBrushPaint {
  QBrush Brush;
  std::optional<QRectF> Bounds;
};
TAaBrushPaint ToBrushPaint(const TAaBrush& Brush);

// One drawing operation on a surface: the canvas's painter with the
// surface's smoothing, clip and pixel grid, put back as it was afterwards.
class TAaPaint {
public:
  explicit TAaPaint(const TAaGraphics& Graphics);
  ~TAaPaint();
  TAaPaint(const TAaPaint&) = delete;
  TAaPaint& operator=(const TAaPaint&) = delete;
  QPainter& Painter() { return *FPainter; }
  // Where a box that starts at (X, Y) begins on the painter: text and images
  // fill whole pixels from there, where shapes centre pixels on it.
  QPointF PixelCorner(qreal X, qreal Y) const { return QPointF(X - FOffset, Y - FOffset); }

private:
  TCanvas& FCanvas;
  QPainter* FPainter;
  qreal FOffset;
};

// Runs a call of the library: a failure raised inside becomes its status.
template <typename Call>
TAaStatus AaGuard(Call&& Body) noexcept {
  try {
    return Body();
  } catch (const std::bad_alloc&) {
    return TAaStatus::OutOfMemory;
  } catch (...) {
    return TAaStatus::GenericError;
  }
}

// Makes a new object for Result, or answers InvalidParameter when Valid
// does not hold.
template <typename T, typename Fill>
TAaStatus AaMake(T*& Result, bool Valid, Fill&& Setup) noexcept {
  Result = nullptr;
  if (!Valid) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    auto made = std::make_unique<T>();
    Setup(*made);
    Result = made.release();
    return TAaStatus::Ok;
  });
}

// Sets one field of an object; InvalidParameter for none.
template <typename T, typename V>
TAaStatus AaSetField(T* Object, V T::*Field, V Value) {
  if (!Object) return TAaStatus::InvalidParameter;
  Object->*Field = Value;
  return TAaStatus::Ok;
}

// Frees an object; InvalidParameter for none.
template <typename T>
TAaStatus AaFreeObject(T* Object) {
  if (!Object) return TAaStatus::InvalidParameter;
  delete Object;
  return TAaStatus::Ok;
}

QColor FromArgb(TAaArgb Color);
inline QRectF ToQRectF(const TAaRectF& R) { return QRectF(R.X, R.Y, R.Width, R.Height); }
inline TAaRectF ToAaRect(const QRectF& R) {
  return {static_cast<float>(R.x()), static_cast<float>(R.y()), static_cast<float>(R.width()),
          static_cast<float>(R.height())};
}
// Pixels in a length of Unit.
qreal PixelsPerUnit(TAaUnit Unit);
