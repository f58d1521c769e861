// The canvas: classic device-context drawing on a QPainter.

#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/internal/BoundedCache.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// Builds an opaque QColor from the COLORREF's red, green and blue bytes.
QColor RefColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Maps pen modes to Qt raster operations. Any mode not listed draws normally with SourceOver.
QPainter::CompositionMode PenComposition(TPenMode mode) {
  switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmBlack: return QPainter::RasterOp_ClearDestination;
    case pmWhite: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// The on/off runs of the styled cosmetic pens, in pixels.
QList<qreal> DashPattern(TPenStyle style) {
  switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    // The styles not listed get no pattern, and callers treat that as solid.
    default: return {};
  }
}

// The pixels of a one-pixel line from a to b, b itself left out.
std::vector<QPoint> LinePixels(QPoint a, QPoint b) {
  // Bresenham stepping along the longer axis. For a=(0,0), b=(4,2): steps 4, error 2, giving
  // (0,0),(1,0),(2,1),(3,1). Equal points give no pixels.
  std::vector<QPoint> pixels;
  const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
  const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
  const int steps = std::max(dx, dy);
  pixels.reserve(static_cast<std::size_t>(steps));
  int x = a.x(), y = a.y();
  int error = (dx > dy ? dx : -dy) / 2;
  for (int i = 0; i < steps; ++i) {
    pixels.emplace_back(x, y);
    const int e = error;
    if (e > -dx) { error -= dy; x += sx; }
    if (e < dy) { error += dx; y += sy; }
  }
  return pixels;
}

// Pixels painted one by one (canvases paint on images of 96-dpi pixels).
void FillPixels(QPainter& painter, const std::vector<QPoint>& pixels, const QColor& colour) {
  // Width 0 is Qt's one-pixel cosmetic pen.
  painter.setPen(QPen(colour, 0));
  painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
}

// A one-pixel pen uses flat caps and miter joins, so dashes end exactly on their pixels; wider
// pens take caps and joins from the pen's geometry.
QPen MakePen(const TPen& pen) {
  if (pen.Style() == psClear) return Qt::NoPen;
  if (pen.Width() > 1) return WidePenOf(pen);
  QPen qpen(ToQColor(pen.Color()), 0);
  const QList<qreal> dashes = DashPattern(pen.Style());
  if (!dashes.isEmpty()) qpen.setDashPattern(dashes);
  qpen.setCapStyle(Qt::FlatCap);
  qpen.setJoinStyle(Qt::MiterJoin);
  return qpen;
}

void ResetComposition(QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_SourceOver); }

// The rectangle a wide pen's centre runs along: odd widths through the
// centres of the edge pixels, even widths along the box's edges, so that the
// outline is centred on the box's edge pixels and mirror-symmetric. An
// inside-frame pen keeps the whole outline inside the box.
QRectF WideOutlineRect(const QRect& box, const TPen& pen) {
  const double w = pen.Width();
  if (pen.Style() == psInsideFrame) return QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2);
  // For example, box QRect(0,0,10,10) with width 3 becomes 0.5..9.5, through the centres of pixels
  // 0 and 9; width 4 inside-frame becomes 2..8.
  const double centre = pen.Width() % 2 ? 0.5 : 0;
  return QRectF(box).adjusted(centre, centre, -centre, -centre);
}

// The bounding box of a shape's corner points, right and bottom exclusive.
QRect ShapeBox(int x1, int y1, int x2, int y2) {
  // Corner order does not matter. For (10,10,0,0) the result is (0,0)-(9,9), 10x10; equal x values
  // give a width of 0.
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

}  // namespace

bool IsPatternBrush(const TBrush& Brush) {
  // Only a solid style with a bitmap that has pixels counts; the bitmap then replaces the brush
  // colour.
  return Brush.Style() == bsSolid && Brush.Bitmap() && !Brush.Bitmap()->Empty();
}

// bsSolid and any style not listed map to SolidPattern; BrushOf handles bsClear before this is
// called.
Qt::BrushStyle HatchBrushStyle(TBrushStyle Style) {
  switch (Style) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

QBrush BrushOf(const TBrush& Brush, const TDcState& State) {
  if (Brush.Style() == bsClear) return Qt::NoBrush;
  // Monochrome pattern bitmaps take their colours from the text and background colours of the
  // state.
  if (IsPatternBrush(Brush)) return QBrush(BitmapPattern(*Brush.Bitmap(), State.TextColor, State.BkColor));
  return QBrush(ToQColor(Brush.Color()), HatchBrushStyle(Brush.Style()));
}

QPen WidePenOf(const TPen& Pen) {
  // The width is at least 1. An unknown end cap or join falls back to round.
  QPen pen(ToQColor(Pen.Color()), std::max(1, Pen.Width()));
  const QList<qreal> dashes = DashPattern(Pen.Style());
  if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  const unsigned cap = Pen.Geometry() & PS_ENDCAP_MASK, join = Pen.Geometry() & PS_JOIN_MASK;
  pen.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
  pen.setJoinStyle(join == PS_JOIN_MITER ? Qt::MiterJoin : join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
  return pen;
}

void PrepareBrush(QPainter& Painter, const TBrush& Brush, const TDcState& State) {
  Painter.setBrush(BrushOf(Brush, State));
  Painter.setBackground(RefColor(State.BkColor));
  // The background colour and mode fill the gaps of hatch brushes when the mode is OPAQUE.
  Painter.setBackgroundMode(State.BkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

// ---------------------------------------------------------------------------
// Qt access

void TCanvasAccess::Bind(TCanvas& Canvas, QPainter* Painter) {
  // Every mode is reset to its default except text colour, background colour and background mode,
  // which follow the font and brush.
  TDcModes& modes = Canvas.FImpl->State;
  const TDcModes colours = modes;
  modes = TDcModes{};
  modes.TextColor = colours.TextColor;
  modes.BkColor = colours.BkColor;
  modes.BkMode = colours.BkMode;
  Canvas.SetPainter(Painter);
}

void TCanvasAccess::Unbind(TCanvas& Canvas) { Canvas.SetPainter(nullptr); }

QPainter& TCanvasAccess::Painter(TCanvas& Canvas) {
  // Creates the handle if none exists, and throws if there still is none.
  Canvas.RequirePainter();
  return *Canvas.FPainter;
}

QImage* TCanvasAccess::Surface(TCanvas& Canvas) {
  Canvas.RequirePainter();
  QPaintDevice* device = Canvas.FPainter->device();
  // Null for any device that is not a QImage, such as a recorded picture; pixel reads need an
  // image.
  return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

QPoint TCanvasAccess::DeviceOffset(TCanvas& Canvas) { return Canvas.FImpl->Offset(); }

void TCanvasAccess::PaintImage(TCanvas& Canvas, const QRect& Target, const QImage& Image, bool Blend) {
  QPainter& p = Canvas.BeginDraw();
  // Without blending, the image's alpha replaces the destination instead of mixing with it.
  if (!Blend) p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(Target, Image);
  ResetComposition(p);
  Canvas.Changed();
}

// BeginDraw and EndDraw bracket callers that draw on the painter themselves; EndDraw only fires
// OnChange.
void TCanvasAccess::BeginDraw(TCanvas& Canvas) { Canvas.BeginDraw(); }
void TCanvasAccess::EndDraw(TCanvas& Canvas) { Canvas.Changed(); }

void TCanvasAccess::TextOut(TCanvas& Canvas, int X, int Y, const String& Text) {
  // While a path is being recorded, the glyph outlines go into the path and nothing is painted.
  if (RecordText(Canvas, X, Y, ToQString(Text), Canvas.Impl().State.TextAlign)) return;
  QPainter& p = Canvas.BeginDraw();
  PaintTextLine(p, Canvas, X, Y, ToQString(Text), {Canvas.Impl().State.TextAlign});
  Canvas.Changed();
}

// Clipping is switched on before the clip is set: Qt ignores a clip region
// set on a painter whose clipping was switched off.
void ApplyCanvasState(TCanvas& Canvas) {
  QPainter& painter = TCanvasAccess::Painter(Canvas);
  const TCanvas::TImpl& impl = Canvas.Impl();
  const QPoint offset = impl.Offset();
  // The painter's transform is replaced by a plain translation to the offset.
  painter.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
  if (impl.Clipped()) {
    painter.setClipping(true);
    // The clip is kept in device coordinates and moved back into painter coordinates.
    painter.setClipRegion(impl.DeviceClip().translated(-offset));
  } else {
    painter.setClipping(false);
  }
  const TPoint brushOrg = impl.State.BrushOrg;
  // The brush origin is also kept in device coordinates.
  painter.setBrushOrigin(brushOrg.X - offset.x(), brushOrg.Y - offset.y());
}

// ---------------------------------------------------------------------------
// The canvas

TCanvas::TCanvas()
    : FFont([this] {
        auto* part = new TFont();
        part->OnChange = [this](TObject*) { FontChanged(); };
        return part;
      }),
      FPen([] { return new TPen(); }),
      FBrush([this] {
        auto* part = new TBrush();
        part->OnChange = [this](TObject*) { BrushChanged(); };
        return part;
      }),
      FImpl(std::make_unique<TImpl>()) {
  // Fills in the text colour and background from the default font and brush.
  FontChanged();
  BrushChanged();
}

// A painter still bound belongs to someone else; it is left alone.
TCanvas::~TCanvas() = default;

void TCanvas::FontChanged() { FImpl->State.TextColor = static_cast<COLORREF>(ColorToRGB(FFont->Color())); }

void TCanvas::BrushChanged() {
  // A solid brush makes text and pen gaps opaque in its colour; any other
  // brush leaves them transparent.
  const COLORREF color = static_cast<COLORREF>(ColorToRGB(FBrush->Color()));
  const bool solid = FBrush->Style() == bsSolid;
  // A solid white brush gives a white OPAQUE background. For any other style, 0x0000FF becomes
  // 0xFFFF00 with TRANSPARENT.
  FImpl->State.BkColor = solid ? color : (~color & 0xFFFFFF);
  FImpl->State.BkMode = solid ? OPAQUE : TRANSPARENT;
}

// A plain canvas makes no handle, so it cannot draw until a painter is bound.
void TCanvas::CreateHandle() {}

// The modes stay; origins, clip, saved states and a path belonged to the
// painter that goes.
void TCanvas::SetPainter(QPainter* Painter) {
  if (FPainter == Painter) return;
  // Undoes the save made when the old painter was bound, but only while that painter is still
  // active.
  if (FPainter && FPainter->isActive()) FPainter->restore();
  FPainter = Painter;
  const TDcModes modes = FImpl->State;
  *FImpl = TImpl{};
  static_cast<TDcModes&>(FImpl->State) = modes;
  if (!FPainter) return;
  // Saves the painter's state so that unbinding can put back everything the canvas changed.
  FPainter->save();
  // Whatever translation the painter already had becomes the base offset; any clip it already had
  // becomes the base clip in device coordinates.
  FImpl->BaseOffset = FPainter->transform().map(QPoint(0, 0));
  if (FPainter->hasClipping()) {
    FImpl->HasBaseClip = true;
    FImpl->BaseClip = FPainter->clipRegion().translated(FImpl->BaseOffset);
  }
  ApplyCanvasState(*this);
}

void TCanvas::RequirePainter() {
  if (!FPainter) CreateHandle();
  if (!FPainter) throw EInvalidOperation("Canvas does not allow drawing");
}

// The canvas itself serves as the device-context handle.
HDC TCanvas::Handle() {
  RequirePainter();
  return this;
}

// Every drawing operation starts from the same painter state: whatever an
// earlier one (or a caller working on the painter) left is put back.
QPainter& TCanvas::BeginDraw() {
  RequirePainter();
  // OnChanging fires before anything is drawn.
  Changing();
  QPainter& p = *FPainter;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setOpacity(1);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::NoBrush);
  p.setBackgroundMode(Qt::TransparentMode);
  ApplyCanvasState(*this);
  return p;
}

void TCanvas::Changing() {
  Fire(OnChanging, this);
}

void TCanvas::Changed() {
  Fire(OnChange, this);
}

void TCanvas::MoveTo(int X, int Y) {
  FPenPos = {X, Y};
  // Path points are stored in device coordinates, so later changes of offset do not move them.
  if (FImpl->RecordingPath()) FImpl->Path.moveTo(QPointF(QPoint(X, Y) + FImpl->Offset()));
}

void TCanvas::LineTo(int X, int Y) {
  // While recording, LineTo only extends the path and paints nothing.
  if (FImpl->RecordingPath()) {
    FImpl->Path.lineTo(QPointF(QPoint(X, Y) + FImpl->Offset()));
    FPenPos = {X, Y};
    return;
  }
  QPainter& p = BeginDraw();
  const QPoint from = ToQPoint(FPenPos), to(X, Y);
  p.setCompositionMode(PenComposition(FPen->Mode()));
  if (FPen->Style() != psClear && FPen->Width() > 1) {
    p.setPen(WidePenOf(*FPen));
    p.drawLine(from, to);
  } else if (FPen->Style() != psClear) {
    // One-pixel lines are laid out here, pixel by pixel, so the end point
    // stays unpainted and styled gaps take the background when opaque.
    const std::vector<QPoint> pixels = LinePixels(from, to);
    const QList<qreal> dashes = DashPattern(FPen->Style());
    std::vector<QPoint> on, off;
    std::size_t run = 0;
    int left = dashes.isEmpty() ? 0 : static_cast<int>(dashes[0]);
    for (const QPoint& pixel : pixels) {
      (run % 2 == 0 ? on : off).push_back(pixel);
      if (!dashes.isEmpty() && --left == 0) {
        run = (run + 1) % static_cast<std::size_t>(dashes.size());
        left = static_cast<int>(dashes[static_cast<qsizetype>(run)]);
      }
    }
    FillPixels(p, on, ToQColor(FPen->Color()));
    // Gap pixels are painted only when the background mode is OPAQUE.
    if (FImpl->State.BkMode == OPAQUE) FillPixels(p, off, RefColor(FImpl->State.BkColor));
  }
  ResetComposition(p);
  // The pen position moves even with psClear.
  FPenPos = {X, Y};
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  // MoveTo/LineTo move the pen, but Polyline leaves it where it was.
  const TPoint saved = FPenPos;
  MoveTo(Points[0].X, Points[0].Y);
  for (std::size_t i = 1; i < Points.size(); ++i) LineTo(Points[i].X, Points[i].Y);
  FPenPos = saved;
}

void TCanvas::DrawShape(const std::function<void(QPainter&)>& Draw) {
  QPainter& p = BeginDraw();
  PrepareBrush(p, *FBrush, FImpl->State);
  p.setPen(MakePen(*FPen));
  p.setCompositionMode(PenComposition(FPen->Mode()));
  Draw(p);
  ResetComposition(p);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  // Fewer than two points draw nothing.
  if (Points.size() < 2) return;
  QPolygon polygon;
  for (const TPoint& point : Points) polygon << ToQPoint(point);
  if (FImpl->RecordingPath()) {
    FImpl->Path.addPolygon(QPolygonF(polygon.translated(FImpl->Offset())));
    // Each polygon is a closed subpath of its own.
    FImpl->Path.closeSubpath();
    return;
  }
  DrawShape([&](QPainter& p) { p.drawPolygon(polygon, Qt::OddEvenFill); });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { DrawRoundBox(X1, Y1, X2, Y2, 0, 0); }

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H) { DrawRoundBox(X1, Y1, X2, Y2, W, H); }

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  // Corners as large as the box make an ellipse.
  DrawRoundBox(X1, Y1, X2, Y2, std::abs(X2 - X1), std::abs(Y2 - Y1));
}

// Rectangles, rounded rectangles and ellipses. With a solid pen one pixel
// wide (and without a pen) their pixels are laid out here, mirror-symmetric
// and inside the exclusive bounds; without a pen the fill alone comes out
// one pixel short on the right and bottom, as it always has. Wider and
// styled pens stroke the outline through Qt.
void TCanvas::DrawRoundBox(int X1, int Y1, int X2, int Y2, int W, int H) {
  const QRect box = ShapeBox(X1, Y1, X2, Y2);
  if (FImpl->RecordingPath()) {
    QPainterPath& path = FImpl->Path;
    const QRectF outline = QRectF(box.translated(FImpl->Offset()));
    // A corner below 2 gives a rectangle, and corners at least the box's size give an ellipse.
    // Otherwise the corners are rounded with half W and H as radii.
    if (W < 2 || H < 2) path.addRect(outline);
    else if (W >= box.width() && H >= box.height()) path.addEllipse(outline);
    else path.addRoundedRect(outline, W / 2.0, H / 2.0);
    return;
  }
  // Solid and inside-frame pens only one pixel wide, or no pen at all, take the pixel path below.
  const bool pixelPen = FPen->Style() == psClear ||
                        ((FPen->Style() == psSolid || FPen->Style() == psInsideFrame) && FPen->Width() <= 1);
  if (!pixelPen) {
    const QRectF outline = WideOutlineRect(box, *FPen);
    return DrawShape([&](QPainter& p) {
      if (W < 2 || H < 2) p.drawRect(outline);
      else if (W >= box.width() && H >= box.height()) p.drawEllipse(outline);
      else p.drawRoundedRect(outline, W / 2.0, H / 2.0);
    });
  }
  const bool outlined = FPen->Style() != psClear;
  const QRect filled = outlined ? box : box.adjusted(0, 0, -1, -1);
  const bool square = W < 2 || H < 2;
  const QRegion area = square ? QRegion(filled) : RoundBoxArea(filled, W, H);
  // With a pen, the outline is a ring one pixel wide at the edge of the area.
  const QRegion outline = !outlined ? QRegion()
                          : square  ? area - QRegion(filled.adjusted(1, 1, -1, -1))
                                    : AreaOutline(area);
  QPainter& p = BeginDraw();
  PrepareBrush(p, *FBrush, FImpl->State);
  p.setCompositionMode(PenComposition(FPen->Mode()));
  if (FBrush->Style() != bsClear) {
    QPainterPath inside;
    // Only the inside is filled, so no outline pixel is painted twice; this matters under XOR and
    // other raster modes.
    inside.addRegion(area - outline);
    p.drawPath(inside);
  }
  for (const QRect& r : outline) p.fillRect(r, ToQColor(FPen->Color()));
  ResetComposition(p);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  QPainter& p = BeginDraw();
  PrepareBrush(p, *FBrush, FImpl->State);
  // FillRect uses the brush alone; under bsClear it paints nothing.
  p.drawRect(ToQRect(R));
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  if (R.IsEmpty()) return;
  QPainter& p = BeginDraw();
  PrepareBrush(p, *FBrush, FImpl->State);
  p.drawRect(QRect(R.Left, R.Top, R.Width(), 1));
  p.drawRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1));
  // The side strips leave out the top and bottom rows, so the corners are painted only once.
  p.drawRect(QRect(R.Left, R.Top + 1, 1, R.Height() - 2));
  p.drawRect(QRect(R.Right - 1, R.Top + 1, 1, R.Height() - 2));
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  if (R.IsEmpty()) return;
  QPainter& p = BeginDraw();
  // Every other pixel of the frame is inverted, counted in device
  // coordinates, so drawing the same rectangle twice removes it.
  const QPoint offset = FImpl->Offset();
  std::vector<QPoint> pixels;
  auto add = [&](int x, int y) {
    // Parity is taken in device coordinates, so the pattern stays the same whatever the offset.
    if (((x + offset.x() + y + offset.y()) & 1) == 0) pixels.emplace_back(x, y);
  };
  for (int x = R.Left; x < R.Right; ++x) {
    add(x, R.Top);
    // A one-row rectangle does not add its row twice, which would cancel the XOR.
    if (R.Bottom - 1 > R.Top) add(x, R.Bottom - 1);
  }
  for (int y = R.Top + 1; y < R.Bottom - 1; ++y) {
    add(R.Left, y);
    if (R.Right - 1 > R.Left) add(R.Right - 1, y);
  }
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  FillPixels(p, pixels, Qt::white);
  ResetComposition(p);
  Changed();
}

// Works only on an image surface. fsSurface fills the connected pixels equal to Color; any other
// style fills the connected pixels that differ from it. The search is breadth-first over four
// neighbours.
void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  QImage* surface = TCanvasAccess::Surface(*this);
  if (!surface) return;
  const QPoint offset = FImpl->Offset();
  const QPoint start(X + offset.x(), Y + offset.y());
  if (!surface->rect().contains(start)) return;
  const QRgb target = ToQColor(Color).rgb() & 0xFFFFFF;
  auto inside = [&](QPoint pt) {
    const bool same = (surface->pixel(pt) & 0xFFFFFF) == target;
    return FillStyle == fsSurface ? same : !same;
  };
  if (!inside(start)) return;
  QRegion area;
  // Visited flags, one per surface pixel, keep each pixel queued for filling only once.
  std::vector<bool> seen(static_cast<std::size_t>(surface->width()) * surface->height());
  std::queue<QPoint> pending;
  pending.push(start);
  while (!pending.empty()) {
    const QPoint pt = pending.front();
    pending.pop();
    const std::size_t index = static_cast<std::size_t>(pt.y()) * surface->width() + pt.x();
    // The bounds test comes before seen[index] is read, so an index outside the surface is never
    // used.
    if (!surface->rect().contains(pt) || seen[index] || !inside(pt)) continue;
    seen[index] = true;
    area += QRect(pt, QSize(1, 1));
    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) pending.push(pt + step);
  }
  QPainter& p = BeginDraw();
  PrepareBrush(p, *FBrush, FImpl->State);
  QPainterPath path;
  // The area is built in device coordinates and then moved into painter coordinates.
  path.addRegion(area.translated(-offset));
  p.drawPath(path);
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
  QImage* surface = TCanvasAccess::Surface(*this);
  const QPoint device = QPoint(X, Y) + FImpl->Offset();
  // Returns -1 when there is no image surface or the point lies outside it.
  if (!surface || !surface->rect().contains(device)) return -1;
  return FromQColor(QColor::fromRgb(surface->pixel(device)));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  QPainter& p = BeginDraw();
  // Source composition lets the colour replace the pixel, alpha included.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
  ResetComposition(p);
  Changed();
}

// ---------------------------------------------------------------------------
// Text

namespace {

// Where a line of text starts relative to its alignment point, and its cell.
struct TTextCell {
  int Left = 0, Top = 0, Width = 0;
  TFontCellMetrics Metrics;
};

// TA_CENTER is compared in full because its bits include TA_RIGHT's. For a width of 40, centred
// gives Left -20 and right gives -40; TA_BASELINE gives Top equal to minus the ascent.
TTextCell PlaceText(const QFont& font, const QString& text, unsigned align, int charExtra) {
  TTextCell cell;
  cell.Metrics = CellMetrics(font);
  // CharExtra adds to every character, so "abc" with an extra of 2 is 6 wider.
  cell.Width = TextAdvance(font, text) + charExtra * static_cast<int>(text.size());
  if ((align & TA_CENTER) == TA_CENTER) cell.Left = -cell.Width / 2;
  else if (align & TA_RIGHT) cell.Left = -cell.Width;
  if ((align & TA_BASELINE) == TA_BASELINE) cell.Top = -cell.Metrics.Ascent;
  else if (align & TA_BOTTOM) cell.Top = -cell.Metrics.Height();
  return cell;
}

// Text whose glyphs run left to right one after another, with nothing a line
// of its own lays out differently (tabs, breaks, right-to-left scripts).
bool PlainRun(const QString& text) {
  // Only printable characters below U+0590 count, where the Hebrew block begins.
  return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x590; });
}

// Draws a line at its baseline; text shaped before for the font is drawn from
// its glyphs as they were placed then. Turned or underlined text is drawn as
// before, and so is text on anything but an image (a recorded picture keeps
// text as text): glyphs kept for one turn do not serve another, and kept
// glyphs get their lines at other rows.
void DrawShapedText(QPainter& Painter, const QFont& Font, int X, int Baseline, const QString& Text) {
  const bool raster = Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster;
  if (!raster || Painter.transform().type() > QTransform::TxTranslate || Font.underline() || Font.strikeOut() ||
      !PlainRun(Text))
    return Painter.drawText(X, Baseline, Text);
  // One cache of up to 1024 texts, keyed by font and string, shared by every canvas.
  static TBoundedCache<std::pair<QFont, QString>, QStaticText> shaped(1024);
  const QStaticText& text = shaped.Get({Font, Text}, [&] {
    QStaticText made(Text);
    made.setTextFormat(Qt::PlainText);
    made.setPerformanceHint(QStaticText::AggressiveCaching);
    // Prepared with no transform, which is why turned text is drawn the other way.
    made.prepare(QTransform(), Font);
    return made;
  });
  // Static text is placed by its top-left corner, so the ascent is subtracted from the baseline.
  Painter.drawStaticText(QPointF(X, Baseline - QFontMetricsF(Font).ascent()), text);
}

}  // namespace

void PaintTextLine(QPainter& Painter, const TCanvas& Canvas, int X, int Y, const QString& Text,
                   const TTextLineOptions& Options) {
  const TDcState& state = const_cast<TCanvas&>(Canvas).Impl().State;
  const QFont font = ToQFont(*Canvas.Font());
  const QFontMetrics metrics(font);
  const TTextCell cell = PlaceText(font, Text, Options.Align, state.CharExtra);
  const int baseline = cell.Top + cell.Metrics.Ascent;

  // save/restore confine the clip, translation and rotation to this line.
  Painter.save();
  if (Options.Clip) Painter.setClipRect(*Options.Clip, Qt::IntersectClip);
  Painter.translate(X, Y);
  // Orientation is in tenths of a degree counter-clockwise, so 900 turns by -90 in Qt's y-down
  // space and the text runs upward.
  Painter.rotate(-Canvas.Font()->Orientation() / 10.0);
  Painter.setBackgroundMode(Qt::TransparentMode);
  if (state.BkMode == OPAQUE)
    Painter.fillRect(QRect(cell.Left, cell.Top, cell.Width, cell.Metrics.Height()), RefColor(state.BkColor));
  Painter.setFont(font);
  const QColor color = RefColor(state.TextColor);
  Painter.setPen(color);
  // A font whose bold is synthesized is drawn twice, one pixel apart.
  const int overstrike = SynthesizedBold(font) ? 1 : 0;
  const auto strike = [&](int X, const QString& Part) {
    for (int dx = 0; dx <= overstrike; ++dx) DrawShapedText(Painter, font, X + dx, baseline, Part);
  };
  // Character by character only where each one is placed or marked.
  const bool byCharacter = state.CharExtra != 0 || !Options.Underlined.empty();
  int x = cell.Left;
  for (qsizetype i = 0; byCharacter && i < Text.size(); ++i) {
    // A string's advance includes the font's letter spacing, a character's does not.
    const int advance = TextAdvance(font, QString(Text[i])) + state.CharExtra;
    if (state.CharExtra != 0) strike(x, QString(Text[i]));
    if (std::find(Options.Underlined.begin(), Options.Underlined.end(), i) != Options.Underlined.end())
      Painter.fillRect(QRect(x, baseline + metrics.underlinePos(), advance - state.CharExtra,
                             std::max(1, metrics.lineWidth())),
                       color);
    x += advance;
  }
  // Without CharExtra the whole line is drawn once, after any underlines the loop made.
  if (state.CharExtra == 0) strike(cell.Left, Text);
  Painter.restore();
}

bool TCanvasAccess::RecordText(TCanvas& Canvas, int X, int Y, const QString& Text, unsigned Align) {
  TCanvas::TImpl& impl = Canvas.Impl();
  if (!impl.RecordingPath()) return false;
  // The path takes glyph outlines from the outline variant of the font.
  const QFont font = ToOutlineQFont(*Canvas.Font());
  const int extra = impl.State.CharExtra;
  const TTextCell cell = PlaceText(font, Text, Align, extra);
  const QPointF baseline(cell.Left, cell.Top + cell.Metrics.Ascent);
  QPainterPath glyphs;
  if (extra == 0) {
    glyphs.addText(baseline, font, Text);
  } else {
    const QFontMetrics metrics(font);
    qreal x = baseline.x();
    for (const QChar ch : Text) {
      glyphs.addText(QPointF(x, baseline.y()), font, QString(ch));
      x += metrics.horizontalAdvance(QString(ch)) + extra;
    }
  }
  const QPoint origin = QPoint(X, Y) + impl.Offset();
  // The glyphs are turned about the text's origin and placed in device coordinates, like other
  // path points.
  impl.Path.addPath(QTransform::fromTranslate(origin.x(), origin.y())
                        .rotate(-Canvas.Font()->Orientation() / 10.0)
                        .map(glyphs));
  return true;
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  TCanvasAccess::TextOut(*this, X, Y, Text);
  // The pen moves by the text's width along X whatever the alignment or orientation.
  FPenPos = {X + TextWidth(Text), Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const String& Text) {
  QPainter& p = BeginDraw();
  // When the mode is OPAQUE, the whole of R is filled, not only the text cell, and the text is
  // clipped to R.
  if (FImpl->State.BkMode == OPAQUE) p.fillRect(ToQRect(R), RefColor(FImpl->State.BkColor));
  const QRect clip = ToQRect(R);
  PaintTextLine(p, *this, X, Y, ToQString(Text), {FImpl->State.TextAlign, &clip});
  Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
  const QFont font = ToQFont(*FFont);
  const QString text = ToQString(Text);
  // For example, an advance of 21 for "abc" with CharExtra 2 gives a width of 27; the height is
  // the cell height.
  return {TextAdvance(font, text) + FImpl->State.CharExtra * static_cast<int>(text.size()),
          CellMetrics(font).Height()};
}

int TCanvas::TextWidth(const String& Text) { return TextExtent(Text).cx; }
int TCanvas::TextHeight(const String& Text) { return TextExtent(Text).cy; }

// ---------------------------------------------------------------------------
// Pictures and copies

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // Fails before the graphic draws if no painter can be made; the graphic is drawn at its own
  // size.
  RequirePainter();
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequirePainter();
  Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& DestRect, TCanvas* Source, const TRect& SourceRect) {
  // Scales the source rectangle to the destination using the canvas's copy mode.
  StretchBlt(this, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), Source, SourceRect.Left,
             SourceRect.Top, SourceRect.Width(), SourceRect.Height(), FCopyMode);
}

TRect TCanvas::ClipRect() {
  TRect r;
  // The clip box comes from GetClipBox on this canvas.
  GetClipBox(this, &r);
  return r;
}

void TCanvas::Lock() {
  FLock.lock();
  // FLockCount counts the locks held.
  ++FLockCount;
}

bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

void TCanvas::Unlock() {
  --FLockCount;
  // The count drops before the lock is released.
  FLock.unlock();
}
