#pragma once
// The frame controller: one set of sixteen frame and colour settings pushed
// to every control attached to it, so that a form's framed controls share
// one look and change together. Each control chooses with its notification
// set which settings it takes, and takes them either all at once by reading
// the controller itself (IEcFrameControllerTarget) or one by one through its
// own write accessors (IEcFrameControllerProperties).

#include <vector>

#include "components/controls/EcCommon.h"
#include "framework/core/Classes.h"
#include "framework/core/Filer.h"
#include "framework/core/Reader.h"
#include "framework/core/WeakList.h"

enum TEcFrameControllerProperty {
  fcpColor, fcpFocusColor, fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpParentColor,
  fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle,
  fcpFrameSides, fcpFrameStyle, fcpFrameVisible, fcpFramingPreference,
  // Every setting at once; never a member of a notification set.
  fcpAll
};
using TEcFrameControllerNotifications = TEnumSet<TEcFrameControllerProperty>;
constexpr TEcFrameControllerNotifications AllFrameControllerNotifications{
    fcpColor,          fcpFocusColor,  fcpDisabledColor, fcpReadOnlyColor,  fcpReadOnlyColorOnFocus, fcpParentColor,
    fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor,    fcpFrameHotColor,  fcpFrameHotTrack,        fcpFrameHotStyle,
    fcpFrameSides,     fcpFrameStyle,  fcpFrameVisible,  fcpFramingPreference};

// The identifiers of the notification set's members, by ordinal.
const TEnumNames& FrameControllerNotificationNames();

class TEcFrameController;

// What every control with a FrameController property tells the controller:
// which settings it takes. A control without it takes all sixteen.
class IEcFrameControlled {
public:
  virtual ~IEcFrameControlled() = default;
  virtual TEcFrameControllerNotifications FrameControllerNotifications() const = 0;
};

// A control that reads the controller itself whenever anything changes.
class IEcFrameControllerTarget {
public:
  virtual ~IEcFrameControllerTarget() = default;
  virtual void ApplyFrameController() = 0;
};

// A control that takes single settings through its own write accessors; a
// setting it has no property for is ignored.
class IEcFrameControllerProperties {
public:
  virtual ~IEcFrameControllerProperties() = default;
  virtual void TakeFrameSetting(TEcFrameControllerProperty Setting, const TEcFrameController& Controller) = 0;
};

enum TEcPathType { ptIniFile, ptRegistry };
enum TEcRegKey {
  hkeyClassesRoot, hkeyCurrentUser, hkeyLocalMachine, hkeyUsers, hkeyPerformanceData, hkeyCurrentConfig, hkeyDynData
};
enum TEcRegAccessKey {
  keyQueryValue, keySetValue, keyCreateSubKey, keyEnumerateSubKeys, keyNotify, keyCreateLink, keyRead, keyWrite,
  keyExecute, keyAllAccess
};
using TEcRegAccess = TEnumSet<TEcRegAccessKey>;

// Names a registry key or an INI file for the controls; a holder of its four
// settings.
class TEcRegIniFile : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  const String& Path() const { return FPath; }
  void SetPath(const String& Value) { Store(FPath, Value); }
  TEcPathType PathType() const { return FPathType; }
  void SetPathType(TEcPathType Value) { Store(FPathType, Value); }
  TEcRegKey RegKey() const { return FRegKey; }
  void SetRegKey(TEcRegKey Value) { Store(FRegKey, Value); }
  TEcRegAccess RegAccess() const { return FRegAccess; }
  void SetRegAccess(TEcRegAccess Value) { Store(FRegAccess, Value); }
  // Set by every change: the storage has to be opened afresh.
  bool Refresh() const { return FRefresh; }

private:
  template <typename T>
  void Store(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    FRefresh = true;
  }
  String FPath;
  TEcPathType FPathType = ptIniFile;
  TEcRegKey FRegKey = hkeyCurrentUser;
  TEcRegAccess FRegAccess{keyAllAccess};
  bool FRefresh = true;
};

class TEcFrameController : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcFrameController(TComponent* AOwner);
  ~TEcFrameController() override;
  // From another frame controller: every setting, pushed once.
  void AssignFrom(const TPersistent* Source) override;

  // Adds the control and applies everything to it (once per control).
  void AttachControl(TComponent* Control);
  void DetachControl(TComponent* Control);
  int ControlCount() const { return static_cast<int>(FControls.Count()); }
  virtual void ApplyToControl(TComponent* Control, TEcFrameControllerProperty Setting);
  virtual void ApplyToAll(TEcFrameControllerProperty Setting);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void UpdateControls() { ApplyToAll(fcpAll); }
  static TEcFrameControllerNotifications GetNotificationsOf(const TComponent* Control);

  TColor Color() const { return FColor; }
  virtual void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  virtual void SetParentColor(bool Value);
  TColor DisabledColor() const { return FDisabledColor; }
  virtual void SetDisabledColor(TColor Value) { Push(FDisabledColor, Value, fcpDisabledColor); }
  TColor ReadOnlyColor() const { return FReadOnlyColor; }
  virtual void SetReadOnlyColor(TColor Value) { Push(FReadOnlyColor, Value, fcpReadOnlyColor); }
  bool ReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
  virtual void SetReadOnlyColorOnFocus(bool Value) { Push(FReadOnlyColorOnFocus, Value, fcpReadOnlyColorOnFocus); }
  TColor FlatButtonColor() const { return FFlatButtonColor; }
  virtual void SetFlatButtonColor(TColor Value) { Push(FFlatButtonColor, Value, fcpFlatButtonColor); }
  bool FlatButtons() const { return FFlatButtons; }
  virtual void SetFlatButtons(bool Value) { Push(FFlatButtons, Value, fcpFlatButtons); }
  TColor FocusColor() const { return FFocusColor; }
  virtual void SetFocusColor(TColor Value) { Push(FFocusColor, Value, fcpFocusColor); }
  TColor FrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value) { Push(FFrameColor, Value, fcpFrameColor); }
  TColor FrameHotColor() const { return FFrameHotColor; }
  virtual void SetFrameHotColor(TColor Value) { Push(FFrameHotColor, Value, fcpFrameHotColor); }
  TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
  virtual void SetFrameHotStyle(TFrameStyle Value) { Push(FFrameHotStyle, Value, fcpFrameHotStyle); }
  bool FrameHotTrack() const { return FFrameHotTrack; }
  virtual void SetFrameHotTrack(bool Value);
  TSides FrameSides() const { return FFrameSides; }
  virtual void SetFrameSides(TSides Value) { Push(FFrameSides, Value, fcpFrameSides); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  virtual void SetFrameStyle(TFrameStyle Value) { Push(FFrameStyle, Value, fcpFrameStyle); }
  bool FrameVisible() const { return FFrameVisible; }
  virtual void SetFrameVisible(bool Value) { Push(FFrameVisible, Value, fcpFrameVisible); }
  TFramingPreference FramingPreference() const { return FFramingPreference; }
  virtual void SetFramingPreference(TFramingPreference Value) {
    Push(FFramingPreference, Value, fcpFramingPreference);
  }
  TEcRegIniFile* RegIniFile() const { return FRegIniFile; }
  virtual void SetRegIniFile(TEcRegIniFile* Value);

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Reads the settings older form resources hold under other names:
  // "FrameFlat", "FrameFocusStyle" and "FrameFlatStyle" (dropped).
  void DefineProperties(TFiler* Filer) override;

private:
  template <typename T>
  void Push(T& Field, const T& Value, TEcFrameControllerProperty Setting) {
    if (Field == Value) return;
    Field = Value;
    ApplyToAll(Setting);
  }

  // The controls attached, each detached as it goes (it hears this
  // controller's going too); one freed without that is never reached.
  TWeakList<TComponent> FControls;
  int FUpdateCount = 0;
  TColor FColor = clWindow;
  bool FParentColor = false;
  TColor FDisabledColor = clBtnFace;
  TColor FReadOnlyColor = clInfoBk;
  bool FReadOnlyColorOnFocus = false;
  TColor FFlatButtonColor = clBtnFace;
  bool FFlatButtons = true;
  TColor FFocusColor = clWindow;
  TColor FFrameColor = clBtnShadow;
  TColor FFrameHotColor = clBtnShadow;
  TFrameStyle FFrameHotStyle = fsFlatBold;
  bool FFrameHotTrack = false;
  TSides FFrameSides = AllSides;
  TFrameStyle FFrameStyle = fsFlat;
  bool FFrameVisible = false;
  TFramingPreference FFramingPreference = fpXPThemes;
  TWeakRef<TEcRegIniFile> FRegIniFile;
};

// The published FrameController and FrameControllerNotifications of a
// control of class T.
template <class T>
TPropInfo FrameControllerProperty() {
  return Published("FrameController", &T::FrameController, &T::SetFrameController);
}
template <class T>
TPropInfo FrameControllerNotificationsProperty() {
  return Published("FrameControllerNotifications", &T::FrameControllerNotifications,
                   &T::SetFrameControllerNotifications)
      .Names(FrameControllerNotificationNames())
      .Default(AllFrameControllerNotifications);
}

// What a control with a FrameController property keeps: the controller it
// names and the settings it takes. The control forwards its Notification
// and detaches in its destructor.
class TEcFrameControllerLink {
public:
  explicit TEcFrameControllerLink(TComponent* AControl) : FControl(AControl) {}
  ~TEcFrameControllerLink() { Detach(); }
  TEcFrameControllerLink(const TEcFrameControllerLink&) = delete;
  TEcFrameControllerLink& operator=(const TEcFrameControllerLink&) = delete;

  TEcFrameController* Controller() const { return FController; }
  // Detaches from the old controller, attaches to the new one (which applies
  // everything at once) and asks it for a free notification.
  void SetController(TEcFrameController* Value);
  void Notification(TComponent* AComponent, TOperation Operation);
  void Detach();

  TEcFrameControllerNotifications Notifications = AllFrameControllerNotifications;
  // True when the controller shows frames and the control takes Setting.
  bool Takes(TEcFrameControllerProperty Setting) const;

  // The mapping of panels and labels: frame style, sides and colour onto
  // their border fields, the colour also giving the bevel shades; the
  // control's colours go through its own accessors. Does nothing unless the
  // controller shows frames.
  void ApplyToBorder(TControl* Control, TOuterInnerBorder& Border) const;

private:
  TComponent* FControl;  // raw: owner: the control this link is part of, which hears the controller's going
  TWeakRef<TEcFrameController> FController;
};

// A frame style streamed by its identifier; EReadError for an unknown one.
TFrameStyle ReadFrameStyleIdent(TReader* Reader);

// Registers the frame settings older form resources hold under other names
// for a controller or framed control T: "FrameFlat" (a flat frame was a
// hot-tracked status frame that sinks under the mouse), "FrameFocusStyle"
// (the hot frame style) and "FrameFlatStyle" (dropped). None is written.
template <class T>
void DefineObsoleteFrameProperties(TFiler* Filer, T* Target) {
  Filer->DefineProperty(
      "FrameFlat",
      [Target](TReader* Reader) {
        const bool flat = Reader->ReadBoolean();
        Target->SetFrameHotTrack(flat);
        if (!flat) return;
        Target->SetFrameStyle(fsStatus);
        Target->SetFrameHotStyle(fsLowered);
      },
      nullptr, false);
  Filer->DefineProperty(
      "FrameFocusStyle", [Target](TReader* Reader) { Target->SetFrameHotStyle(ReadFrameStyleIdent(Reader)); }, nullptr,
      false);
  Filer->DefineProperty("FrameFlatStyle", &TEcOldPropReader::ReadIdentProp, nullptr, false);
}
