#pragma once
// The self-drawn buttons. The base runs its own press cycle (left button and
// Space), knows whether the mouse is over it, can show its parent's
// background behind itself and draws its caption in four text styles with a
// vertical alignment; its descendants draw the face and decide what a press
// does.

#include "components/controls/EcCommon.h"
#include "framework/controls/Controls.h"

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
