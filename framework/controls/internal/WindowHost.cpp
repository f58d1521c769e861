#include "framework/controls/internal/WindowHost.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>
#include <mutex>
#include <set>

#include "framework/controls/MessageFilter.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/controls/internal/BackBuffer.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/internal/HeldKeys.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/controls/internal/KeyTable.h"
#include "framework/graphics/Display.h"
#include "framework/graphics/Resources.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/core/ScopeGuard.h"

namespace {

// The controls the process-wide state names read null as soon as they start
// going: a window torn down in a control's destructor makes the window
// system move the focus and the mouse on before the control is gone.
struct TControlsState {
  TWeakRef<TWinControl> Focused;
  TWeakRef<TControl> Capture;
  TWeakRef<TControl> Mouse;
  TPoint CursorPos;
  // The pointer went where no window heard its place: into a window or out
  // of the program's windows, in one motion maybe (entering and leaving say
  // nothing of the place). Until a window hears of it again, the window
  // system tells where it is.
  bool PointerUnheard = false;
  std::array<bool, 256> KeysDown{};
  int LastKeyPressed = 0;
  TExceptionHandler ExceptionHandler;
  std::map<TCursor, HCURSOR> Cursors;
  HCURSOR Current = 0;
  TCursor ScreenCursor = crDefault;
  int DispatchDepth = 0;
  // The windows whose paint is under way, the innermost last.
  std::vector<QPointer<QWidget>> Painting;
  std::function<void(TControl*)> MouseListener;
  std::vector<TWeakRef<TControl>> LeaveTracked;
  std::function<void(TControl*, const TPoint&)> HintHandler;
};

TControlsState& State() {
  static TControlsState state;
  return state;
}

}  // namespace

int KeysFromQt(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
  int keys = 0;
  if (Buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (Buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (Buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (Modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (Modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

unsigned MouseMessage(QEvent::Type Type, Qt::MouseButton Button) {
  const int row = Button == Qt::RightButton ? 1 : Button == Qt::MiddleButton ? 2 : 0;
  static constexpr unsigned kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr unsigned kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr unsigned kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (Type) {
    case QEvent::MouseButtonPress: return kDown[row];
    case QEvent::MouseButtonRelease: return kUp[row];
    case QEvent::MouseButtonDblClick: return kDouble[row];
    default: return WM_MOUSEMOVE;
  }
}

int VirtualKeyOf(const QKeyEvent* Event) {
  const int key = Event->key();
  if (Event->modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    if (key == Qt::Key_Plus) return VK_ADD;
    if (key == Qt::Key_Minus) return VK_SUBTRACT;
    if (key == Qt::Key_Asterisk) return VK_MULTIPLY;
    if (key == Qt::Key_Slash) return VK_DIVIDE;
    if (key == Qt::Key_Period) return VK_DECIMAL;
  }
  return VirtualKeyFromQtKey(key);
}

bool IsSystemKey(const QKeyEvent* Event) {
  return (Event->modifiers() & Qt::AltModifier) || VirtualKeyOf(Event) == VK_F10;
}

namespace {

Qt::Edges EdgesOfHitTest(LRESULT Code) {
  switch (Code) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
  }
}

// A caption hit moves the control: all its edges follow the mouse.
constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// One axis of a tracked rectangle: ends that follow the mouse move by Delta;
// a single following end stops where the size would leave [Min, Max].
void TrackAxis(int& Low, int& High, bool LowFollows, bool HighFollows, int Delta, int Min, int Max) {
  if (LowFollows && HighFollows) {
    Low += Delta;
    High += Delta;
  } else if (LowFollows) {
    Low = std::clamp(Low + Delta, High - Max, High - Min);
  } else if (HighFollows) {
    High = std::clamp(High + Delta, Low + Min, Low + Max);
  }
}

// The limits of one axis: the control's constraints, and never so small
// that the sizing frames of both sides overlap.
std::pair<int, int> SizeLimits(int ConstraintMin, int ConstraintMax, int Frame) {
  const int min = std::max(ConstraintMin, 2 * Frame);
  return {min, ConstraintMax > 0 ? std::max(ConstraintMax, min) : std::numeric_limits<int>::max() / 2};
}

// A child control answering a caption or border hit is moved or sized by the
// mouse until the button is released (the window system does this only for
// top-level windows); the bounds follow each mouse move.
void TrackChildBounds(TControl* Control, Qt::Edges Edges, const TPoint& Start) {
  const TRect start = Control->BoundsRect();
  const TSizeConstraints* limits = Control->Constraints();
  const auto [minWidth, maxWidth] = SizeLimits(limits->MinWidth(), limits->MaxWidth(), GetSystemMetrics(SM_CXFRAME));
  const auto [minHeight, maxHeight] =
      SizeLimits(limits->MinHeight(), limits->MaxHeight(), GetSystemMetrics(SM_CYFRAME));
  RunDragLoop(Control, [&](const TMsg& Msg) {
    if (Msg.Message == WM_LBUTTONUP || GetCaptureControl() != Control) return TDragStep::dsEnd;
    if (Msg.Message != WM_MOUSEMOVE) return TDragStep::dsTaken;
    TRect r = start;
    TrackAxis(r.Left, r.Right, Edges & Qt::LeftEdge, Edges & Qt::RightEdge, Msg.Pt.X - Start.X, minWidth, maxWidth);
    TrackAxis(r.Top, r.Bottom, Edges & Qt::TopEdge, Edges & Qt::BottomEdge, Msg.Pt.Y - Start.Y, minHeight, maxHeight);
    Control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return TDragStep::dsTaken;
  });
}

// A point in the X server's pixels in the toolkit's units. The toolkit
// scales each screen about its top-left corner, which keeps its place: the
// point is scaled by the screen it lies on (the window's own, off every
// screen) about that screen's corner.
QPoint FromDevicePixels(const QPoint& Native, const QWidget* Window) {
  const QScreen* on = Window->screen();
  for (const QScreen* screen : QGuiApplication::screens())
    if (QRect(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio()).contains(Native))
      on = screen;
  if (!on) return Native;
  const QPoint corner = on->geometry().topLeft();
  return corner + (QPointF(Native - corner) / on->devicePixelRatio()).toPoint();
}

// Where the X server shows a top-level window, in the toolkit's units; none
// while it shows it nowhere.
std::optional<TPoint> MappedOrigin(QWidget* Window) {
  const std::optional<TPoint> origin = MappedWindowOrigin(Window->internalWinId());
  if (!origin) return std::nullopt;
  return FromQPoint(FromDevicePixels(ToQPoint(*origin), Window));
}

QEvent::Type PlaceCheckEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared state

void ControlDestroyed(TControl* Control) {
  TControlsState& state = State();
  state.Focused.Forget(Control);
  state.Capture.Forget(Control);
  state.Mouse.Forget(Control);
  std::erase_if(state.LeaveTracked, [Control](const TWeakRef<TControl>& Tracked) { return Tracked.Names(Control); });
  ControlDragGone(Control);
}

void TrackMouseLeave(TControl* Control, bool Track) {
  auto& tracked = State().LeaveTracked;
  std::erase_if(tracked, [Control](const TWeakRef<TControl>& Tracked) { return !Tracked || Tracked == Control; });
  if (Track) tracked.push_back(Control);
}

void ChangeFocus(TWinControl* Control) {
  TControlsState& state = State();
  if (state.Focused == Control) return;
  const TWeakRef<TWinControl> old = state.Focused;
  state.Focused = Control;
  if (old) old->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(Control ? Control->WindowHost() : nullptr));
  if (!Control || state.Focused != Control) return;
  if (HWND host = Control->WindowHost()) host->Widget()->setFocus(Qt::OtherFocusReason);
  if (state.Focused != Control) return;
  Control->Perform(WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->WindowHost() : nullptr));
}

TWinControl* FocusedControl() { return State().Focused; }
HWND GetFocus() { return State().Focused ? State().Focused->WindowHost() : nullptr; }

void ChangeMouseControl(TControl* Control) {
  TControlsState& state = State();
  if (state.Mouse == Control) return;
  TControl* old = state.Mouse;
  state.Mouse = Control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  // A window asked to hear of the mouse leaving it, into a child window too.
  const std::vector<TWeakRef<TControl>> tracked = std::exchange(state.LeaveTracked, {});
  for (TControl* watcher : tracked) {
    if (!watcher) continue;
    if (watcher == Control) state.LeaveTracked.push_back(watcher);
    else watcher->Perform(WM_MOUSELEAVE);
  }
  if (Control && state.Mouse == Control) Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
  if (state.MouseListener && state.Mouse == Control) state.MouseListener(Control);
}

void SetMouseControlListener(std::function<void(TControl*)> Listener) { State().MouseListener = std::move(Listener); }

void SetHintRequestHandler(std::function<void(TControl*, const TPoint&)> Handler) {
  State().HintHandler = std::move(Handler);
}

void RequestHint(TControl* Control, const TPoint& ScreenPos) {
  if (State().HintHandler) State().HintHandler(Control, ScreenPos);
}

TControl* MouseControl() { return State().Mouse; }

void SetCursorPos(const TPoint& ScreenPos) {
  State().CursorPos = ScreenPos;
  State().PointerUnheard = false;
}

namespace {

// An offscreen platform has no pointer of its own: there the last place a
// window heard of, where the events sent put the pointer, stays.
void NotePointerUnheard() {
  if (QGuiApplication::platformName() != "offscreen") State().PointerUnheard = true;
}

}  // namespace

TPoint GetCursorPos() { return State().PointerUnheard ? FromQPoint(QCursor::pos()) : State().CursorPos; }

TControl* GetCaptureControl() { return State().Capture; }

void SetCaptureControl(TControl* Control) {
  TControlsState& state = State();
  if (state.Capture == Control) return;
  TControl* old = state.Capture;
  state.Capture = Control;
  if (old) old->Perform(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(Control ? Control->WindowHost() : nullptr));
}

HWND GetCapture() { return State().Capture ? State().Capture->WindowHost() : nullptr; }

HWND SetCapture(HWND Handle) {
  HWND old = GetCapture();
  SetCaptureControl(Handle ? Handle->Control() : nullptr);
  return old;
}

bool ReleaseCapture() {
  SetCaptureControl(nullptr);
  return true;
}

void NoteKeyPressed(int VirtualKey) { State().LastKeyPressed = VirtualKey; }

int LastKeyPressed() { return State().LastKeyPressed; }

void SendKeyMenu(TControl* Control, int Key) {
  TControl* top = Control;
  while (top && top->Parent()) top = top->Parent();
  if (top) top->Perform(WM_SYSCOMMAND, SC_KEYMENU, Key);
}

void SetKeyDown(int VirtualKey, bool Down) {
  if (VirtualKey > 0 && VirtualKey < 256) State().KeysDown[VirtualKey] = Down;
}

void SetModifierState(bool Shift, bool Ctrl, bool Alt) {
  SetKeyDown(VK_SHIFT, Shift);
  SetKeyDown(VK_CONTROL, Ctrl);
  SetKeyDown(VK_MENU, Alt);
}

short GetKeyState(int VirtualKey) {
  if (VirtualKey <= 0 || VirtualKey >= 256) return 0;
  return State().KeysDown[VirtualKey] ? static_cast<short>(0x8000) : 0;
}

TShiftState KeysToShiftState(int Keys) {
  TShiftState shift;
  if (Keys & MK_SHIFT) shift.Include(TShiftStateFlag::ssShift);
  if (Keys & MK_CONTROL) shift.Include(TShiftStateFlag::ssCtrl);
  if (Keys & MK_LBUTTON) shift.Include(TShiftStateFlag::ssLeft);
  if (Keys & MK_RBUTTON) shift.Include(TShiftStateFlag::ssRight);
  if (Keys & MK_MBUTTON) shift.Include(TShiftStateFlag::ssMiddle);
  if (GetKeyState(VK_MENU) < 0) shift.Include(TShiftStateFlag::ssAlt);
  return shift;
}

TShiftState KeyDataToShiftState(int KeyData) {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(TShiftStateFlag::ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(TShiftStateFlag::ssCtrl);
  if ((KeyData & KF_ALTDOWN_BIT) != 0) shift.Include(TShiftStateFlag::ssAlt);
  return shift;
}

void SetControlExceptionHandler(TExceptionHandler Handler) { State().ExceptionHandler = std::move(Handler); }

void HandleControlException(TObject* Sender) {
  if (State().ExceptionHandler) {
    State().ExceptionHandler(Sender);
    return;
  }
  try {
    throw;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  } catch (...) {
    std::cerr << "Unknown exception\n";
  }
}

// ---------------------------------------------------------------------------
// Cursors

namespace {

// System cursor handles are the IDC values, shifted away from cursor ids.
constexpr HCURSOR kSystemCursorBase = 0x100000;

constexpr std::pair<int, TCursor> kSystemCursors[] = {
    {IDC_ARROW, crArrow},     {IDC_IBEAM, crIBeam},       {IDC_WAIT, crHourGlass},   {IDC_CROSS, crCross},
    {IDC_UPARROW, crUpArrow}, {IDC_SIZENWSE, crSizeNWSE}, {IDC_SIZENESW, crSizeNESW}, {IDC_SIZEWE, crSizeWE},
    {IDC_SIZENS, crSizeNS},   {IDC_SIZEALL, crSizeAll},   {IDC_NO, crNo},            {IDC_HAND, crHandPoint},
    {IDC_APPSTARTING, crAppStart}, {IDC_HELP, crHelp},
};

TCursor StandardCursorOf(HCURSOR Handle) {
  for (const auto& [id, cursor] : kSystemCursors)
    if (kSystemCursorBase + id == Handle) return cursor;
  return crDefault;
}

// The program's own cursors follow the system ones, one handle per resource
// name. Their pictures are kept as images, which (unlike cursors and
// pixmaps) may outlive the application object.
constexpr HCURSOR kResourceCursorBase = 0x200000;

struct TResourceCursor {
  String Name;
  QImage Picture;
  QPoint HotSpot;
};

std::vector<TResourceCursor>& ResourceCursors() {
  static std::vector<TResourceCursor> cursors;
  return cursors;
}

const TResourceCursor* ResourceCursorOf(HCURSOR Handle) {
  const auto index = static_cast<std::size_t>(Handle - kResourceCursorBase);
  return Handle >= kResourceCursorBase && index < ResourceCursors().size() ? &ResourceCursors()[index] : nullptr;
}

QCursor CursorOfHandle(HCURSOR Handle) {
  if (const TResourceCursor* own = ResourceCursorOf(Handle))
    return QCursor(QPixmap::fromImage(own->Picture), own->HotSpot.x(), own->HotSpot.y());
  return CursorFor(StandardCursorOf(Handle));
}

}  // namespace

HCURSOR LoadCursor(const void*, int CursorId) {
  for (const auto& entry : kSystemCursors)
    if (entry.first == CursorId) return kSystemCursorBase + CursorId;
  return 0;
}

HCURSOR LoadCursor(const void*, const String& CursorName) {
  std::vector<TResourceCursor>& cursors = ResourceCursors();
  for (std::size_t i = 0; i < cursors.size(); ++i)
    if (SameText(cursors[i].Name, CursorName)) return kResourceCursorBase + static_cast<HCURSOR>(i);
  TBitmap picture;
  TPoint hotSpot;
  if (!LoadCursorResource(CursorName, picture, hotSpot)) return 0;
  cursors.push_back({CursorName, TransparentImage(BitmapImage(picture), clFuchsia), ToQPoint(hotSpot)});
  return kResourceCursorBase + static_cast<HCURSOR>(cursors.size() - 1);
}

HCURSOR GetCursor() { return State().Current; }

void RegisterCursor(TCursor Cursor, HCURSOR Handle) { State().Cursors[Cursor] = Handle; }

HCURSOR CursorHandle(TCursor Cursor) {
  const auto custom = State().Cursors.find(Cursor);
  if (custom != State().Cursors.end()) return custom->second;
  for (const auto& [id, cursor] : kSystemCursors)
    if (cursor == Cursor) return kSystemCursorBase + id;
  return kSystemCursorBase + IDC_ARROW;
}

HCURSOR SetCursor(HCURSOR Cursor) {
  const HCURSOR old = State().Current;
  State().Current = Cursor;
  if (TControl* over = MouseControl(); over && over->WindowHost())
    over->WindowHost()->Widget()->setCursor(CursorOfHandle(Cursor));
  return old;
}

QCursor CursorFor(TCursor Cursor) {
  const auto custom = State().Cursors.find(Cursor);
  if (custom != State().Cursors.end()) {
    if (ResourceCursorOf(custom->second)) return CursorOfHandle(custom->second);
    Cursor = StandardCursorOf(custom->second);
  }
  switch (Cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
    case crVSplit: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
    case crHSplit: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}


void ApplyCursor(QWidget* Widget, TCursor Cursor) {
  if (Cursor == crDefault) Widget->unsetCursor();
  else Widget->setCursor(CursorFor(Cursor));
}

TCursor ScreenCursor() { return State().ScreenCursor; }

void SetScreenCursor(TCursor Cursor) {
  TControlsState& state = State();
  if (state.ScreenCursor == Cursor) return;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    state.ScreenCursor = Cursor;
    return;
  }
  if (state.ScreenCursor != crDefault) QApplication::restoreOverrideCursor();
  state.ScreenCursor = Cursor;
  if (Cursor != crDefault) QApplication::setOverrideCursor(CursorFor(Cursor));
}

// ---------------------------------------------------------------------------
// Window functions

TWinControl* FindControl(HWND Handle) { return Handle ? dynamic_cast<TWinControl*>(Handle->Control()) : nullptr; }

LRESULT SendMessage(HWND Handle, unsigned Msg, WPARAM WParam, LPARAM LParam) {
  if (!Handle || !Handle->Control()) return 0;
  return Handle->Control()->Perform(Msg, WParam, LParam);
}

QEvent::Type TPostedMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

namespace {

// Messages may be posted from any thread.
struct TPendingMessages {
  std::mutex Lock;
  std::set<TPostedMessageEvent*> Events;
};

TPendingMessages& PendingMessages() {
  static TPendingMessages pending;
  return pending;
}

}  // namespace

TPostedMessageEvent::TPostedMessageEvent(HWND Window, unsigned Msg, WPARAM WParam, LPARAM LParam)
    : QEvent(EventType()), FWindow(Window), FMessage{Msg, WParam, LParam, 0, nullptr} {
  const std::lock_guard<std::mutex> hold(PendingMessages().Lock);
  PendingMessages().Events.insert(this);
}

TPostedMessageEvent::~TPostedMessageEvent() {
  const std::lock_guard<std::mutex> hold(PendingMessages().Lock);
  PendingMessages().Events.erase(this);
}

void TPostedMessageEvent::RemovePending(HWND Window, unsigned First, unsigned Last) {
  const std::lock_guard<std::mutex> hold(PendingMessages().Lock);
  for (TPostedMessageEvent* event : PendingMessages().Events)
    if (event->FWindow == Window && event->FMessage.Msg >= First && event->FMessage.Msg <= Last)
      event->FRemoved = true;
}

bool PostMessage(HWND Handle, unsigned Msg, WPARAM WParam, LPARAM LParam) {
  if (!Handle) return false;
  QCoreApplication::postEvent(Handle->Widget(), new TPostedMessageEvent(Handle, Msg, WParam, LParam));
  return true;
}

bool SetTimer(HWND Handle, int IDEvent, unsigned Elapse) {
  if (!Handle) return false;
  Handle->StartTimer(IDEvent, Elapse);
  return true;
}

bool KillTimer(HWND Handle, int IDEvent) { return Handle && Handle->StopTimer(IDEvent); }

void InvalidateRgn(HWND Handle, const TRegion* Region, bool) {
  if (!Handle) return;
  SurfaceInvalidated(Handle->Control());
  QWidget* widget = Handle->Widget();
  if (!Region) return widget->update();
  const TPoint offset = Handle->Control() ? Handle->Control()->ClientOffset() : TPoint{};
  widget->update(Region->Data().Area.translated(offset.X, offset.Y));
}

void InvalidateRect(HWND Handle, const TRect* Rect, bool Erase) {
  if (!Rect) return InvalidateRgn(Handle, nullptr, Erase);
  TRegion area;
  area.Data().Area = QRegion(ToQRect(*Rect));
  InvalidateRgn(Handle, &area, Erase);
}

void RedrawWindow(HWND Handle, const TRect* Rect, unsigned Flags) {
  if (!Handle) return;
  if (Flags & RDW_FRAME) InvalidateRgn(Handle, nullptr, true);
  else if (Flags & (RDW_INVALIDATE | RDW_ERASE)) InvalidateRect(Handle, Rect, Flags & RDW_ERASE);
  if (Flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(Handle);
}

// Paints what is invalid now: the window's pending updates are carried out.
void UpdateWindow(HWND Handle) {
  if (!Handle || !Handle->Widget()->isVisible()) return;
  QCoreApplication::sendPostedEvents(Handle->Widget()->window(), QEvent::UpdateRequest);
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  QWidget* widget = QApplication::widgetAt(ToQPoint(Pos));
  for (; widget; widget = widget->parentWidget()) {
    TWindowHost* host = TWindowHost::FromWidget(widget);
    TControl* control = host ? host->Control() : nullptr;
    if (control && (AllowDisabled || control->Enabled())) return control;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// TWindowHost

namespace {

std::set<const TWindowHost*>& LiveHosts() {
  static std::set<const TWindowHost*> hosts;
  return hosts;
}

}  // namespace

TWindowHost::TWindowHost(TControl* AControl) : FControl(AControl) { LiveHosts().insert(this); }

TWindowHost::~TWindowHost() { LiveHosts().erase(this); }

bool TWindowHost::Exists(const TWindowHost* Host) { return Host && LiveHosts().count(Host) != 0; }

TWindowHost* TWindowHost::FromWidget(QObject* Widget) { return dynamic_cast<TWindowHost*>(Widget); }

bool TWindowHost::Dispatching() { return State().DispatchDepth > 0; }

// Keeps the dispatch depth right however the handling ends.
TWindowHost::TDispatchScope::TDispatchScope() { ++State().DispatchDepth; }

TWindowHost::TDispatchScope::~TDispatchScope() { --State().DispatchDepth; }

bool TWindowHost::InWindowBeingPainted() {
  const QWidget* window = Widget()->window();
  return std::any_of(State().Painting.begin(), State().Painting.end(),
                     [window](const QPointer<QWidget>& Painted) { return Painted && Painted->window() == window; });
}

void TWindowHost::Dispose() {
  QWidget* widget = Widget();
  widget->hide();
  if (Dispatching()) widget->deleteLater();
  else if (!GoesWithParent()) delete this;
}

// The nearest host holding the widget (a child's widget may lie in a part of
// its parent's, a scroll area's viewport) frees it with its own.
bool TWindowHost::GoesWithParent() const {
  for (QWidget* holder = const_cast<TWindowHost*>(this)->Widget()->parentWidget(); holder;
       holder = holder->parentWidget())
    if (const TWindowHost* host = FromWidget(holder)) return host->FControl && host->FControl->IsDestroying();
  return false;
}

namespace {

bool IsWindowedControls(QObject* Child) {
  auto* widget = qobject_cast<QWidget*>(Child);
  const TWindowHost* host = widget ? TWindowHost::FromWidget(widget) : nullptr;
  return host && dynamic_cast<TWinControl*>(host->Control());
}

}  // namespace

// Children join the widget at the top, above those known: only one leaving
// or changing its place among them (raised, lowered, put under another)
// makes fewer known. A windowless child never turns windowed (a windowed
// one turns windowless as its control goes, which leaves the known right).
QWidget* TWindowHost::LowestWindowedChild(QWidget& Parent, const QWidget* Except) {
  const QObjectList& children = Parent.children();
  TWindowHost* host = FromWidget(&Parent);
  const auto nextWindowed = [&children](qsizetype From) {
    while (From < children.size() && !IsWindowedControls(children[From])) ++From;
    return From;
  };
  qsizetype at = nextWindowed(host ? std::min(host->FWindowlessBelow, children.size()) : 0);
  if (host) host->FWindowlessBelow = at;
  if (at < children.size() && children[at] == Except) at = nextWindowed(at + 1);
  return at < children.size() ? static_cast<QWidget*>(children[at]) : nullptr;
}

void TWindowHost::ForgetWindowlessBelow(bool All) {
  FWindowlessBelow = All ? 0 : std::max<qsizetype>(FWindowlessBelow - 1, 0);
}

void TWindowHost::StartTimer(int Id, unsigned Interval) {
  StopTimer(Id);
  FTimers[Widget()->startTimer(static_cast<int>(Interval == 0 ? 10 : Interval))] = Id;
}

bool TWindowHost::StopTimer(int Id) {
  for (auto it = FTimers.begin(); it != FTimers.end(); ++it) {
    if (it->second != Id) continue;
    Widget()->killTimer(it->first);
    FTimers.erase(it);
    return true;
  }
  return false;
}

bool TWindowHost::HostEvent(QEvent* Event) {
  if (Event->type() == QEvent::ChildRemoved) ForgetWindowlessBelow(false);
  if (TWindowHost* holder = Event->type() == QEvent::ZOrderChange ? FromWidget(Widget()->parentWidget()) : nullptr)
    holder->ForgetWindowlessBelow(IsWindowedControls(Widget()));
  if (!FControl) return NativeEvent(Event);
  TDispatchScope scope;
  try {
    return Translate(Event);
  } catch (...) {
    HandleControlException(FControl);
    return true;
  }
}

namespace {

// Delivers a message made from a Qt event; answers what Qt's event() should.
bool Deliver(TControl* Control, unsigned Msg, WPARAM WParam, LPARAM LParam, QEvent* Event) {
  TNativeEvent native{Event};
  TMessage message{Msg, WParam, LParam, 0, &native};
  DeliverMessage(Control, message);
  return native.DefaultDone ? native.Handled : true;
}

}  // namespace

namespace {

// Whether the mouse control is Host or a control drawn on it (or inside it).
bool MouseControlIn(TControl* Host) {
  for (TControl* over = MouseControl(); over; over = over->Parent())
    if (over == Host) return true;
  return false;
}

// A press on a window's caption (its hit test answers so) waiting for the
// pointer to move with the button held past the drag distance, which starts
// the window system's move as a title bar does: released before, it stays a
// click of the window's own, as the press was.
struct TCaptionPress {
  QPointer<QWidget> Widget;
  QPoint From;  // on the screen
};
TCaptionPress gCaptionPress;

void PressCaption(QWidget* Widget, QMouseEvent* Event) {
  gCaptionPress = {Widget, Event->globalPosition().toPoint()};
}

// Whether Event (a mouse event of Widget's) follows a press on the caption,
// and is taken by it. A release the window never heard (the window manager
// took it) ends the press too: the window system says whether the button is
// still held, and where the pointer is (a move the toolkit makes up as a
// window comes under the pointer may name an old place).
bool FollowCaptionPress(QWidget* Widget, QMouseEvent* Event) {
  if (!gCaptionPress.Widget || gCaptionPress.Widget != Widget) return false;
  const bool moved = Event->type() == QEvent::MouseMove;
  const bool released = Event->type() == QEvent::MouseButtonRelease && Event->button() == Qt::LeftButton;
  if (!moved && !released) return false;
  if (moved && !((Event->buttons() & Qt::LeftButton) && PointerButtonDown().value_or(true))) {
    gCaptionPress = {};
    return false;
  }
  if (moved && (QCursor::pos() - gCaptionPress.From).manhattanLength() < QApplication::startDragDistance()) return true;
  gCaptionPress = {};
  if (QWindow* window = Widget->window()->windowHandle(); window && moved) window->startSystemMove();
  return true;
}

}  // namespace

int TWindowHost::SizeKind() {
  QWidget* widget = Widget();
  if (!widget->isWindow()) return SIZE_RESTORED;
  const Qt::WindowStates states = widget->windowState();
  return (states & Qt::WindowMinimized)   ? SIZE_MINIMIZED
         : (states & Qt::WindowMaximized) ? SIZE_MAXIMIZED
                                          : SIZE_RESTORED;
}

bool TWindowHost::Translate(QEvent* Event) {
  QWidget* widget = Widget();
  switch (Event->type()) {
    case QEvent::Paint: {
      State().Painting.emplace_back(widget);
      const TScopeExit painted([] { State().Painting.pop_back(); });
      return Deliver(FControl, WM_PAINT, 0, 0, Event);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      const TPoint screen = FromQPoint(mouse->globalPosition().toPoint());
      SetCursorPos(screen);
      SetModifierState(mouse->modifiers() & Qt::ShiftModifier, mouse->modifiers() & Qt::ControlModifier,
                       mouse->modifiers() & Qt::AltModifier);
      Event->accept();
      if (!widget->isEnabled() || FollowCaptionPress(widget, mouse)) return true;
      TControl* target = GetCaptureControl();
      if (!target && Event->type() == QEvent::MouseMove) ChangeMouseControl(FControl);
      if (!FControl) return true;
      if (!target) target = FControl;
      if (Event->type() == QEvent::MouseButtonPress && target == FControl && !widget->isActiveWindow() &&
          EatenByMouseActivate(FControl, mouse->button()))
        return true;
      if (!FControl) return true;
      if (Event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && target == FControl) {
        const LRESULT hit = target->Perform(WM_NCHITTEST, 0, PointToLParam(screen));
        QWindow* window = widget->window()->windowHandle();
        if (!widget->isWindow() && (hit == HTCAPTION || EdgesOfHitTest(hit)))
          return TrackChildBounds(FControl, hit == HTCAPTION ? kAllEdges : EdgesOfHitTest(hit), screen), true;
        if (hit == HTCAPTION && window) return PressCaption(widget, mouse), true;
        if (EdgesOfHitTest(hit) && window) return window->startSystemResize(EdgesOfHitTest(hit)), true;
      }
      if (Event->type() == QEvent::MouseMove && target == FControl &&
          FControl->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(this), MakeLParam(HTCLIENT, WM_MOUSEMOVE)) == 0 && FControl)
        ApplyCursor(widget, FControl->Cursor());
      if (!FControl) return true;
      const TPoint client = target->ScreenToClient(screen);
      const int keys = KeysFromQt(mouse->buttons(), mouse->modifiers());
      TNativeEvent native{Event};
      TMessage message{MouseMessage(Event->type(), mouse->button()), keys, PointToLParam(client), 0,
                       target == FControl ? &native : nullptr};
      DeliverMessage(target, message);
      Event->accept();
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(Event);
      Event->accept();
      if (!widget->isEnabled()) return true;
      const TPoint screen = FromQPoint(wheel->globalPosition().toPoint());
      const int keys = KeysFromQt(wheel->buttons(), wheel->modifiers());
      const int delta = wheel->angleDelta().y();
      TNativeEvent native{Event};
      TMessage message{WM_MOUSEWHEEL, MakeLParam(keys, delta), PointToLParam(screen), 0, &native};
      DeliverMessage(FControl, message);
      Event->accept();
      return true;
    }
    case QEvent::Enter:
      NotePointerUnheard();
      ChangeMouseControl(FControl);
      return NativeEvent(Event);
    case QEvent::Leave:
      NotePointerUnheard();
      // A control drawn on the window, which has no window to hear the
      // pointer leave, leaves with it.
      if (FControl && MouseControlIn(FControl)) ChangeMouseControl(FControl->Parent());
      return FControl ? NativeEvent(Event) : true;
    case QEvent::KeyPress: return TranslateKeyPress(static_cast<QKeyEvent*>(Event));
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(Event);
      const int vk = VirtualKeyOf(key);
      SetKeyDown(vk, false);
      const bool alt = key->modifiers() & Qt::AltModifier;
      if (!vk || !widget->isEnabled() || !dynamic_cast<TWinControl*>(FControl)) return NativeEvent(Event);
      Deliver(FControl, IsSystemKey(key) ? WM_SYSKEYUP : WM_KEYUP, vk, 0xC0000001 | (alt ? KF_ALTDOWN_BIT : 0), Event);
      if (vk == VK_MENU && LastKeyPressed() == VK_MENU && FControl) {
        NoteKeyPressed(0);
        SendKeyMenu(FControl, 0);
      }
      Event->accept();
      return true;
    }
    case QEvent::FocusIn:
      if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) ChangeFocus(windowed);
      return FControl ? NativeEvent(Event) : true;
    case QEvent::Resize:
    case QEvent::Move:
      if (widget->isWindow() && !FControl->Parent()) {
        if (Event->type() == QEvent::Move && Event->spontaneous()) TellOfUserMove();
        if (FControl) TakeReportedBounds(Event->spontaneous());
      }
      return FControl ? NativeEvent(Event) : true;
    case QEvent::Timer: {
      const auto timer = FTimers.find(static_cast<QTimerEvent*>(Event)->timerId());
      if (timer == FTimers.end()) return NativeEvent(Event);
      FControl->Perform(WM_TIMER, timer->second);
      return true;
    }
    case QEvent::WindowStateChange: {
      if (!widget->isWindow()) return NativeEvent(Event);
      FControl->Perform(WM_SIZE, SizeKind(), MakeLParam(FControl->ClientWidth(), FControl->ClientHeight()));
      return FControl ? NativeEvent(Event) : true;
    }
    case QEvent::Close:
      Event->ignore();
      FControl->Perform(WM_CLOSE);
      return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (widget->isWindow()) {
        const bool active = Event->type() == QEvent::WindowActivate;
        FControl->Perform(WM_NCACTIVATE, active ? 1 : 0);
        if (FControl) FControl->Perform(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE);
      }
      return FControl ? NativeEvent(Event) : true;
    case QEvent::ToolTip:
      RequestHint(FControl, FromQPoint(static_cast<QHelpEvent*>(Event)->globalPos()));
      return true;
    default:
      if (Event->type() == PlaceCheckEvent()) {
        CheckPlace();
        return true;
      }
      if (Event->type() == TPostedMessageEvent::EventType()) {
        const auto* posted = static_cast<TPostedMessageEvent*>(Event);
        if (posted->Removed()) return true;
        TMessage message = posted->Message();
        DeliverMessage(FControl, message);
        return true;
      }
      return NativeEvent(Event);
  }
}

// A top-level window's bounds follow the window system's reports, and a
// report can name a place the window is not at with no later one to correct
// it. The toolkit believes a window manager's sent word as it stands, and
// for the server's own word asks the server where the window stands when it
// takes the word in: the word of a move the program made before the window
// was mapped can be taken in after the window manager has put the window
// into its new frame and before it placed the frame, which still stands at
// the screen's corner (openbox, just started, is slow enough for this with
// the first window it takes in); placing the frame where the window asked to
// be then tells the window nothing. So a report that moves a shown window
// off the place the program put it is checked with the X server before the
// form takes the place, at once or, while the server shows the window
// nowhere (not mapped yet, minimised, mapped in a frame not mapped yet),
// once it shows it (maps it, or exposes it in its frame); meanwhile the form
// keeps its place. The newest word is the one checked: a report, or the
// program's own move, replaces a word still in doubt (the toolkit repeating
// the doubted place is no new word). A word can also reach the toolkit with
// no report at all: the toolkit announces a place only when it differs from
// the last one it announced, so a stale word naming that place, coming
// after the program moved the window, can leave the toolkit mapping points
// by the stale place while the form keeps its own. So whenever the server
// shows a window or tells of its place, once the toolkit took the news, its
// idea of the place is held against the form's too.
void TWindowHost::TakeReportedBounds(bool Reported) {
  QWidget* widget = Widget();
  const TPoint place = FromQPoint(widget->geometry().topLeft());
  if (Reported || place != FDoubtedPlace) FDoubtedPlace.reset();
  WatchWindowsShownOrPlaced([](unsigned long Window) {
    QWidget* shown = QWidget::find(Window);
    const TWindowHost* host = FromWidget(shown);
    if (host && shown->isWindow()) QCoreApplication::postEvent(shown, new QEvent(PlaceCheckEvent()));
  });
  if (Reported && widget->isVisible() && place != TPoint{FControl->Left(), FControl->Top()}) FDoubtedPlace = place;
  if (FDoubtedPlace) ConfirmPlace();
  else FControl->SetBounds(place.X, place.Y, widget->width(), widget->height());
}

// Where the toolkit maps the window's origin to on the screen.
TPoint TWindowHost::ToolkitPlace() {
  return FromQPoint(Widget()->mapToGlobal(QPoint(0, 0)));
}

bool TWindowHost::PlaceInQuestion() {
  if (FDoubtedPlace) return true;
  return FControl && Widget()->isWindow() && !FControl->Parent() &&
         ToolkitPlace() != TPoint{FControl->Left(), FControl->Top()};
}

// A window the server shows where the form stands, which the toolkit maps
// elsewhere, is put there again. Nothing else is asked for: the server
// showing the window elsewhere may be a move of the program's not carried
// out yet.
void TWindowHost::CheckPlace() {
  if (FDoubtedPlace) ConfirmPlace();
  else if (PlaceInQuestion() && MappedOrigin(Widget()) == TPoint{FControl->Left(), FControl->Top()}) TellToolkitPlace();
}

// The widget and its window are told the form's place. The widget may stand
// there already while its window, whose place maps points to the screen,
// took a word the widget never heard of: asking the window for the place
// again sets its idea at once, and the window manager's answer confirms it.
void TWindowHost::TellToolkitPlace() {
  FControl->UpdateHostGeometry();
  if (!FControl) return;
  const TPoint place{FControl->Left(), FControl->Top()};
  QWindow* window = Widget()->windowHandle();
  if (window && ToolkitPlace() != place) window->setPosition(ToQPoint(place));
}

// A top-level window the user moves (the window manager moves it for him)
// is told before it takes its new place, as moving windows are: its window
// procedure, and every hook put in front of it, hears WM_MOVING with the
// rectangle it goes to. A place the window already has is no move.
void TWindowHost::TellOfUserMove() {
  const QWidget* widget = Widget();
  const QRect geometry = widget->geometry();
  if (!widget->isVisible() || FromQPoint(geometry.topLeft()) == TPoint{FControl->Left(), FControl->Top()}) return;
  TRect place{geometry.x(), geometry.y(), geometry.x() + geometry.width(), geometry.y() + geometry.height()};
  FControl->Perform(WM_MOVING, 0, reinterpret_cast<LPARAM>(&place));
}

// The size reported is taken at once; the doubted place once the X server
// shows the window. A window the server shows where the program put it
// stays there, and the toolkit, which maps points to the screen by its own
// idea of the place, is told; one it shows elsewhere takes the report. No
// other place is asked for: the window manager may not have carried out a
// move the program asked for, and asking for the place the window stands at
// would undo it.
void TWindowHost::ConfirmPlace() {
  const std::optional<TPoint> shown = MappedOrigin(Widget());
  TPoint place{FControl->Left(), FControl->Top()};
  if (shown) {
    const TPoint reported = *std::exchange(FDoubtedPlace, std::nullopt);
    if (*shown != place) place = reported;
  }
  FControl->SetBounds(place.X, place.Y, Widget()->width(), Widget()->height());
  if (FControl && !FDoubtedPlace && ToolkitPlace() != place) TellToolkitPlace();
}

// A key press becomes: the short-cut and dialog-key test (CN_KEYDOWN), the
// key (WM_KEYDOWN), the accelerator test (CN_CHAR) and the character
// (WM_CHAR). The widget's own handling runs once at the end, unless a
// handler swallowed the key or its character.
bool TWindowHost::TranslateKeyPress(QKeyEvent* Event) {
  auto* control = dynamic_cast<TWinControl*>(FControl);
  Event->accept();
  if (!control) return NativeEvent(Event);
  if (!Widget()->isEnabled()) return true;
  const Qt::KeyboardModifiers modifiers = Event->modifiers();
  const bool alt = modifiers & Qt::AltModifier;
  SetModifierState(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier, alt);
  const int vk = VirtualKeyOf(Event);
  SetKeyDown(vk, true);
  NoteKeyPressed(0);
  const LPARAM keyData = 1 | (IsRepeatedPress(Event) ? KF_REPEAT_BIT : 0) | (alt ? KF_ALTDOWN_BIT : 0);
  bool defaultWanted = true;
  if (vk) {
    const bool system = IsSystemKey(Event);
    if (control->Perform(system ? CN_SYSKEYDOWN : CN_KEYDOWN, vk, keyData) != 0 || !FControl) return true;
    NoteKeyPressed(vk);
    TNativeEvent native{Event, false, true};
    TMessage message{static_cast<unsigned>(system ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, keyData, 0, &native};
    DeliverMessage(control, message);
    if (!FControl) return true;
    defaultWanted = native.DefaultWanted;
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (vk == VK_F10 && plain && defaultWanted) SendKeyMenu(FControl, 0);
    if (!FControl) return true;
  }
  const QString text = Event->text();
  std::unique_ptr<QKeyEvent> changed;
  if (!text.isEmpty()) {
    const char32_t character = text.toUcs4().value(0);
    if (control->Perform(alt ? CN_SYSCHAR : CN_CHAR, character, keyData) != 0 || !FControl) return true;
    TNativeEvent native{Event, false, true};
    TMessage message{static_cast<unsigned>(alt ? WM_SYSCHAR : WM_CHAR), static_cast<WPARAM>(character), keyData, 0, &native};
    DeliverMessage(control, message);
    if (alt && FControl && native.DefaultWanted && message.WParam != 0)
      SendKeyMenu(FControl, static_cast<int>(QChar::toUpper(static_cast<char32_t>(message.WParam))));
    if (!FControl || !native.DefaultWanted || message.WParam == 0) return true;
    if (message.WParam != static_cast<WPARAM>(character)) {
      const char32_t replaced = static_cast<char32_t>(message.WParam);
      changed = std::make_unique<QKeyEvent>(QEvent::KeyPress, Event->key(), modifiers, QString::fromUcs4(&replaced, 1));
    }
  }
  if (defaultWanted) NativeKeyPress(changed ? changed.get() : Event);
  // Keys go to the focused window only: never on to Qt's parent widgets.
  Event->accept();
  return true;
}
