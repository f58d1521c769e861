// The canvas: classic device-context drawing on a QPainter.

#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

QColor RefColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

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
    default: return {};
  }
}

// The pixels of a one-pixel line from a to b, b itself left out.
std::vector<QPoint> LinePixels(QPoint a, QPoint b) {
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

}  // namespace

namespace {

QBrush MakeBrush(const TBrush& brush, const TDcState& state) {
  const QColor color = ToQColor(brush.Color());
  switch (brush.Style()) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return QBrush(color, Qt::HorPattern);
    case bsVertical: return QBrush(color, Qt::VerPattern);
    case bsFDiagonal: return QBrush(color, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(color, Qt::BDiagPattern);
    case bsCross: return QBrush(color, Qt::CrossPattern);
    case bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
    default:
      return brush.Bitmap() && !brush.Bitmap()->Empty()
                 ? QBrush(BitmapPattern(*brush.Bitmap(), state.TextColor, state.BkColor))
                 : QBrush(color);
  }
}

QPen MakePen(const TPen& pen) {
  if (pen.Style() == psClear) return Qt::NoPen;
  QPen qpen(ToQColor(pen.Color()), pen.Width() <= 1 ? 0 : pen.Width());
  const QList<qreal> dashes = DashPattern(pen.Style());
  if (!dashes.isEmpty()) qpen.setDashPattern(dashes);
  qpen.setCapStyle(pen.Width() <= 1 ? Qt::FlatCap : Qt::RoundCap);
  qpen.setJoinStyle(pen.Width() <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
  return qpen;
}

// Pen, brush, background and mix mode for an outlined shape.
void PrepareShape(QPainter& painter, const TPen& pen, const TBrush& brush, const TDcState& state) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(MakePen(pen));
  painter.setBrush(MakeBrush(brush, state));
  painter.setBackground(RefColor(state.BkColor));
  painter.setBackgroundMode(state.BkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  painter.setCompositionMode(PenComposition(pen.Mode()));
}

void ResetComposition(QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_SourceOver); }

// The rectangle a shape's outline runs along, through the centres of its
// edge pixels: inside the exclusive bounds, and further in for an
// inside-frame pen wider than one pixel. Without a pen the fill alone comes
// out one pixel short on the right and bottom, as it always has.
QRectF ShapeRect(int x1, int y1, int x2, int y2, const TPen& pen) {
  const double centre = pen.Style() == psClear ? 0 : 0.5;
  QRectF r(std::min(x1, x2) + centre, std::min(y1, y2) + centre, std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1);
  const int w = pen.Style() == psInsideFrame ? pen.Width() : 1;
  if (w > 1) r.adjust((w - 1) / 2.0, (w - 1) / 2.0, (1 - w) / 2.0, (1 - w) / 2.0);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Qt access

void TCanvasAccess::Bind(TCanvas& Canvas, QPainter* Painter) { Canvas.SetPainter(Painter); }
void TCanvasAccess::Unbind(TCanvas& Canvas) { Canvas.SetPainter(nullptr); }

QPainter& TCanvasAccess::Painter(TCanvas& Canvas) {
  Canvas.RequirePainter();
  return *Canvas.FPainter;
}

QImage* TCanvasAccess::Surface(TCanvas& Canvas) {
  Canvas.RequirePainter();
  QPaintDevice* device = Canvas.FPainter->device();
  return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

QPoint TCanvasAccess::DeviceOffset(TCanvas& Canvas) { return Canvas.FImpl->Offset(); }

void TCanvasAccess::PaintImage(TCanvas& Canvas, const QRect& Target, const QImage& Image, bool Blend) {
  QPainter& p = Canvas.BeginDraw();
  if (!Blend) p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(Target, Image);
  ResetComposition(p);
  Canvas.Changed();
}

void TCanvasAccess::BeginDraw(TCanvas& Canvas) { Canvas.BeginDraw(); }
void TCanvasAccess::EndDraw(TCanvas& Canvas) { Canvas.Changed(); }

void TCanvasAccess::TextOut(TCanvas& Canvas, int X, int Y, const String& Text) {
  QPainter& p = Canvas.BeginDraw();
  PaintTextLine(p, Canvas, X, Y, ToQString(Text), {Canvas.Impl().State.TextAlign});
  Canvas.Changed();
}

void ApplyCanvasState(TCanvas& Canvas) {
  QPainter& painter = TCanvasAccess::Painter(Canvas);
  const TCanvas::TImpl& impl = Canvas.Impl();
  const QPoint offset = impl.Offset();
  painter.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
  if (impl.Clipped()) painter.setClipRegion(impl.DeviceClip().translated(-offset));
  else painter.setClipping(false);
}

// ---------------------------------------------------------------------------
// The canvas

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FImpl(std::make_unique<TImpl>()) {
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  FBrush->OnChange = [this](TObject*) { BrushChanged(); };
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
  FImpl->State.BkColor = solid ? color : (~color & 0xFFFFFF);
  FImpl->State.BkMode = solid ? OPAQUE : TRANSPARENT;
}

void TCanvas::CreateHandle() {}

void TCanvas::SetPainter(QPainter* Painter) {
  if (FPainter == Painter) return;
  if (FPainter && FPainter->isActive()) FPainter->restore();
  FPainter = Painter;
  const TDcState colours = FImpl->State;
  *FImpl = TImpl{};
  FImpl->State.TextColor = colours.TextColor;
  FImpl->State.BkColor = colours.BkColor;
  FImpl->State.BkMode = colours.BkMode;
  if (!FPainter) return;
  FPainter->save();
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

HDC TCanvas::Handle() {
  RequirePainter();
  return this;
}

QPainter& TCanvas::BeginDraw() {
  RequirePainter();
  Changing();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return *FPainter;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

void TCanvas::LineTo(int X, int Y) {
  QPainter& p = BeginDraw();
  const QPoint from = ToQPoint(FPenPos), to(X, Y);
  if (FPen->Style() != psClear && FPen->Width() > 1) {
    PrepareShape(p, *FPen, *FBrush, FImpl->State);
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
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(PenComposition(FPen->Mode()));
    p.setPen(QPen(ToQColor(FPen->Color()), 0));
    p.drawPoints(on.data(), static_cast<int>(on.size()));
    if (FImpl->State.BkMode == OPAQUE && !off.empty()) {
      p.setPen(QPen(RefColor(FImpl->State.BkColor), 0));
      p.drawPoints(off.data(), static_cast<int>(off.size()));
    }
  }
  ResetComposition(p);
  FPenPos = {X, Y};
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  const TPoint saved = FPenPos;
  MoveTo(Points[0].X, Points[0].Y);
  for (std::size_t i = 1; i < Points.size(); ++i) LineTo(Points[i].X, Points[i].Y);
  FPenPos = saved;
}

void TCanvas::DrawShape(const std::function<void(QPainter&)>& Draw) {
  QPainter& p = BeginDraw();
  PrepareShape(p, *FPen, *FBrush, FImpl->State);
  Draw(p);
  ResetComposition(p);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  if (Points.size() < 2) return;
  QPolygon polygon;
  for (const TPoint& point : Points) polygon << ToQPoint(point);
  DrawShape([&](QPainter& p) { p.drawPolygon(polygon, Qt::OddEvenFill); });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  DrawShape([&](QPainter& p) { p.drawRect(ShapeRect(X1, Y1, X2, Y2, *FPen)); });
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H) {
  DrawShape([&](QPainter& p) { p.drawRoundedRect(ShapeRect(X1, Y1, X2, Y2, *FPen), W / 2.0, H / 2.0); });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  DrawShape([&](QPainter& p) { p.drawEllipse(ShapeRect(X1, Y1, X2, Y2, *FPen)); });
}

void TCanvas::FillRect(const TRect& R) {
  QPainter& p = BeginDraw();
  p.fillRect(ToQRect(R), MakeBrush(*FBrush, FImpl->State));
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  if (R.IsEmpty()) return;
  QPainter& p = BeginDraw();
  const QBrush brush = MakeBrush(*FBrush, FImpl->State);
  p.fillRect(QRect(R.Left, R.Top, R.Width(), 1), brush);
  p.fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), brush);
  p.fillRect(QRect(R.Left, R.Top + 1, 1, R.Height() - 2), brush);
  p.fillRect(QRect(R.Right - 1, R.Top + 1, 1, R.Height() - 2), brush);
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
    if (((x + offset.x() + y + offset.y()) & 1) == 0) pixels.emplace_back(x, y);
  };
  for (int x = R.Left; x < R.Right; ++x) {
    add(x, R.Top);
    if (R.Bottom - 1 > R.Top) add(x, R.Bottom - 1);
  }
  for (int y = R.Top + 1; y < R.Bottom - 1; ++y) {
    add(R.Left, y);
    if (R.Right - 1 > R.Left) add(R.Right - 1, y);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 0));
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
  ResetComposition(p);
  Changed();
}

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
  std::vector<bool> seen(static_cast<std::size_t>(surface->width()) * surface->height());
  std::queue<QPoint> pending;
  pending.push(start);
  while (!pending.empty()) {
    const QPoint pt = pending.front();
    pending.pop();
    const std::size_t index = static_cast<std::size_t>(pt.y()) * surface->width() + pt.x();
    if (!surface->rect().contains(pt) || seen[index] || !inside(pt)) continue;
    seen[index] = true;
    area += QRect(pt, QSize(1, 1));
    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) pending.push(pt + step);
  }
  QPainter& p = BeginDraw();
  QPainterPath path;
  path.addRegion(area.translated(-offset));
  p.fillPath(path, MakeBrush(*FBrush, FImpl->State));
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
  QImage* surface = TCanvasAccess::Surface(*this);
  const QPoint device = QPoint(X, Y) + FImpl->Offset();
  if (!surface || !surface->rect().contains(device)) return -1;
  return FromQColor(QColor::fromRgb(surface->pixel(device)));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  QPainter& p = BeginDraw();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
  ResetComposition(p);
  Changed();
}

// ---------------------------------------------------------------------------
// Text

void PaintTextLine(QPainter& Painter, const TCanvas& Canvas, int X, int Y, const QString& Text,
                   const TTextLineOptions& Options) {
  const TDcState& state = const_cast<TCanvas&>(Canvas).Impl().State;
  const QFont font = ToQFont(*Canvas.Font());
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(Text) + state.CharExtra * static_cast<int>(Text.size());
  const int height = metrics.ascent() + metrics.descent();
  int dx = 0, dy = 0;
  if ((Options.Align & TA_CENTER) == TA_CENTER) dx = -width / 2;
  else if (Options.Align & TA_RIGHT) dx = -width;
  if ((Options.Align & TA_BASELINE) == TA_BASELINE) dy = -metrics.ascent();
  else if (Options.Align & TA_BOTTOM) dy = -height;

  Painter.save();
  if (Options.Clip) Painter.setClipRect(*Options.Clip, Qt::IntersectClip);
  Painter.translate(X, Y);
  Painter.rotate(-Canvas.Font()->Orientation() / 10.0);
  if (state.BkMode == OPAQUE) Painter.fillRect(QRect(dx, dy, width, height), RefColor(state.BkColor));
  Painter.setFont(font);
  const QColor color = RefColor(state.TextColor);
  Painter.setPen(color);
  int x = dx;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const int advance = metrics.horizontalAdvance(Text[i]) + state.CharExtra;
    if (state.CharExtra != 0) Painter.drawText(x, dy + metrics.ascent(), QString(Text[i]));
    if (std::find(Options.Underlined.begin(), Options.Underlined.end(), i) != Options.Underlined.end())
      Painter.fillRect(QRect(x, dy + metrics.ascent() + metrics.underlinePos(), advance - state.CharExtra,
                             std::max(1, metrics.lineWidth())),
                       color);
    x += advance;
  }
  if (state.CharExtra == 0) Painter.drawText(dx, dy + metrics.ascent(), Text);
  Painter.restore();
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  QPainter& p = BeginDraw();
  PaintTextLine(p, *this, X, Y, ToQString(Text), {FImpl->State.TextAlign});
  FPenPos = {X + TextWidth(Text), Y};
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const String& Text) {
  QPainter& p = BeginDraw();
  if (FImpl->State.BkMode == OPAQUE) p.fillRect(ToQRect(R), RefColor(FImpl->State.BkColor));
  const QRect clip = ToQRect(R);
  PaintTextLine(p, *this, X, Y, ToQString(Text), {FImpl->State.TextAlign, &clip});
  Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
  const QFontMetrics metrics(ToQFont(*FFont));
  const QString text = ToQString(Text);
  return {metrics.horizontalAdvance(text) + FImpl->State.CharExtra * static_cast<int>(text.size()),
          metrics.ascent() + metrics.descent()};
}

int TCanvas::TextWidth(const String& Text) { return TextExtent(Text).cx; }
int TCanvas::TextHeight(const String& Text) { return TextExtent(Text).cy; }

// ---------------------------------------------------------------------------
// Pictures and copies

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequirePainter();
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequirePainter();
  Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& DestRect, TCanvas* Source, const TRect& SourceRect) {
  StretchBlt(this, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), Source, SourceRect.Left,
             SourceRect.Top, SourceRect.Width(), SourceRect.Height(), FCopyMode);
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(this, &r);
  return r;
}

void TCanvas::Lock() {
  FLock.lock();
  ++FLockCount;
}

bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}
