#pragma once
// Internal to the framework: the Qt widget a control lives in. The host turns
// Qt's events into the control's messages; a message's default handling hands
// the Qt event back to the widget's own implementation, so a wrapped native
// control (a QLineEdit, say) keeps its behaviour unless a handler swallows it.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <map>
#include <optional>
#include <utility>

#include "framework/controls/Controls.h"

// The MK_ flags of Qt's held buttons and modifiers; the mouse message of a Qt
// mouse event; the virtual-key code of a Qt key event (0 for none).
int KeysFromQt(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers);
unsigned MouseMessage(QEvent::Type Type, Qt::MouseButton Button);
int VirtualKeyOf(const QKeyEvent* Event);
// Keys pressed with Alt, and F10, come as system keys (WM_SYSKEYDOWN,
// WM_SYSKEYUP), which controls leave to the default handling that leads
// into the window's menus.
bool IsSystemKey(const QKeyEvent* Event);

struct TNativeEvent {
  QEvent* Event = nullptr;
  // Set when the message reached the default handler (the widget's own
  // handling wanted); keys defer that handling until WM_CHAR has run.
  bool DefaultWanted = false;
  bool DeferDefault = false;
  bool DefaultDone = false;
  bool Handled = false;  // what the widget's own handling answered
};

// A Qt event type for messages posted with PostMessage. The events waiting
// in the queue are known, so that a window's pending messages can be taken
// back before they are delivered.
class TPostedMessageEvent : public QEvent {
public:
  static QEvent::Type EventType();
  TPostedMessageEvent(HWND Window, unsigned Msg, WPARAM WParam, LPARAM LParam);
  ~TPostedMessageEvent() override;
  TPostedMessageEvent(const TPostedMessageEvent&) = delete;
  TPostedMessageEvent& operator=(const TPostedMessageEvent&) = delete;
  const TMessage& Message() const { return FMessage; }
  // Taken back: delivered to no one.
  bool Removed() const { return FRemoved; }
  // Takes back the messages from First to Last waiting for Window.
  static void RemovePending(HWND Window, unsigned First, unsigned Last);

private:
  HWND FWindow;
  TMessage FMessage;
  bool FRemoved = false;
};

class TWindowHost {
public:
  explicit TWindowHost(TControl* AControl);
  virtual ~TWindowHost();
  TWindowHost(const TWindowHost&) = delete;
  TWindowHost& operator=(const TWindowHost&) = delete;

  virtual QWidget* Widget() = 0;
  TControl* Control() const { return FControl; }
  // What WM_SIZE tells of the window's state as the window system shows it
  // now: a window the window manager maximised stays maximised as it is
  // resized (SIZE_MINIMIZED, SIZE_MAXIMIZED or SIZE_RESTORED).
  int SizeKind();
  // The control is going away; events from now on get Qt's handling only.
  void Detach() { FControl = nullptr; }
  // Frees the widget now, or once the current event is done when one is
  // being handled (a handler may free the control whose event it handles).
  // The widget of a child whose parent control is going goes with the
  // parent's widget, all its children in one pass: freed one by one, each
  // would look for itself among the siblings left.
  void Dispose();
  // The widget of a windowed control lowest among Parent's children, Except
  // aside; null when there is none. A host remembers the children below it
  // as windowless, and the next look starts above them: placing a parent's
  // windowless children one by one takes time that grows with them, not
  // with their square. A widget of Qt's own inside a control (a scroll
  // area's viewport) has no host, and is walked whole.
  static QWidget* LowestWindowedChild(QWidget& Parent, const QWidget* Except);
  // Whether the window system is painting a window of the same top-level
  // window now (this one, one it holds, one holding it or a sibling): it
  // goes on to show what it painted there, looking for each such window
  // where it was, and one taken out of that top-level window by then would
  // not be found.
  bool InWindowBeingPainted();

  // The widget's own handling of a Qt event.
  virtual bool NativeEvent(QEvent* Event) = 0;
  // Runs the deferred default handling of a key press.
  virtual void NativeKeyPress(QEvent* Event) = 0;

  void StartTimer(int Id, unsigned Interval);
  bool StopTimer(int Id);

  static TWindowHost* FromWidget(QObject* Widget);
  // Whether the handle names a window that still exists.
  static bool Exists(const TWindowHost* Host);
  // True while any Qt event is being turned into messages.
  static bool Dispatching();
  // Counts as dispatching while it lives: for a call out to a control from
  // inside Qt's own handling of a widget's event (a view painting its
  // items), which a handler may end by freeing the control.
  class TDispatchScope {
  public:
    TDispatchScope();
    ~TDispatchScope();
    TDispatchScope(const TDispatchScope&) = delete;
    TDispatchScope& operator=(const TDispatchScope&) = delete;
  };

protected:
  // The host's event(): translate, falling back to the widget's own handling.
  bool HostEvent(QEvent* Event);

private:
  bool Translate(QEvent* Event);
  // A child left the widget, or one changed its place among the children
  // (All when a windowed control's did): fewer are known to be windowless.
  void ForgetWindowlessBelow(bool All);
  // The control of the host holding the widget is going.
  bool GoesWithParent() const;
  bool TranslateKeyPress(QKeyEvent* Event);
  void TellOfUserMove();
  void TakeReportedBounds(bool Reported);
  void ConfirmPlace();
  void CheckPlace();
  void TellToolkitPlace();
  TPoint ToolkitPlace();
  // The place is in doubt, or the toolkit maps the top-level window
  // elsewhere than where the form stands.
  bool PlaceInQuestion();
  TControl* FControl;  // raw: owner: the control this host belongs to; it detaches as it goes
  std::map<int, int> FTimers;  // Qt timer id -> message timer id
  // The place a report gave a top-level window away from where the program
  // put it, which the X server has yet to confirm.
  std::optional<TPoint> FDoubtedPlace;
  // How many of the widget's first children are known to be no windowed
  // control's.
  qsizetype FWindowlessBelow = 0;
};

template <class W>
class TQtHost : public W, public TWindowHost {
public:
  template <class... Args>
  explicit TQtHost(TControl* AControl, Args&&... args) : W(std::forward<Args>(args)...), TWindowHost(AControl) {}
  QWidget* Widget() override { return this; }
  bool NativeEvent(QEvent* Event) override { return W::event(Event); }
  // Key presses skip QWidget::event, which would move the focus on Tab: the
  // framework decides about dialog keys itself.
  void NativeKeyPress(QEvent* Event) override { W::keyPressEvent(static_cast<QKeyEvent*>(Event)); }

protected:
  bool event(QEvent* Event) override { return HostEvent(Event); }
};

using TPlainHost = TQtHost<QWidget>;
