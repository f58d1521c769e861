/*
 * Implements the frame controller that pushes one set of sixteen colour and frame settings to
 * every attached control, plus its streaming declarations and the link a control keeps to it. A
 * control reaches the controller through AttachControl, usually from
 * TEcFrameControllerLink::SetController, and at once takes every setting. After that, each setter
 * stores its value and calls ApplyToAll with the one setting that changed. ApplyToControl then
 * hands it on in one of two ways: a target control rereads the whole controller, while a
 * properties control takes only the settings its notification set holds. BeginUpdate and EndUpdate
 * hold back these pushes and send everything once at the end.
 */
#include "components/controls/EcFrameController.h"

#include <algorithm>

#include "framework/controls/Controls.h"
#include "framework/core/Reader.h"

const TEnumNames& FrameControllerNotificationNames() {
  // Listed in the enum's order so that a setting's ordinal indexes its name; fcpAll has no entry.
  static const TEnumNames names{
      "fcpColor",          "fcpFocusColor",  "fcpDisabledColor", "fcpReadOnlyColor", "fcpReadOnlyColorOnFocus",
      "fcpParentColor",    "fcpFlatButtonColor", "fcpFlatButtons", "fcpFrameColor", "fcpFrameHotColor",
      "fcpFrameHotTrack",  "fcpFrameHotStyle", "fcpFrameSides",  "fcpFrameStyle",    "fcpFrameVisible",
      "fcpFramingPreference"};
  return names;
}

const TMetaClass* TEcRegIniFile::StaticClass() {
  static const TMetaClass Class = DeclareClass<TEcRegIniFile, TComponent>({
      Published("Path", &TEcRegIniFile::Path, &TEcRegIniFile::SetPath),
      Published("PathType", &TEcRegIniFile::PathType, &TEcRegIniFile::SetPathType)
          .Names({"ptIniFile", "ptRegistry"})
          .Default(ptIniFile),
      Published("RegKey", &TEcRegIniFile::RegKey, &TEcRegIniFile::SetRegKey)
          .Names({"hkeyClassesRoot", "hkeyCurrentUser", "hkeyLocalMachine", "hkeyUsers", "hkeyPerformanceData",
                  "hkeyCurrentConfig", "hkeyDynData"})
          .Default(hkeyCurrentUser),
      Published("RegAccess", &TEcRegIniFile::RegAccess, &TEcRegIniFile::SetRegAccess)
          .Names({"keyQueryValue", "keySetValue", "keyCreateSubKey", "keyEnumerateSubKeys", "keyNotify",
                  "keyCreateLink", "keyRead", "keyWrite", "keyExecute", "keyAllAccess"})
          .Default(TEcRegAccess{keyAllAccess}),
      AboutProperty(),
  });
  return &Class;
}

const TMetaClass* TEcFrameController::StaticClass() {
  using C = TEcFrameController;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("Color", &C::Color, &C::SetColor).Default(clWindow).Stored([](const TPersistent* Controller) {
        // Color is left out of the form resource while ParentColor is on, since the parent
        // supplies it then.
        return !static_cast<const C*>(Controller)->ParentColor();
      }),
      Published("DisabledColor", &C::DisabledColor, &C::SetDisabledColor).Default(clBtnFace),
      Published("ReadOnlyColor", &C::ReadOnlyColor, &C::SetReadOnlyColor).Default(clInfoBk),
      Published("ReadOnlyColorOnFocus", &C::ReadOnlyColorOnFocus, &C::SetReadOnlyColorOnFocus).Default(false),
      Published("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor).Default(clBtnFace),
      Published("FlatButtons", &C::FlatButtons, &C::SetFlatButtons).Default(true),
      Published("FocusColor", &C::FocusColor, &C::SetFocusColor).Default(clWindow),
      Published("FrameColor", &C::FrameColor, &C::SetFrameColor).Default(clBtnShadow),
      Published("FrameHotColor", &C::FrameHotColor, &C::SetFrameHotColor).Default(clBtnShadow),
      Published("FrameHotStyle", &C::FrameHotStyle, &C::SetFrameHotStyle).Names(FrameStyleNames()).Default(fsFlatBold),
      Published("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack).Default(false),
      Published("FrameSides", &C::FrameSides, &C::SetFrameSides).Names(SideNames()).Default(AllSides),
      Published("FrameStyle", &C::FrameStyle, &C::SetFrameStyle).Names(FrameStyleNames()).Default(fsFlat),
      Published("FrameVisible", &C::FrameVisible, &C::SetFrameVisible).Default(false),
      Published("FramingPreference", &C::FramingPreference, &C::SetFramingPreference)
          .Names(FramingPreferenceNames())
          .Default(fpXPThemes),
      Published("ParentColor", &C::ParentColor, &C::SetParentColor).Default(false),
      Published("RegIniFile", &C::RegIniFile, &C::SetRegIniFile),
      AboutProperty(),
  });
  return &Class;
}

TEcFrameController::TEcFrameController(TComponent* AOwner) : TComponent(AOwner) {}

TEcFrameController::~TEcFrameController() {
  Destroying();
  FControls.Clear();
}

void TEcFrameController::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcFrameController*>(Source);
  if (!other) {
    TComponent::AssignFrom(Source);
    return;
  }
  // While the update count is above zero each setter stores its value but pushes nothing;
  // EndUpdate then sends fcpAll once.
  BeginUpdate();
  // The order matters: SetColor clears ParentColor, so ParentColor is copied after it.
  // SetFrameHotTrack(true) forces FrameVisible and all sides, so those are copied after it and end
  // up as the other controller's values.
  SetColor(other->Color());
  SetParentColor(other->ParentColor());
  SetDisabledColor(other->DisabledColor());
  SetReadOnlyColor(other->ReadOnlyColor());
  SetReadOnlyColorOnFocus(other->ReadOnlyColorOnFocus());
  SetFlatButtonColor(other->FlatButtonColor());
  SetFlatButtons(other->FlatButtons());
  SetFocusColor(other->FocusColor());
  SetFrameColor(other->FrameColor());
  SetFrameHotColor(other->FrameHotColor());
  SetFrameHotStyle(other->FrameHotStyle());
  SetFrameHotTrack(other->FrameHotTrack());
  SetFrameSides(other->FrameSides());
  SetFrameStyle(other->FrameStyle());
  SetFrameVisible(other->FrameVisible());
  SetFramingPreference(other->FramingPreference());
  EndUpdate();
}

void TEcFrameController::AttachControl(TComponent* Control) {
  // A null control, or one already attached, is ignored, so each control is attached once.
  if (!Control || FControls.Contains(Control)) return;
  FControls.Add(Control);
  // Applied even inside an update, because ApplyToControl does not check the update count.
  ApplyToControl(Control, fcpAll);
}

void TEcFrameController::DetachControl(TComponent* Control) {
  FControls.Remove(Control);
}

TEcFrameControllerNotifications TEcFrameController::GetNotificationsOf(const TComponent* Control) {
  if (const auto* controlled = dynamic_cast<const IEcFrameControlled*>(Control))
    return controlled->FrameControllerNotifications();
  // A control that does not say which settings it takes gets all sixteen.
  return AllFrameControllerNotifications;
}

void TEcFrameController::ApplyToControl(TComponent* Control, TEcFrameControllerProperty Setting) {
  // Anything that is not a TControl takes nothing.
  if (!dynamic_cast<TControl*>(Control)) return;
  if (auto* target = dynamic_cast<IEcFrameControllerTarget*>(Control)) {
    // A target rereads the whole controller itself, so Setting and the notification mask are not
    // used on this path.
    target->ApplyFrameController();
    return;
  }
  auto* properties = dynamic_cast<IEcFrameControllerProperties*>(Control);
  if (!properties) return;
  const TEcFrameControllerNotifications mask = GetNotificationsOf(Control);
  auto take = [&](TEcFrameControllerProperty s) {
    if (mask.Contains(s)) properties->TakeFrameSetting(s, *this);
  };
  if (Setting != fcpAll) {
    take(Setting);
    return;
  }
  // ParentColor goes first, and Color is skipped while it is on, so the control keeps its parent's
  // colour.
  take(fcpParentColor);
  if (!FParentColor) take(fcpColor);
  for (TEcFrameControllerProperty s :
       {fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpFocusColor, fcpFlatButtonColor,
        fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle, fcpFrameSides,
        fcpFrameStyle, fcpFrameVisible, fcpFramingPreference})
    take(s);
}

void TEcFrameController::ApplyToAll(TEcFrameControllerProperty Setting) {
  // Inside BeginUpdate/EndUpdate nothing is pushed; EndUpdate catches up with fcpAll.
  if (FUpdateCount > 0) return;
  // A control's handlers may detach it, free it, other controls or this
  // controller while it takes the settings.
  FControls.ForEach([this, Setting](TComponent* control) { ApplyToControl(control, Setting); }, this);
}

void TEcFrameController::EndUpdate() {
  // Nested updates: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and
  // returns, and the second brings it to 0 and pushes.
  if (--FUpdateCount > 0) return;
  // An EndUpdate with no matching BeginUpdate takes the count to -1; it is reset to 0 here, and
  // everything is still pushed.
  FUpdateCount = 0;
  ApplyToAll(fcpAll);
}

void TEcFrameController::SetColor(TColor Value) {
  if (FColor == Value) return;
  // The focus colour follows the colour while they were equal. With both at clWindow,
  // SetColor(clYellow) makes both clYellow.
  if (FFocusColor == FColor) FFocusColor = Value;
  FColor = Value;
  // Setting a colour explicitly ends parent colouring on the controller.
  FParentColor = false;
  ApplyToAll(fcpColor);
}

void TEcFrameController::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  ApplyToAll(fcpParentColor);
  // Once parent colouring is switched off, the controls get the controller's own colour back in
  // place of the parent's.
  if (!Value) ApplyToAll(fcpColor);
}

void TEcFrameController::SetFrameHotTrack(bool Value) {
  if (FFrameHotTrack == Value) return;
  FFrameHotTrack = Value;
  if (Value) {
    // Hot tracking needs a visible frame, so switching it on forces one.
    SetFrameVisible(true);
    // While a form loads, the sides are left alone so that the streamed FrameSides value survives.
    // The field is written directly, and only fcpFrameHotTrack is pushed.
    if (!ComponentState().Contains(TComponentStateFlag::csLoading)) FFrameSides = AllSides;
  }
  ApplyToAll(fcpFrameHotTrack);
}

void TEcFrameController::SetRegIniFile(TEcRegIniFile* Value) { ReferTo(this, FRegIniFile, Value); }

void TEcFrameController::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // Adds the obsolete FrameFlat, FrameFocusStyle and FrameFlatStyle readers, so older form
  // resources still load.
  DefineObsoleteFrameProperties(Filer, this);
}

TFrameStyle ReadFrameStyleIdent(TReader* Reader) {
  const String ident = Reader->ReadIdent();
  const TEnumNames& names = FrameStyleNames();
  // The identifier is matched case-insensitively. Its position in FrameStyleNames becomes the
  // style, so that list must follow the enum's order.
  const auto named = std::find_if(names.begin(), names.end(), [&](const String& name) { return SameText(name, ident); });
  if (named == names.end()) throw EReadError("Invalid property value");
  return static_cast<TFrameStyle>(named - names.begin());
}

void TEcFrameController::Loaded() {
  TComponent::Loaded();
  // After streaming, every setting is pushed once, so each attached control ends up with the
  // loaded values.
  UpdateControls();
}

void TEcFrameController::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Only removals matter here. The removed component is dropped as the INI/registry source if it
  // is that one, and from the control list if it is attached.
  if (Operation != TOperation::opRemove) return;
  FRegIniFile.Forget(AComponent);
  DetachControl(AComponent);
}

// ---------------------------------------------------------------------------

void TEcFrameControllerLink::SetController(TEcFrameController* Value) {
  if (FController == Value) return;
  // The old controller loses this control before the new reference is taken.
  Detach();
  ReferTo(FControl, FController, Value);
  // Attaching applies every setting to the control at once.
  if (Value) Value->AttachControl(FControl);
}

void TEcFrameControllerLink::Notification(TComponent* AComponent, TOperation Operation) {
  // The reference is cleared only when the component going is this controller.
  if (Operation == TOperation::opRemove) FController.Forget(AComponent);
}

void TEcFrameControllerLink::Detach() {
  if (!FController) return;
  FController->DetachControl(FControl);
  // The reference is cleared after detaching, so a second Detach does nothing.
  ReferTo(FControl, FController, static_cast<TEcFrameController*>(nullptr));
}

bool TEcFrameControllerLink::Takes(TEcFrameControllerProperty Setting) const {
  // While the controller shows no frames, the control takes no setting at all.
  return FController && FController->FrameVisible() && Notifications.Contains(Setting);
}

void TEcFrameControllerLink::ApplyToBorder(TControl* Control, TOuterInnerBorder& Border) const {
  // Nothing at all, colours included, is applied while the controller's frame is hidden.
  if (!FController || !FController->FrameVisible()) return;
  if (Takes(fcpFrameStyle)) Border.Outer = FController->FrameStyle();
  if (Takes(fcpFrameSides)) Border.Sides = FController->FrameSides();
  if (Takes(fcpFrameColor)) {
    Border.FlatColor = FController->FrameColor();
    Border.FlatColorAdjustment = 0;
  }
  // Color is applied before ParentColor, so a controller with ParentColor on leaves the control
  // with its parent's colour.
  if (Takes(fcpColor)) Control->SetColor(FController->Color());
  if (Takes(fcpParentColor)) Control->SetParentColor(FController->ParentColor());
  if (Takes(fcpColor)) {
    // The bevel's highlight and shadow come from the controller's Color, not from its FrameColor.
    Border.Highlight = LighterColor(FController->Color(), 100);
    Border.Shadow = DarkerColor(FController->Color(), 50);
  }
  // The control is repainted once, after every border field has been set.
  Control->Invalidate();
}
