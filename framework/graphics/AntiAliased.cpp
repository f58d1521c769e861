// The antialiased drawing surface: a canvas's painter with smoothing, a clip
// of its own and the library's pixel grid.

#include "framework/graphics/AntiAliased.h"

#include <atomic>
#include <cstdlib>

#include "framework/graphics/internal/AntiAliasedQt.h"
#include "framework/graphics/internal/GraphicsQt.h"

// Unpacks 0xAARRGGBB by shifting each byte down. For example, 0x80FF0000 gives red 255, green 0,
// blue 0 and alpha 128, which QColor takes as its last argument.
QColor FromArgb(TAaArgb Color) {
  return QColor((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF, (Color >> 24) & 0xFF);
}

// Converts a length in Unit to surface pixels at 96 pixels to the inch, the figure Inch answers. A
// point is 1/72 of that inch, a millimetre 1/25.4 and Document 1/300. World, Display, Pixel and
// any other value fall to 1.
qreal PixelsPerUnit(TAaUnit Unit) {
  switch (Unit) {
    case TAaUnit::Point: return 96.0 / 72;
    case TAaUnit::Inch: return 96;
    case TAaUnit::Document: return 96.0 / 300;
    case TAaUnit::Millimeter: return 96 / 25.4;
    default: return 1;
  }
}

// Stands in for "no clip of its own": a square spanning -4194304 to 4194304 on both axes. A region
// can then be combined with an unset clip just as with any area.
QPainterPath Everything() {
  QPainterPath area;
  area.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
  return area;
}

// Replace and any unlisted mode take Other as it stands. Xor is built as the union of the two
// one-way differences. Complement keeps the part of Other outside Current, the reverse of Exclude.
QPainterPath CombineAreas(const QPainterPath& Current, const QPainterPath& Other, TAaCombineMode Mode) {
  switch (Mode) {
    case TAaCombineMode::Intersect: return Current.intersected(Other);
    case TAaCombineMode::Union: return Current.united(Other);
    case TAaCombineMode::Xor: return Current.subtracted(Other).united(Other.subtracted(Current));
    case TAaCombineMode::Exclude: return Current.subtracted(Other);
    case TAaCombineMode::Complement: return Other.subtracted(Current);
    default: return Other;
  }
}

// ---------------------------------------------------------------------------
// The library as a whole

TAaStatus AaStartup(std::uintptr_t& Token) {
  // Atomic, so starts on different threads still draw different tokens: the first start gets 1,
  // the second 2, and so on.
  static std::atomic<std::uintptr_t> starts{0};
  return AaGuard([&] {
    EnsureGuiApplication();
    Token = ++starts;
    return TAaStatus::Ok;
  });
}

// Nothing the library holds outlives its objects.
void AaShutdown(std::uintptr_t) {}

void* AaAlloc(std::size_t Size) { return std::malloc(Size); }
void AaFree(void* Memory) { std::free(Memory); }

// ---------------------------------------------------------------------------
// Painting

TAaPaint::TAaPaint(const TAaGraphics& Graphics) : FCanvas(*Graphics.Canvas) {
  // The painter is taken only after BeginDraw. It is saved before any change, so the destructor's
  // restore undoes the hints, brush origin, translation and clip set here and leaves the canvas's
  // painter as it found it.
  TCanvasAccess::BeginDraw(FCanvas);
  FPainter = &TCanvasAccess::Painter(FCanvas);
  FPainter->save();
  const bool smooth =
      Graphics.Smoothing == TAaSmoothingMode::HighQuality || Graphics.Smoothing == TAaSmoothingMode::AntiAlias;
  FPainter->setRenderHint(QPainter::Antialiasing, smooth);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform,
                          Graphics.Interpolation != TAaInterpolationMode::NearestNeighbor);
  // Brushes are placed in the surface's coordinates, whatever pattern origin
  // the canvas has.
  FPainter->setBrushOrigin(0, 0);
  // The library's pixels have their centres on whole coordinates. Without
  // smoothing an edge through pixel centres takes the pixels on its right
  // and below it, where Qt would take those on its left and above: the
  // shift falls short by a fraction of a pixel to take the others.
  FOffset = smooth ? 0.5 : 0.5 - 1.0 / 64;
  // A worked case: with smoothing, a one-pixel line along y = 3 lands on 3.5, the middle of Qt's
  // row 3, which spans 3 to 4.
  FPainter->translate(FOffset, FOffset);
  // IntersectClip keeps the canvas's own clip. Because it is set after the translation, the
  // surface's clip moves with everything drawn.
  if (Graphics.Clip) FPainter->setClipPath(*Graphics.Clip, Qt::IntersectClip);
}

TAaPaint::~TAaPaint() {
  // Undoes the constructor in reverse order: the painter is restored before the canvas ends
  // drawing.
  FPainter->restore();
  TCanvasAccess::EndDraw(FCanvas);
}

namespace {

// Qt measures dash lengths in pen widths, so a width-2 pen with Dash draws 6-pixel dashes and
// 2-pixel gaps. WidthFactor lets the inset stroke double the width without changing the pen.
QPen ToQPen(const TAaPen& Pen, qreal WidthFactor = 1) {
  QPen pen(Pen.Color, Pen.Width * WidthFactor);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setMiterLimit(10);
  switch (Pen.Dash) {
    case TAaDashStyle::Dash: pen.setDashPattern({3, 1}); break;
    case TAaDashStyle::Dot: pen.setDashPattern({1, 1}); break;
    case TAaDashStyle::DashDot: pen.setDashPattern({3, 1, 1, 1}); break;
    case TAaDashStyle::DashDotDot: pen.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    default: break;
  }
  return pen;
}

void FillArea(TAaPaint& Paint, const QPainterPath& Area, const TAaBrush& Brush) {
  const TAaBrushPaint brush = ToBrushPaint(Brush);
  QPainter& painter = Paint.Painter();
  // A path gradient's image would tile past its box, so the fill is clipped to Bounds. The clip
  // lasts until the TAaPaint restores the painter.
  if (brush.Bounds) painter.setClipRect(*brush.Bounds, Qt::IntersectClip);
  painter.fillPath(Area, brush.Brush);
}

}  // namespace

// ---------------------------------------------------------------------------
// The drawing surface

TAaStatus AaCreateGraphics(HDC DC, TAaGraphics*& Graphics) {
  // AaMake is given a non-null DC as its condition. The surface keeps only the canvas's handle and
  // dereferences it on every paint.
  return AaMake(Graphics, DC != nullptr, [&](TAaGraphics& made) { made.Canvas = DC->Handle(); });
}

TAaStatus AaDeleteGraphics(TAaGraphics* Graphics) { return AaFreeObject(Graphics); }

// The setters only store the value; each TAaPaint reads Smoothing and Interpolation when it is
// made, so a change shows from the next drawing call.
TAaStatus AaSetSmoothingMode(TAaGraphics* Graphics, TAaSmoothingMode Mode) {
  return AaSetField(Graphics, &TAaGraphics::Smoothing, Mode);
}
TAaStatus AaSetTextRenderingHint(TAaGraphics* Graphics, TAaTextRenderingHint Hint) {
  return AaSetField(Graphics, &TAaGraphics::TextHint, Hint);
}
TAaStatus AaSetInterpolationMode(TAaGraphics* Graphics, TAaInterpolationMode Mode) {
  return AaSetField(Graphics, &TAaGraphics::Interpolation, Mode);
}

TAaStatus AaDrawPath(TAaGraphics* Graphics, const TAaPen* Pen, const TAaPath* Path) {
  if (!Graphics || !Pen || !Path) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    TAaPaint paint(*Graphics);
    QPainter& painter = paint.Painter();
    // Example: a 4-pixel inset pen strokes closed figures 8 pixels wide centred on the outline,
    // and the clip leaves the inner 4 pixels. Save and restore keep that clip off the open figures
    // drawn next.
    if (Pen->Alignment == TAaPenAlignment::Inset) {
      // Inside a closed figure: a pen twice as wide, clipped to the figure.
      const QPainterPath closed = ToQPainterPath(*Path, TAaFigures::Closed);
      painter.save();
      painter.setClipPath(closed, Qt::IntersectClip);
      painter.strokePath(closed, ToQPen(*Pen, 2));
      painter.restore();
      painter.strokePath(ToQPainterPath(*Path, TAaFigures::Open), ToQPen(*Pen));
    } else {
      painter.strokePath(ToQPainterPath(*Path), ToQPen(*Pen));
    }
    return TAaStatus::Ok;
  });
}

TAaStatus AaFillPath(TAaGraphics* Graphics, const TAaBrush* Brush, const TAaPath* Path) {
  if (!Graphics || !Brush || !Path) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    TAaPaint paint(*Graphics);
    FillArea(paint, ToQPainterPath(*Path), *Brush);
    return TAaStatus::Ok;
  });
}

TAaStatus AaFillRectangle(TAaGraphics* Graphics, const TAaBrush* Brush, float X, float Y, float Width,
                          float Height) {
  // Zero widths or heights pass the check and fill nothing; negative ones are refused.
  if (!Graphics || !Brush || Width < 0 || Height < 0) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    TAaPaint paint(*Graphics);
    QPainterPath area;
    area.addRect(QRectF(X, Y, Width, Height));
    FillArea(paint, area, *Brush);
    return TAaStatus::Ok;
  });
}

TAaStatus AaSetClipRegion(TAaGraphics* Graphics, const TAaRegion* Region, TAaCombineMode Mode) {
  if (!Graphics || !Region) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    // With no clip set, Intersect with a region gives the region, and Exclude gives the square
    // from Everything minus the region. The result is kept and applied at each later paint.
    Graphics->Clip = CombineAreas(Graphics->Clip.value_or(Everything()), Region->Area, Mode);
    return TAaStatus::Ok;
  });
}

TAaStatus AaResetClip(TAaGraphics* Graphics) {
  if (!Graphics) return TAaStatus::InvalidParameter;
  // A later AaSetClipRegion starts again from Everything.
  Graphics->Clip.reset();
  return TAaStatus::Ok;
}
