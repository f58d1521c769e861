#pragma once
// The settings records of the toolbar family: gradients, button, caption,
// toolbar, container and quick-access looks, glow-button colours and where a
// layout is kept. They only store values and report changes; their holders
// paint with them.

#include <memory>

#include "components/office/OxStyles.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Graphics.h"

// The identifiers the records' enumerations stream as.
const TEnumNames& GradientDirectionNames();
const TEnumNames& GDIPGradientNames();

// A published colour, streamed by name where it has one (clNone, clBtnFace).
template <class C>
TPropInfo ColorProperty(const String& Name, TColor (C::*Get)() const, void (C::*Set)(TColor)) {
  return Published(Name, Get, Set).Idents(ColorIdents());
}

// The common part of every settings record: its one change notice, which
// fires only when a handler is attached, and the setter kinds.
class TOxSettingsRecord : public TPersistent {
public:
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
  void DoChange() { Fire(FOnChange, this); }
  // Stores and notifies only when the value differs.
  template <class T>
  void Update(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    DoChange();
  }
  // Stores and notifies on every write.
  template <class T>
  void Store(T& Field, const T& Value) {
    Field = Value;
    DoChange();
  }

private:
  TNotifyEvent FOnChange;
};

// A two-colour gradient of Steps bands; clNone as ColorTo fills solid.
class TGradientBackground : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { Store(FColor, Value); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { Store(FColorTo, Value); }
  TGradientDirection Direction() const { return FDirection; }
  void SetDirection(TGradientDirection Value) { Store(FDirection, Value); }
  int Steps() const { return FSteps; }
  void SetSteps(int Value) { Store(FSteps, Value); }
  // Copies from another gradient; any other source is ignored.
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FColor = clWhite;
  TColor FColorTo = clBtnFace;
  TGradientDirection FDirection = TGradientDirection::gdHorizontal;
  int FSteps = 64;
};

// The look of toolbar buttons in their normal, hot, down and checked states.
class TButtonAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TButtonAppearance();
  ~TButtonAppearance() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { Update(FColor, Value); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { Update(FColorTo, Value); }
  TColor ColorHot() const { return FColorHot; }
  void SetColorHot(TColor Value) { Update(FColorHot, Value); }
  TColor ColorHotTo() const { return FColorHotTo; }
  void SetColorHotTo(TColor Value) { Update(FColorHotTo, Value); }
  TColor ColorDown() const { return FColorDown; }
  void SetColorDown(TColor Value) { Update(FColorDown, Value); }
  TColor ColorDownTo() const { return FColorDownTo; }
  void SetColorDownTo(TColor Value) { Update(FColorDownTo, Value); }
  TColor ColorChecked() const { return FColorChecked; }
  void SetColorChecked(TColor Value) { Update(FColorChecked, Value); }
  TColor ColorCheckedTo() const { return FColorCheckedTo; }
  void SetColorCheckedTo(TColor Value) { Update(FColorCheckedTo, Value); }
  TColor CaptionTextColor() const { return FCaptionTextColor; }
  void SetCaptionTextColor(TColor Value) { Update(FCaptionTextColor, Value); }
  TColor CaptionTextColorHot() const { return FCaptionTextColorHot; }
  void SetCaptionTextColorHot(TColor Value) { Update(FCaptionTextColorHot, Value); }
  TColor CaptionTextColorDown() const { return FCaptionTextColorDown; }
  void SetCaptionTextColorDown(TColor Value) { Update(FCaptionTextColorDown, Value); }
  TColor CaptionTextColorChecked() const { return FCaptionTextColorChecked; }
  void SetCaptionTextColorChecked(TColor Value) { Update(FCaptionTextColorChecked, Value); }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value) { Update(FGradientDirection, Value); }
  TGradientDirection GradientDirectionHot() const { return FGradientDirectionHot; }
  void SetGradientDirectionHot(TGradientDirection Value) { FGradientDirectionHot = Value; }
  TGradientDirection GradientDirectionDown() const { return FGradientDirectionDown; }
  void SetGradientDirectionDown(TGradientDirection Value) { FGradientDirectionDown = Value; }
  TGradientDirection GradientDirectionChecked() const { return FGradientDirectionChecked; }
  void SetGradientDirectionChecked(TGradientDirection Value) { FGradientDirectionChecked = Value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Update(FBorderColor, Value); }
  TColor BorderHotColor() const { return FBorderHotColor; }
  void SetBorderHotColor(TColor Value) { FBorderHotColor = Value; }
  TColor BorderDownColor() const { return FBorderDownColor; }
  void SetBorderDownColor(TColor Value) { FBorderDownColor = Value; }
  TColor BorderCheckedColor() const { return FBorderCheckedColor; }
  void SetBorderCheckedColor(TColor Value) { Update(FBorderCheckedColor, Value); }
  TFont* CaptionFont() const { return FCaptionFont.Get(); }
  void SetCaptionFont(const TFont* Value);
  // Copies the colours, the normal gradient direction and the borders
  // without a notice; the font and the state directions stay. Any other
  // source is ignored.
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FColor = clNone, FColorTo = clNone;
  TColor FColorHot = RGB(182, 189, 210), FColorHotTo = clNone;
  TColor FColorDown = RGB(133, 146, 181), FColorDownTo = clNone;
  TColor FColorChecked = RGB(212, 213, 216), FColorCheckedTo = clNone;
  TColor FCaptionTextColor = clBlack, FCaptionTextColorHot = clBlack;
  TColor FCaptionTextColorDown = clBlack, FCaptionTextColorChecked = clBlack;
  TGradientDirection FGradientDirection = TGradientDirection::gdVertical;
  TGradientDirection FGradientDirectionHot = TGradientDirection::gdVertical;
  TGradientDirection FGradientDirectionDown = TGradientDirection::gdVertical;
  TGradientDirection FGradientDirectionChecked = TGradientDirection::gdVertical;
  TColor FBorderColor = clNone;
  TColor FBorderHotColor = RGB(10, 36, 106), FBorderDownColor = RGB(10, 36, 106);
  TColor FBorderCheckedColor = RGB(10, 36, 106);
  TSolePart<TFont> FCaptionFont;
};

// The colours of a caption bar (a floating toolbar's, a pager group's).
class TCaptionAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor Value) { Update(FCaptionColor, Value); }
  TColor CaptionColorTo() const { return FCaptionColorTo; }
  void SetCaptionColorTo(TColor Value) { Update(FCaptionColorTo, Value); }
  TColor CaptionTextColor() const { return FCaptionTextColor; }
  void SetCaptionTextColor(TColor Value) { Update(FCaptionTextColor, Value); }
  TColor CaptionBorderColor() const { return FCaptionBorderColor; }
  void SetCaptionBorderColor(TColor Value) { Update(FCaptionBorderColor, Value); }
  TColor CaptionColorHot() const { return FCaptionColorHot; }
  void SetCaptionColorHot(TColor Value) { Update(FCaptionColorHot, Value); }
  TColor CaptionColorHotTo() const { return FCaptionColorHotTo; }
  void SetCaptionColorHotTo(TColor Value) { Update(FCaptionColorHotTo, Value); }
  TColor CaptionTextColorHot() const { return FCaptionTextColorHot; }
  void SetCaptionTextColorHot(TColor Value) { Update(FCaptionTextColorHot, Value); }
  TColor CaptionBorderColorHot() const { return FCaptionBorderColorHot; }
  void SetCaptionBorderColorHot(TColor Value) { Update(FCaptionBorderColorHot, Value); }
  // Copies all eight; only a changed CaptionColorHotTo or
  // CaptionTextColorHot reports a change.
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FCaptionColor = RGB(128, 128, 128), FCaptionColorTo = clNone;
  TColor FCaptionTextColor = clWhite, FCaptionBorderColor = clNone;
  TColor FCaptionColorHot = clNone, FCaptionColorHotTo = clNone;
  TColor FCaptionTextColorHot = clWhite, FCaptionBorderColorHot = clNone;
};

// The look of a toolbar inside a pager group. Changes inside its two
// gradients are not reported.
class TToolBarAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TToolBarAppearance();
  ~TToolBarAppearance() override;
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Update(FBorderColor, Value); }
  TColor BorderColorHot() const { return FBorderColorHot; }
  void SetBorderColorHot(TColor Value) { Update(FBorderColorHot, Value); }
  TGradientBackground* Color() const { return FColor.Get(); }
  void SetColor(const TGradientBackground* Value) { FColor->Assign(Value); }
  TGradientBackground* ColorHot() const { return FColorHot.Get(); }
  void SetColorHot(const TGradientBackground* Value) { FColorHot->Assign(Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FBorderColor = clNone, FBorderColorHot = clNone;
  TSolePart<TGradientBackground> FColor, FColorHot;
};

// The line a toolbar container draws around the controls it groups.
class TContainerAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { Update(FLineColor, Value); }
  bool Line3D() const { return FLine3D; }
  void SetLine3D(bool Value) { Update(FLine3D, Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FLineColor = clBtnShadow;
  bool FLine3D = true;
};

// The quick access toolbar, compact and full size below the ribbon.
class TQATAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  int Steps() const { return FSteps; }
  void SetSteps(int Value) { Update(FSteps, Value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { Update(FColor, Value); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { Update(FColorTo, Value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Update(FBorderColor, Value); }
  TColor FullSizeColor() const { return FFullSizeColor; }
  void SetFullSizeColor(TColor Value) { Update(FFullSizeColor, Value); }
  TColor FullSizeColorTo() const { return FFullSizeColorTo; }
  void SetFullSizeColorTo(TColor Value) { Update(FFullSizeColorTo, Value); }
  TColor FullSizeBorderColor() const { return FFullSizeBorderColor; }
  void SetFullSizeBorderColor(TColor Value) { Update(FFullSizeBorderColor, Value); }
  // Steps is not copied; only a changed FullSizeColorTo reports a change.
  void AssignFrom(const TPersistent* Source) override;

private:
  int FSteps = 64;
  TColor FColor = clWhite, FColorTo = clSilver, FBorderColor = clGray;
  TColor FFullSizeColor = RGB(141, 178, 227), FFullSizeColorTo = RGB(141, 178, 227);
  TColor FFullSizeBorderColor = RGB(129, 159, 197);
};

enum class TPersistenceLocation { plRegistry, plIniFile };

// Where a dock panel keeps its toolbar layout and a toolbar its floating
// state: a registry key or an INI file, and the section in it.
class TPersistence : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  explicit TPersistence(TPersistent* AOwner) : FOwner(AOwner) {}
  TPersistenceLocation Location() const { return FLocation; }
  void SetLocation(TPersistenceLocation Value) { Update(FLocation, Value); }
  const String& Key() const { return FKey; }
  void SetKey(const String& Value) { Update(FKey, Value); }
  const String& Section() const { return FSection; }
  void SetSection(const String& Value) { Update(FSection, Value); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { Update(FEnabled, Value); }
  // Whether the holder saves and restores: enabled, with a key and a
  // section, and not at design time.
  bool InUse(bool Designing) const;
  void AssignFrom(const TPersistent* Source) override;

protected:
  TPersistent* GetOwner() const override { return FOwner; }

private:
  // The component this part belongs to: the part goes with it.
  TPersistent* FOwner;  // raw: owner
  TPersistenceLocation FLocation = TPersistenceLocation::plRegistry;
  String FKey, FSection;
  bool FEnabled = false;
};

// The colours of a glow button per state, as plain values: writing one
// stores it and nothing else; the holder is told through Changed.
#define OX_GLOW_VALUE(Type, Name)                           \
  Type Name() const { return FValues.Name; }                \
  void Set##Name(Type Value) { FValues.Name = Value; }

class TGlowButtonAppearance : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  OX_GLOW_VALUE(TColor, Color) OX_GLOW_VALUE(TColor, ColorTo)
  OX_GLOW_VALUE(TColor, ColorMirror) OX_GLOW_VALUE(TColor, ColorMirrorTo)
  OX_GLOW_VALUE(TColor, ColorHot) OX_GLOW_VALUE(TColor, ColorHotTo)
  OX_GLOW_VALUE(TColor, ColorMirrorHot) OX_GLOW_VALUE(TColor, ColorMirrorHotTo)
  OX_GLOW_VALUE(TColor, ColorDown) OX_GLOW_VALUE(TColor, ColorDownTo)
  OX_GLOW_VALUE(TColor, ColorMirrorDown) OX_GLOW_VALUE(TColor, ColorMirrorDownTo)
  OX_GLOW_VALUE(TColor, ColorChecked) OX_GLOW_VALUE(TColor, ColorCheckedTo)
  OX_GLOW_VALUE(TColor, ColorMirrorChecked) OX_GLOW_VALUE(TColor, ColorMirrorCheckedTo)
  OX_GLOW_VALUE(TColor, ColorDisabled) OX_GLOW_VALUE(TColor, ColorDisabledTo)
  OX_GLOW_VALUE(TColor, ColorMirrorDisabled) OX_GLOW_VALUE(TColor, ColorMirrorDisabledTo)
  OX_GLOW_VALUE(TColor, BorderColor) OX_GLOW_VALUE(TColor, BorderColorHot)
  OX_GLOW_VALUE(TColor, BorderColorDown) OX_GLOW_VALUE(TColor, BorderColorChecked)
  OX_GLOW_VALUE(TColor, BorderColorDisabled)
  OX_GLOW_VALUE(TGDIPGradient, Gradient) OX_GLOW_VALUE(TGDIPGradient, GradientMirror)
  OX_GLOW_VALUE(TGDIPGradient, GradientHot) OX_GLOW_VALUE(TGDIPGradient, GradientMirrorHot)
  OX_GLOW_VALUE(TGDIPGradient, GradientDown) OX_GLOW_VALUE(TGDIPGradient, GradientMirrorDown)
  OX_GLOW_VALUE(TGDIPGradient, GradientChecked) OX_GLOW_VALUE(TGDIPGradient, GradientMirrorChecked)
  OX_GLOW_VALUE(TGDIPGradient, GradientDisabled) OX_GLOW_VALUE(TGDIPGradient, GradientMirrorDisabled)

  // Tells the holder that values were rewritten.
  void Changed() { DoChange(); }
  // Copies every value without a notice.
  void AssignFrom(const TPersistent* Source) override;

private:
  struct TValues {
    // The down and checked colours are the hot ones shaded by (-10, -10, 0),
    // the disabled ones the normal ones shaded by (-5, -5, -5).
    TColor Color = 0xFFFFFF, ColorTo = 0xFFFFFF, ColorMirror = 0xC0C0C0, ColorMirrorTo = 0xFFFFFF;
    TColor ColorHot = 0xF5F0E1, ColorHotTo = 0xF9D2B2, ColorMirrorHot = 0xF5C8AD, ColorMirrorHotTo = 0xFFF8F4;
    TColor ColorDown = 0xF5D8CA, ColorDownTo = 0xF9BDA0, ColorMirrorDown = 0xF5B49C, ColorMirrorDownTo = 0xFFDFDC;
    TColor ColorChecked = 0xF5D8CA, ColorCheckedTo = 0xF9BDA0, ColorMirrorChecked = 0xF5B49C,
           ColorMirrorCheckedTo = 0xFFDFDC;
    TColor ColorDisabled = 0xF2F2F2, ColorDisabledTo = 0xF2F2F2, ColorMirrorDisabled = 0xB6B6B6,
           ColorMirrorDisabledTo = 0xF2F2F2;
    TColor BorderColor = 0xC0C0C0, BorderColorHot = 0xFF0000, BorderColorDown = 0x800000,
           BorderColorChecked = 0xFF0000, BorderColorDisabled = 0x808080;
    TGDIPGradient Gradient = TGDIPGradient::ggVertical, GradientMirror = TGDIPGradient::ggVertical;
    TGDIPGradient GradientHot = TGDIPGradient::ggRadial, GradientMirrorHot = TGDIPGradient::ggRadial;
    TGDIPGradient GradientDown = TGDIPGradient::ggRadial, GradientMirrorDown = TGDIPGradient::ggRadial;
    TGDIPGradient GradientChecked = TGDIPGradient::ggRadial, GradientMirrorChecked = TGDIPGradient::ggVertical;
    TGDIPGradient GradientDisabled = TGDIPGradient::ggRadial, GradientMirrorDisabled = TGDIPGradient::ggRadial;
  } FValues;
};

#undef OX_GLOW_VALUE
