// Paths on a device context: recorded by the drawing calls between
// BeginPath and EndPath, then stroked, filled or turned into a region.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Regions.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

using TPathState = TCanvas::TImpl::TPathState;

TCanvas::TImpl& PathOf(HDC DC) {
  DC->Handle();
  return DC->Impl();
}

// Takes the closed path for use; answers false when there is none.
bool TakePath(HDC DC, QPainterPath& Path) {
  TCanvas::TImpl& impl = PathOf(DC);
  if (impl.PathState != TPathState::Closed) return false;
  Path = std::exchange(impl.Path, QPainterPath());
  impl.PathState = TPathState::None;
  return true;
}

// Strokes (with the pen) and fills (with the brush) the closed path as one
// drawing operation; the path is in device coordinates.
bool PaintPath(HDC DC, bool Stroke, bool Fill) {
  QPainterPath path;
  if (!TakePath(DC, path)) return false;
  path.setFillRule(Qt::OddEvenFill);
  const QPoint offset = TCanvasAccess::DeviceOffset(*DC);
  path.translate(-offset);
  TCanvasAccess::BeginDraw(*DC);
  QPainter& p = TCanvasAccess::Painter(*DC);
  if (Fill && DC->Brush()->Style() != bsClear) {
    PrepareBrush(p, *DC->Brush(), DC->Impl().State);
    p.fillPath(path, p.brush());
  }
  const TPen& pen = *DC->Pen();
  if (Stroke && pen.Style() != psClear) p.strokePath(path, WidePenOf(pen));
  TCanvasAccess::EndDraw(*DC);
  return true;
}

}  // namespace

bool BeginPath(HDC DC) {
  TCanvas::TImpl& impl = PathOf(DC);
  impl.Path = QPainterPath();
  impl.Path.moveTo(QPointF(ToQPoint(DC->PenPos()) + impl.Offset()));
  impl.PathState = TPathState::Open;
  return true;
}

bool EndPath(HDC DC) {
  TCanvas::TImpl& impl = PathOf(DC);
  if (impl.PathState != TPathState::Open) return false;
  impl.PathState = TPathState::Closed;
  return true;
}

bool AbortPath(HDC DC) {
  TCanvas::TImpl& impl = PathOf(DC);
  impl.Path = QPainterPath();
  impl.PathState = TPathState::None;
  return true;
}

bool CloseFigure(HDC DC) {
  TCanvas::TImpl& impl = PathOf(DC);
  if (impl.PathState != TPathState::Open) return false;
  impl.Path.closeSubpath();
  return true;
}

bool StrokePath(HDC DC) { return PaintPath(DC, true, false); }
bool FillPath(HDC DC) { return PaintPath(DC, false, true); }
bool StrokeAndFillPath(HDC DC) { return PaintPath(DC, true, true); }

TRegion* PathToRegion(HDC DC) {
  QPainterPath path;
  if (!TakePath(DC, path)) return nullptr;
  path.setFillRule(Qt::OddEvenFill);
  auto* region = new TRegion;
  region->Data().Area = PathArea(path.translated(-DC->Impl().BaseOffset));
  return region;
}
