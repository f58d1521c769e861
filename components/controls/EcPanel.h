#pragma once
// Panels and group boxes: a container whose border is an outer frame, a
// band and an inner frame on chosen sides, whose face is a colour or a
// gradient, which can show a design grid, lays out its caption with vertical
// alignment, margin and word wrap, follows a frame controller, and disables
// and re-enables its children as a group. The group box adds six caption
// styles.

#include <vector>

#include "components/controls/EcCommon.h"
#include "components/controls/EcFrameController.h"
#include "framework/controls/Controls.h"
#include "framework/core/LiveSteps.h"

enum TEcGridStyle { gsDots, gsDottedLines, gsSolidLines };

using TPaintEvent = TNotifyEvent;

class TEcCustomPanel : public TCustomControl, public IEcFrameControlled, public IEcFrameControllerTarget {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomPanel(TComponent* AOwner);
  ~TEcCustomPanel() override;

  // --- the framework panel's own settings ---
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { Invalidates(FAlignment, Value); }
  int BevelWidth() const { return FBorder.BevelWidth; }
  void SetBevelWidth(int Value) { Realigns(FBorder.BevelWidth, Value); }
  int BorderWidth() const { return FBorder.BorderWidth; }
  void SetBorderWidth(int Value) { Realigns(FBorder.BorderWidth, Value); }
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }

  TFrameStyleEx BorderOuter() const { return FBorder.Outer; }
  virtual void SetBorderOuter(TFrameStyleEx Value) { Realigns(FBorder.Outer, Value); }
  TFrameStyleEx BorderInner() const { return FBorder.Inner; }
  virtual void SetBorderInner(TFrameStyleEx Value) { Realigns(FBorder.Inner, Value); }
  TSides BorderSides() const { return FBorder.Sides; }
  virtual void SetBorderSides(TSides Value) { Realigns(FBorder.Sides, Value); }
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
  TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
  virtual void SetAlignmentVertical(TAlignmentVertical Value) { Invalidates(FAlignmentVertical, Value); }
  int TextMargin() const { return FTextMargin; }
  virtual void SetTextMargin(int Value) { Invalidates(FTextMargin, Value); }
  bool WordWrap() const { return FWordWrap; }
  virtual void SetWordWrap(bool Value) { Invalidates(FWordWrap, Value); }
  TEcVisualStyle VisualStyle() const { return FVisualStyle; }
  virtual void SetVisualStyle(TEcVisualStyle Value) { Invalidates(FVisualStyle, Value); }
  TEcGradientColorStyle GradientColorStyle() const { return FGradientColorStyle; }
  virtual void SetGradientColorStyle(TEcGradientColorStyle Value) { Invalidates(FGradientColorStyle, Value); }
  TColor GradientColorStart() const { return FGradientColorStart; }
  virtual void SetGradientColorStart(TColor Value) { Invalidates(FGradientColorStart, Value); }
  TColor GradientColorStop() const { return FGradientColorStop; }
  virtual void SetGradientColorStop(TColor Value) { Invalidates(FGradientColorStop, Value); }
  TEcGradientDirection GradientDirection() const { return FGradientDirection; }
  virtual void SetGradientDirection(TEcGradientDirection Value) { Invalidates(FGradientDirection, Value); }
  bool ShowGrid() const { return FShowGrid; }
  virtual void SetShowGrid(bool Value) { Invalidates(FShowGrid, Value); }
  TColor GridColor() const { return FGridColor; }
  virtual void SetGridColor(TColor Value) { Invalidates(FGridColor, Value); }
  TEcGridStyle GridStyle() const { return FGridStyle; }
  virtual void SetGridStyle(TEcGridStyle Value) { Invalidates(FGridStyle, Value); }
  int GridXSize() const { return FGridXSize; }
  virtual void SetGridXSize(int Value) { Invalidates(FGridXSize, Value); }
  int GridYSize() const { return FGridYSize; }
  virtual void SetGridYSize(int Value) { Invalidates(FGridYSize, Value); }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  TEcFrameController* FrameController() const { return FFrameLink.Controller(); }
  virtual void SetFrameController(TEcFrameController* Value) { FFrameLink.SetController(Value); }
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return FFrameLink.Notifications; }
  void SetFrameControllerNotifications(TEcFrameControllerNotifications Value) { FFrameLink.Notifications = Value; }
  void ApplyFrameController() override;

  // Insets by the band (when asked) and by the outer and inner frames on
  // the border sides.
  virtual void AdjustRectForBorders(TRect& R, bool IncludeBorderWidth) const;
  virtual TRect GetLocalBounds() const { return Rect(0, 0, Width(), Height()); }
  virtual TGradientColors GetGradientColors() const;
  TPoint GetCursorClientPos() const { return ScreenToClient(GetCursorPos()); }

  // A bottom-aligned panel keeps its bottom edge when its height changes, a
  // right-aligned one its right edge when its width changes.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void AdjustClientRect(TRect& Rect) override;

  // Dock clients get caption bars (else the framework's grabbers).
  bool ShowDockClientCaptions() const { return FShowDockClientCaptions; }
  void SetShowDockClientCaptions(bool Value) { Invalidates(FShowDockClientCaptions, Value); }

  TPaintEvent OnPaint;

protected:
  // A dock site using a dock manager gets the panel's; the panel then paints
  // double-buffered.
  std::unique_ptr<IDockManager> CreateDockManager() override;
  void Paint() override;
  virtual void DrawCaption(TRect R);
  virtual void DrawGrid(const TRect& R);
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Reads what older form resources hold: "FrameSides" and "ThemeAware"
  // (dropped) and "UseGradients" (a gradient face).
  void DefineProperties(TFiler* Filer) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  // The composite border with the panel's settings.
  TOuterInnerBorder BorderSpec() const;
  // Text in the given colour, or embossed when disabled.
  void DrawTextEnabledOrEmbossed(const String& Text, TRect R, unsigned Flags, TColor TextColor);

  template <typename T>
  void Invalidates(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Invalidate();
  }
  // Realigning resizes aligned children, whose handlers may free the panel.
  template <typename T>
  void Realigns(T& Field, const T& Value) {
    if (!ChangeValue(Field, Value)) return;
    StepsWhileAlive(this, {[this] { Realign(); }, [this] { Invalidate(); }});
  }

  // The border settings; the colours of the control are filled in when painting.
  TOuterInnerBorder FBorder{.Outer = fsRaised};
  TEcFrameControllerLink FFrameLink{this};

private:
  void InvalidateChangedBorder(const TWindowPos& Pos);
  std::vector<TControl*> Children() const;
  void RememberChildStates();
  void RestoreChildStates();

  TAlignment FAlignment = TAlignment::taCenter;
  bool FFullRepaint = true;
  bool FLocked = false;
  TAlignmentVertical FAlignmentVertical = avCenter;
  int FTextMargin = 0;
  bool FWordWrap = true;
  TEcVisualStyle FVisualStyle = vsWinXP;
  TEcGradientColorStyle FGradientColorStyle = gcsSystem;
  TColor FGradientColorStart = clWhite;
  TColor FGradientColorStop = clBtnFace;
  TEcGradientDirection FGradientDirection = gdHorizontalEnd;
  bool FShowGrid = false;
  TColor FGridColor = clBtnShadow;
  TEcGridStyle FGridStyle = gsDots;
  int FGridXSize = 8;
  int FGridYSize = 8;
  bool FTransparent = false;
  bool FShowDockClientCaptions = true;
  // Each child's enabled state from the last time the panel was disabled.
  // A child freed meanwhile reads null, so a control later made at its
  // address is a child with no remembered state.
  struct TChildState {
    TWeakRef<TControl> Child;
    bool Enabled;
  };
  std::vector<TChildState> FChildStates;
};

class TEcPanel : public TEcCustomPanel {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomPanel::TEcCustomPanel;
};

enum TEcGroupBoxStyle { gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline };

class TEcCustomGroupBox : public TEcCustomPanel {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomGroupBox(TComponent* AOwner);

  TEcGroupBoxStyle GroupStyle() const { return FGroupStyle; }
  virtual void SetGroupStyle(TEcGroupBoxStyle Value) { Realigns(FGroupStyle, Value); }
  void AdjustClientRect(TRect& Rect) override;
  void ApplyFrameController() override;
  // Where the caption goes; empty without a caption or in the custom style.
  TRect CaptionRect();

protected:
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

private:
  int TextHeightOf(const String& Sample);
  // Where the frame of gsStandard and gsFlat starts: the row above the
  // caption's middle, so an etched line's two rows straddle it.
  int FrameTop();
  void PaintThemed();
  void PaintFrame(const TRect& F, TColor Flat);
  void PaintBanner(const TRect& Caption, TColor Flat);
  void PaintGroupCaption(TRect R);

  TEcGroupBoxStyle FGroupStyle = gsFlat;
};

class TEcGroupBox : public TEcCustomGroupBox {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomGroupBox::TEcCustomGroupBox;
};
