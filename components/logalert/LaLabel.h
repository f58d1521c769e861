#pragma once
// A label with hot-tracking (a second font and background while the mouse is
// over it), a text shadow, rotation by any angle, an image in front of the
// text, a plain or rounded frame, ellipsis, margins, a focus control reached
// by its accelerator, a URL opened on click, and a data provider that can
// supply its text (or paint its selected item) instead of the caption.

#include <memory>

#include "components/logalert/LaDataProviderConsumer.h"
#include "components/logalert/LaExControls.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/ImgList.h"

enum class TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
enum class TLaTextEllipsis { teNone, teWordEllipsis, tePathEllipsis, teEndEllipsis };


// Where rotated text starts and the box it fills: Angle in degrees (0 to
// 359), the text's unrotated size, the client's size.
struct TLaRotatedText {
  TPoint Origin;
  int Width = 0;
  int Height = 0;
};
TLaRotatedText PlaceRotatedText(int Angle, const TSize& Text, const TSize& Client, TAlignment Alignment,
                                bool AutoSize);

class TLaCustomLabel : public TLaExGraphicControl, public ILaHotTrackControl {
public:
  explicit TLaCustomLabel(TComponent* AOwner);
  ~TLaCustomLabel() override;

  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { ChangeAndRepaint(FAlignment, Value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value) { ChangeAndRepaint(FLayout, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { ChangeAndRepaint(FShadowColor, Value); }
  int ShadowSize() const { return FShadowSize; }
  void SetShadowSize(int Value);
  TShadowPosition ShadowPos() const { return FShadowPos; }
  void SetShadowPos(TShadowPosition Value) { ChangeAndRepaint(FShadowPos, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value) { ChangeAndRepaint(FShowAccelChar, Value); }
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool Value) { ChangeAndRepaint(FShowFocus, Value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool HotTrack() const override { return FHotTrack; }
  void SetHotTrack(bool Value) override { FHotTrack = Value; }
  TFont* HotTrackFont() const override { return FHotTrackFont; }
  void SetHotTrackFont(const TFont* Value) override { FHotTrackFont->Assign(Value); }
  TLaTrackFontOptions HotTrackFontOptions() const override { return FHotTrackFontOptions; }
  void SetHotTrackFontOptions(TLaTrackFontOptions Value) override;
  TLaHotTrackOptions* HotTrackOptions() const override { return FHotTrackOptions; }
  void SetHotTrackOptions(const TLaHotTrackOptions* Value) override { FHotTrackOptions->Assign(Value); }
  bool AutoOpenURL() const { return FAutoOpenURL; }
  void SetAutoOpenURL(bool Value) { FAutoOpenURL = Value; }
  const String& URL() const { return FURL; }
  void SetURL(const String& Value) { FURL = Value; }
  // -360 to 360; a negative angle is kept as the same angle plus 360.
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  TLaTextEllipsis TextEllipsis() const { return FTextEllipsis; }
  void SetTextEllipsis(TLaTextEllipsis Value) { ChangeAndRepaint(FTextEllipsis, Value); }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor Value) { ChangeAndRepaint(FFrameColor, Value); }
  // The corner size of a rounded frame; taken only below half the height.
  int RoundedFrame() const { return FRoundedFrame; }
  void SetRoundedFrame(int Value);
  // The same margin on all four sides (the getter answers the left one).
  int Margin() const { return FMargins.Left; }
  void SetMargin(int Value);
  bool Transparent() const { return !ControlStyle().Contains(TControlStyleFlag::csOpaque); }
  void SetTransparent(bool Value);
  // The consumer through which a provider supplies the text; it is set up
  // through its own properties.
  TLaDataConsumer* Provider() const { return FProvider; }

  void Click() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
  bool FindInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaHotTrackControl>(this, IID, Obj) || TLaExGraphicControl::FindInterface(IID, Obj);
  }
  virtual int DrawLabelText(TRect& R, unsigned Flags);
  // Has the provider's selected item paint (or measure) itself, through its
  // list's painter or its own; the label's text without either.
  virtual int DrawProviderItem(TRect& R, unsigned Flags);
  virtual int DoDrawText(TRect& R, unsigned Flags);
  virtual void AdjustBounds();
  virtual TColor GetDefaultFontColor() { return Font()->Color(); }
  // The provider's selected item's caption, else Caption.
  virtual String GetLabelCaption();
  virtual int GetImageWidth();
  virtual int GetImageHeight();

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseEnter(TControl* Control) override;
  void MouseLeave(TControl* Control) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void TextChanged() override;
  void FontChanged() override;
  void EnabledChanged() override;
  bool HandlesDialogChar(int Key, TShiftState Shift, const String& KeyText) override;

  bool IsHot() const { return MouseOver() && FHotTrack; }
  // The canvas text is drawn or measured on.
  TCanvas* TextCanvas() const { return FMeasureCanvas ? FMeasureCanvas : Canvas(); }
  bool ImageShown() const { return FImages && FImageIndex >= 0; }
  bool ProviderAttached() const { return static_cast<bool>(FProvider->Provider()); }

private:
  // The consumer's selected item, read inside its context.
  TLaDataItemRef SelectedProviderItem();
  void DetachProvider() { FProvider->SetProvider(nullptr); }
  void Resize();
  void PaintHotBackground(const TRect& R);
  void PaintNormalBackground(const TRect& R);
  void DrawRoundedFrame(const TRect& R);
  int DrawShadowedText(TRect& R, unsigned Flags, const String& Text, TColor TextColor, TColor Shadow,
                       TShadowPosition Pos, int Size);
  int DrawRotatedText(TRect& R, unsigned Flags, const String& Text, TColor TextColor, TColor Shadow,
                      TShadowPosition Pos, int Size);
  void DrawImage();
  bool HoverAllowed() const;
  void UpdateHovering();

  TWeakRef<TWinControl> FFocusControl;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  bool FAutoSize = true;
  TTextLayout FLayout = TTextLayout::tlTop;
  TColor FShadowColor = clBtnHighlight;
  int FShadowSize = 0;
  TShadowPosition FShadowPos = TShadowPosition::spRightBottom;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  bool FShowFocus = false;
  bool FDragging = false;
  int FImageIndex = -1;
  TWeakRef<TCustomImageList> FImages;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FHotTrack = false;
  // The hot-track font and options and the provider's consumer are made and
  // freed by the label; a caller may free one, and the next read makes it
  // again as the label made it.
  TOwnedPart<TFont> FHotTrackFont;
  TLaTrackFontOptions FHotTrackFontOptions{TLaTrackFontOption::hoFollowFont, TLaTrackFontOption::hoPreserveColor,
                                           TLaTrackFontOption::hoPreserveStyle};
  TOwnedPart<TLaHotTrackOptions> FHotTrackOptions;
  bool FAutoOpenURL = true;
  String FURL;
  int FAngle = 0;
  int FSpacing = 4;
  bool FNeedsResize = false;
  TLaTextEllipsis FTextEllipsis = TLaTextEllipsis::teNone;
  TColor FFrameColor = clNone;
  int FRoundedFrame = 0;
  TRect FMargins;
  TCanvas* FMeasureCanvas = nullptr;  // raw: one call: a local bitmap's, only while measuring
  TOwnedPart<TLaDataConsumer> FProvider;
};

class TLaLabel : public TLaCustomLabel {
  VORNAXIS_CLASS_INFO

public:
  using TLaCustomLabel::TLaCustomLabel;
};
