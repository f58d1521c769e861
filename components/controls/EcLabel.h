#pragma once
// Labels and link labels. The label adds a composite frame, text effects
// (raised, recessed, shadowed), text rotated by any angle or set along an
// ellipse, caption condensing with an ellipsis, a fly-by colour while the
// mouse is over it, blinking in a second colour and the frame controller.
// The link label opens its URL (or its caption) through the desktop's shell
// when clicked and then shows itself visited.

#include <functional>

#include "components/controls/EcBlink.h"
#include "components/controls/EcCommon.h"
#include "components/controls/EcFrameController.h"
#include "framework/controls/Controls.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/LiveSteps.h"

enum TRotation { roNone, roFlat, roCurve };
enum TCenterPoint {
  cpUpperLeft, cpUpperCenter, cpUpperRight, cpLeftCenter, cpCenter, cpRightCenter, cpLowerLeft, cpLowerCenter,
  cpLowerRight
};
enum TEcCondenseCaption { ccNone, ccAtEnd, ccWithinPath };

class TEcLabel : public TLabel, public IEcFrameControlled, public IEcFrameControllerTarget {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcLabel(TComponent* AOwner);
  ~TEcLabel() override;

  // --- the framework label's settings, where the frame and effects change them ---
  // The text may start elsewhere: the size follows.
  void SetAlignment(TAlignment Value);
  void SetAutoSize(bool Value) override;
  // An opaque label paints its whole face.
  void SetTransparent(bool Value);

  int Angle() const { return FAngle; }
  // Kept in 0..359; a non-zero angle turns straight text into rotated text.
  virtual void SetAngle(int Value);
  TRotation Rotation() const { return FRotation; }
  virtual void SetRotation(TRotation Value);
  TCenterPoint CenterPoint() const { return FCenterPoint; }
  virtual void SetCenterPoint(TCenterPoint Value) { Invalidates(FCenterPoint, Value); }
  TTextStyle TextStyle() const { return FTextStyle; }
  virtual void SetTextStyle(TTextStyle Value) { Resizes(FTextStyle, Value); }
  bool LightTextStyle() const { return FLightTextStyle; }
  virtual void SetLightTextStyle(bool Value) { Invalidates(FLightTextStyle, Value); }
  TColor HighlightColor() const { return FHighlightColor; }
  virtual void SetHighlightColor(TColor Value) { Invalidates(FHighlightColor, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  virtual void SetShadowColor(TColor Value) { Invalidates(FShadowColor, Value); }
  int ShadowDepth() const { return FShadowDepth; }
  virtual void SetShadowDepth(int Value) { Resizes(FShadowDepth, Value); }
  int TextMargin() const { return FTextMargin; }
  virtual void SetTextMargin(int Value) { Invalidates(FTextMargin, Value); }
  TEcCondenseCaption CondenseCaption() const { return FCondenseCaption; }
  // Condensing turns AutoSize off.
  virtual void SetCondenseCaption(TEcCondenseCaption Value);
  bool FlyByEnabled() const { return FFlyByEnabled; }
  virtual void SetFlyByEnabled(bool Value);
  TColor FlyByColor() const { return FFlyByColor; }
  virtual void SetFlyByColor(TColor Value) { Invalidates(FFlyByColor, Value); }
  bool Blinking() const { return FBlinking; }
  virtual void SetBlinking(bool Value);
  TColor BlinkColor() const { return FBlinkColor; }
  virtual void SetBlinkColor(TColor Value) { Invalidates(FBlinkColor, Value); }
  // Shared by every label and status pane.
  unsigned BlinkIntervalOn() const { return TEcBlinkingControlsList::Instance()->IntervalOn(); }
  virtual void SetBlinkIntervalOn(unsigned Value) { TEcBlinkingControlsList::Instance()->SetIntervalOn(Value); }
  unsigned BlinkIntervalOff() const { return TEcBlinkingControlsList::Instance()->IntervalOff(); }
  virtual void SetBlinkIntervalOff(unsigned Value) { TEcBlinkingControlsList::Instance()->SetIntervalOff(Value); }
  TFrameStyleEx BorderOuter() const { return FBorder.Outer; }
  virtual void SetBorderOuter(TFrameStyleEx Value) { Resizes(FBorder.Outer, Value); }
  TFrameStyleEx BorderInner() const { return FBorder.Inner; }
  virtual void SetBorderInner(TFrameStyleEx Value) { Resizes(FBorder.Inner, Value); }
  TSides BorderSides() const { return FBorder.Sides; }
  virtual void SetBorderSides(TSides Value) { Resizes(FBorder.Sides, Value); }
  int BorderWidth() const { return FBorder.BorderWidth; }
  virtual void SetBorderWidth(int Value) { Resizes(FBorder.BorderWidth, Value); }
  int BevelWidth() const { return FBorder.BevelWidth; }
  virtual void SetBevelWidth(int Value) { Resizes(FBorder.BevelWidth, Value); }
  TColor BorderColor() const { return FBorder.BorderColor; }
  virtual void SetBorderColor(TColor Value) { Invalidates(FBorder.BorderColor, Value); }
  TColor BorderHighlight() const { return FBorder.Highlight; }
  virtual void SetBorderHighlight(TColor Value) { Invalidates(FBorder.Highlight, Value); }
  TColor BorderShadow() const { return FBorder.Shadow; }
  virtual void SetBorderShadow(TColor Value) { Invalidates(FBorder.Shadow, Value); }
  TColor FlatColor() const { return FBorder.FlatColor; }
  virtual void SetFlatColor(TColor Value) { Invalidates(FBorder.FlatColor, Value); }
  int FlatColorAdjustment() const { return FBorder.FlatColorAdjustment; }
  virtual void SetFlatColorAdjustment(int Value) { Invalidates(FBorder.FlatColorAdjustment, Value); }
  TEcFrameController* FrameController() const { return FFrameLink.Controller(); }
  virtual void SetFrameController(TEcFrameController* Value) { FFrameLink.SetController(Value); }
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return FFrameLink.Notifications; }
  void SetFrameControllerNotifications(TEcFrameControllerNotifications Value) { FFrameLink.Notifications = Value; }
  void ApplyFrameController() override;

  virtual void SetBlinkState(bool On);
  // The colour the text is drawn in now.
  TColor CurrentTextColor() const { return FTextColor; }
  virtual void AdjustRectForBorders(TRect& R, bool IncludeBorderWidth) const;
  // Grows a measured text rectangle by what the frame and the effects take.
  virtual void GetTextBounds(TRect& R) const;

protected:
  void Loaded() override;
  // Reads the "FrameSides" older form resources hold, and drops it.
  void DefineProperties(TFiler* Filer) override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  // The caption's accelerator focuses FocusControl.
  void CMDialogChar(TMessage& Message) override;
  // Sizes the label to its text, frame and effects (AutoSize only).
  void AdjustBounds() override;
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }

  template <typename T>
  void Invalidates(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Invalidate();
  }
  // The new bounds reach the label's window procedure, which may free it.
  template <typename T>
  void Resizes(T& Field, const T& Value) {
    if (!ChangeValue(Field, Value)) return;
    StepsWhileAlive(this, {[this] { AdjustBounds(); }, [this] { Invalidate(); }});
  }

private:
  using TDrawAt = std::function<void(int DX, int DY, TColor Color)>;
  unsigned TextFlags() const;
  void UseVerdanaUnlessTrueType();
  // The effect copies, then the text in the current colour (or embossed).
  void DrawWithEffects(const TDrawAt& DrawAt, int ShadowOffset);
  void PaintStraightText(TRect T);
  void PaintRotatedText(const TRect& T);
  void PaintCurvedText();

  int FAngle = 0;
  TRotation FRotation = roNone;
  TCenterPoint FCenterPoint = cpCenter;
  TTextStyle FTextStyle = tsNormal;
  bool FLightTextStyle = false;
  TColor FHighlightColor = clBtnHighlight;
  TColor FShadowColor = clBtnShadow;
  int FShadowDepth = 2;
  int FTextMargin = 0;
  TEcCondenseCaption FCondenseCaption = ccNone;
  bool FFlyByEnabled = false;
  TColor FFlyByColor = clHighlight;
  bool FBlinking = false;
  TColor FBlinkColor = clHighlight;
  TOuterInnerBorder FBorder;
  TColor FFontColor = clWindowText;
  TColor FTextColor = clWindowText;
  TColor FSavedFlyByColor = clWindowText;
  bool FFlyingBy = false;
  TEcFrameControllerLink FFrameLink{this};
};

// The hand cursor of link labels.
constexpr TCursor crEcHandPoint = 26000;

class TEcURLLabel : public TEcLabel {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcURLLabel(TComponent* AOwner);

  const String& URL() const { return FURL; }
  void SetURL(const String& Value) { FURL = Value; }
  bool Visited() const { return FVisited; }
  virtual void SetVisited(bool Value);
  TColor VisitedColor() const { return FVisitedColor; }
  virtual void SetVisitedColor(TColor Value);
  TColor UnvisitedColor() const { return FUnvisitedColor; }
  virtual void SetUnvisitedColor(TColor Value);

  // OnClick, then the shell opens the URL (or the caption) as one argument;
  // success marks the label visited.
  void Click() override;

protected:
  virtual void UpdateLinkColor();

private:
  String FURL;
  bool FVisited = false;
  TColor FVisitedColor = clPurple;
  TColor FUnvisitedColor = clHighlight;
};
