#pragma once
// The separator: a thin line drawn as a gradient from the control's colour
// into a highlight colour lying in the middle or at one end of the line.

#include "components/controls/EcCommon.h"
#include "framework/controls/Controls.h"

enum TEcHighlightLocation { hlCenter, hlUpperLeft, hlLowerRight };

class TEcSeparator : public TGraphicControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcSeparator(TComponent* AOwner);

  TColor HighlightColor() const { return FHighlightColor; }
  virtual void SetHighlightColor(TColor Value);
  TEcHighlightLocation HighlightLocation() const { return FHighlightLocation; }
  virtual void SetHighlightLocation(TEcHighlightLocation Value);
  bool ShowGradient() const { return FShowGradient; }
  virtual void SetShowGradient(bool Value);
  TOrientation Orientation() const { return FOrientation; }
  // Turning the line swaps its width and height (not while loading).
  virtual void SetOrientation(TOrientation Value);

  // The gradient the properties make.
  TEcGradientDirection GradientDirection() const { return FDirection; }
  TColor GradientStart() const { return FStart; }
  TColor GradientStop() const { return FStop; }

protected:
  void Loaded() override;
  void Paint() override;
  void CMColorChanged(TMessage& Message) override;

private:
  void UpdateGradient();

  TColor FHighlightColor = clHighlight;
  TEcHighlightLocation FHighlightLocation = hlCenter;
  bool FShowGradient = true;
  TOrientation FOrientation = orHorizontal;
  TEcGradientDirection FDirection = gdVerticalCenter;
  TColor FStart = clBtnFace;
  TColor FStop = clHighlight;
};
