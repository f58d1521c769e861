/*
 * Keeps the look shared by the toolbars that register with it, and tells each registered control
 * of a change through ToolBarStylerChanged with a StylerChange code. Its parts are built by
 * factories given in the constructor, and most are wrapped in Forwarding with the code their
 * changes carry. Setters compare first and raise Changed only on a real change, though a few raise
 * it every time. The setters that assign fonts or pictures raise it only if the styler survived
 * the copy. TOxToolBarOfficeStyler adds a Style that writes the matching scheme, follows the
 * system theme through a notifier window when AutoThemeAdapt is set, and streams Style before the
 * values it overrides.
 */
#include "components/office/OxToolBarStylers.h"

#include <algorithm>

#include "components/office/OxToolBarSchemes.h"
#include "framework/core/LiveSteps.h"

// Each part is built by the factory given here. FColorHot starts with both colours clNone; it, the
// pictures, the fonts and the button appearance are not wrapped in Forwarding.
TCustomOxToolBarStyler::TCustomOxToolBarStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FInternalMenuStyler(new TOxMenuStyler(this)),
      FBackGround([] { return new TBitmap(); }),
      FDragGripImage([] { return new TBitmap(); }),
      FRightHandleImage([] { return new TBitmap(); }),
      FButtonAppearance([] { return new TButtonAppearance(); }),
      FCaptionAppearance([this] { return Forwarding(new TCaptionAppearance(), StylerChange::Colors); }),
      FCaptionFont([] { return new TFont(); }),
      FFont([] { return new TFont(); }),
      FColor([this] { return Forwarding(new TGradientBackground(), StylerChange::Colors); }),
      FColorHot([] {
        auto* part = new TGradientBackground();
        part->SetColor(clNone);
        part->SetColorTo(clNone);
        return part;
      }),
      FDockColor([this] { return Forwarding(new TGradientBackground(), StylerChange::Colors); }),
      FGlowButtonAppearance([this] { return Forwarding(new TGlowButtonAppearance(), StylerChange::GlowButtons); }),
      FCompactGlowButtonAppearance(
          [this] { return Forwarding(new TGlowButtonAppearance(), StylerChange::GlowButtons); }),
      FContainerAppearance([this] { return Forwarding(new TContainerAppearance(), StylerChange::Container); }),
      FGroupAppearance([this] { return Forwarding(new TGroupAppearance(), StylerChange::Pager); }),
      FPageAppearance([this] { return Forwarding(new TVistaBackground(), StylerChange::Pager); }),
      FPagerCaption([this] { return Forwarding(new TVistaTextBackground(), StylerChange::PagerCaption); }),
      FQATAppearance([this] { return Forwarding(new TQATAppearance(), StylerChange::QAT); }),
      FTabAppearance([this] { return Forwarding(new TTabAppearance(), StylerChange::Pager); }) {
  // The internal menu styler is owned by this styler; ActiveMenuStyler falls back to it.
  FInternalMenuStyler->SetName("InternalMenuStyler");
}

TCustomOxToolBarStyler::~TCustomOxToolBarStyler() = default;

// Answers the chosen styler when one is set, otherwise the one that FOwn points to.
TCustomOxToolBarStyler* TStylerInEffect::Get() const {
  if (TCustomOxToolBarStyler* chosen = FChosen) return chosen;
  return *FOwn;
}

void TCustomOxToolBarStyler::ForwardChanges(TOxSettingsRecord& Record, int Code) {
  // The handler holds this styler, so every change of the record raises Changed with the code
  // given here.
  Record.SetOnChange([this, Code](TObject*) { Changed(Code); });
}

void TCustomOxToolBarStyler::RegisterControl(TComponent* Control) {
  // A null control is ignored. A control registered twice is listed twice, and FreeNotification
  // makes sure the styler hears opRemove when the control is freed.
  if (!Control) return;
  FControls.push_back(Control);
  Control->FreeNotification(this);
}

void TCustomOxToolBarStyler::UnregisterControl(TComponent* Control) {
  const auto found = std::find(FControls.begin(), FControls.end(), Control);
  // Removes only the first entry, so a control registered twice stays registered once.
  if (found != FControls.end()) FControls.erase(found);
}

void TCustomOxToolBarStyler::Unregister(TCustomOxToolBarStyler* Styler, TComponent* Control) {
  const TComponent* component = Styler;
  // A null styler, or one that is already being destroyed, is not asked to unregister anything.
  if (component && !component->ComponentState().Contains(TComponentStateFlag::csDestroying))
    Styler->UnregisterControl(Control);
}

bool TCustomOxToolBarStyler::IsRegistered(const TComponent* Control) const {
  return std::find(FControls.begin(), FControls.end(), Control) != FControls.end();
}

void TCustomOxToolBarStyler::Changed(int Code) {
  // A change raised while changes are held is dropped, not queued. Loaded therefore raises one
  // change of its own after releasing them.
  if (FHoldChanges) return;
  // Each control still registered when its turn comes is told: a receiver
  // may unregister itself or others on the way, free them, or free the
  // styler, which ends the round.
  ForEachLiving(
      FControls,
      [this, Code](TComponent* Control) {
        // A control is told only if it is still registered, is a TCustomControl, and implements
        // IToolBarStylerClient.
        if (!IsRegistered(Control) || !dynamic_cast<TCustomControl*>(Control)) return;
        if (auto* client = dynamic_cast<IToolBarStylerClient*>(Control)) client->ToolBarStylerChanged(Code);
      },
      this);
}

void TCustomOxToolBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Nothing is cleaned up while this styler is being destroyed, and nothing happens for operations
  // other than opRemove.
  if (ComponentState().Contains(TComponentStateFlag::csDestroying) || Operation != TOperation::opRemove) return;
  // Losing the assigned menu styler clears it through SetOxMenuStyler, which also raises a
  // MenuStyler change. The control list is not scrubbed in that case.
  if (FOxMenuStyler.Names(AComponent)) return SetOxMenuStyler(nullptr);
  // Every registration goes: a control registered twice is freed only once.
  std::erase(FControls, AComponent);
}

void TCustomOxToolBarStyler::SetOxMenuStyler(TCustomOxMenuStyler* Value) {
  // There is no equality check: every call asks for a free notification and raises a MenuStyler
  // change.
  FOxMenuStyler = Value;
  if (Value) Value->FreeNotification(this);
  Changed(StylerChange::MenuStyler);
}

TCustomOxMenuStyler* TCustomOxToolBarStyler::ActiveMenuStyler() const {
  // The assigned menu styler if there is one, otherwise the internal one, so the answer is never
  // null.
  if (TCustomOxMenuStyler* own = FOxMenuStyler) return own;
  return FInternalMenuStyler;
}

// Every colour field goes through Update with the Colors code.
void TCustomOxToolBarStyler::UpdateColor(TColor& Field, TColor Value) { Update(Field, Value, StylerChange::Colors); }

template <class T>
void TCustomOxToolBarStyler::Update(T& Field, const T& Value, int Code) {
  // An equal value raises nothing. Otherwise the field is written before Changed, so that
  // receivers read the new value.
  if (Field == Value) return;
  Field = Value;
  Changed(Code);
}

// A font or picture tells its own handlers as it takes the copy; they may
// free this styler, which then tells no toolbar.
void TCustomOxToolBarStyler::SetBackGround(const TBitmap* Value) {
  if (StepsWhileAlive(this, {[this, Value] { FBackGround->Assign(Value); }})) Changed(StylerChange::Background);
}

void TCustomOxToolBarStyler::SetBackGroundTransparent(bool Value) {
  Update(FBackGroundTransparent, Value, StylerChange::Background);
}

void TCustomOxToolBarStyler::SetBackGroundDisplay(TBackGroundDisplay Value) {
  Update(FBackGroundDisplay, Value, StylerChange::Background);
}

void TCustomOxToolBarStyler::SetCaptionFont(const TFont* Value) {
  if (StepsWhileAlive(this, {[this, Value] { FCaptionFont->Assign(Value); }})) Changed(StylerChange::Colors);
}

void TCustomOxToolBarStyler::SetFont(const TFont* Value) {
  // A font change is sent with the Background code, the same as the picture's; the caption font
  // uses Colors.
  if (StepsWhileAlive(this, {[this, Value] { FFont->Assign(Value); }})) Changed(StylerChange::Background);
}

void TCustomOxToolBarStyler::SetCompactGlowButtonAppearance(const TGlowButtonAppearance* Value) {
  // Copies Value into the part held here instead of keeping the pointer. This is why ApplyGlow can
  // pass the styler's own glow part to seed the compact one.
  FCompactGlowButtonAppearance->Assign(Value);
}

void TCustomOxToolBarStyler::SetGlowButtonAppearance(const TGlowButtonAppearance* Value) {
  FGlowButtonAppearance->Assign(Value);
}

void TCustomOxToolBarStyler::SetDragGripStyle(TDragGripStyle Value) {
  Update(FDragGripStyle, Value, StylerChange::DragGrip);
}

void TCustomOxToolBarStyler::SetFloatingWindowBorderWidth(int Value) {
  Update(FFloatingWindowBorderWidth, Value, StylerChange::Colors);
}

void TCustomOxToolBarStyler::SetRightHandleImage(const TBitmap* Value) {
  if (StepsWhileAlive(this, {[this, Value] { FRightHandleImage->Assign(Value); }})) Changed(StylerChange::Colors);
}

void TCustomOxToolBarStyler::SetRoundEdges(bool Value) {
  // Unlike most setters, this one raises a change even when the value is unchanged.
  FRoundEdges = Value;
  Changed(StylerChange::Colors);
}

void TCustomOxToolBarStyler::SetBevel(TBevelCut Value) { Update(FBevel, Value, StylerChange::Colors); }

void TCustomOxToolBarStyler::SetUseBevel(bool Value) { Update(FUseBevel, Value, StylerChange::Colors); }

// Each part taken tells the toolbars, whose handlers and window procedures
// may free this styler or the source: the rest is then left.
void TCustomOxToolBarStyler::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TCustomOxToolBarStyler*>(Source);
  // A source that is not a toolbar styler goes to the base class.
  if (!source) return TComponent::AssignFrom(Source);
  // Each step runs only while both stylers live. Only these settings are copied: ColorHot,
  // CaptionFont, the glow, container, group, page, pager caption, QAT and tab parts, and the bevel
  // and round-edge settings are left as they are.
  StepsWhileAlive(
      {this, source},
      {[=, this] {
         // Copies into whichever menu styler is active here, which may be the internal one, and
         // only when the source has one assigned.
         if (source->FOxMenuStyler) ActiveMenuStyler()->Assign(source->FOxMenuStyler);
       },
       [=, this] { FColor->Assign(source->FColor.Get()); }, [=, this] { FDockColor->Assign(source->FDockColor.Get()); },
       [=, this] { FBackGround->Assign(source->FBackGround.Get()); },
       [=, this] { SetBackGroundTransparent(source->FBackGroundTransparent); },
       [=, this] { SetBackGroundDisplay(source->FBackGroundDisplay); },
       [=, this] { FFont->Assign(source->FFont.Get()); }, [=, this] { SetDragGripStyle(source->FDragGripStyle); },
       [=, this] { FDragGripImage->Assign(source->FDragGripImage.Get()); },
       [=, this] { FRightHandleImage->Assign(source->FRightHandleImage.Get()); },
       [=, this] { SetFloatingWindowBorderColor(source->FFloatingWindowBorderColor); },
       [=, this] { SetFloatingWindowBorderWidth(source->FFloatingWindowBorderWidth); },
       [=, this] { FCaptionAppearance->Assign(source->FCaptionAppearance.Get()); },
       [=, this] { SetButtonAppearance(source->FButtonAppearance.Get()); }});
}

namespace {

// The first windowed control up the owner chain, which hears of theme changes.
TWinControl* WindowedOwnerOf(TComponent* Component) {
  // The search starts with the component itself, and answers null when no owner is windowed.
  for (TComponent* owner = Component; owner; owner = owner->Owner())
    if (auto* control = dynamic_cast<TWinControl*>(owner)) return control;
  return nullptr;
}

}  // namespace

TOxToolBarOfficeStyler::TOxToolBarOfficeStyler(TComponent* AOwner)
    : TCustomOxToolBarStyler(AOwner), FNotifier(new TNotifierWindow(this)) {
  // The notifier window is parented to the first windowed owner, which may be null.
  FNotifier->SetParent(WindowedOwnerOf(AOwner));
  FNotifier->SetOnThemeChange([this](TObject*) { ThemeChanged(); });
  // SetStyle returns early when the value equals FStyle. Setting bsWindowsXP first means that,
  // whatever FStyle starts as, the Blue call below differs from it. For example, if FStyle starts
  // as Blue, the first call applies XP and the second applies Blue again, so Blue's scheme is
  // always really written.
  SetStyle(TToolBarStyle::bsWindowsXP);
  SetStyle(TToolBarStyle::bsOffice2003Blue);
}

TOxToolBarOfficeStyler::~TOxToolBarOfficeStyler() {
  // Destroying marks the styler, so Notification and Unregister ignore it from here on. The theme
  // handler is then detached so that it no longer calls ThemeChanged.
  Destroying();
  if (FNotifier) FNotifier->SetOnThemeChange(nullptr);
}

void TOxToolBarOfficeStyler::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomOxToolBarStyler::Notification(AComponent, Operation);
  // Forgets the notifier window when it is the component being removed, which is why the
  // destructor checks FNotifier.
  if (Operation == TOperation::opRemove) FNotifier.Forget(AComponent);
}

void TOxToolBarOfficeStyler::SetStyle(TToolBarStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // The applied style reads bsCustom while the scheme is being written. Afterwards bsOfficeXP is
  // reported as bsWindowsXP, bsOffice2003Classic stays bsCustom, and any other style reports
  // itself. For bsCustom nothing is written and the style stays bsCustom.
  SetAppliedStyle(TToolBarStyle::bsCustom);
  ApplyToolBarScheme(*this, Value);
  if (Value == TToolBarStyle::bsOfficeXP) SetAppliedStyle(TToolBarStyle::bsWindowsXP);
  else if (Value != TToolBarStyle::bsOffice2003Classic) SetAppliedStyle(Value);
  // One final Colors change always follows, on top of whatever the scheme's setters raised.
  Changed(StylerChange::Colors);
}

void TOxToolBarOfficeStyler::ThemeChanged() {
  if (!AutoThemeAdapt()) return;
  // Maps the detected scheme codes 1, 2 and 3 to Blue, Olive and Silver; any other answer gives
  // Classic. Nothing changes unless AutoThemeAdapt is set.
  switch (DetectThemeColorScheme()) {
    case 1: SetStyle(TToolBarStyle::bsOffice2003Blue); break;
    case 2: SetStyle(TToolBarStyle::bsOffice2003Olive); break;
    case 3: SetStyle(TToolBarStyle::bsOffice2003Silver); break;
    default: SetStyle(TToolBarStyle::bsOffice2003Classic); break;
  }
}

void TOxToolBarOfficeStyler::Loaded() {
  // The changes raised while properties load and the theme adapts are held and dropped, and one
  // Colors change is sent at the end. Theme adaptation is skipped at design time.
  HoldChanges(true);
  TCustomOxToolBarStyler::Loaded();
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) ThemeChanged();
  HoldChanges(false);
  Changed(StylerChange::Colors);
}

// ---------------------------------------------------------------------------
// Form resources

namespace {

// The scheme reading applies when it meets Style (bsCustom keeps the
// constructor's Blue).
const TToolBarScheme& SchemeReadFor(TToolBarStyle Style) {
  // A style with no row falls back to Blue's row, the one the constructor leaves in place.
  const TToolBarScheme* scheme = ToolBarSchemeOf(Style);
  return scheme ? *scheme : *ToolBarSchemeOf(TToolBarStyle::bsOffice2003Blue);
}

// A setting with a streaming default that the schemes also write. Style is
// read first and its scheme applied, so a value equal to the default is
// still written when the scheme would put another one in its place (the
// rule stands in for the default, which would keep it out).
template <class V>
TPropInfo SchemeSetting(TPropInfo Info, V (TCustomOxToolBarStyler::*Get)() const, V TToolBarScheme::*Field,
                        V Default) {
  return std::move(Info).Stored([Get, Field, Default](const TPersistent* Instance) {
    // The cast holds because this rule is attached only to TOxToolBarOfficeStyler's properties.
    const auto* styler = static_cast<const TOxToolBarOfficeStyler*>(Instance);
    const V value = (styler->*Get)();
    // Example: FloatingWindowBorderWidth has default 2, and bsOffice2007Luna's row gives 1. A Luna
    // styler with width 2 equals the default but not the scheme, so it is stored, and reading it
    // back overrides the 1 that Style wrote. With Blue, whose row gives 2, it is left out and
    // Style restores it.
    return value != Default || value != SchemeReadFor(styler->Style()).*Field;
  });
}

}  // namespace

// Style comes first: reading applies its scheme, then the settings the
// resource holds replace single values of it.
const TMetaClass* TOxToolBarOfficeStyler::StaticClass() {
  using C = TOxToolBarOfficeStyler;
  using B = TCustomOxToolBarStyler;
  using S = TToolBarScheme;
  // Properties are read in this order, so Style comes first. Its default of Blue matches the
  // constructor, so a Blue styler stores no Style at all.
  static const TMetaClass Class = DeclareClass<C, TCustomOxToolBarStyler>({
      Published("Style", &C::Style, &C::SetStyle)
          .Names({"bsOffice2003Blue", "bsOffice2003Silver", "bsOffice2003Olive", "bsOffice2003Classic",
                  "bsOffice2007Luna", "bsOffice2007Obsidian", "bsWindowsXP", "bsWhidbeyStyle", "bsCustom",
                  "bsOffice2007Silver", "bsOfficeXP"})
          .Default(TToolBarStyle::bsOffice2003Blue),
      Published<C>("AutoThemeAdapt", &B::AutoThemeAdapt, &B::SetAutoThemeAdapt).Default(false),
      Published<C>("OxMenuStyler", &B::OxMenuStyler, &B::SetOxMenuStyler),
      Published<C>("BackGround", &B::BackGround, &B::SetBackGround),
      Published<C>("BackGroundTransparent", &B::BackGroundTransparent, &B::SetBackGroundTransparent).Default(true),
      Published<C>("BackGroundDisplay", &B::BackGroundDisplay, &B::SetBackGroundDisplay)
          .Names({"bdTile", "bdCenter", "bdStretch"})
          .Default(TBackGroundDisplay::bdTile),
      ColorProperty<B>("BorderColor", &B::BorderColor, &B::SetBorderColor).Default(clNone),
      SchemeSetting(ColorProperty<B>("BorderColorHot", &B::BorderColorHot, &B::SetBorderColorHot),
                    &B::BorderColorHot, &S::BorderColorHot, clNone),
      Published<C>("ButtonAppearance", &B::ButtonAppearance, &B::SetButtonAppearance),
      Published<C>("CaptionAppearance", &B::CaptionAppearance, &B::SetCaptionAppearance),
      Published<C>("CaptionFont", &B::CaptionFont, &B::SetCaptionFont),
      Published<C>("Color", &B::Color, &B::SetColor),
      Published<C>("ColorHot", &B::ColorHot, &B::SetColorHot),
      Published<C>("CompactGlowButtonAppearance", &B::CompactGlowButtonAppearance,
                   &B::SetCompactGlowButtonAppearance),
      Published<C>("ContainerAppearance", &B::ContainerAppearance, &B::SetContainerAppearance),
      Published<C>("DockColor", &B::DockColor, &B::SetDockColor),
      Published<C>("DragGripImage", &B::DragGripImage, &B::SetDragGripImage),
      SchemeSetting(Published<C>("DragGripStyle", &B::DragGripStyle, &B::SetDragGripStyle)
                        .Names({"dsDots", "dsSingleLine", "dsDoubleLine", "dsFlatDots", "dsNone"}),
                    &B::DragGripStyle, &S::DragGripStyle, TDragGripStyle::dsDots),
      ColorProperty<B>("FloatingWindowBorderColor", &B::FloatingWindowBorderColor, &B::SetFloatingWindowBorderColor),
      SchemeSetting(Published<C>("FloatingWindowBorderWidth", &B::FloatingWindowBorderWidth,
                                 &B::SetFloatingWindowBorderWidth),
                    &B::FloatingWindowBorderWidth, &S::FloatingWindowBorderWidth, 2),
      Published<C>("Font", &B::Font, &B::SetFont),
      Published<C>("GlowButtonAppearance", &B::GlowButtonAppearance, &B::SetGlowButtonAppearance),
      Published<C>("GroupAppearance", &B::GroupAppearance, &B::SetGroupAppearance),
      Published<C>("PageAppearance", &B::PageAppearance, &B::SetPageAppearance),
      Published<C>("PagerCaption", &B::PagerCaption, &B::SetPagerCaption),
      Published<C>("QATAppearance", &B::QATAppearance, &B::SetQATAppearance),
      Published<C>("RightHandleImage", &B::RightHandleImage, &B::SetRightHandleImage),
      SchemeSetting(ColorProperty<B>("RightHandleColor", &B::RightHandleColor, &B::SetRightHandleColor),
                    &B::RightHandleColor, &S::RightHandleColor, clGray),
      SchemeSetting(ColorProperty<B>("RightHandleColorTo", &B::RightHandleColorTo, &B::SetRightHandleColorTo),
                    &B::RightHandleColorTo, &S::RightHandleColorTo, clGray),
      ColorProperty<B>("RightHandleColorHot", &B::RightHandleColorHot, &B::SetRightHandleColorHot),
      ColorProperty<B>("RightHandleColorHotTo", &B::RightHandleColorHotTo, &B::SetRightHandleColorHotTo),
      ColorProperty<B>("RightHandleColorDown", &B::RightHandleColorDown, &B::SetRightHandleColorDown),
      ColorProperty<B>("RightHandleColorDownTo", &B::RightHandleColorDownTo, &B::SetRightHandleColorDownTo),
      Published<C>("TabAppearance", &B::TabAppearance, &B::SetTabAppearance),
  });
  // The class record is a function-local static, built once on the first call.
  return &Class;
}
