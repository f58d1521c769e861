#pragma once
// Check-style buttons: a small state glyph beside a word-wrapped caption,
// composed off-screen over a cached background, the glyph drawn from a
// custom strip, the theme, a flat hot-tracking look or the classic frame
// control. The check box adds its three states and their cycle.

#include <memory>

#include "components/controls/EcButton.h"
#include "components/controls/EcFrameController.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

class TEcCustomGlyphButton : public TEcCustomButton, public IEcFrameControlled, public IEcFrameControllerTarget {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomGlyphButton(TComponent* AOwner);
  ~TEcCustomGlyphButton() override;

  TAlignment Alignment() const { return FAlignment; }
  virtual void SetAlignment(TAlignment Value) { Invalidates(FAlignment, Value); }
  TBitmap* CustomGlyphs() const { return FCustomGlyphs.Get(); }
  virtual void SetCustomGlyphs(const TBitmap* Value) { FCustomGlyphs->Assign(Value); }
  TColor DisabledColor() const { return FDisabledColor; }
  virtual void SetDisabledColor(TColor Value) { Invalidates(FDisabledColor, Value); }
  TColor FillColor() const { return FFillColor; }
  virtual void SetFillColor(TColor Value) { Invalidates(FFillColor, Value); }
  TColor FocusColor() const { return FFocusColor; }
  virtual void SetFocusColor(TColor Value) { Invalidates(FFocusColor, Value); }
  TColor FrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value) { Invalidates(FFrameColor, Value); }
  TEcFrameController* FrameController() const { return FFrameLink.Controller(); }
  virtual void SetFrameController(TEcFrameController* Value) { FFrameLink.SetController(Value); }
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return FFrameLink.Notifications; }
  void SetFrameControllerNotifications(TEcFrameControllerNotifications Value) { FFrameLink.Notifications = Value; }
  TEcButtonHotTrackStyle HotTrackStyle() const { return FHotTrackStyle; }
  void SetHotTrackStyle(TEcButtonHotTrackStyle Value) { FHotTrackStyle = Value; }
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
  TColor TransparentColor() const { return FTransparentColor; }
  virtual void SetTransparentColor(TColor Value) { Invalidates(FTransparentColor, Value); }
  bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
  virtual void SetUseCustomGlyphs(bool Value);
  TColor WinMaskColor() const { return FWinMaskColor; }
  virtual void SetWinMaskColor(TColor Value) { Invalidates(FWinMaskColor, Value); }
  void SetTransparent(bool Value) override;

  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool Value) { (void)Value; }

  void ApplyFrameController() override;
  // Where the glyph goes; the part repainted when the mouse enters or leaves.
  TRect GetButtonRect() override;
  int GlyphWidth() const { return FGlyphWidth; }
  int GlyphHeight() const { return FGlyphHeight; }

protected:
  friend class TEcCheckedActionLink;

  // Draws the state glyph into a bitmap of the glyph's size.
  virtual void RenderGlyph(TBitmap* Glyph) = 0;
  // A hook for descendants, run on a see-through glyph before it is drawn.
  virtual void PrepareGlyphMask(TBitmap* Glyph) { (void)Glyph; }
  virtual void DrawGlyph(TCanvas* Canvas);
  // Cell N (of width W and height H) of the strip into Target.
  virtual void ExtractGlyphCell(int N, TBitmap* Target, int H, int W, TBitmap* Strip);
  void UpdateDisplay() override { Repaint(); }
  void RepaintDisplay() override { Repaint(); }

  void Paint() override;
  void KeyPress(char32_t& Key) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Older form resources hold "Flat", which became HotTrack.
  void DefineProperties(TFiler* Filer) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  std::unique_ptr<TControlActionLink> CreateActionLink() override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMParentColorChanged(TMessage& Message) override;

  void SetGlyphCellCount(int Value) { FGlyphCellCount = Value; }
  // The colour left out when the rendered glyph is laid over the background.
  TColor GlyphTransparentColor() const;
  // True while an action pushes its Checked: the change fires no click.
  bool ActionUpdating() const { return FActionUpdating; }

private:
  void CustomGlyphsChange(TObject* Sender);
  void ApplyGlyphSize();
  void RefreshBackground(TCanvas* Canvas);
  TRect CaptionRect() const;
  void PaintFocusFrame(TCanvas* Canvas, TRect R);

  TAlignment FAlignment = TAlignment::taRightJustify;
  TSolePart<TBitmap> FCustomGlyphs;
  std::unique_ptr<TBitmap> FBackground;
  bool FBackgroundDirty = true;
  TColor FDisabledColor = clBtnFace;
  TColor FFillColor = clWindow;
  TColor FFocusColor = clWindow;
  TColor FFrameColor = clBtnShadow;
  TEcButtonHotTrackStyle FHotTrackStyle = htsInterior;
  bool FTabOnEnter = false;
  TColor FTransparentColor = clOlive;
  bool FUseCustomGlyphs = false;
  TColor FWinMaskColor = clLime;
  int FGlyphCellCount = 2;
  int FGlyphWidth = 13;
  int FGlyphHeight = 13;
  bool FActionUpdating = false;
  TEcFrameControllerLink FFrameLink{this};
};

class TEcCustomCheckBox : public TEcCustomGlyphButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomCheckBox(TComponent* AOwner);

  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  TCheckBoxState State() const { return FState; }
  // The one place the state changes; every change clicks unless an action
  // pushed it.
  virtual void SetState(TCheckBoxState Value);
  bool Checked() const override { return FState == TCheckBoxState::cbChecked; }
  void SetChecked(bool Value) override;

protected:
  // Unchecked -> (grayed when allowed) -> checked -> unchecked.
  void Press() override;
  void RenderGlyph(TBitmap* Glyph) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void DoExit() override;
  void CMDialogChar(TMessage& Message) override;

private:
  int CustomCellIndex() const;
  int ThemeState() const;
  void RenderFlatGlyph(TBitmap* Glyph);
  // Space's press is off, and so is the pressed look.
  void Disarm();

  TCheckBoxState FState = TCheckBoxState::cbUnchecked;
  bool FAllowGrayed = false;
};

class TEcCheckBox : public TEcCustomCheckBox {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomCheckBox::TEcCustomCheckBox;

  // Checked is stored unless the action supplies it.
  bool IsCheckedStored() const { return !ActionLink() || !ActionLink()->IsCheckedLinked(); }
};

// Keeps a glyph button's Checked in step with its action's.
class TEcCheckedActionLink : public TControlActionLink {
public:
  explicit TEcCheckedActionLink(TEcCustomGlyphButton* AClient) : TControlActionLink(AClient), FButton(AClient) {}
  bool IsCheckedLinked() const override;
  void SetChecked(bool Value) override;

private:
  TEcCustomGlyphButton* FButton;  // raw: owner: the client, which frees this link
};
