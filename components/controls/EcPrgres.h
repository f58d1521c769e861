#pragma once
// The progress bar: a percentage shown as a solid bar, lit LED segments or a
// gradient bar, with an optional percent text, a composite frame, the visual
// theme's progress parts when themes are on, and progress set either as a
// percent or as parts completed out of a total.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "components/controls/EcCommon.h"
#include "components/controls/EcFrameController.h"
#include "framework/controls/Controls.h"

using TProgressChangeEvent = std::function<void(TObject* Sender, int Percent)>;

// The three bar styles, painted into R; Percent may exceed 100.
String ProgressText(bool Show, int Percent);
void PaintSolidProgress(TCanvas* Canvas, const TRect& R, TOrientation Orientation, bool Transparent, bool Show,
                        int Percent, TColor BackColor, TColor BarColor);
void PaintGradientProgress(TCanvas* Canvas, const TRect& R, TOrientation Orientation, bool Transparent,
                           bool Show, int Percent, TColor BackColor, TColor BarColor,
                           TEcGradientDirection Direction, TColor BarColorStop, TColor BackColorStop);
void PaintLEDProgress(TCanvas* Canvas, const TRect& R, TOrientation Orientation, bool Transparent, bool Themed,
                      int Percent, int Segments, TColor BackColor, TColor BarColor);

class TEcCustomProgressBar : public TGraphicControl, public IEcFrameControlled, public IEcFrameControllerTarget {
public:
  explicit TEcCustomProgressBar(TComponent* AOwner);
  ~TEcCustomProgressBar() override;

  // A 16-bit unsigned value, as older streams hold it: a value past 100
  // shows a full bar, and none is negative.
  std::uint16_t Percent() const { return FPercent; }
  virtual void SetPercent(std::uint16_t Value);
  std::uint32_t PartsComplete() const { return FPartsComplete; }
  virtual void SetPartsComplete(std::uint32_t Value);
  std::uint32_t TotalParts() const { return FTotalParts; }
  virtual void SetTotalParts(std::uint32_t Value);
  TBarStyle BarStyle() const { return FBarStyle; }
  virtual void SetBarStyle(TBarStyle Value);
  bool ShowPercent() const { return FShowPercent; }
  virtual void SetShowPercent(bool Value) { Repaints(FShowPercent, Value); }
  TOrientation Orientation() const { return FOrientation; }
  virtual void SetOrientation(TOrientation Value) { Repaints(FOrientation, Value); }
  // Byte-sized, 0..255.
  int NumSegments() const { return FNumSegments; }
  virtual void SetNumSegments(int Value) { Repaints(FNumSegments, InRange(Value, 0, 255)); }
  int InteriorOffset() const { return FInteriorOffset; }
  virtual void SetInteriorOffset(int Value) { Repaints(FInteriorOffset, InRange(Value, 0, 255)); }
  TColor BarColor() const { return FBarColor; }
  virtual void SetBarColor(TColor Value);
  TColor BackColor() const { return FBackColor; }
  virtual void SetBackColor(TColor Value) { Repaints(FBackColor, Value); }
  bool ThemeAware() const { return FThemeAware; }
  virtual void SetThemeAware(bool Value) { Invalidates(FThemeAware, Value); }
  TFrameStyleEx BorderOuter() const { return FBorderOuter; }
  virtual void SetBorderOuter(TFrameStyleEx Value) { Repaints(FBorderOuter, Value); }
  TFrameStyleEx BorderInner() const { return FBorderInner; }
  virtual void SetBorderInner(TFrameStyleEx Value) { Repaints(FBorderInner, Value); }
  // Never negative.
  int BorderWidth() const { return FBorderWidth; }
  virtual void SetBorderWidth(int Value) { Repaints(FBorderWidth, InRange(Value, 0, INT_MAX)); }
  TColor BorderColor() const { return FBorderColor; }
  virtual void SetBorderColor(TColor Value) { Repaints(FBorderColor, Value); }
  int BevelWidth() const { return FBevelWidth; }
  virtual void SetBevelWidth(int Value) { Repaints(FBevelWidth, Value); }
  TColor FlatColor() const { return FFlatColor; }
  virtual void SetFlatColor(TColor Value) { Invalidates(FFlatColor, Value); }
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  virtual void SetFlatColorAdjustment(int Value) { Invalidates(FFlatColorAdjustment, Value); }
  TEcFrameController* FrameController() const { return FFrameLink.Controller(); }
  virtual void SetFrameController(TEcFrameController* Value) { FFrameLink.SetController(Value); }
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return FFrameLink.Notifications; }
  void SetFrameControllerNotifications(TEcFrameControllerNotifications Value) { FFrameLink.Notifications = Value; }
  void ApplyFrameController() override;

  // Vertical exactly when narrower than high.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TProgressChangeEvent OnChange;

protected:
  void Loaded() override;
  virtual void DoChange(int Percent);
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Presses over a status bar's size grip go to the bar.
  void WMNCHitTest(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message) override;

  // The gradient style's extra colours and shape.
  TColor FBarColorStop = clHotLight;
  TColor FBackColorStop = clBtnFace;
  TEcGradientDirection FGradientDirection = gdHorizontalCenter;
  // The one rule that keeps a numeric property inside its type's range,
  // whether set in code or read from a stream.
  static int InRange(int Value, int Lowest, int Highest) { return std::clamp(Value, Lowest, Highest); }
  template <typename T>
  void Repaints(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Repaint();
  }

private:
  template <typename T>
  void Invalidates(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Invalidate();
  }
  bool Themed() const;
  // Draws the frame or the themed track into the surface; answers the
  // interior where the bar goes.
  TRect PaintFrame(TCanvas* Canvas, TRect R);
  TRect PaintStatusBarTrack(TCanvas* Canvas, TRect R);
  void PaintBar(TCanvas* Canvas, const TRect& R);

  std::uint16_t FPercent = 0;
  std::uint32_t FPartsComplete = 0;
  std::uint32_t FTotalParts = 0;
  TBarStyle FBarStyle = bsTraditional;
  bool FShowPercent = true;
  TOrientation FOrientation = orHorizontal;
  int FNumSegments = 20;
  int FInteriorOffset = 0;
  TColor FBarColor = clHighlight;
  TColor FBackColor = clWhite;
  bool FThemeAware = true;
  TFrameStyleEx FBorderOuter = fsLowered;
  TFrameStyleEx FBorderInner = fsNone;
  int FBorderWidth = 0;
  TColor FBorderColor = clBtnFace;
  int FBevelWidth = 1;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 30;
  TEcFrameControllerLink FFrameLink{this};
};

class TEcProgressBar : public TEcCustomProgressBar {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomProgressBar::TEcCustomProgressBar;
  TColor BarColorStop() const { return FBarColorStop; }
  void SetBarColorStop(TColor Value) { Repaints(FBarColorStop, Value); }
  TColor BackColorStop() const { return FBackColorStop; }
  void SetBackColorStop(TColor Value) { Repaints(FBackColorStop, Value); }
  TEcGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TEcGradientDirection Value) { Repaints(FGradientDirection, Value); }
};
