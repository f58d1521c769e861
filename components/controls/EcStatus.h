#pragma once
// The status bar and its panes. The bar is a panel at the bottom of a form
// with a size grip, a one-text simple mode and panes that can scale with its
// width; the panes are light controls side by side in it, each showing one
// text (a field status shows a fixed label before it), sizing themselves to
// it, blinking and following a frame controller.

#include <functional>

#include "components/controls/EcBlink.h"
#include "components/controls/EcPanel.h"

class TEcStatusBar : public TEcCustomPanel {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcStatusBar(TComponent* AOwner);

  bool AutoScalePanes() const { return FAutoScalePanes; }
  void SetAutoScalePanes(bool Value) { FAutoScalePanes = Value; }
  // True until a border property is changed to a different value.
  bool AutoStyle() const { return FAutoStyle; }
  void SetAutoStyle(bool Value) { FAutoStyle = Value; }
  bool ShowSizeGrip() const { return FShowSizeGrip; }
  virtual void SetShowSizeGrip(bool Value);
  const String& SimpleCaption() const { return FSimpleCaption; }
  virtual void SetSimpleCaption(const String& Value) { Invalidates(FSimpleCaption, Value); }
  TFrameStyle SimpleFrameStyle() const { return FSimpleFrameStyle; }
  virtual void SetSimpleFrameStyle(TFrameStyle Value) { Invalidates(FSimpleFrameStyle, Value); }
  bool SimpleStatus() const { return FSimpleStatus; }
  // Hides the panes while on, shows them again when off.
  virtual void SetSimpleStatus(bool Value);

  void SetBorderOuter(TFrameStyleEx Value) override;
  void SetBorderInner(TFrameStyleEx Value) override;
  void SetBorderSides(TSides Value) override;
  // Borders off, all sides, height 19, no band; AutoStyle stays as it is.
  virtual void ResetBorders();
  // The frame of one pane or of the simple text.
  virtual void DrawPaneFrame(const TRect& R);
  TGradientColors GetGradientColors() const override;
  // The parent form is sizeable and not maximised.
  bool SizeGripValid() const;
  // The 13 pixels at the right edge, full height.
  TRect SizeGripRect() const;
  // The grip is shown and takes presses.
  bool GripActive() const;

protected:
  void Loaded() override;
  void Paint() override;
  void PaintTo(TCanvas* DC) override;
  void Resize() override;
  TRect GetClientRect() const override;
  void WMSetCursor(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message) override;

private:
  void PaintSizeGrip(TCanvas* DC);
  // Runs Change with the panes' alignment suspended, resuming it also when
  // Change fails.
  void WithAlignSuspended(const std::function<void()>& Change);
  // Change for each child as the bar holds them now, while it and the bar live.
  void ForEachChild(const std::function<void(TControl* Child)>& Change);

  bool FAutoScalePanes = false;
  bool FAutoStyle = true;
  bool FShowSizeGrip = true;
  String FSimpleCaption;
  TFrameStyle FSimpleFrameStyle = fsFlat;
  bool FSimpleStatus = false;
  int FLastWidth = 0;
  bool FFirstResize = true;
};

// The status bar a control sits in, else null.
TEcStatusBar* ParentStatusBar(const TControl* Control);
// The status bar's themed background under the control, copied into R of
// the canvas.
void PaintStatusBarBackgroundUnder(TCanvas* Canvas, const TControl* Control, const TRect& R);
// Inside a status bar, a point (screen coordinates, in the hit-test
// message) within the 12 pixels left of GripRight is answered with the bar's
// own hit-test answer, so presses on the size grip reach the bar.
bool StatusBarGripHitTest(const TControl* Control, int GripRight, TMessage& Message);
// A drawn child of a status bar has its own window here, and so gets the
// presses on it, also those over the bar's size grip: a left press (the
// message's point in the control's client coordinates) inside the bar's
// active grip is passed to the bar as its own press, and true is answered.
bool PassGripPressToStatusBar(TControl* Control, TMessage& Message);

class TEcCustomStatusPane : public TGraphicControl, public IEcFrameControlled, public IEcFrameControllerTarget {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomStatusPane(TComponent* AOwner);
  ~TEcCustomStatusPane() override;

  // Repaints (and re-sizes an auto-sized pane) only for a different text.
  void SetCaption(const String& Value) { SetText(Value); }
  TAlignment Alignment() const { return FAlignment; }
  virtual void SetAlignment(TAlignment Value) { Invalidates(FAlignment, Value); }
  int CaptionOffset() const { return FCaptionOffset; }
  virtual void SetCaptionOffset(int Value);
  void SetAutoSize(bool Value) override;
  int DefaultWidth() const { return FDefaultWidth; }
  virtual void SetDefaultWidth(int Value);
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool Value) { FAutoHint = Value; }
  bool Blinking() const { return FBlinking; }
  virtual void SetBlinking(bool Value);
  TColor BlinkColor() const { return FBlinkColor; }
  virtual void SetBlinkColor(TColor Value) { Invalidates(FBlinkColor, Value); }
  // Shared by every label and pane.
  unsigned BlinkIntervalOn() const { return TEcBlinkingControlsList::Instance()->IntervalOn(); }
  void SetBlinkIntervalOn(unsigned Value) { TEcBlinkingControlsList::Instance()->SetIntervalOn(Value); }
  unsigned BlinkIntervalOff() const { return TEcBlinkingControlsList::Instance()->IntervalOff(); }
  void SetBlinkIntervalOff(unsigned Value) { TEcBlinkingControlsList::Instance()->SetIntervalOff(Value); }
  int BorderWidth() const { return FBorderWidth; }
  virtual void SetBorderWidth(int Value) { Invalidates(FBorderWidth, Value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  virtual void SetFrameStyle(TFrameStyle Value) { Invalidates(FFrameStyle, Value); }
  TColor FlatColor() const { return FFlatColor; }
  virtual void SetFlatColor(TColor Value) { Invalidates(FFlatColor, Value); }
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  virtual void SetFlatColorAdjustment(int Value) { Invalidates(FFlatColorAdjustment, Value); }
  TColor FillColor() const { return FFillColor; }
  // An own fill colour stops following Color.
  virtual void SetFillColor(TColor Value);
  bool ParentFillColor() const { return FParentFillColor; }
  virtual void SetParentFillColor(bool Value);
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  TEcFrameController* FrameController() const { return FFrameLink.Controller(); }
  virtual void SetFrameController(TEcFrameController* Value) { FFrameLink.SetController(Value); }
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return FFrameLink.Notifications; }
  void SetFrameControllerNotifications(TEcFrameControllerNotifications Value) { FFrameLink.Notifications = Value; }
  void ApplyFrameController() override;

  virtual int GetCaptionWidth();
  virtual TRect GetTextRect();
  virtual bool IsUnderSizeGrip(const TRect& R) const;
  virtual void SetBlinkState(bool On);
  // With AutoHint the application's hint action gives the caption and the
  // answer is true; anything else goes to the framework.
  bool ExecuteAction(TBasicAction* Action) override;
  // The colour the text is drawn in now (the blink colour in the "on" phase).
  TColor CurrentTextColor() const { return FTextColor; }

protected:
  void Loaded() override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMParentColorChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void WMNCHitTest(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message) override;
  virtual void AutoSizeToCaption();
  virtual void DrawPaneBorder();
  virtual void DrawCaption(const String& Text);
  // The text's y and the rectangle's background for drawing into T.
  int TextTop(const TRect& T);
  void PrepareTextBackground(const TRect& T);
  int FrameInset() const;

  template <typename T>
  void Invalidates(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Invalidate();
  }

private:
  TAlignment FAlignment = TAlignment::taLeftJustify;
  int FCaptionOffset = 2;
  int FDefaultWidth = 40;
  bool FAutoHint = false;
  bool FBlinking = false;
  TColor FBlinkColor = clHighlight;
  int FBorderWidth = 1;
  TFrameStyle FFrameStyle = fsFlat;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 30;
  TColor FFillColor = clBtnFace;
  bool FParentFillColor = true;
  bool FTransparent = true;
  TColor FFontColor = clWindowText;
  TColor FTextColor = clWindowText;
  TEcFrameControllerLink FFrameLink{this};
};

class TEcStatusPane : public TEcCustomStatusPane {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomStatusPane::TEcCustomStatusPane;
};

class TEcCustomFieldStatus : public TEcCustomStatusPane {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomStatusPane::TEcCustomStatusPane;

  const String& FieldLabel() const { return FFieldLabel; }
  virtual void SetFieldLabel(const String& Value);
  TColor FieldLabelColor() const { return FFieldLabelColor; }
  virtual void SetFieldLabelColor(TColor Value) { Invalidates(FFieldLabelColor, Value); }
  int GetCaptionWidth() override;
  TRect GetTextRect() override;

protected:
  void DrawCaption(const String& Text) override;

private:
  int LabelWidth();

  String FFieldLabel;
  TColor FFieldLabelColor = clHighlight;
};

class TEcFieldStatus : public TEcCustomFieldStatus {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomFieldStatus::TEcCustomFieldStatus;
};
