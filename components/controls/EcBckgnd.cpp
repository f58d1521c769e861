/*
 * Draws a thin separator line, either as a gradient or as a solid fill, and publishes its
 * properties for streaming. Setting the highlight colour, the highlight location or the
 * orientation, loading, and changing the control's colour each call UpdateGradient. UpdateGradient
 * turns those settings and Color into a gradient direction and start and stop colours, cached in
 * FDirection, FStart and FStop. Paint only reads these caches, so it needs no work of its own when
 * a property changes. SetShowGradient affects painting only, so it just invalidates.
 */
#include "components/controls/EcBckgnd.h"

#include <algorithm>

#include "components/controls/EcPaintUtils.h"
#include "framework/controls/ControlProperties.h"
#include "framework/core/LiveSteps.h"

TEcSeparator::TEcSeparator(TComponent* AOwner) : TGraphicControl(AOwner) {
  // 200 by 2 matches the size that PublishedControlBaseSized declares in StaticClass.
  SetBounds(Left(), Top(), 200, 2);
  SetColor(clBtnFace);
  SetParentColor(false);
  // This runs after SetColor, so FStart and FStop take the colour just set.
  UpdateGradient();
}

void TEcSeparator::SetHighlightColor(TColor Value) {
  if (FHighlightColor == Value) return;
  FHighlightColor = Value;
  UpdateGradient();
  Invalidate();
}

void TEcSeparator::SetHighlightLocation(TEcHighlightLocation Value) {
  if (FHighlightLocation == Value) return;
  FHighlightLocation = Value;
  UpdateGradient();
  Invalidate();
}

void TEcSeparator::SetShowGradient(bool Value) {
  if (FShowGradient == Value) return;
  FShowGradient = Value;
  Invalidate();
}

void TEcSeparator::SetOrientation(TOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  // While loading, the bounds are left as they are, and Loaded refreshes the gradient afterwards.
  if (IsLoading()) return;
  // The new bounds reach the window procedure, which may free the separator.
  StepsWhileAlive(this, {[this] { SetBounds(Left(), Top(), Height(), Width()); }, [this] { UpdateGradient(); },
                         [this] { Invalidate(); }});
}

void TEcSeparator::Loaded() {
  // The base Loaded runs first, so the gradient is built from the loaded properties.
  TGraphicControl::Loaded();
  UpdateGradient();
}

void TEcSeparator::CMColorChanged(TMessage& Message) {
  // The caches take the new Color before the base handler runs.
  UpdateGradient();
  TGraphicControl::CMColorChanged(Message);
}

// Horizontal lines run their gradient along the width (a vertical-band
// shape), vertical lines along the height.
void TEcSeparator::UpdateGradient() {
  const bool horizontal = FOrientation == orHorizontal;
  // For example, a horizontal line with hlCenter gets gdVerticalCenter, and a vertical line with
  // hlLowerRight gets gdHorizontalEnd.
  if (FHighlightLocation == hlCenter) FDirection = horizontal ? gdVerticalCenter : gdHorizontalCenter;
  else FDirection = horizontal ? gdVerticalEnd : gdHorizontalEnd;
  // Only hlUpperLeft starts from the highlight. hlCenter and hlLowerRight both start from Color
  // and stop at the highlight.
  const bool highlightFirst = FHighlightLocation == hlUpperLeft;
  FStart = highlightFirst ? FHighlightColor : Color();
  FStop = highlightFirst ? Color() : FHighlightColor;
}

void TEcSeparator::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = Rect(0, 0, Width(), Height());
  canvas->Brush()->SetStyle(bsSolid);
  if (!FShowGradient) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
  } else if (IsFullColorDisplay()) {
    // The bitmap is at least 1 by 1, so a control of zero width or zero height still gets a
    // surface to paint on.
    const int w = std::max(Width(), 1), h = std::max(Height(), 1);
    TBitmap surface(w, h);
    // The gradient is painted off screen and then drawn onto the canvas in one step.
    PaintGradientRect(surface.Canvas(), Rect(0, 0, w, h), FDirection, FStart, FStop, 1);
    canvas->Draw(0, 0, &surface);
  } else {
    // Without full colour, the solid fill uses FStop. That is the highlight colour unless the
    // location is hlUpperLeft, in which case it is Color.
    canvas->Brush()->SetColor(FStop);
    canvas->FillRect(client);
  }
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcSeparator::StaticClass() {
  using C = TEcSeparator;
  // The class record is built once, on the first call, and the pointer returned stays valid.
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinProperties({
      PublishedControlBaseSized(200, 2),
      {
          Published("HighlightColor", &C::HighlightColor, &C::SetHighlightColor).Default(clHighlight),
          Published("HighlightLocation", &C::HighlightLocation, &C::SetHighlightLocation)
              .Names({"hlCenter", "hlUpperLeft", "hlLowerRight"})
              .Default(hlCenter),
          Published("Orientation", &C::Orientation, &C::SetOrientation).Names(OrientationNames()).Default(orHorizontal),
          // Always written.
          Published("ShowGradient", &C::ShowGradient, &C::SetShowGradient),
          PublishedControlProperty("Color").Default(clBtnFace),
      },
      PublishedControlProperties({"Align", "Anchors", "Constraints", "DragCursor", "DragMode", "Enabled"}),
      // Made with a colour of its own.
      {PublishedControlProperty("ParentColor").Default(false)},
      PublishedControlProperties({"ParentShowHint", "PopupMenu", "ShowHint", "Visible"}),
      {AboutProperty()},
  }));
  return &Class;
}
