#pragma once
// The self-drawn buttons. The base runs its own press cycle (left button and
// Space), knows whether the mouse is over it, can show its parent's
// background behind itself and draws its caption in four text styles with a
// vertical alignment; its descendants draw the face and decide what a press
// does: the push button (default and cancel roles, modal results, down
// groups; a classic, a themed and a flat hot-tracking look) and the bit
// button with its glyph and standard kinds.

#include <memory>

#include "components/controls/EcCommon.h"
#include "framework/controls/ButtonHold.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/ImgList.h"

// The two shades of a hot-track colour: the actual colour and a light tint
// of it, or a complementary pair.
struct THotTrackShades {
  TColor Light;
  TColor Dark;
};
THotTrackShades HotTrackShades(TColor HotTrackColor, TEcHotTrackColorType Type);

class TEcCustomButton : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomButton(TComponent* AOwner);

  TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
  virtual void SetAlignmentVertical(TAlignmentVertical Value) { Invalidates(FAlignmentVertical, Value); }
  bool HotTrack() const { return FHotTrack; }
  virtual void SetHotTrack(bool Value) { Invalidates(FHotTrack, Value); }
  TColor HighlightColor() const { return FHighlightColor; }
  virtual void SetHighlightColor(TColor Value) { Invalidates(FHighlightColor, Value); }
  TColor HotTrackColor() const { return FHotTrackColor; }
  void SetHotTrackColor(TColor Value) { FHotTrackColor = Value; }
  TEcHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
  void SetHotTrackColorType(TEcHotTrackColorType Value) { FHotTrackColorType = Value; }
  bool LightTextStyle() const { return FLightTextStyle; }
  virtual void SetLightTextStyle(bool Value) { Invalidates(FLightTextStyle, Value); }
  TTextStyle TextStyle() const { return FTextStyle; }
  virtual void SetTextStyle(TTextStyle Value) { Invalidates(FTextStyle, Value); }
  TColor TextHighlightColor() const { return FTextHighlightColor; }
  virtual void SetTextHighlightColor(TColor Value) { Invalidates(FTextHighlightColor, Value); }
  TColor TextShadowColor() const { return FTextShadowColor; }
  virtual void SetTextShadowColor(TColor Value) { Invalidates(FTextShadowColor, Value); }
  int TextShadowDepth() const { return FTextShadowDepth; }
  virtual void SetTextShadowDepth(int Value) { Invalidates(FTextShadowDepth, Value); }
  bool ThemeAware() const { return FThemeAware; }
  virtual void SetThemeAware(bool Value) { Invalidates(FThemeAware, Value); }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value) { Invalidates(FTransparent, Value); }

  // Whether the button is drawn pressed now, and whether the mouse is over it.
  bool ShowDown() const { return FShowDown; }
  bool MouseOver() const { return FMouseOver; }
  // The theme draws the face: asked for and switched on.
  bool Themed() const;

protected:
  // Run after every change of the pressed look.
  virtual void UpdateDisplay() {}
  virtual void RepaintDisplay() { Repaint(); }
  // The part repainted when the mouse enters or leaves.
  virtual TRect GetButtonRect() { return ClientRect(); }
  virtual void DrawCaption(TCanvas* Canvas, TRect R, unsigned Format);
  // Completes a press (mouse release over the button, Space released).
  virtual void Press() = 0;

  void SetShowDown(bool Value) { FShowDown = Value; }
  // Space goes down on the button: it holds the button unless the mouse
  // does, and the button shows pressed.
  void HoldBySpace();
  // Whether Space held the button; it is let go then (the mouse keeps a
  // button it holds, and only its release clicks that).
  bool LetGoBySpace() { return FHold.SpaceUp(); }
  THotTrackShades HotTrackShades() const { return ::HotTrackShades(FHotTrackColor, FHotTrackColorType); }
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  template <typename T>
  void Invalidates(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Invalidate();
  }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

private:
  void InvalidateButtonRect();

  TAlignmentVertical FAlignmentVertical = avCenter;
  bool FHotTrack = false;
  TColor FHighlightColor = clHighlight;
  TColor FHotTrackColor = static_cast<TColor>(RGB(240, 155, 20));
  TEcHotTrackColorType FHotTrackColorType = htctActual;
  bool FLightTextStyle = false;
  TTextStyle FTextStyle = tsNormal;
  TColor FTextHighlightColor = clBtnHighlight;
  TColor FTextShadowColor = clBtnShadow;
  int FTextShadowDepth = 2;
  bool FThemeAware = true;
  bool FTransparent = false;
  bool FDragging = false;
  bool FShowDown = false;
  bool FMouseOver = false;
  TButtonHold FHold{this, [this] {
    FDragging = false;
    FShowDown = false;
    Invalidate();
  }};
};

// The published settings every button shares, for the property tables of
// class T.
template <class T>
std::vector<TPropInfo> CustomButtonProperties() {
  return {
      Published("HighlightColor", &T::HighlightColor, &T::SetHighlightColor).Default(clHighlight),
      Published("HotTrack", &T::HotTrack, &T::SetHotTrack).Default(false),
      Published("HotTrackColor", &T::HotTrackColor, &T::SetHotTrackColor).Default(RGB(240, 155, 20)),
      Published("HotTrackColorType", &T::HotTrackColorType, &T::SetHotTrackColorType)
          .Names({"htctComplement", "htctActual"})
          .Default(htctActual),
      Published("LightTextStyle", &T::LightTextStyle, &T::SetLightTextStyle).Default(false),
      Published("TextHighlightColor", &T::TextHighlightColor, &T::SetTextHighlightColor).Default(clBtnHighlight),
      Published("TextShadowColor", &T::TextShadowColor, &T::SetTextShadowColor).Default(clBtnShadow),
      Published("TextShadowDepth", &T::TextShadowDepth, &T::SetTextShadowDepth).Default(2),
      Published("TextStyle", &T::TextStyle, &T::SetTextStyle).Names(TextStyleNames()).Default(tsNormal),
      Published("Transparent", &T::Transparent, &T::SetTransparent).Default(false),
  };
}

// The private message a push button of a down group broadcasts to its
// siblings: WParam the group index, LParam the button.
constexpr unsigned CM_ECBUTTONGROUP = 0x2421;

// A push button: Return presses the active one (the focused button, else the
// Default one) and Escape the Cancel one; a ModalResult goes to the form on
// a click. Buttons of one GroupIndex keep one of them down.
class TEcButton : public TEcCustomButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcButton(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  virtual void SetAlignment(TAlignment Value) { Invalidates(FAlignment, Value); }
  bool AllowAllUp() const { return FAllowAllUp; }
  virtual void SetAllowAllUp(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  bool Default() const { return FDefault; }
  virtual void SetDefault(bool Value);
  bool Down() const { return FDown; }
  virtual void SetDown(bool Value);
  bool DropDownOnEnter() const { return FDropDownOnEnter; }
  void SetDropDownOnEnter(bool Value) { FDropDownOnEnter = Value; }
  TColor FrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value) { Invalidates(FFrameColor, Value); }
  int GroupIndex() const { return FGroupIndex; }
  virtual void SetGroupIndex(int Value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool ShowDownPattern() const { return FShowDownPattern; }
  virtual void SetShowDownPattern(bool Value) { Invalidates(FShowDownPattern, Value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  virtual void SetShowFocusRect(bool Value) { Invalidates(FShowFocusRect, Value); }
  // A hot-tracking button is see-through.
  void SetHotTrack(bool Value) override;

  // Whether Return presses this button now.
  bool Active() const { return FActive; }
  // Hands ModalResult to the parent form first.
  void Click() override;

protected:
  virtual TRect GetCaptionRect();
  virtual void DrawButtonCaption();
  virtual void MakeDownPattern(TBitmap* Pattern);
  // Down in its group, or held down by the mouse or the space bar.
  bool Pressed() const { return FState == TButtonState::bsExclusive || ShowDown(); }

  void Paint() override;
  void UpdateDisplay() override { Invalidate(); }
  void Press() override;
  void CreateWnd() override;
  // Older form resources hold "FrameFlat", which became HotTrack.
  void DefineProperties(TFiler* Filer) override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  // True while a Click that Enter or Escape caused runs (with
  // DropDownOnEnter off), for a descendant that tells the two apart.
  bool ClickedByKeyboard() const { return FClickedByKeyboard; }

private:
  void NotifyGroup();
  void CMEcButtonGroup(TMessage& Message);
  void SetActive(bool Value);
  // The faces; each answers the part left inside its frame.
  TRect PaintThemedFace(TCanvas* Canvas, const TRect& R);
  TRect PaintHotTrackFace(TCanvas* Canvas, const TRect& R);
  TRect PaintClassicFace(TCanvas* Canvas, TRect R);
  void PaintGradientFace(TCanvas* Canvas, const TRect& R);
  void PaintDownPattern(TCanvas* Canvas, const TRect& R);

  TAlignment FAlignment = TAlignment::taCenter;
  bool FAllowAllUp = false;
  bool FCancel = false;
  bool FDefault = false;
  bool FDown = false;
  bool FDropDownOnEnter = true;
  bool FClickedByKeyboard = false;
  TColor FFrameColor = cl3DDkShadow;
  int FGroupIndex = 0;
  TModalResult FModalResult = mrNone;
  bool FShowDownPattern = true;
  bool FShowFocusRect = true;
  bool FActive = false;
  bool FClicking = false;
  TButtonState FState = TButtonState::bsUp;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A push button with a glyph: a bitmap strip (normal, disabled) or an image
// list's image, placed by Layout, Margin and Spacing, and the standard kinds
// that bring their caption, result, default or cancel role and glyph.
class TEcBitBtn : public TEcButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcBitBtn(TComponent* AOwner);
  ~TEcBitBtn() override;

  int DisabledIndex() const { return FDisabledIndex; }
  virtual void SetDisabledIndex(int Value) { Invalidates(FDisabledIndex, Value); }
  TBitmap* Glyph() const { return FGlyph.Get(); }
  virtual void SetGlyph(const TBitmap* Value);
  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int Value) { Invalidates(FImageIndex, Value); }
  TCustomImageList* Images() const { return FImages; }
  virtual void SetImages(TCustomImageList* Value);
  // The stored kind while Default, Cancel, ModalResult and the glyph still
  // are that kind's; bkCustom otherwise.
  virtual TBitBtnKind GetKind() const;
  TBitBtnKind Kind() const { return GetKind(); }
  virtual void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return FLayout; }
  virtual void SetLayout(TButtonLayout Value) { Invalidates(FLayout, Value); }
  int Margin() const { return FMargin; }
  // -1 places the glyph by the caption's height; lower values are ignored.
  virtual void SetMargin(int Value);
  int NumGlyphs() const { return FNumGlyphs; }
  virtual void SetNumGlyphs(int Value) { Invalidates(FNumGlyphs, Value); }
  int Spacing() const { return FSpacing; }
  virtual void SetSpacing(int Value) { Invalidates(FSpacing, Value); }

  // The caption of a kind ("OK", "&Yes" ...), empty for bkCustom.
  static String KindCaption(TBitBtnKind Kind);

protected:
  virtual TSize GetGlyphSize() const;
  virtual TRect GetGlyphRect();
  virtual void DrawImageListGlyph(const TRect& R);
  virtual void DrawGlyphBitmap(const TRect& R);
  TRect GetCaptionRect() override;
  void DrawButtonCaption() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void ChangeScale(int M, int D) override;

private:
  void GlyphChanged(TObject* Sender);
  bool HasImageListImage() const { return FImages && FImageIndex != -1; }
  bool HasGlyph() const { return HasImageListImage() || !FGlyph->Empty(); }
  int CaptionHeight(const TRect& R);
  bool IsCustomKind() const { return GetKind() == bkCustom; }
  bool IsCaptionStored() const { return Caption() != KindCaption(GetKind()); }

  TSolePart<TBitmap> FGlyph;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TWeakRef<TCustomImageList> FImages;
  int FDisabledIndex = -1;
  int FImageIndex = -1;
  mutable TBitBtnKind FKind = bkCustom;
  bool FGlyphModified = false;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = 2;
  int FNumGlyphs = 1;
  int FSpacing = 4;
  bool FSettingKind = false;
};
