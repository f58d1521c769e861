#include "framework/controls/internal/HeldKeys.h"

#include <set>

namespace {

struct THeldKeys {
  std::set<quint32> Down;
  // The press the window system delivers now: the same event object reaches
  // the window, then the widgets under it; a later event made at the same
  // place has another time stamp (the server's) or none.
  const QKeyEvent* Press = nullptr;
  quint64 PressTime = 0;
  bool PressRepeats = false;
};

THeldKeys& Held() {
  static THeldKeys held;
  return held;
}

// The server's key code; a key the toolkit names none for goes by its name.
quint32 KeyCodeOf(const QKeyEvent* Key) {
  return Key->nativeScanCode() ? Key->nativeScanCode() : static_cast<quint32>(Key->key()) | 0x80000000u;
}

void NoteKey(const QKeyEvent* Key) {
  THeldKeys& held = Held();
  if (Key->type() == QEvent::KeyRelease) {
    held.Down.erase(KeyCodeOf(Key));
    return;
  }
  held.Press = Key;
  held.PressTime = Key->timestamp();
  held.PressRepeats = !held.Down.insert(KeyCodeOf(Key)).second;
}

}  // namespace

void NoteHeldKeys(const QObject* Receiver, const QEvent* Event) {
  switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (Event->spontaneous() && Receiver->isWindowType()) NoteKey(static_cast<const QKeyEvent*>(Event));
      return;
    case QEvent::ApplicationStateChange:
      if (static_cast<const QApplicationStateChangeEvent*>(Event)->applicationState() != Qt::ApplicationActive)
        Held() = {};
      return;
    default: return;
  }
}

bool IsRepeatedPress(const QKeyEvent* Key) {
  if (Key->type() != QEvent::KeyPress) return false;
  if (Key->isAutoRepeat()) return true;
  const THeldKeys& held = Held();
  return Key == held.Press && Key->timestamp() == held.PressTime && held.PressRepeats;
}
