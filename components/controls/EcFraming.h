#pragma once
// What the framed edit, memo, list box and combo box share: a background
// colour that follows the control's state (disabled, focused, read-only), a
// flat frame of their own in place of the sunken border, a frame that
// changes while the mouse is over the control or it has the focus (hot
// tracking), a frame controller that may set all of these from one place,
// and Enter as Tab.
//
// TEcFramed<TBase> adds them to one of the framework's text or list
// controls; the descendants decide what "read-only" and "hot" mean for them
// and where the frame is painted.

#include "components/controls/EcCommon.h"
#include "components/controls/EcFrameController.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Messages.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/Themes.h"

// Which of the two hot flags UpdateHotState sets.
enum TEcHotFlag { hfMouseOver, hfFocusInside };

template <class TBase>
class TEcFramed : public TBase, public IEcFrameControlled, public IEcFrameControllerProperties {
public:
  explicit TEcFramed(TComponent* AOwner) : TBase(AOwner), FFrameLink(this) { FNormalColor = this->Color(); }
  // Leaves the controller before the window goes.
  ~TEcFramed() override { FFrameLink.Detach(); }

  TColor DisabledColor() const { return FDisabledColor; }
  virtual void SetDisabledColor(TColor Value) {
    if (ChangeValue(FDisabledColor, Value) && !this->Enabled()) UpdateColors();
  }
  TColor FocusColor() const { return FFocusColor; }
  virtual void SetFocusColor(TColor Value) {
    if (ChangeValue(FFocusColor, Value) && this->Focused()) UpdateColors();
  }
  TColor ReadOnlyColor() const { return FReadOnlyColor; }
  virtual void SetReadOnlyColor(TColor Value) {
    if (ChangeValue(FReadOnlyColor, Value) && IsReadOnly()) UpdateColors();
  }
  bool ReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
  void SetReadOnlyColorOnFocus(bool Value) { FReadOnlyColorOnFocus = Value; }
  TColor FrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value) { FrameChange(FFrameColor, Value); }
  TColor FrameHotColor() const { return FFrameHotColor; }
  virtual void SetFrameHotColor(TColor Value) { FrameChange(FFrameHotColor, Value); }
  TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
  virtual void SetFrameHotStyle(TFrameStyle Value) { FrameChange(FFrameHotStyle, Value); }
  TSides FrameSides() const { return FFrameSides; }
  virtual void SetFrameSides(TSides Value) { FrameChange(FFrameSides, Value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  virtual void SetFrameStyle(TFrameStyle Value) { FrameChange(FFrameStyle, Value); }
  bool FrameHotTrack() const { return FFrameHotTrack; }
  // Switched on, the frame shows, and on all four sides unless a form is loading.
  virtual void SetFrameHotTrack(bool Value) {
    if (!ChangeValue(FFrameHotTrack, Value)) return;
    // The window made again and repainted reaches the window procedure,
    // which may free the control.
    StepsWhileAlive(this, {[this, Value] {
                             if (Value) SetFrameVisible(true);
                           },
                           [this, Value] {
                             if (Value && !this->IsLoading()) FFrameSides = AllSides;
                             RepaintFrame();
                           },
                           [this] { this->Invalidate(); }});
  }
  bool FrameVisible() const { return FFrameVisible; }
  virtual void SetFrameVisible(bool Value) {
    if (!ChangeValue(FFrameVisible, Value)) return;
    StepsWhileAlive(this, {[this] { this->RecreateWnd(); }, [this] { RepaintFrame(); }});
  }
  TFramingPreference FramingPreference() const { return FFramingPreference; }
  virtual void SetFramingPreference(TFramingPreference Value) {
    if (ChangeValue(FFramingPreference, Value) && Value == fpCustomFraming) RepaintFrame();
  }
  TEcFrameController* FrameController() const { return FFrameLink.Controller(); }
  virtual void SetFrameController(TEcFrameController* Value) { FFrameLink.SetController(Value); }
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return FFrameLink.Notifications; }
  void SetFrameControllerNotifications(TEcFrameControllerNotifications Value) { FFrameLink.Notifications = Value; }
  // Enter moves the focus on as Tab does.
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }

  // The platform's themed border stays when the preference asks for themes
  // and themes are on; the custom frame is painted otherwise.
  virtual bool UseThemes() const {
    return FFramingPreference == fpXPThemes && ThemeServices()->ThemesEnabled();
  }
  // The colour shown while enabled, unfocused and not read-only.
  TColor NormalColor() const { return FNormalColor; }

  void TakeFrameSetting(TEcFrameControllerProperty Setting, const TEcFrameController& C) override {
    switch (Setting) {
      case fcpColor: this->SetColor(C.Color()); break;
      case fcpParentColor: this->SetParentColor(C.ParentColor()); break;
      case fcpFocusColor: SetFocusColor(C.FocusColor()); break;
      case fcpDisabledColor: SetDisabledColor(C.DisabledColor()); break;
      case fcpReadOnlyColor: SetReadOnlyColor(C.ReadOnlyColor()); break;
      case fcpReadOnlyColorOnFocus: SetReadOnlyColorOnFocus(C.ReadOnlyColorOnFocus()); break;
      case fcpFrameColor: SetFrameColor(C.FrameColor()); break;
      case fcpFrameHotColor: SetFrameHotColor(C.FrameHotColor()); break;
      case fcpFrameHotTrack: SetFrameHotTrack(C.FrameHotTrack()); break;
      case fcpFrameHotStyle: SetFrameHotStyle(C.FrameHotStyle()); break;
      case fcpFrameSides: SetFrameSides(C.FrameSides()); break;
      case fcpFrameStyle: SetFrameStyle(C.FrameStyle()); break;
      case fcpFrameVisible: SetFrameVisible(C.FrameVisible()); break;
      case fcpFramingPreference: SetFramingPreference(C.FramingPreference()); break;
      default: TakeButtonSetting(Setting, C); break;
    }
  }

protected:
  // The colour of the state: disabled, focused (read-only on focus), read-only, normal.
  // The colour's change reaches the window procedure, which may free the
  // control.
  virtual void UpdateColors() {
    if (this->IsLoading()) return;
    const TLiveGuard alive(this);
    FUpdatingColors = true;
    const TScopeExit done([this, &alive] {
      if (alive) FUpdatingColors = false;
    });
    this->SetColor(StateColor());
  }
  TColor StateColor() const {
    if (!this->Enabled()) return FDisabledColor;
    if (this->Focused()) return IsReadOnly() && FReadOnlyColorOnFocus ? FReadOnlyColor : FFocusColor;
    if (IsReadOnly()) return FReadOnlyColor;
    return FNormalColor;
  }
  virtual void UpdateHotState(TEcHotFlag Flag, bool Value) {
    (Flag == hfMouseOver ? FMouseOver : FFocusInside) = Value;
    StepsWhileAlive(this, {[this] {
                             if (FFrameHotTrack) RepaintFrame();
                           },
                           [this] { UpdateColors(); }});
  }
  virtual void RepaintFrame() {
    if (this->HandleAllocated()) RedrawNonClientFrame(this->Handle(), Rect(0, 0, this->Width(), this->Height()));
  }
  virtual bool IsReadOnly() const { return false; }
  // Flat-button settings of the controller, for the controls that have them.
  virtual void TakeButtonSetting(TEcFrameControllerProperty, const TEcFrameController&) {}
  bool MouseOver() const { return FMouseOver; }
  bool FocusInside() const { return FFocusInside; }
  bool Hot() const { return FFocusInside || FMouseOver; }
  bool Designing() const { return this->ComponentState().Contains(TComponentStateFlag::csDesigning); }
  bool CustomFrameShown() const { return FFrameVisible && !UseThemes(); }
  // The custom frame over the whole window: the hot look while hot tracking.
  void PaintFrame(TCanvas* Canvas) {
    const bool hot = FFrameHotTrack && Hot();
    PaintControlFrame(Canvas, this->Width(), this->Height(), hot ? FFrameHotStyle : FFrameStyle, this->Color(),
                      hot ? FFrameHotColor : FFrameColor, FFrameSides, false);
  }
  // Enter with TabOnEnter: swallowed, and a Tab posted to the control,
  // which passes it on to its form as any Tab the control does not want.
  bool TabOnEnterKey(char32_t& Key) {
    if (!FTabOnEnter || Key != U'\r') return false;
    Key = 0;
    PostTab();
    return true;
  }
  void PostTab() { PostMessage(this->Handle(), CN_KEYDOWN, VK_TAB, 0); }

  void Loaded() override {
    StepsWhileAlive(this, {[this] { TBase::Loaded(); }, [this] { UpdateColors(); },
                           [this] { UpdateHotState(hfFocusInside, false); }});
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TBase::Notification(AComponent, Operation);
    FFrameLink.Notification(AComponent, Operation);
  }
  void DefineProperties(TFiler* Filer) override {
    TBase::DefineProperties(Filer);
    DefineObsoleteFrameProperties(Filer, this);
  }
  // A colour set from outside becomes the normal colour, and the focus
  // colour too while it was the same.
  void CMColorChanged(TMessage& Message) override {
    StepsWhileAlive(this, {[&] { TBase::CMColorChanged(Message); }, [this] { TakeOutsideColor(); }});
  }
  void CMParentColorChanged(TMessage& Message) override {
    StepsWhileAlive(this, {[&] { TBase::CMParentColorChanged(Message); }, [this] {
                             if (this->ParentColor()) TakeOutsideColor();
                           }});
  }
  void CMEnabledChanged(TMessage& Message) override {
    StepsWhileAlive(this, {[&] { TBase::CMEnabledChanged(Message); }, [this] { UpdateColors(); }});
  }
  void CMEnter(TMessage& Message) override {
    StepsWhileAlive(this, {[this] { UpdateHotState(hfFocusInside, true); }, [&] { TBase::CMEnter(Message); }});
  }
  // The exit and mouse handlers may free the control.
  void CMExit(TMessage& Message) override {
    const TLiveGuard alive(this);
    TBase::CMExit(Message);
    if (alive) UpdateHotState(hfFocusInside, false);
  }
  void CMMouseEnter(TMessage& Message) override {
    if (Designing()) return;
    const TLiveGuard alive(this);
    TBase::CMMouseEnter(Message);
    if (alive) UpdateHotState(hfMouseOver, true);
  }
  void CMMouseLeave(TMessage& Message) override {
    const TLiveGuard alive(this);
    TBase::CMMouseLeave(Message);
    if (alive) UpdateHotState(hfMouseOver, false);
  }
  // What is painted over the native window after it painted itself: the
  // custom frame, when it shows.
  virtual bool HasOverlay() const { return CustomFrameShown(); }
  virtual void PaintOverlay(TCanvas* Canvas) { PaintFrame(Canvas); }
  void WMPaint(TMessage& Message) override {
    TBase::WMPaint(Message);
    if (HasOverlay()) PaintOverNativeWindow(this, Message, [this](TCanvas* Canvas) { PaintOverlay(Canvas); });
  }
  void WMSize(TMessage& Message) override {
    const TLiveGuard alive(this);  // OnResize may free the control
    TBase::WMSize(Message);
    if (alive && CustomFrameShown()) RepaintFrame();
  }

private:
  template <typename T>
  void FrameChange(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) RepaintFrame();
  }
  void TakeOutsideColor() {
    if (!FUpdatingColors) {
      if (FFocusColor == FNormalColor) FFocusColor = this->Color();
      FNormalColor = this->Color();
    }
    if (CustomFrameShown()) RepaintFrame();
  }

  TEcFrameControllerLink FFrameLink;
  TColor FNormalColor = clWindow;
  bool FUpdatingColors = false;
  bool FMouseOver = false;
  bool FFocusInside = false;
  TColor FDisabledColor = clBtnFace;
  TColor FFocusColor = clWindow;
  TColor FReadOnlyColor = clInfoBk;
  bool FReadOnlyColorOnFocus = false;
  TColor FFrameColor = clBtnShadow;
  TColor FFrameHotColor = clBtnShadow;
  TFrameStyle FFrameHotStyle = fsFlatBold;
  TSides FFrameSides = AllSides;
  TFrameStyle FFrameStyle = fsFlat;
  bool FFrameHotTrack = false;
  bool FFrameVisible = false;
  TFramingPreference FFramingPreference = fpXPThemes;
  bool FTabOnEnter = false;
};

// A stored-rule for a setting of a framed control of class T: stored unless
// the control's frame controller supplies it.
template <class T>
auto StoredUnlessControllerSupplies(TEcFrameControllerProperty Setting) {
  return [Setting](const TPersistent* Instance) {
    const auto* control = static_cast<const T*>(Instance);
    return !control->FrameController() || !control->FrameControllerNotifications().Contains(Setting);
  };
}

// The published colour and frame settings of a framed control of class T,
// each left out of the form resource while the control's frame controller
// supplies it.
template <class T>
std::vector<TPropInfo> FramedControlProperties() {
  auto own = [](TEcFrameControllerProperty Setting) { return StoredUnlessControllerSupplies<T>(Setting); };
  return {
      Published("DisabledColor", &T::DisabledColor, &T::SetDisabledColor).Default(clBtnFace).Stored(own(fcpDisabledColor)),
      Published("FocusColor", &T::FocusColor, &T::SetFocusColor).Stored([own](const TPersistent* Instance) {
        const auto* control = static_cast<const T*>(Instance);
        return own(fcpFocusColor)(Instance) && ColorToRGB(control->FocusColor()) != ColorToRGB(control->Color());
      }),
      Published("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow).Stored(own(fcpFrameColor)),
      FrameControllerProperty<T>(),
      FrameControllerNotificationsProperty<T>(),
      Published("FrameHotColor", &T::FrameHotColor, &T::SetFrameHotColor).Default(clBtnShadow).Stored(own(fcpFrameHotColor)),
      Published("FrameHotStyle", &T::FrameHotStyle, &T::SetFrameHotStyle)
          .Names(FrameStyleNames()).Default(fsFlatBold).Stored(own(fcpFrameHotStyle)),
      Published("FrameHotTrack", &T::FrameHotTrack, &T::SetFrameHotTrack).Default(false).Stored(own(fcpFrameHotTrack)),
      Published("FrameSides", &T::FrameSides, &T::SetFrameSides).Names(SideNames()).Default(AllSides).Stored(own(fcpFrameSides)),
      Published("FrameStyle", &T::FrameStyle, &T::SetFrameStyle)
          .Names(FrameStyleNames()).Default(fsFlat).Stored(own(fcpFrameStyle)),
      Published("FrameVisible", &T::FrameVisible, &T::SetFrameVisible).Default(false).Stored(own(fcpFrameVisible)),
      Published("FramingPreference", &T::FramingPreference, &T::SetFramingPreference)
          .Names(FramingPreferenceNames()).Default(fpXPThemes).Stored(own(fcpFramingPreference)),
      Published("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false),
  };
}

// "Color", left out while the control is disabled or its controller
// supplies it (the framework control's "ParentColor" and "ParentFont" stand
// beside it).
template <class T>
TPropInfo FramedColorProperty() {
  return ControlProperty("Color").Default(clWindow).Stored([](const TPersistent* Instance) {
    const auto* control = static_cast<const T*>(Instance);
    if (!control->Enabled() || control->ParentColor()) return false;
    return !control->FrameController() || !control->FrameControllerNotifications().Contains(fcpColor);
  });
}

// "ReadOnly" and the colour it shows, of a control of class T that can be read-only.
template <class T>
std::vector<TPropInfo> ReadOnlyProperties() {
  return {
      Published("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false),
      Published("ReadOnlyColor", &T::ReadOnlyColor, &T::SetReadOnlyColor)
          .Default(clInfoBk)
          .Stored(StoredUnlessControllerSupplies<T>(fcpReadOnlyColor)),
      Published("ReadOnlyColorOnFocus", &T::ReadOnlyColorOnFocus, &T::SetReadOnlyColorOnFocus)
          .Default(false)
          .Stored(StoredUnlessControllerSupplies<T>(fcpReadOnlyColorOnFocus)),
  };
}
