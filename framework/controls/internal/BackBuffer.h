#pragma once
// Internal to the framework: the surface a windowed control paints on. The
// control's paint, its frame and its graphic children are drawn into an
// image of the window's size in 96-dpi pixels, kept between paints, and then
// shown on the widget (each pixel scaled to whole device pixels). Canvases
// therefore read back what was painted, and a control's canvas can draw
// outside Paint too: such drawing is shown as it stands at the next paint
// unless the control was invalidated meanwhile.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <vector>

#include "framework/controls/Controls.h"

class QWidget;

struct TBackBuffer {
  ~TBackBuffer();

  // The image for a window of that size; a new size gives a new image,
  // filled with the colour, whose first paint covers all of it.
  QImage& Image(const QSize& Size, const QColor& Fill);
  bool Fresh = true;

  // Drawing outside painting: one painter that the canvases drawing then
  // share. A paint or a resize ends it (every canvas lets go of it first).
  QPainter& OutsidePainter();
  void Attach(TControlCanvas* Canvas);
  void Detach(TControlCanvas* Canvas);
  void EndOutsideDrawing();

  // Drawing outside painting asks for the buffer to be shown as it is; an
  // invalidation asks for a paint, which wins.
  bool PresentOnly = false;
  bool PaintNeeded = false;
  // A paint of this surface is under way: a paint of the same window that a
  // handler brings about meanwhile (the focus moving as it frees a holder,
  // say) waits for the next round instead of drawing over the one under way.
  bool Painting = false;

  // The paint of a windowed control's widget: unless only drawing done
  // outside painting is to be shown, the frame (WM_NCPAINT), the client area
  // and the graphic children are painted into the surface (clipped to
  // Invalid unless the control is double buffered or the surface is new);
  // then the surface is drawn on the widget.
  static void PaintWindow(TWinControl& Control, QWidget& Widget, const QRegion& Invalid);

private:
  QImage FImage;
  std::unique_ptr<QPainter> FOutside;
  std::vector<TControlCanvas*> FCanvases;  // raw: both ways: each canvas detaches as it goes
};

// The control (a graphic control: its place on the parent) is to be painted
// again, not just shown.
void SurfaceInvalidated(TControl* Control);
// A canvas drew outside painting: the next paint shows the surface as it is.
void SurfaceDrawnOutsidePaint(TControl* Control);
// Keeps a windowless control's widget below every windowed sibling's, as it
// is painted on the parent's surface: just under the lowest of them. While a
// TWindowlessPlacing of the parent lives, the placing waits for its end.
void PlaceWindowlessWidget(TControl* Control);
// Puts a windowless control's widget above every windowless sibling's,
// still under every windowed one's: in one move where there is a windowed
// sibling, not raised above it first and put back under it.
void BringWindowlessWidgetToFront(TControl* Control);
// Puts a windowed control's widget under every windowed sibling's, still
// above every windowless one's (a window of its own goes under the others).
void SendWindowedWidgetToBack(TWinControl* Control);

// The widgets of windowless children placed while this lives (a parent's
// window made with its children's) are placed when it ends, together, in one
// pass over the parent's widgets, instead of each walking its siblings as it
// is made: placing all of a parent's children takes time that grows with
// them, not with their square. They keep the order they were placed in.
class TWindowlessPlacing {
public:
  explicit TWindowlessPlacing(TWinControl& Parent);
  ~TWindowlessPlacing();
  TWindowlessPlacing(const TWindowlessPlacing&) = delete;
  TWindowlessPlacing& operator=(const TWindowlessPlacing&) = delete;

  // The placing under way for the children of that widget; null when none.
  static TWindowlessPlacing* Of(const QWidget* Parent);
  void Defer(QWidget* Widget) { FDeferred.emplace_back(Widget); }

private:
  // The parent's widget, gone when a handler freed it meanwhile.
  QPointer<QWidget> FParent;
  std::vector<QPointer<QWidget>> FDeferred;
  TWindowlessPlacing* FOuter;
};
