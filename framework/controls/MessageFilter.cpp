#include "framework/controls/MessageFilter.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/internal/HeldKeys.h"
#include "framework/controls/internal/KeyTable.h"
#include "framework/controls/internal/PointerHold.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/graphics/Display.h"

namespace {

struct TFilterEntry {
  const void* Key;
  TMessageFilter Filter;
};

std::vector<TFilterEntry>& Filters() {
  static std::vector<TFilterEntry> filters;
  return filters;
}

bool Installed(const void* Key) {
  const auto& filters = Filters();
  return std::any_of(filters.begin(), filters.end(), [Key](const TFilterEntry& e) { return e.Key == Key; });
}

bool SameMessage(const TMsg& A, const TMsg& B) {
  return A.Wnd == B.Wnd && A.Message == B.Message && A.WParam == B.WParam && A.LParam == B.LParam;
}

bool IsKeyMessage(unsigned Message) {
  return Message == WM_KEYDOWN || Message == WM_KEYUP || Message == WM_SYSKEYDOWN || Message == WM_SYSKEYUP;
}

bool IsMouseMessage(unsigned Message) { return Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST; }

TPoint CursorPos() { return FromQPoint(QCursor::pos()); }

bool KeyMessageOf(TWindowHost* Host, const QKeyEvent* Key, TMsg& Msg) {
  const int vk = VirtualKeyOf(Key);
  if (!vk) return false;
  const bool alt = Key->modifiers() & Qt::AltModifier;
  const bool down = Key->type() == QEvent::KeyPress;
  Msg.Wnd = Host;
  const bool system = IsSystemKey(Key);
  Msg.Message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Msg.WParam = static_cast<WPARAM>(vk);
  const unsigned repeat = IsRepeatedPress(Key) ? KF_REPEAT_BIT : 0;
  Msg.LParam = static_cast<LPARAM>((down ? 1u | repeat : 0xC0000001u) | (alt ? KF_ALTDOWN_BIT : 0));
  Msg.Pt = CursorPos();
  return true;
}

// Mouse messages go to the control holding the capture, as the framework
// delivers them.
bool MouseMessageOf(TWindowHost* Host, const QMouseEvent* Mouse, TMsg& Msg) {
  TControl* target = GetCaptureControl() ? GetCaptureControl() : Host->Control();
  Msg.Pt = FromQPoint(Mouse->globalPosition().toPoint());
  Msg.Wnd = target->WindowHost() ? target->WindowHost() : Host;
  Msg.Message = MouseMessage(Mouse->type(), Mouse->button());
  Msg.WParam = static_cast<WPARAM>(KeysFromQt(Mouse->buttons(), Mouse->modifiers()));
  Msg.LParam = PointToLParam(target->ScreenToClient(Msg.Pt));
  return true;
}

// The queue message a Qt event for one of the framework's windows stands
// for; false for events that are none.
bool MessageOf(TWindowHost* Host, QEvent* Event, TMsg& Msg) {
  switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return KeyMessageOf(Host, static_cast<QKeyEvent*>(Event), Msg);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return MouseMessageOf(Host, static_cast<QMouseEvent*>(Event), Msg);
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(Event);
      const TPoint screen = FromQPoint(wheel->globalPosition().toPoint());
      const int keys = KeysFromQt(wheel->buttons(), wheel->modifiers());
      Msg = {Host, WM_MOUSEWHEEL, static_cast<WPARAM>(MakeLParam(keys, wheel->angleDelta().y())), PointToLParam(screen),
             screen};
      return true;
    }
    default:
      if (Event->type() != TPostedMessageEvent::EventType()) return false;
      const auto* posted = static_cast<TPostedMessageEvent*>(Event);
      if (posted->Removed()) return false;
      Msg = {Host, posted->Message().Msg, posted->Message().WParam, posted->Message().LParam, CursorPos()};
      return true;
  }
}

// A key event changed by a filter is sent again as a key event, so that its
// new window handles it as a key press of its own (short cuts, dialog keys,
// the character); the copy passes the filters no more.
const QEvent* Redelivered = nullptr;

void RedeliverKey(const QKeyEvent* Key, const TMsg& Original, const TMsg& Msg) {
  const bool sameKey = Msg.WParam == Original.WParam;
  const int qtKey = sameKey ? Key->key() : QtKeyFromVirtualKey(static_cast<int>(Msg.WParam));
  QKeyEvent copy(Key->type(), qtKey, Key->modifiers(), sameKey ? Key->text() : QString(),
                 Key->isAutoRepeat() || IsRepeatedPress(Key));
  const QEvent* outer = std::exchange(Redelivered, &copy);
  const TScopeExit restore([outer] { Redelivered = outer; });
  QCoreApplication::sendEvent(Msg.Wnd->Widget(), &copy);
}

// Delivers a message a filter changed; a window that is gone gets nothing.
void DeliverChanged(QEvent* Event, const TMsg& Original, const TMsg& Msg) {
  if (!TWindowHost::Exists(Msg.Wnd) || !Msg.Wnd->Control()) return;
  const bool key = Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease;
  if (key && IsKeyMessage(Msg.Message)) return RedeliverKey(static_cast<QKeyEvent*>(Event), Original, Msg);
  TMessage message{Msg.Message, Msg.WParam, Msg.LParam, 0, nullptr};
  DeliverMessage(Msg.Wnd->Control(), message);
}

bool IsQueuedEvent(QEvent::Type Type) {
  switch (Type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return Type == TPostedMessageEvent::EventType();
  }
}

// Sees every event of the program before its receiver does.
class TQueueFilter : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    NoteHeldKeys(Watched, Event);
    if (Event == Redelivered || !IsQueuedEvent(Event->type()) || !Watched->isWidgetType()) return false;
    TWindowHost* host = TWindowHost::FromWidget(Watched);
    TMsg msg;
    if (!host || !host->Control() || !MessageOf(host, Event, msg)) return false;
    const TMsg original = msg;
    try {
      if (FilterMessage(msg)) return true;
      if (SameMessage(msg, original)) return false;
      DeliverChanged(Event, original, msg);
    } catch (...) {
      HandleControlException(host->Control());
    }
    return true;
  }
};

// A key held down comes as presses alone from the start, so that no control
// takes a repeat for a release and a new press.
void InstallQueueFilter() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  app->installEventFilter(new TQueueFilter(app));
  RepeatHeldKeysAsPresses();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQueueFilter)

void AddMessageFilter(const void* Key, TMessageFilter Filter) {
  RemoveMessageFilter(Key);
  Filters().insert(Filters().begin(), {Key, std::move(Filter)});
}

void RemoveMessageFilter(const void* Key) {
  std::erase_if(Filters(), [Key](const TFilterEntry& e) { return e.Key == Key; });
}

bool FilterMessage(TMsg& Msg) {
  const std::vector<TFilterEntry> filters = Filters();
  for (const TFilterEntry& entry : filters)
    if (Installed(entry.Key) && entry.Filter(Msg)) return true;
  return Application && Application->DoMessage(Msg);
}

TDragLoopEnd RunDragLoop(TControl* Control, TDragMouseHandler Handler) {
  GuiApplicationNeeded();
  bool ended = false;
  std::optional<TPointerHold> pointer;
  // The pointer and the capture are let go the moment the drag ends, not
  // once the loop comes round: the message that ended it may have come in
  // one batch with the next click, which must reach the window under the
  // pointer as any click does, not the window that held the pointer.
  const auto letGo = [&pointer, Control] {
    pointer.reset();
    if (GetCaptureControl() == Control) SetCaptureControl(nullptr);
  };
  AddMessageFilter(&ended, [&ended, &Handler, &pointer, &letGo](TMsg& Msg) {
    if (ended || !IsMouseMessage(Msg.Message)) return false;
    const TDragStep step = Handler(Msg);
    if (step == TDragStep::dsEnd) {
      ended = true;
      letGo();
      return true;
    }
    if (pointer) pointer->Renew();
    return step == TDragStep::dsTaken;
  });
  const TScopeExit release([&ended, &letGo] {
    RemoveMessageFilter(&ended);
    letGo();
  });
  SetCaptureControl(Control);
  pointer.emplace(Control);
  while (!ended) {
    if (Application->Terminated()) {
      // The quit request ended this loop; it is made again for the loops outside.
      Application->Terminate();
      return TDragLoopEnd::dleQuit;
    }
    if (GetCaptureControl() != Control) return TDragLoopEnd::dleCaptureLost;
    Application->HandleMessage();
    if (pointer) pointer->Renew();
  }
  return TDragLoopEnd::dleHandler;
}

void RemovePendingMouseMessages(HWND Window) {
  if (!Window) return;
  TPostedMessageEvent::RemovePending(Window, WM_MOUSEFIRST, WM_MOUSELAST);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseMove, QEvent::Wheel})
    QCoreApplication::removePostedEvents(Window->Widget(), type);
}
