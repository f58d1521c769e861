/*
 * Copies settings between records of the same kind and declares how each record streams in form
 * resources. Each AssignFrom casts the source to its own type; on a mismatch the gradient, button
 * and persistence records return quietly, while the others hand the source to
 * TPersistent::AssignFrom. Most copies write fields directly and so raise no change notice; only
 * values passed through a setter can notify. Each StaticClass builds its metaclass once, in a
 * function-local static, listing every published property with its getter, setter, streamed names
 * and any default.
 */
#include "components/office/OxAppearance.h"

// Writes the four fields directly instead of through Store, so a copy fires no OnChange even
// though each setter here notifies on every write.
void TGradientBackground::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TGradientBackground*>(Source);
  if (!source) return;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FDirection = source->FDirection;
  FSteps = source->FSteps;
}

// The caption font is produced by the factory that the TSolePart holder is given.
TButtonAppearance::TButtonAppearance() : FCaptionFont([] { return new TFont(); }) {}

TButtonAppearance::~TButtonAppearance() = default;

// Passes Value to the owned font's Assign rather than replacing that font, then notifies on every
// call, even when the font's settings did not change.
void TButtonAppearance::SetCaptionFont(const TFont* Value) {
  FCaptionFont->Assign(Value);
  DoChange();
}

// None of these writes goes through Update, so a holder that must repaint after a copy has to be
// told some other way.
void TButtonAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TButtonAppearance*>(Source);
  if (!source) return;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FColorHot = source->FColorHot;
  FColorHotTo = source->FColorHotTo;
  FColorDown = source->FColorDown;
  FColorDownTo = source->FColorDownTo;
  FColorChecked = source->FColorChecked;
  FColorCheckedTo = source->FColorCheckedTo;
  FCaptionTextColor = source->FCaptionTextColor;
  FCaptionTextColorHot = source->FCaptionTextColorHot;
  FCaptionTextColorDown = source->FCaptionTextColorDown;
  FCaptionTextColorChecked = source->FCaptionTextColorChecked;
  FGradientDirection = source->FGradientDirection;
  FBorderColor = source->FBorderColor;
  FBorderHotColor = source->FBorderHotColor;
  FBorderDownColor = source->FBorderDownColor;
  FBorderCheckedColor = source->FBorderCheckedColor;
}

// Unlike the gradient and button records, a foreign source is passed on to TPersistent::AssignFrom
// rather than dropped.
void TCaptionAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TCaptionAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FCaptionColor = source->FCaptionColor;
  FCaptionColorTo = source->FCaptionColorTo;
  FCaptionTextColor = source->FCaptionTextColor;
  FCaptionBorderColor = source->FCaptionBorderColor;
  FCaptionColorHot = source->FCaptionColorHot;
  FCaptionBorderColorHot = source->FCaptionBorderColorHot;
  // These two go through their setters, so Update compares and fires: copying an identical record
  // raises no notice, while a source whose CaptionTextColorHot differs raises exactly one.
  SetCaptionColorHotTo(source->FCaptionColorHotTo);
  SetCaptionTextColorHot(source->FCaptionTextColorHot);
}

// The plain gradient keeps its initializers (clWhite to clBtnFace); the hot one is switched to
// clNone for both ends. Its two Store calls fire on a part that has no handler attached yet, so
// they notify nobody.
TToolBarAppearance::TToolBarAppearance()
    : FColor([] { return new TGradientBackground(); }), FColorHot([this] {
        auto* part = new TGradientBackground();
        part->SetColor(clNone);
        part->SetColorTo(clNone);
        return part;
      }) {}

TToolBarAppearance::~TToolBarAppearance() = default;

// The two gradients stay this record's own objects and take their content through Assign; the
// border colours are written directly, without a notice.
void TToolBarAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TToolBarAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FColor->Assign(source->FColor.Get());
  FColorHot->Assign(source->FColorHot.Get());
  FBorderColor = source->FBorderColor;
  FBorderColorHot = source->FBorderColorHot;
}

// Both values go through setters, so a copy raises one notice for each value that differs: zero,
// one or two.
void TContainerAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TContainerAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  SetLineColor(source->FLineColor);
  SetLine3D(source->FLine3D);
}

// The five direct writes raise nothing; only FullSizeColorTo, set through its setter, can notify.
void TQATAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TQATAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FBorderColor = source->FBorderColor;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FFullSizeBorderColor = source->FFullSizeBorderColor;
  FFullSizeColor = source->FFullSizeColor;
  SetFullSizeColorTo(source->FFullSizeColorTo);
}

// All four conditions must hold: with Enabled true and a key set but an empty section the answer
// is false, and at design time it is false whatever the settings.
bool TPersistence::InUse(bool Designing) const {
  return FEnabled && !FKey.empty() && !FSection.empty() && !Designing;
}

// FOwner is not copied, so the copy stays tied to its own holder. The four writes are direct and
// raise no notice.
void TPersistence::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TPersistence*>(Source);
  if (!source) return;
  FLocation = source->FLocation;
  FKey = source->FKey;
  FSection = source->FSection;
  FEnabled = source->FEnabled;
}

// One struct assignment copies every glow value and gradient kind at once; the holder has to call
// Changed itself if it needs to repaint.
void TGlowButtonAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TGlowButtonAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FValues = source->FValues;
}

// ---------------------------------------------------------------------------
// Form resources

const TEnumNames& GradientDirectionNames() {
  // A function-local static, built on the first call and returned by reference after that, so
  // every metaclass refers to this same list.
  static const TEnumNames names{"gdHorizontal", "gdVertical"};
  return names;
}

const TEnumNames& GDIPGradientNames() {
  static const TEnumNames names{"ggRadial", "ggVertical", "ggDiagonalForward", "ggDiagonalBackward"};
  return names;
}

const TMetaClass* TGradientBackground::StaticClass() {
  using C = TGradientBackground;
  // Steps declares the default 64, equal to its initializer; the two colours and the direction
  // declare none.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      ColorProperty("Color", &C::Color, &C::SetColor),
      ColorProperty("ColorTo", &C::ColorTo, &C::SetColorTo),
      Published("Direction", &C::Direction, &C::SetDirection).Names(GradientDirectionNames()),
      Published("Steps", &C::Steps, &C::SetSteps).Default(64),
  });
  return &Class;
}

const TMetaClass* TButtonAppearance::StaticClass() {
  using C = TButtonAppearance;
  using D = TGradientDirection;
  // Shared by the three hot, down and checked border defaults below, matching the header's
  // initializers. It matters only on the first call, when the static metaclass is built.
  const TColor border = RGB(10, 36, 106);
  // Each default equals the matching member initializer, including gdVertical for all four
  // gradient directions; CaptionFont, being an object, has no default.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      ColorProperty("Color", &C::Color, &C::SetColor).Default(clNone),
      ColorProperty("ColorTo", &C::ColorTo, &C::SetColorTo).Default(clNone),
      ColorProperty("ColorHot", &C::ColorHot, &C::SetColorHot).Default(RGB(182, 189, 210)),
      ColorProperty("ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo).Default(clNone),
      ColorProperty("ColorDown", &C::ColorDown, &C::SetColorDown).Default(RGB(133, 146, 181)),
      ColorProperty("ColorDownTo", &C::ColorDownTo, &C::SetColorDownTo).Default(clNone),
      ColorProperty("ColorChecked", &C::ColorChecked, &C::SetColorChecked).Default(RGB(212, 213, 216)),
      ColorProperty("ColorCheckedTo", &C::ColorCheckedTo, &C::SetColorCheckedTo).Default(clNone),
      ColorProperty("CaptionTextColor", &C::CaptionTextColor, &C::SetCaptionTextColor).Default(clBlack),
      ColorProperty("CaptionTextColorHot", &C::CaptionTextColorHot, &C::SetCaptionTextColorHot).Default(clBlack),
      ColorProperty("CaptionTextColorDown", &C::CaptionTextColorDown, &C::SetCaptionTextColorDown).Default(clBlack),
      ColorProperty("CaptionTextColorChecked", &C::CaptionTextColorChecked, &C::SetCaptionTextColorChecked)
          .Default(clBlack),
      Published("GradientDirection", &C::GradientDirection, &C::SetGradientDirection)
          .Names(GradientDirectionNames())
          .Default(D::gdVertical),
      Published("GradientDirectionHot", &C::GradientDirectionHot, &C::SetGradientDirectionHot)
          .Names(GradientDirectionNames())
          .Default(D::gdVertical),
      Published("GradientDirectionDown", &C::GradientDirectionDown, &C::SetGradientDirectionDown)
          .Names(GradientDirectionNames())
          .Default(D::gdVertical),
      Published("GradientDirectionChecked", &C::GradientDirectionChecked, &C::SetGradientDirectionChecked)
          .Names(GradientDirectionNames())
          .Default(D::gdVertical),
      ColorProperty("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(clNone),
      ColorProperty("BorderHotColor", &C::BorderHotColor, &C::SetBorderHotColor).Default(border),
      ColorProperty("BorderDownColor", &C::BorderDownColor, &C::SetBorderDownColor).Default(border),
      ColorProperty("BorderCheckedColor", &C::BorderCheckedColor, &C::SetBorderCheckedColor).Default(border),
      Published("CaptionFont", &C::CaptionFont, &C::SetCaptionFont),
  });
  return &Class;
}

const TMetaClass* TCaptionAppearance::StaticClass() {
  using C = TCaptionAppearance;
  // CaptionColor alone has no default, although its initializer is RGB(128, 128, 128); so, like
  // the glow state colours, it is written whatever its value.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      ColorProperty("CaptionColor", &C::CaptionColor, &C::SetCaptionColor),
      ColorProperty("CaptionColorTo", &C::CaptionColorTo, &C::SetCaptionColorTo).Default(clNone),
      ColorProperty("CaptionTextColor", &C::CaptionTextColor, &C::SetCaptionTextColor).Default(clWhite),
      ColorProperty("CaptionBorderColor", &C::CaptionBorderColor, &C::SetCaptionBorderColor).Default(clNone),
      ColorProperty("CaptionColorHot", &C::CaptionColorHot, &C::SetCaptionColorHot).Default(clNone),
      ColorProperty("CaptionColorHotTo", &C::CaptionColorHotTo, &C::SetCaptionColorHotTo).Default(clNone),
      ColorProperty("CaptionTextColorHot", &C::CaptionTextColorHot, &C::SetCaptionTextColorHot).Default(clWhite),
      ColorProperty("CaptionBorderColorHot", &C::CaptionBorderColorHot, &C::SetCaptionBorderColorHot)
          .Default(clNone),
  });
  return &Class;
}

const TMetaClass* TToolBarAppearance::StaticClass() {
  using C = TToolBarAppearance;
  // Color and ColorHot are object properties whose setters Assign into the owned gradients, so
  // reading a resource fills the existing parts rather than swapping them.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      ColorProperty("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(clNone),
      ColorProperty("BorderColorHot", &C::BorderColorHot, &C::SetBorderColorHot).Default(clNone),
      Published("Color", &C::Color, &C::SetColor),
      Published("ColorHot", &C::ColorHot, &C::SetColorHot),
  });
  return &Class;
}

const TMetaClass* TContainerAppearance::StaticClass() {
  using C = TContainerAppearance;
  // Neither property declares a default, although the initializers are clBtnShadow and true.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      ColorProperty("LineColor", &C::LineColor, &C::SetLineColor),
      Published("Line3D", &C::Line3D, &C::SetLine3D),
  });
  return &Class;
}

const TMetaClass* TQATAppearance::StaticClass() {
  using C = TQATAppearance;
  // Only Steps has a default, 64, equal to its initializer; the six colours declare none.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Steps", &C::Steps, &C::SetSteps).Default(64),
      ColorProperty("Color", &C::Color, &C::SetColor),
      ColorProperty("ColorTo", &C::ColorTo, &C::SetColorTo),
      ColorProperty("BorderColor", &C::BorderColor, &C::SetBorderColor),
      ColorProperty("FullSizeColor", &C::FullSizeColor, &C::SetFullSizeColor),
      ColorProperty("FullSizeColorTo", &C::FullSizeColorTo, &C::SetFullSizeColorTo),
      ColorProperty("FullSizeBorderColor", &C::FullSizeBorderColor, &C::SetFullSizeBorderColor),
  });
  return &Class;
}

const TMetaClass* TPersistence::StaticClass() {
  using C = TPersistence;
  // Location's names are given inline in the order of TPersistenceLocation, plRegistry then
  // plIniFile. Enabled declares no default, although it starts false.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Location", &C::Location, &C::SetLocation).Names({"plRegistry", "plIniFile"}),
      Published("Key", &C::Key, &C::SetKey),
      Published("Section", &C::Section, &C::SetSection),
      Published("Enabled", &C::Enabled, &C::SetEnabled),
  });
  return &Class;
}

namespace {

// A glow gradient kind, with its default.
TPropInfo GlowGradient(const String& Name, TGDIPGradient (TGlowButtonAppearance::*Get)() const,
                       void (TGlowButtonAppearance::*Set)(TGDIPGradient), TGDIPGradient Default) {
  // Wraps Published with the GDIP gradient names and a default, so each of the ten gradient kinds
  // below takes a single line.
  return Published(Name, Get, Set).Names(GDIPGradientNames()).Default(Default);
}

}  // namespace

// The normal and border colours and the gradient kinds have defaults; the
// state colours are always written.
const TMetaClass* TGlowButtonAppearance::StaticClass() {
  using C = TGlowButtonAppearance;
  using G = TGDIPGradient;
  // Each declared default equals the matching TValues initializer, for example BorderColorHot
  // 0xFF0000 and GradientMirrorChecked ggVertical; a change to an initializer needs the same
  // change here.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      ColorProperty("Color", &C::Color, &C::SetColor).Default(0xFFFFFF),
      ColorProperty("ColorTo", &C::ColorTo, &C::SetColorTo).Default(0xFFFFFF),
      ColorProperty("ColorMirror", &C::ColorMirror, &C::SetColorMirror).Default(0xC0C0C0),
      ColorProperty("ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo).Default(0xFFFFFF),
      ColorProperty("ColorHot", &C::ColorHot, &C::SetColorHot),
      ColorProperty("ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo),
      ColorProperty("ColorMirrorHot", &C::ColorMirrorHot, &C::SetColorMirrorHot),
      ColorProperty("ColorMirrorHotTo", &C::ColorMirrorHotTo, &C::SetColorMirrorHotTo),
      ColorProperty("ColorDown", &C::ColorDown, &C::SetColorDown),
      ColorProperty("ColorDownTo", &C::ColorDownTo, &C::SetColorDownTo),
      ColorProperty("ColorMirrorDown", &C::ColorMirrorDown, &C::SetColorMirrorDown),
      ColorProperty("ColorMirrorDownTo", &C::ColorMirrorDownTo, &C::SetColorMirrorDownTo),
      ColorProperty("ColorChecked", &C::ColorChecked, &C::SetColorChecked),
      ColorProperty("ColorCheckedTo", &C::ColorCheckedTo, &C::SetColorCheckedTo),
      ColorProperty("ColorMirrorChecked", &C::ColorMirrorChecked, &C::SetColorMirrorChecked),
      ColorProperty("ColorMirrorCheckedTo", &C::ColorMirrorCheckedTo, &C::SetColorMirrorCheckedTo),
      ColorProperty("ColorDisabled", &C::ColorDisabled, &C::SetColorDisabled),
      ColorProperty("ColorDisabledTo", &C::ColorDisabledTo, &C::SetColorDisabledTo),
      ColorProperty("ColorMirrorDisabled", &C::ColorMirrorDisabled, &C::SetColorMirrorDisabled),
      ColorProperty("ColorMirrorDisabledTo", &C::ColorMirrorDisabledTo, &C::SetColorMirrorDisabledTo),
      ColorProperty("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(0xC0C0C0),
      ColorProperty("BorderColorHot", &C::BorderColorHot, &C::SetBorderColorHot).Default(0xFF0000),
      ColorProperty("BorderColorDown", &C::BorderColorDown, &C::SetBorderColorDown).Default(0x800000),
      ColorProperty("BorderColorChecked", &C::BorderColorChecked, &C::SetBorderColorChecked).Default(0xFF0000),
      ColorProperty("BorderColorDisabled", &C::BorderColorDisabled, &C::SetBorderColorDisabled).Default(0x808080),
      GlowGradient("Gradient", &C::Gradient, &C::SetGradient, G::ggVertical),
      GlowGradient("GradientMirror", &C::GradientMirror, &C::SetGradientMirror, G::ggVertical),
      GlowGradient("GradientHot", &C::GradientHot, &C::SetGradientHot, G::ggRadial),
      GlowGradient("GradientMirrorHot", &C::GradientMirrorHot, &C::SetGradientMirrorHot, G::ggRadial),
      GlowGradient("GradientDown", &C::GradientDown, &C::SetGradientDown, G::ggRadial),
      GlowGradient("GradientMirrorDown", &C::GradientMirrorDown, &C::SetGradientMirrorDown, G::ggRadial),
      GlowGradient("GradientChecked", &C::GradientChecked, &C::SetGradientChecked, G::ggRadial),
      GlowGradient("GradientMirrorChecked", &C::GradientMirrorChecked, &C::SetGradientMirrorChecked, G::ggVertical),
      GlowGradient("GradientDisabled", &C::GradientDisabled, &C::SetGradientDisabled, G::ggRadial),
      GlowGradient("GradientMirrorDisabled", &C::GradientMirrorDisabled, &C::SetGradientMirrorDisabled,
                   G::ggRadial),
  });
  return &Class;
}
