/*
 * Builds and copies the appearance records of the pager's tabs, tab groups and Vista-style
 * backgrounds, and declares the published properties through which forms store them. Each owned
 * part, such as a font, background or sub-look, is made by a factory handed to its holder. Parts
 * that report changes get an OnChange handler that calls their owner's DoChange, so an edit deep
 * in a group look reaches the group item and then its TTabGroups collection. AssignFrom copies
 * field by field. Where a setter or an Assign can run change handlers that may free the record, a
 * TLiveGuard stops the copy once the object is gone.
 */
#include "components/office/OxTabAppearance.h"

// This is the default font of the pager's records, Tahoma at 8 points. The caller takes the new
// font, and each record passes this function to its font holder as the factory.
TFont* MakePagerFont() {
  auto* font = new TFont();
  font->SetName("Tahoma");
  font->SetSize(8);
  return font;
}

// The background part forwards its change notices to this tab look's DoChange, so whoever watches
// the tab look also hears of background edits.
TCustomTabAppearance::TCustomTabAppearance()
    : FFont(MakePagerFont), FBackGround([this] {
        auto* part = new TGradientBackground();
        part->SetOnChange([this](TObject*) { DoChange(); });
        return part;
      }) {}

TCustomTabAppearance::~TCustomTabAppearance() = default;

// A source of another class falls back to the base assignment. The colours and gradient kinds are
// written straight to the fields. The font, the two text colours and the background go through
// Assign or their setters instead.
void TCustomTabAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TCustomTabAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FBorderColor = source->FBorderColor;
  FBorderColorHot = source->FBorderColorHot;
  FBorderColorSelected = source->FBorderColorSelected;
  FBorderColorSelectedHot = source->FBorderColorSelectedHot;
  FBorderColorDisabled = source->FBorderColorDisabled;
  FBorderColorDown = source->FBorderColorDown;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FColorHot = source->FColorHot;
  FColorHotTo = source->FColorHotTo;
  FColorSelected = source->FColorSelected;
  FColorSelectedTo = source->FColorSelectedTo;
  FColorDisabled = source->FColorDisabled;
  FColorDisabledTo = source->FColorDisabledTo;
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
  FColorMirrorHot = source->FColorMirrorHot;
  FColorMirrorHotTo = source->FColorMirrorHotTo;
  FColorMirrorSelected = source->FColorMirrorSelected;
  FColorMirrorSelectedTo = source->FColorMirrorSelectedTo;
  FColorMirrorDisabled = source->FColorMirrorDisabled;
  FColorMirrorDisabledTo = source->FColorMirrorDisabledTo;
  FTextColorSelected = source->FTextColorSelected;
  FTextColorDisabled = source->FTextColorDisabled;
  FGradient = source->FGradient;
  FGradientHot = source->FGradientHot;
  FGradientSelected = source->FGradientSelected;
  FGradientDisabled = source->FGradientDisabled;
  FGradientMirror = source->FGradientMirror;
  FGradientMirrorHot = source->FGradientMirrorHot;
  FGradientMirrorSelected = source->FGradientMirrorSelected;
  FGradientMirrorDisabled = source->FGradientMirrorDisabled;
  FFont->Assign(source->FFont.Get());
  SetTextColor(source->FTextColor);
  SetTextColorHot(source->FTextColorHot);
  FBackGround->Assign(source->FBackGround.Get());
}

// The five colours are written directly, while the gradient kinds go through their setters. The
// guard skips the second setter when the first one's change handling has freed this face.
void TTwoPartFace::CopyFace(const TTwoPartFace& Source) {
  FColor = Source.FColor;
  FColorTo = Source.FColorTo;
  FColorMirror = Source.FColorMirror;
  FColorMirrorTo = Source.FColorMirrorTo;
  FBorderColor = Source.FBorderColor;
  const TLiveGuard alive(this);
  SetGradient(Source.FGradient);
  if (alive) SetGradientMirror(Source.FGradientMirror);
}

// The step count is copied before the shared face. A source that is not a Vista background goes to
// the base assignment.
void TVistaBackground::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TVistaBackground*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FSteps = source->FSteps;
  CopyFace(*source);
}

TVistaTextBackground::TVistaTextBackground() : FFont(MakePagerFont) {}

TVistaTextBackground::~TVistaTextBackground() = default;

// The base copy runs first, so the steps and face are taken from any Vista background. The text
// colour and font are copied only when the source also carries text.
void TVistaTextBackground::AssignFrom(const TPersistent* Source) {
  TVistaBackground::AssignFrom(Source);
  const auto* source = dynamic_cast<const TVistaTextBackground*>(Source);
  if (!source) return;
  SetTextColor(source->FTextColor);
  FFont->Assign(source->FFont.Get());
}

// Each of the four sub-looks (caption, page, toolbar and tab) forwards its changes to this group
// look's DoChange.
TGroupAppearance::TGroupAppearance()
    : TTwoPartFace(RGB(172, 184, 163)),
      FFont(MakePagerFont),
      FCaptionAppearance([this] {
        auto* part = new TCaptionAppearance();
        part->SetOnChange([this](TObject*) { DoChange(); });
        return part;
      }),
      FPageAppearance([this] {
        auto* part = new TVistaBackground();
        part->SetOnChange([this](TObject*) { DoChange(); });
        return part;
      }),
      FToolBarAppearance([this] {
        auto* part = new TToolBarAppearance();
        part->SetOnChange([this](TObject*) { DoChange(); });
        return part;
      }),
      FTabAppearance([this] {
        auto* part = new TCustomTabAppearance();
        part->SetOnChange([this](TObject*) { DoChange(); });
        return part;
      }) {}

TGroupAppearance::~TGroupAppearance() = default;

// Each part that changes tells this look's handler, which may free it: what
// comes after is then not copied.
void TGroupAppearance::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TGroupAppearance*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  const TLiveGuard alive(this);
  FCaptionAppearance->Assign(source->FCaptionAppearance.Get());
  if (alive) FPageAppearance->Assign(source->FPageAppearance.Get());
  if (alive) FTabAppearance->Assign(source->FTabAppearance.Get());
  // After the sub-looks, the plain values are copied, then the font, then the face, which guards
  // its own setters.
  if (!alive) return;
  FSteps = source->FSteps;
  FTextColor = source->FTextColor;
  FFont->Assign(source->FFont.Get());
  CopyFace(*source);
}

// A change in the group look reaches the owning collection through NotifyGroups.
TTabGroupItem::TTabGroupItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FGroupAppearance([this] {
        auto* part = new TGroupAppearance();
        part->SetOnChange([this](TObject*) { NotifyGroups(); });
        return part;
      }) {}

TTabGroupItem::~TTabGroupItem() = default;

// With DefaultAppearance set, the item's own look is ignored and the caller's shared default is
// returned, even when that default is null.
const TGroupAppearance* TTabGroupItem::AppearanceFor(const TGroupAppearance* Default) const {
  return FDefaultAppearance ? Default : FGroupAppearance.Get();
}

// Each value that changes tells the groups, whose handler may free them
// with this item: the values after it are then not copied.
void TTabGroupItem::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TTabGroupItem*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  const TLiveGuard alive(this);
  SetCaption(source->FCaption);
  if (alive) SetImageIndex(source->FImageIndex);
  if (alive) SetTabIndexStart(source->FTabIndexStart);
  if (alive) SetTabIndexEnd(source->FTabIndexEnd);
}

// Only an owner that is a TTabGroups collection is told. An item in no collection, or in another
// kind of collection, raises no notice.
void TTabGroupItem::NotifyGroups() {
  if (auto* groups = dynamic_cast<TTabGroups*>(Collection())) groups->DoChange();
}

// The item factory has the base collection make TTabGroupItem entries, which the static casts in
// Items and Add rely on.
TTabGroups::TTabGroups(TPersistent* AOwner)
    : TCollection([](TCollection* Owner) { return new TTabGroupItem(Owner); }, AOwner) {}

TTabGroupItem* TTabGroups::Items(int Index) const {
  return static_cast<TTabGroupItem*>(TCollection::Items(Index));
}

TTabGroupItem* TTabGroups::Add() { return static_cast<TTabGroupItem*>(TCollection::Add()); }

// The margins and height are copied through the setters rather than the fields.
void TATBTabSettings::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TATBTabSettings*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  SetLeftMargin(source->FLeftMargin);
  SetRightMargin(source->FRightMargin);
  SetHeight(source->FHeight);
  SetStartMargin(source->FStartMargin);
  SetEndMargin(source->FEndMargin);
}

// This keeps Min at or below Max: a larger value is dropped without notice. For example, with Max
// 10, SetMin(12) leaves Min unchanged, so when moving both ends upward, set Max before Min.
void TATBTabScroller::SetMin(int Value) {
  if (Value <= FMax) FMin = Value;
}

// This is the mirror rule: a value below Min is ignored. For example, with Min 5, SetMax(3)
// changes nothing, so when lowering both ends, set Min first.
void TATBTabScroller::SetMax(int Value) {
  if (Value >= FMin) FMax = Value;
}

// ---------------------------------------------------------------------------
// Form resources

#define OX_COLOR(Name) ColorProperty(#Name, &C::Name, &C::Set##Name)
// OX_GRADIENT publishes a gradient kind under the names of the TGDIPGradient values. Both macros
// need C to name the class being declared, and they bind the property to the getter of the same
// name and its Set-prefixed setter.
#define OX_GRADIENT(Name) Published(#Name, &C::Name, &C::Set##Name).Names(GDIPGradientNames())

// Every tab colour is written: none has a default.
const TMetaClass* TCustomTabAppearance::StaticClass() {
  using C = TCustomTabAppearance;
  // The class record is built on the first call and shared by every later one.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      OX_COLOR(BorderColor),
      OX_COLOR(BorderColorHot),
      OX_COLOR(BorderColorSelected),
      OX_COLOR(BorderColorSelectedHot),
      OX_COLOR(BorderColorDisabled),
      OX_COLOR(BorderColorDown),
      OX_COLOR(Color),
      OX_COLOR(ColorTo),
      OX_COLOR(ColorHot),
      OX_COLOR(ColorHotTo),
      OX_COLOR(ColorSelected),
      OX_COLOR(ColorSelectedTo),
      OX_COLOR(ColorDisabled),
      OX_COLOR(ColorDisabledTo),
      OX_COLOR(ColorMirror),
      OX_COLOR(ColorMirrorTo),
      OX_COLOR(ColorMirrorHot),
      OX_COLOR(ColorMirrorHotTo),
      OX_COLOR(ColorMirrorSelected),
      OX_COLOR(ColorMirrorSelectedTo),
      OX_COLOR(ColorMirrorDisabled),
      OX_COLOR(ColorMirrorDisabledTo),
      OX_GRADIENT(Gradient),
      OX_GRADIENT(GradientHot),
      OX_GRADIENT(GradientSelected),
      OX_GRADIENT(GradientDisabled),
      OX_GRADIENT(GradientMirror),
      OX_GRADIENT(GradientMirrorHot),
      OX_GRADIENT(GradientMirrorSelected),
      OX_GRADIENT(GradientMirrorDisabled),
      OX_COLOR(TextColor),
      OX_COLOR(TextColorHot),
      OX_COLOR(TextColorSelected),
      OX_COLOR(TextColorDisabled),
      Published("Font", &C::Font, &C::SetFont),
  });
  return &Class;
}

const TMetaClass* TTabAppearance::StaticClass() {
  using C = TTabAppearance;
  // Only the background is added to what the custom tab look publishes.
  static const TMetaClass Class = DeclareClass<C, TCustomTabAppearance>({
      Published("BackGround", &C::BackGround, &C::SetBackGround),
  });
  return &Class;
}

// The face publishes nothing itself: each record lists the face's
// properties in its own order (TwoPartFace).
const TMetaClass* TTwoPartFace::StaticClass() {
  static const TMetaClass Class = DeclareClass<TTwoPartFace, TPersistent>();
  return &Class;
}

namespace {

// A two-part face's colours and border, what the record adds between them
// and the gradient kinds, then the kinds: the order the records publish.
std::vector<TPropInfo> TwoPartFace(std::vector<TPropInfo> BeforeGradients) {
  using C = TTwoPartFace;
  // For example, TwoPartFace({TextColor}) yields Color, ColorTo, ColorMirror, ColorMirrorTo,
  // BorderColor, TextColor, Gradient and GradientMirror, in that order.
  std::vector<TPropInfo> properties{
      OX_COLOR(Color), OX_COLOR(ColorTo), OX_COLOR(ColorMirror), OX_COLOR(ColorMirrorTo), OX_COLOR(BorderColor),
  };
  for (TPropInfo& info : BeforeGradients) properties.push_back(std::move(info));
  properties.push_back(OX_GRADIENT(Gradient));
  properties.push_back(OX_GRADIENT(GradientMirror));
  return properties;
}

}  // namespace

const TMetaClass* TVistaBackground::StaticClass() {
  using C = TVistaBackground;
  // Steps comes first, with default 64, ahead of the face's properties, and nothing is inserted
  // before the gradient kinds.
  static const TMetaClass Class = DeclareClass<C, TTwoPartFace>([] {
    std::vector<TPropInfo> properties{Published("Steps", &C::Steps, &C::SetSteps).Default(64)};
    for (TPropInfo& info : TwoPartFace({})) properties.push_back(std::move(info));
    return properties;
  }());
  return &Class;
}

const TMetaClass* TVistaTextBackground::StaticClass() {
  using C = TVistaTextBackground;
  // The text colour and font follow the inherited background properties.
  static const TMetaClass Class = DeclareClass<C, TVistaBackground>({
      OX_COLOR(TextColor),
      Published("Font", &C::Font, &C::SetFont),
  });
  return &Class;
}

const TMetaClass* TGroupAppearance::StaticClass() {
  using C = TGroupAppearance;
  // The text colour sits between the border colour and the gradient kinds. The font and the four
  // sub-looks come after them.
  static const TMetaClass Class = DeclareClass<C, TTwoPartFace>([] {
    std::vector<TPropInfo> properties = TwoPartFace({OX_COLOR(TextColor)});
    properties.push_back(Published("Font", &C::Font, &C::SetFont));
    properties.push_back(Published("CaptionAppearance", &C::CaptionAppearance, &C::SetCaptionAppearance));
    properties.push_back(Published("PageAppearance", &C::PageAppearance, &C::SetPageAppearance));
    properties.push_back(Published("ToolBarAppearance", &C::ToolBarAppearance, &C::SetToolBarAppearance));
    properties.push_back(Published("TabAppearance", &C::TabAppearance, &C::SetTabAppearance));
    return properties;
  }());
  return &Class;
}

#undef OX_COLOR
#undef OX_GRADIENT

const TMetaClass* TTabGroupItem::StaticClass() {
  using C = TTabGroupItem;
  // The caption alignment is stored by the names listed here, in that order.
  static const TMetaClass Class = DeclareClass<C, TCollectionItem>({
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment)
          .Names({"taLeftJustify", "taRightJustify", "taCenter"}),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex),
      Published("TabIndexStart", &C::TabIndexStart, &C::SetTabIndexStart),
      Published("TabIndexEnd", &C::TabIndexEnd, &C::SetTabIndexEnd),
      Published("DefaultAppearance", &C::DefaultAppearance, &C::SetDefaultAppearance),
      Published("GroupAppearance", &C::GroupAppearance, &C::SetGroupAppearance),
  });
  return &Class;
}

const TMetaClass* TATBTabSettings::StaticClass() {
  using C = TATBTabSettings;
  // The defaults are margins 4, height 26, start margin 60 and spacing 4. EndMargin has no
  // default, so it is always written.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("LeftMargin", &C::LeftMargin, &C::SetLeftMargin).Default(4),
      Published("RightMargin", &C::RightMargin, &C::SetRightMargin).Default(4),
      Published("Height", &C::Height, &C::SetHeight).Default(26),
      Published("StartMargin", &C::StartMargin, &C::SetStartMargin).Default(60),
      Published("EndMargin", &C::EndMargin, &C::SetEndMargin),
      Published("Spacing", &C::Spacing, &C::SetSpacing).Default(4),
  });
  return &Class;
}
