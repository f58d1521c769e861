#include "framework/controls/internal/BackBuffer.h"

#include <utility>

#include <QWidget>

#include <algorithm>

#include "framework/controls/internal/WindowHost.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// The image of the window last closed (or resized), when it was a large one:
// a window of that size opened again (a dialog shown once more) paints on
// memory that is already mapped, instead of faulting in fresh pages for the
// whole image. Smaller images come from the heap's free lists anyway.
constexpr qsizetype kSpareMinimumBytes = 256 * 1024;

QImage& SpareImage() {
  static QImage spare;
  return spare;
}

void KeepAsSpare(QImage&& Image) {
  if (Image.sizeInBytes() >= kSpareMinimumBytes) SpareImage() = std::move(Image);
}

QImage NewImage(const QSize& Size) {
  if (SpareImage().size() == Size) return std::exchange(SpareImage(), QImage());
  return QImage(Size, QImage::Format_RGB32);
}

}  // namespace

TBackBuffer::~TBackBuffer() {
  EndOutsideDrawing();
  KeepAsSpare(std::move(FImage));
}

QImage& TBackBuffer::Image(const QSize& Size, const QColor& Fill) {
  if (FImage.size() != Size) {
    EndOutsideDrawing();
    KeepAsSpare(std::exchange(FImage, NewImage(Size.expandedTo(QSize(1, 1)))));
    FImage.fill(Fill);
    Fresh = true;
  }
  return FImage;
}

QPainter& TBackBuffer::OutsidePainter() {
  if (!FOutside) FOutside = std::make_unique<QPainter>(&FImage);
  return *FOutside;
}

void TBackBuffer::Attach(TControlCanvas* Canvas) {
  if (std::find(FCanvases.begin(), FCanvases.end(), Canvas) == FCanvases.end()) FCanvases.push_back(Canvas);
}

void TBackBuffer::Detach(TControlCanvas* Canvas) { std::erase(FCanvases, Canvas); }

void TBackBuffer::EndOutsideDrawing() {
  const std::vector<TControlCanvas*> canvases = std::exchange(FCanvases, {});
  for (TControlCanvas* canvas : canvases) canvas->FreeHandle();
  FOutside.reset();
}

// ---------------------------------------------------------------------------
// Painting through the surface

namespace {

// The windowed control whose surface a control paints on.
TWinControl* SurfaceOwner(TControl* Control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(Control)) return windowed;
  return Control ? Control->Parent() : nullptr;
}

// Copies the surface to the widget rectangle by rectangle of the painted
// region: clipped to a single rectangle, the copy is a plain blit, while one
// drawing through the whole region (the widget less its opaque children) goes
// span by span through the raster engine's threads.
void ShowOnWidget(const QImage& Image, QWidget& Widget, const QRegion& Invalid) {
  QPainter screen(&Widget);
  for (const QRect& rect : Invalid) {
    screen.setClipRect(rect, Qt::ReplaceClip);
    screen.drawImage(rect, Image, rect);
  }
}

}  // namespace

// The paint may reach a handler that frees the control: the surface stays
// until the painter is done with it, and nothing is shown for a control gone.
// The paint covers the window's whole client area, inside the frame the
// window system keeps: a control may narrow its client rectangle to lay out
// its children (a status bar's panes) and still paints around them.
void TBackBuffer::PaintWindow(TWinControl& Control, QWidget& Widget, const QRegion& Invalid) {
  Control.BackBuffer();
  const std::shared_ptr<TBackBuffer> held = Control.FBackBuffer;
  TBackBuffer& buffer = *held;
  if (buffer.Painting) {
    buffer.PaintNeeded = true;
    Widget.update();
    return;
  }
  const TLiveGuard alive(&Control);
  const TColor colour = Control.Color() == clNone ? clWhite : Control.Color();
  QImage& image = buffer.Image(Widget.size(), ToQColor(colour));
  const bool paint = buffer.Fresh || buffer.PaintNeeded || !buffer.PresentOnly;
  buffer.PresentOnly = buffer.PaintNeeded = false;
  if (paint) {
    buffer.Painting = true;
    const TScopeExit painted([&buffer] { buffer.Painting = false; });
    buffer.EndOutsideDrawing();
    QPainter painter(&image);
    if (!Control.DoubleBuffered() && !buffer.Fresh) painter.setClipRegion(Invalid);
    buffer.Fresh = false;
    TCanvas canvas;
    BindCanvasPainter(canvas, &painter);
    const TRect margins = Control.NonClientMargins();
    const TPoint offset = Control.ClientOffset();
    if (margins != TRect{}) Control.Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(&canvas));
    OffsetViewportOrgEx(&canvas, offset.X, offset.Y, nullptr);
    IntersectClipRect(&canvas, 0, 0, Control.Width() - margins.Left - margins.Right,
                      Control.Height() - margins.Top - margins.Bottom);
    if (alive) Control.PaintTo(&canvas);
    UnbindCanvasPainter(canvas);
  }
  if (alive) ShowOnWidget(image, Widget, Invalid);
}

void SurfaceInvalidated(TControl* Control) {
  if (TWinControl* owner = SurfaceOwner(Control)) owner->BackBuffer().PaintNeeded = true;
}

void SurfaceDrawnOutsidePaint(TControl* Control) {
  TWinControl* owner = SurfaceOwner(Control);
  if (!owner || !owner->HandleAllocated()) return;
  owner->BackBuffer().PresentOnly = true;
  owner->WindowHost()->Widget()->update();
}

namespace {

TWindowlessPlacing* InnermostPlacing = nullptr;

}  // namespace

void PlaceWindowlessWidget(TControl* Control) {
  if (!Control->WindowHost()) return;
  QWidget* widget = Control->WindowHost()->Widget();
  QWidget* parent = widget->parentWidget();
  if (!parent) return;
  if (TWindowlessPlacing* placing = TWindowlessPlacing::Of(parent)) {
    placing->Defer(widget);
    return;
  }
  if (QWidget* lowest = TWindowHost::LowestWindowedChild(*parent, widget)) widget->stackUnder(lowest);
}

void BringWindowlessWidgetToFront(TControl* Control) {
  if (!Control->WindowHost()) return;
  QWidget* widget = Control->WindowHost()->Widget();
  QWidget* parent = widget->parentWidget();
  if (parent && !TWindowlessPlacing::Of(parent))
    if (QWidget* lowest = TWindowHost::LowestWindowedChild(*parent, widget)) return widget->stackUnder(lowest);
  widget->raise();
  PlaceWindowlessWidget(Control);
}

void SendWindowedWidgetToBack(TWinControl* Control) {
  if (!Control->WindowHost()) return;
  QWidget* widget = Control->WindowHost()->Widget();
  QWidget* parent = widget->parentWidget();
  if (!parent || widget->isWindow()) return widget->lower();
  if (QWidget* lowest = TWindowHost::LowestWindowedChild(*parent, widget)) widget->stackUnder(lowest);
}

TWindowlessPlacing::TWindowlessPlacing(TWinControl& Parent)
    : FParent(Parent.WindowHost() ? Parent.WindowHost()->Widget() : nullptr), FOuter(InnermostPlacing) {
  InnermostPlacing = this;
}

TWindowlessPlacing* TWindowlessPlacing::Of(const QWidget* Parent) {
  for (TWindowlessPlacing* placing = InnermostPlacing; placing; placing = placing->FOuter)
    if (placing->FParent == Parent) return placing;
  return nullptr;
}

// A windowed sibling made meanwhile lies above the lowest one there was:
// under the lowest at the end, in the order they came, the widgets lie where
// a walk for each as it came would have put them.
TWindowlessPlacing::~TWindowlessPlacing() {
  InnermostPlacing = FOuter;
  if (!FParent) return;
  QWidget* lowest = TWindowHost::LowestWindowedChild(*FParent, nullptr);
  if (!lowest) return;
  for (const QPointer<QWidget>& widget : FDeferred)
    if (widget && widget->parentWidget() == FParent) widget->stackUnder(lowest);
}
