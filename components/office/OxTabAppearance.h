#pragma once
// The settings records of the pager: tab, page, caption and tab-group looks,
// the tab groups themselves, the tab strip's geometry and its scroll state.
// Faces are two-part: Color to ColorTo fills the upper half, ColorMirror to
// ColorMirrorTo the lower one.

#include <memory>

#include "components/office/OxAppearance.h"
#include "framework/core/OwnedPart.h"

// A new font of the pager's records: Tahoma, 8 points.
TFont* MakePagerFont();

// The look of pager tabs: normal, hot, selected and disabled.
class TCustomTabAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TCustomTabAppearance();
  ~TCustomTabAppearance() override;

#define OX_TAB_COLOR(Name) \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor Value) { Update(F##Name, Value); }
#define OX_TAB_GRADIENT(Name) \
  TGDIPGradient Name() const { return F##Name; } \
  void Set##Name(TGDIPGradient Value) { Update(F##Name, Value); }
  OX_TAB_COLOR(BorderColor) OX_TAB_COLOR(BorderColorSelected) OX_TAB_COLOR(BorderColorSelectedHot)
  OX_TAB_COLOR(BorderColorDisabled) OX_TAB_COLOR(BorderColorDown)
  OX_TAB_COLOR(Color) OX_TAB_COLOR(ColorTo) OX_TAB_COLOR(ColorHot) OX_TAB_COLOR(ColorHotTo)
  OX_TAB_COLOR(ColorSelected) OX_TAB_COLOR(ColorSelectedTo) OX_TAB_COLOR(ColorDisabled) OX_TAB_COLOR(ColorDisabledTo)
  OX_TAB_COLOR(ColorMirror) OX_TAB_COLOR(ColorMirrorTo) OX_TAB_COLOR(ColorMirrorHot) OX_TAB_COLOR(ColorMirrorHotTo)
  OX_TAB_COLOR(ColorMirrorSelected) OX_TAB_COLOR(ColorMirrorSelectedTo)
  OX_TAB_COLOR(ColorMirrorDisabled) OX_TAB_COLOR(ColorMirrorDisabledTo)
  OX_TAB_COLOR(TextColor) OX_TAB_COLOR(TextColorHot) OX_TAB_COLOR(TextColorSelected) OX_TAB_COLOR(TextColorDisabled)
  OX_TAB_GRADIENT(Gradient) OX_TAB_GRADIENT(GradientHot) OX_TAB_GRADIENT(GradientSelected)
  OX_TAB_GRADIENT(GradientDisabled) OX_TAB_GRADIENT(GradientMirror) OX_TAB_GRADIENT(GradientMirrorHot)
  OX_TAB_GRADIENT(GradientMirrorSelected) OX_TAB_GRADIENT(GradientMirrorDisabled)
#undef OX_TAB_COLOR
#undef OX_TAB_GRADIENT

  // Stored without a notice: the pager shows it at its next repaint.
  TColor BorderColorHot() const { return FBorderColorHot; }
  void SetBorderColorHot(TColor Value) { FBorderColorHot = Value; }
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  void AssignFrom(const TPersistent* Source) override;

protected:
  // The tab strip's background; its changes are this record's.
  TGradientBackground* TabBackGround() const { return FBackGround.Get(); }

private:
  TColor FBorderColor = clBtnFace, FBorderColorHot = clBlue, FBorderColorSelected = clBtnFace;
  TColor FBorderColorSelectedHot = clNone, FBorderColorDisabled = clNone, FBorderColorDown = clNone;
  TColor FColor = clBtnFace, FColorTo = clWhite, FColorHot = clYellow, FColorHotTo = clNone;
  TColor FColorSelected = clWhite, FColorSelectedTo = clBtnFace, FColorDisabled = clNone, FColorDisabledTo = clNone;
  TColor FColorMirror = clWhite, FColorMirrorTo = clWhite, FColorMirrorHot = clNone, FColorMirrorHotTo = clNone;
  TColor FColorMirrorSelected = clWhite, FColorMirrorSelectedTo = clWhite;
  TColor FColorMirrorDisabled = clNone, FColorMirrorDisabledTo = clNone;
  TColor FTextColor = clBlue, FTextColorHot = clBlue, FTextColorSelected = clBlue, FTextColorDisabled = clWhite;
  TGDIPGradient FGradient = TGDIPGradient::ggVertical, FGradientHot = TGDIPGradient::ggVertical;
  TGDIPGradient FGradientSelected = TGDIPGradient::ggVertical, FGradientDisabled = TGDIPGradient::ggVertical;
  TGDIPGradient FGradientMirror = TGDIPGradient::ggVertical, FGradientMirrorHot = TGDIPGradient::ggVertical;
  TGDIPGradient FGradientMirrorSelected = TGDIPGradient::ggVertical;
  TGDIPGradient FGradientMirrorDisabled = TGDIPGradient::ggVertical;
  TSolePart<TFont> FFont;
  TSolePart<TGradientBackground> FBackGround;
};

// The tab look with the tab strip's background.
class TTabAppearance : public TCustomTabAppearance {
  VORNAXIS_CLASS_INFO

public:
  TGradientBackground* BackGround() const { return TabBackGround(); }
  void SetBackGround(const TGradientBackground* Value) { TabBackGround()->Assign(Value); }
};

// A two-part face with a border, of pager pages and tab groups.
class TTwoPartFace : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { Update(FColor, Value); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { Update(FColorTo, Value); }
  TColor ColorMirror() const { return FColorMirror; }
  void SetColorMirror(TColor Value) { Update(FColorMirror, Value); }
  TColor ColorMirrorTo() const { return FColorMirrorTo; }
  void SetColorMirrorTo(TColor Value) { Update(FColorMirrorTo, Value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Update(FBorderColor, Value); }
  TGDIPGradient Gradient() const { return FGradient; }
  void SetGradient(TGDIPGradient Value) { Update(FGradient, Value); }
  TGDIPGradient GradientMirror() const { return FGradientMirror; }
  void SetGradientMirror(TGDIPGradient Value) { Update(FGradientMirror, Value); }

protected:
  explicit TTwoPartFace(TColor ABorderColor) : FBorderColor(ABorderColor) {}
  // The colours and the border stored, the gradient kinds set (so a
  // changed kind reports).
  void CopyFace(const TTwoPartFace& Source);

private:
  TColor FColor = clWhite, FColorTo = clWhite, FColorMirror = clSilver, FColorMirrorTo = clWhite;
  TColor FBorderColor;
  TGDIPGradient FGradient = TGDIPGradient::ggVertical, FGradientMirror = TGDIPGradient::ggVertical;
};

// A pager page.
class TVistaBackground : public TTwoPartFace {
  VORNAXIS_CLASS_INFO

public:
  TVistaBackground() : TTwoPartFace(clGray) {}
  int Steps() const { return FSteps; }
  void SetSteps(int Value) { Update(FSteps, Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  int FSteps = 64;
};

// A page face with caption text: the pager caption.
class TVistaTextBackground : public TVistaBackground {
  VORNAXIS_CLASS_INFO

public:
  TVistaTextBackground();
  ~TVistaTextBackground() override;
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value) { Update(FTextColor, Value); }
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FTextColor = clBlue;
  TSolePart<TFont> FFont;
};

// The look of one tab group: its face, and the caption, page, toolbar and
// tab looks inside it, whose changes are the group's.
class TGroupAppearance : public TTwoPartFace {
  VORNAXIS_CLASS_INFO

public:
  TGroupAppearance();
  ~TGroupAppearance() override;
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value) { Update(FTextColor, Value); }
  int Steps() const { return FSteps; }
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.Get(); }
  void SetCaptionAppearance(const TCaptionAppearance* Value) { FCaptionAppearance->Assign(Value); }
  TVistaBackground* PageAppearance() const { return FPageAppearance.Get(); }
  void SetPageAppearance(const TVistaBackground* Value) { FPageAppearance->Assign(Value); }
  TToolBarAppearance* ToolBarAppearance() const { return FToolBarAppearance.Get(); }
  void SetToolBarAppearance(const TToolBarAppearance* Value) { FToolBarAppearance->Assign(Value); }
  TCustomTabAppearance* TabAppearance() const { return FTabAppearance.Get(); }
  void SetTabAppearance(const TCustomTabAppearance* Value) { FTabAppearance->Assign(Value); }
  // The toolbar look is not copied.
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FTextColor = clBlue;
  int FSteps = 64;
  TSolePart<TFont> FFont;
  TSolePart<TCaptionAppearance> FCaptionAppearance;
  TSolePart<TVistaBackground> FPageAppearance;
  TSolePart<TToolBarAppearance> FToolBarAppearance;
  TSolePart<TCustomTabAppearance> FTabAppearance;
};

class TTabGroups;

// A tab group: a run of the pager's tabs with a caption above them.
class TTabGroupItem : public TCollectionItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TTabGroupItem(TCollection* ACollection);
  ~TTabGroupItem() override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { Update(FCaption, Value); }
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment Value) { Update(FCaptionAlignment, Value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { Update(FImageIndex, Value); }
  // Indexes of the group's first and last tab.
  int TabIndexStart() const { return FTabIndexStart; }
  void SetTabIndexStart(int Value) { Update(FTabIndexStart, Value); }
  int TabIndexEnd() const { return FTabIndexEnd; }
  void SetTabIndexEnd(int Value) { Update(FTabIndexEnd, Value); }
  // True: the group's tabs are drawn with the styler's group look, not
  // with this item's own.
  bool DefaultAppearance() const { return FDefaultAppearance; }
  void SetDefaultAppearance(bool Value) { Update(FDefaultAppearance, Value); }
  TGroupAppearance* GroupAppearance() const { return FGroupAppearance.Get(); }
  void SetGroupAppearance(const TGroupAppearance* Value) { FGroupAppearance->Assign(Value); }
  // The look chosen for drawing the group's tabs: the item's own one, or
  // Default (the styler's) while DefaultAppearance is on.
  const TGroupAppearance* AppearanceFor(const TGroupAppearance* Default) const;
  // Copies the caption, image and tab run; not the alignment or the looks.
  void AssignFrom(const TPersistent* Source) override;

private:
  template <class T>
  void Update(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    NotifyGroups();
  }
  void NotifyGroups();

  String FCaption;
  TAlignment FCaptionAlignment = TAlignment::taLeftJustify;
  int FImageIndex = -1, FTabIndexStart = -1, FTabIndexEnd = -1;
  bool FDefaultAppearance = true;
  TSolePart<TGroupAppearance> FGroupAppearance;
};

// The tab groups of a pager, which they name as their owner.
class TTabGroups : public TCollection {
public:
  explicit TTabGroups(TPersistent* AOwner);
  TTabGroupItem* Items(int Index) const;
  TTabGroupItem* Add();
  TPersistent* Owner() const { return GetOwner(); }
  // Fired when an item or its look changes: the pager re-lays out and
  // repaints.
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
  friend class TTabGroupItem;
  void DoChange() { Fire(FOnChange, this); }
  TNotifyEvent FOnChange;
};

// The geometry of the pager's tab strip, in pixels.
class TATBTabSettings : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  static constexpr int MinSpacing = 3, MinMargin = 3;
  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int Value) { Update(FLeftMargin, Value); }
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int Value) { Update(FRightMargin, Value); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { Update(FHeight, Value); }
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int Value) { Update(FStartMargin, Value); }
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int Value) { Update(FEndMargin, Value); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value) { Update(FSpacing, Value); }
  // Spacing is not copied.
  void AssignFrom(const TPersistent* Source) override;

private:
  int FLeftMargin = 4, FRightMargin = 4, FHeight = 26, FStartMargin = 60, FEndMargin = 0, FSpacing = 4;
};

// The scroll state of a tab strip wider than its room.
class TATBTabScroller {
public:
  int Min() const { return FMin; }
  // Ignored above Max.
  void SetMin(int Value);
  int Max() const { return FMax; }
  // Ignored below Min.
  void SetMax(int Value);
  int Position() const { return FPosition; }
  void SetPosition(int Value) { FPosition = Value; }
  bool CanScrollBack() const { return FPosition > FMin; }
  bool CanScrollForward() const { return FPosition < FMax; }

private:
  int FMin = 0, FMax = 0, FPosition = 0;
};
