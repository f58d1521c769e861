#pragma once
// The extended control bases of the log, alert and download components:
// every framework notification a control receives reaches an overridable
// handler of its own, whose base behaviour is the framework's handling; on
// top come a hint colour, mouse-over tracking and a parent-colour event. The
// hot-track colours the label uses live here too.

#include "components/logalert/LaTypes.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/core/Interfaces.h"
#include "framework/core/TypInfo.h"

// The component set's private query: "may this control's window procedure be
// replaced?"; a control that answers ILaExControl answers 1.
constexpr unsigned CM_DENYSUBCLASSING = CM_BASE + 2000;

// What every extended control answers: nothing beyond reference counting,
// which frees nothing (the control's owner frees it).
class ILaExControl : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{76942BC0-2A6E-4DC4-BFC9-8E110DB7F601}");

protected:
  ~ILaExControl() = default;
};

// Key data bits of the shift keys in CM_DIALOGCHAR.
constexpr int LaKeyDataShift = 0x08000000, LaKeyDataCtrl = 0x10000000, LaKeyDataAlt = 0x20000000;
int ShiftStateToLaKeyData(TShiftState Shift);
TShiftState LaKeyDataToShiftState(int KeyData);

// The framework control's properties a control of this set publishes, by
// name (Left, Top, Width, Height, Align, Anchors, Caption, Color, Font,
// ParentColor, ParentFont, Enabled, ShowHint, ParentShowHint, Visible, Action,
// Constraints, PopupMenu, DragCursor, DragKind, DragMode, BiDiMode,
// ParentBiDiMode), with the framework's defaults and stored rules.
std::vector<TPropInfo> LaControlProperties(std::initializer_list<const char*> Names);
// The tables one after another, for a class table written in the published order.
std::vector<TPropInfo> JoinLaProperties(std::initializer_list<std::vector<TPropInfo>> Tables);

// The routing shared by the extended graphic control and form; TBase is the
// framework class they extend.
template <class TBase>
class TLaExControlBase : public TBase, public ILaExControl {
public:
  explicit TLaExControlBase(TComponent* AOwner) : TBase(AOwner) {}

  int QueryInterface(const TGUID& IID, void** Obj) override {
    return FindInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }

  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  bool MouseOver() const { return FMouseOver; }
  // The hint window class used for this control's hints (empty: the application's).
  const THintWindowClass& HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(THintWindowClass Value) { FHintWindowClass = std::move(Value); }

  TNotifyEvent OnParentColorChange;

protected:
  // The control's own interfaces; a descendant adds its own before these.
  virtual bool FindInterface(const TGUID& IID, void** Obj) {
    return AnswerInterface<ILaExControl>(this, IID, Obj) || AnswerInterface<IInterface>(this, IID, Obj);
  }

  void WndProc(TMessage& Message) override {
    if (!RouteNotification(Message)) TBase::WndProc(Message);
  }

  virtual void TextChanged() { HandOn(CM_TEXTCHANGED); }
  virtual bool HandlesDialogChar(int Key, TShiftState Shift, const String& KeyText) {
    (void)KeyText;
    return HandOn(CM_DIALOGCHAR, static_cast<WPARAM>(Key), ShiftStateToLaKeyData(Shift)) != 0;
  }
  virtual int HitTest(int X, int Y) { return static_cast<int>(HandOn(CM_HITTEST, 0, PointToLParam({X, Y}))); }
  virtual void FocusChanged(TWinControl* Control) { HandOn(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control)); }
  virtual void VisibleChanged() { HandOn(CM_VISIBLECHANGED); }
  virtual void EnabledChanged() { HandOn(CM_ENABLEDCHANGED); }
  virtual void ColorChanged() { HandOn(CM_COLORCHANGED); }
  virtual void FontChanged() { HandOn(CM_FONTCHANGED); }
  virtual void ParentFontChanged() { HandOn(CM_PARENTFONTCHANGED); }
  // The framework's handling may reach a handler that frees this control.
  virtual void ParentColorChanged() {
    const TLiveGuard alive(this);
    HandOn(CM_PARENTCOLORCHANGED);
    if (alive) DoParentColorChange();
  }
  void DoParentColorChange() { Fire(OnParentColorChange, this); }
  virtual void ParentShowHintChanged() { HandOn(CM_PARENTSHOWHINTCHANGED); }
  // Gives the hint this control's colour and hint window class first.
  virtual LRESULT HintShow(THintInfo& HintInfo) {
    ApplyHintColor(HintInfo);
    if (FHintWindowClass) HintInfo.HintWindowClass = FHintWindowClass;
    return HandOn(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&HintInfo));
  }
  // Control is the control the mouse entered: this one, or a child of it.
  virtual void MouseEnter(TControl* Control) {
    if (IsSelf(Control)) FMouseOver = true;
    HandOn(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
  }
  virtual void MouseLeave(TControl* Control) {
    if (IsSelf(Control)) FMouseOver = false;
    HandOn(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(Control));
  }

  // The framework's own handling of a notification.
  LRESULT HandOn(unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0) {
    TMessage message{Msg, WParam, LParam, 0};
    TBase::WndProc(message);
    return message.Result;
  }
  bool IsSelf(const TControl* Control) const { return !Control || Control == this; }
  // Stores a new value of a property that only changes the look, and repaints.
  template <class T>
  void ChangeAndRepaint(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    this->Invalidate();
  }

  // Handles the notifications the extended bases route; false for the rest.
  virtual bool RouteNotification(TMessage& Message) {
    auto* control = reinterpret_cast<TControl*>(Message.LParam);
    switch (Message.Msg) {
      case CM_DIALOGCHAR: {
        const int key = static_cast<int>(Message.WParam);
        Message.Result = HandlesDialogChar(key, LaKeyDataToShiftState(static_cast<int>(Message.LParam)),
                                           String(1, static_cast<char>(key))) ? 1 : 0;
        return true;
      }
      case CM_FOCUSCHANGED: FocusChanged(reinterpret_cast<TWinControl*>(Message.LParam)); return true;
      case CM_PARENTFONTCHANGED: ParentFontChanged(); return true;
      case CM_PARENTCOLORCHANGED: ParentColorChanged(); return true;
      case CM_HITTEST: {
        const TPoint p = LParamToPoint(Message.LParam);
        Message.Result = HitTest(p.X, p.Y);
        return true;
      }
      case CM_VISIBLECHANGED: VisibleChanged(); return true;
      case CM_ENABLEDCHANGED: EnabledChanged(); return true;
      case CM_COLORCHANGED: ColorChanged(); return true;
      case CM_FONTCHANGED: FontChanged(); return true;
      case CM_TEXTCHANGED: TextChanged(); return true;
      case CM_MOUSEENTER: MouseEnter(control); return true;
      case CM_MOUSELEAVE: MouseLeave(control); return true;
      case CM_PARENTSHOWHINTCHANGED: ParentShowHintChanged(); return true;
      case CM_HINTSHOW: Message.Result = HintShow(*reinterpret_cast<THintInfo*>(Message.LParam)); return true;
      case CM_DENYSUBCLASSING: Message.Result = Supports<ILaExControl>(this) ? 1 : 0; return true;
      default: return false;
    }
  }

private:
  // clNone: the application's hint colour; clDefault: the colour the parent
  // chooses for a copy of the hint; any other: that colour.
  void ApplyHintColor(THintInfo& HintInfo) {
    if (FHintColor == clNone) {
      HintInfo.HintColor = Application->HintColor();
    } else if (FHintColor != clDefault) {
      HintInfo.HintColor = FHintColor;
    } else if (this->Parent()) {
      THintInfo copy = HintInfo;
      this->Parent()->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&copy));
      HintInfo.HintColor = copy.HintColor;
    }
  }

  TColor FHintColor = clDefault;
  bool FMouseOver = false;
  THintWindowClass FHintWindowClass;
};

// A graphic control (no window of its own) with the extended routing.
class TLaExGraphicControl : public TLaExControlBase<TGraphicControl> {
public:
  using TLaExControlBase<TGraphicControl>::TLaExControlBase;
};

// The hot-track colours: a background and an optional frame shown while the
// mouse is over a control.
class TLaHotTrackOptions : public TLaPersistentProperty {
  VORNAXIS_CLASS_INFO

public:
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool FrameVisible() const { return FFrameVisible; }
  void SetFrameVisible(bool Value);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor Value);

  void AssignFrom(const TPersistent* Source) override;

private:
  template <class T>
  void Change(T& Field, T Value, const char* Name);

  bool FEnabled = false;
  TColor FColor = 13811126;
  bool FFrameVisible = false;
  TColor FFrameColor = 6956042;
};

// The hot tracking of a control: whether it is on, the font and its options,
// and the background colours.
class ILaHotTrackControl : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{8F1B40FB-D8E3-46FE-A7A3-21CE4B199A8F}");
  virtual bool HotTrack() const = 0;
  virtual void SetHotTrack(bool Value) = 0;
  virtual TFont* HotTrackFont() const = 0;
  virtual void SetHotTrackFont(const TFont* Value) = 0;
  virtual TLaTrackFontOptions HotTrackFontOptions() const = 0;
  virtual void SetHotTrackFontOptions(TLaTrackFontOptions Value) = 0;
  virtual TLaHotTrackOptions* HotTrackOptions() const = 0;
  virtual void SetHotTrackOptions(const TLaHotTrackOptions* Value) = 0;

protected:
  ~ILaHotTrackControl() = default;
};
