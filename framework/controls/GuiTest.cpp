/*
 * Drives the program's controls in tests by building Qt mouse, key, wheel, close, tool-tip and
 * window events and sending them straight to the widget behind a control's window host, so they
 * pass through the same handlers as real input. Mouse helpers go through SendMouse, which first
 * does what the window system does on a real press and keeps HeldButtons up to date so later moves
 * and wheels report the buttons still down. Key helpers resolve a target (given, focused, active
 * form) and derive the Qt key and typed text from a virtual key. Multi-step sequences check
 * through TLiveGuard or QPointer whether a handler freed the control or widget, and stop the rest
 * when it did. Popup helpers address Qt's active popup directly, and Snapshot, NativePoint and
 * HeardActive read window state back.
 */
#include "framework/controls/GuiTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QPixmap>
#include <QPointer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include "framework/controls/internal/ControlsInternal.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/controls/Forms.h"
#include "framework/controls/internal/KeyTable.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"

namespace GuiTest {

namespace {

// Making the windows may free the control: its name is taken first.
QWidget* WidgetOf(TControl* Control) {
  const String name = Control->Name();
  // A control that gets no host makes every input helper throw EInvalidOperation instead of
  // dropping the input.
  HWND host = Control->WindowHostNeeded();
  if (!host) throw EInvalidOperation(Format("Control '%s' has no window to send input to", {name}));
  return host->Widget();
}

// Every button other than right and middle, mbLeft included, maps to the left button.
Qt::MouseButton QtButton(TMouseButton Button) {
  switch (Button) {
    case TMouseButton::mbRight: return Qt::RightButton;
    case TMouseButton::mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

// Only Shift, Ctrl and Alt carry over; any other flag in the shift state is dropped.
Qt::KeyboardModifiers QtModifiers(TShiftState Shift) {
  Qt::KeyboardModifiers modifiers;
  if (Shift.Contains(TShiftStateFlag::ssShift)) modifiers |= Qt::ShiftModifier;
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) modifiers |= Qt::ControlModifier;
  if (Shift.Contains(TShiftStateFlag::ssAlt)) modifiers |= Qt::AltModifier;
  return modifiers;
}

// Buttons pressed through SendMouse and not yet released through it, given as the held state of
// each later mouse and wheel event, so a MouseDown then MouseMove reports a drag; a bit stays set
// across calls until a release of that button clears it.
Qt::MouseButtons HeldButtons;

// Client coordinates exclude the non-client frame; the widget's include it.
QPointF WidgetPoint(TControl* Control, const TPoint& ClientPos) {
  // Example: a client offset of (4,20) turns client point (10,10) into widget point (14,30).
  const TPoint offset = Control->ClientOffset();
  return QPointF(ClientPos.X + offset.X, ClientPos.Y + offset.Y);
}

// A real press can only reach a window the screen shows; a window system
// shows a new one a little later. Input waiting meanwhile stays queued; the
// bound keeps a hidden window from stopping the test. The events let through
// meanwhile (a paint) may free the window: the wait then ends.
void WaitUntilExposed(QWidget* Window) {
  const QPointer<QWindow> handle = Window->windowHandle();
  // A widget with no native window yet, or not visible, would never become exposed, so nothing is
  // waited for.
  if (!handle || !Window->isVisible()) return;
  QDeadlineTimer deadline(5000);
  while (handle && !handle->isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

// What the window system does with a real press before the widget sees it
// (a press sent by a program does none of it): the window becomes the active
// one and the focus goes to the nearest enabled widget that takes it by click.
void ActivateAndFocusAsAPressDoes(QWidget* Widget) {
  // Guarded pointers because the wait processes events, which may free the pressed widget or its
  // window; both are checked after it.
  const QPointer<QWidget> pressed = Widget;
  const QPointer<QWidget> window = Widget->window();
  WaitUntilExposed(window);
  if (!pressed || !window) return;
  // A window flagged not to accept focus is left inactive, as the window system leaves it.
  if (!window->isActiveWindow() && !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) window->activateWindow();
  // Walks from the pressed widget outward and gives the focus to the first enabled one taking
  // click focus; the walk stops at the window, so if none qualifies the focus stays where it was.
  for (QWidget* w = pressed; w; w = w->parentWidget()) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) != 0) {
      w->setFocus(Qt::MouseFocusReason);
      return;
    }
    if (w->isWindow()) return;
  }
}

// Answers whether the control is still there afterwards: a handler of the
// focus or of the button may free it, and then the rest of a click goes
// nowhere, as a real one does.
bool SendMouse(TControl* Control, QEvent::Type Type, const TPoint& ClientPos, Qt::MouseButton Button) {
  const TLiveGuard alive(Control);
  QWidget* widget = WidgetOf(Control);
  if (Type == QEvent::MouseButtonPress) ActivateAndFocusAsAPressDoes(widget);
  if (!alive) return false;
  const QPointF local = WidgetPoint(Control, ClientPos);
  const QPointF global = ToQPoint(Control->ClientToScreen(ClientPos));
  // A double-click counts as a press for the held state; a move, sent with NoButton, leaves it
  // unchanged.
  if (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick) HeldButtons |= Button;
  if (Type == QEvent::MouseButtonRelease) HeldButtons &= ~Button;
  // Modifiers come from the toolkit's current keyboard state, not from a test's shift state.
  QMouseEvent event(Type, local, local, global, Button, HeldButtons, QGuiApplication::keyboardModifiers());
  QApplication::sendEvent(widget, &event);
  return alive.Alive();
}

// Integer halves: a 101 by 50 client area gives (50,25).
TPoint Centre(TControl* Control) { return {Control->ClientWidth() / 2, Control->ClientHeight() / 2}; }

// Tried in order: the given target, the focused control, the active form; with none of them the
// call throws.
TWinControl* KeyTarget(TWinControl* Target) {
  if (Target) return Target;
  if (TWinControl* focused = FocusedControl()) return focused;
  if (TCustomForm* form = Screen->ActiveForm()) return form;
  throw EInvalidOperation("No control has the focus to receive keys");
}

void SendKey(TWinControl* Target, int QtKey, Qt::KeyboardModifiers Modifiers, const QString& Text) {
  const TLiveGuard alive(Target);
  QWidget* widget = WidgetOf(Target);
  QKeyEvent press(QEvent::KeyPress, QtKey, Modifiers, Text);
  QApplication::sendEvent(widget, &press);
  // The press may have moved the focus or freed the control.
  if (alive && Target->WindowHost() == TWindowHost::FromWidget(widget)) {
    QKeyEvent release(QEvent::KeyRelease, QtKey, Modifiers, Text);
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace

void Click(TControl* Control) { ClickAt(Control, Centre(Control)); }

void ClickAt(TControl* Control, const TPoint& ClientPos) {
  // The move comes first so mouse-over state is set before the press, as with a real pointer; each
  // later step runs only while the control survives.
  if (!SendMouse(Control, QEvent::MouseMove, ClientPos, Qt::NoButton)) return;
  if (SendMouse(Control, QEvent::MouseButtonPress, ClientPos, Qt::LeftButton))
    SendMouse(Control, QEvent::MouseButtonRelease, ClientPos, Qt::LeftButton);
}

// Sends press, release, double-click, release, the order Qt delivers a real double-click in.
void DoubleClickAt(TControl* Control, const TPoint& ClientPos) {
  const TLiveGuard alive(Control);
  ClickAt(Control, ClientPos);
  if (alive && SendMouse(Control, QEvent::MouseButtonDblClick, ClientPos, Qt::LeftButton))
    SendMouse(Control, QEvent::MouseButtonRelease, ClientPos, Qt::LeftButton);
}

void MouseDown(TControl* Control, const TPoint& ClientPos, TMouseButton Button) {
  SendMouse(Control, QEvent::MouseButtonPress, ClientPos, QtButton(Button));
}

void MouseUp(TControl* Control, const TPoint& ClientPos, TMouseButton Button) {
  SendMouse(Control, QEvent::MouseButtonRelease, ClientPos, QtButton(Button));
}

void MouseMove(TControl* Control, const TPoint& ClientPos) {
  SendMouse(Control, QEvent::MouseMove, ClientPos, Qt::NoButton);
}

void MouseLeaveAll() {
  TControl* over = MouseControl();
  if (!over) return;
  TControl* top = over;
  while (top->Parent()) top = top->Parent();
  if (HWND host = top->WindowHost()) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(host->Widget(), &leave);
  }
  ChangeMouseControl(nullptr);
}

void Wheel(TControl* Control, int Delta) {
  QWidget* widget = WidgetOf(Control);
  const TPoint centre = Centre(Control);
  const QPointF local = WidgetPoint(Control, centre);
  const QPointF global = ToQPoint(Control->ClientToScreen(centre));
  // Vertical angle delta only, no pixel delta; no activation step and no liveness check as for
  // clicks.
  QWheelEvent event(local, global, QPoint(), QPoint(0, Delta), HeldButtons, QGuiApplication::keyboardModifiers(),
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

namespace {

// The character a press of the key types, as the window system gives it.
QString KeyText(int VirtualKey, TShiftState Shift) {
  // Named keys are checked first, so Return, Escape, Backspace, Tab and Space give their control
  // characters whatever the shift state.
  if (VirtualKey == VK_RETURN) return "\r";
  if (VirtualKey == VK_ESCAPE) return QString(QChar(27));
  if (VirtualKey == VK_BACK) return QString(QChar(8));
  if (VirtualKey == VK_TAB) return "\t";
  if (VirtualKey == VK_SPACE) return " ";
  // Letters type nothing with Ctrl; otherwise Shift keeps the capital and no Shift adds 32, so 'A'
  // (65) gives 'a' (97).
  if (VirtualKey >= 'A' && VirtualKey <= 'Z' && !Shift.Contains(TShiftStateFlag::ssCtrl))
    return QChar(Shift.Contains(TShiftStateFlag::ssShift) ? VirtualKey : VirtualKey + 32);
  // Digits ignore Shift; any other key types no text.
  if (VirtualKey >= '0' && VirtualKey <= '9') return QChar(VirtualKey);
  return {};
}

// Only a press, with Qt's auto-repeat flag as given; the key keeps the text its press would type.
void SendPress(int VirtualKey, TShiftState Shift, TWinControl* Target, bool Repeated) {
  QKeyEvent press(QEvent::KeyPress, QtKeyFromVirtualKey(VirtualKey), QtModifiers(Shift), KeyText(VirtualKey, Shift),
                  Repeated);
  QApplication::sendEvent(WidgetOf(KeyTarget(Target)), &press);
}

}  // namespace

void PressKey(int VirtualKey, TShiftState Shift, TWinControl* Target) {
  int qtKey = QtKeyFromVirtualKey(VirtualKey);
  // Qt reports Shift+Tab as its own Backtab key, which focus chains look for.
  if (VirtualKey == VK_TAB && Shift.Contains(TShiftStateFlag::ssShift)) qtKey = Qt::Key_Backtab;
  SendKey(KeyTarget(Target), qtKey, QtModifiers(Shift), KeyText(VirtualKey, Shift));
}

void HoldKey(int VirtualKey, TShiftState Shift, TWinControl* Target) { SendPress(VirtualKey, Shift, Target, false); }

void RepeatKey(int VirtualKey, TShiftState Shift, TWinControl* Target) { SendPress(VirtualKey, Shift, Target, true); }

void ReleaseKey(int VirtualKey, TShiftState Shift, TWinControl* Target) {
  // The release carries no text.
  QKeyEvent release(QEvent::KeyRelease, QtKeyFromVirtualKey(VirtualKey), QtModifiers(Shift));
  QApplication::sendEvent(WidgetOf(KeyTarget(Target)), &release);
}

void TypeText(const String& Text, TWinControl* Target) {
  // The target is resolved again for each character, so a focus move caused by one character
  // redirects the next.
  for (const char32_t character : ToQString(Text).toUcs4()) {
    const char32_t upper = QChar::toUpper(character);
    // The Qt key is the upper-case ASCII code ('a' gives 65, Key_A); outside ASCII it is 0 and
    // only the text carries the character.
    const int qtKey = upper < 0x80 ? static_cast<int>(upper) : 0;
    // Shift is reported only for upper-case characters.
    const Qt::KeyboardModifiers modifiers = QChar::isUpper(character) ? Qt::ShiftModifier : Qt::NoModifier;
    SendKey(KeyTarget(Target), qtKey, modifiers, QString::fromUcs4(&character, 1));
  }
}

void ClickPartAt(TControl* Control, const TPoint& ClientPos) {
  QWidget* widget = WidgetOf(Control);
  const QPointF local = WidgetPoint(Control, ClientPos);
  // The innermost child under the point, or the widget itself when there is none; this click does
  // no activation or focus step and leaves HeldButtons untouched.
  QWidget* part = widget->childAt(local.toPoint());
  if (!part) part = widget;
  const QPointF partLocal = part->mapFrom(widget, local);
  const QPointF global = ToQPoint(Control->ClientToScreen(ClientPos));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, partLocal, partLocal, global, Qt::LeftButton, held, QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(part, &event);
  }
}

void ClickInPopup(const TPoint& ScreenPos) {
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return;
  const QPoint global = ToQPoint(ScreenPos);
  const QPoint inPopup = popup->mapFromGlobal(global);
  // A point outside the popup's rectangle leaves part null, so the press goes to the popup itself.
  QWidget* part = popup->rect().contains(inPopup) ? popup->childAt(inPopup) : nullptr;
  const QPointer<QWidget> target = part ? part : popup;
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    if (!target) return;
    const QPointF local = target->mapFromGlobal(QPointF(global));
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, local, QPointF(global), Qt::LeftButton, held, QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &event);
    // A press outside closes the popup; its release goes nowhere.
    if (!part) return;
  }
}

void PressKeyInPopup(int VirtualKey) {
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return;
  // The popup's focus widget, or the popup when it has none; guarded because a handler may free
  // it.
  const QPointer<QWidget> part = popup->focusWidget() ? popup->focusWidget() : popup;
  const int qtKey = QtKeyFromVirtualKey(VirtualKey);
  QKeyEvent shortcut(QEvent::ShortcutOverride, qtKey, Qt::NoModifier);
  // Sent ignored, so only a widget that accepts it claims the key; the press and release follow
  // either way.
  shortcut.ignore();
  QApplication::sendEvent(part, &shortcut);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // Stops once the target is freed or the popup is closed or replaced by another.
    if (!part || QApplication::activePopupWidget() != popup) return;
    QKeyEvent key(type, qtKey, Qt::NoModifier);
    QApplication::sendEvent(part, &key);
  }
}

void CloseWindow(TControl* Control) {
  QCloseEvent event;
  // Whether a handler ignores the close is not checked here.
  QApplication::sendEvent(WidgetOf(Control)->window(), &event);
}

void RequestHint(TControl* Control, const TPoint& ClientPos) {
  QWidget* widget = WidgetOf(Control);
  const QPointF local = WidgetPoint(Control, ClientPos);
  // The position is in widget coordinates, the global one in screen coordinates.
  QHelpEvent event(QEvent::ToolTip, local.toPoint(), ToQPoint(Control->ClientToScreen(ClientPos)));
  QApplication::sendEvent(widget, &event);
}

// A control without a window of its own shows on its parent's surface: what
// the parent's window shows at the control's place.
void Snapshot(TControl* Control, TBitmap& Bitmap) {
  QWidget* widget = WidgetOf(Control);
  QWidget* parent = widget->parentWidget();
  // Only a control that is not a TWinControl and whose widget has a parent is grabbed from the
  // parent, over the widget's geometry.
  const bool windowless = !dynamic_cast<TWinControl*>(Control) && parent;
  const QPixmap shot = windowless ? parent->grab(widget->geometry()) : widget->grab();
  SetBitmapImage(Bitmap, shot.toImage(), pf32bit);
}

TNativePoint NativePoint(TControl* Control, const TPoint& ClientPos) {
  QWidget* widget = WidgetOf(Control);
  QWidget* window = widget->window();
  // An unshown window gives Window 0 and a default point.
  if (!window->isVisible() || !window->windowHandle()) return {};
  const QPointF inWindow = widget->mapTo(window, WidgetPoint(Control, ClientPos));
  // Scales logical to device pixels: point (10,5) at ratio 2 gives (20,10).
  const qreal scale = window->windowHandle()->devicePixelRatio();
  return {static_cast<unsigned long>(window->winId()),
          TPoint{qRound(inWindow.x() * scale), qRound(inWindow.y() * scale)}};
}

bool HeardActive(TControl* Control) {
  const QWidget* window = WidgetOf(Control)->window();
  // A visible window counts as active only when Qt's own active window is it.
  return window->isVisible() && QApplication::activeWindow() == window;
}

void ReportDeactivated(TControl* Control) {
  QEvent deactivate(QEvent::WindowDeactivate);
  // Sent even when the window is already hidden.
  QCoreApplication::sendEvent(WidgetOf(Control)->window(), &deactivate);
}

void ProcessEvents() { Application->ProcessMessages(); }

}  // namespace GuiTest
