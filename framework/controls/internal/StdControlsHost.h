#pragma once
// Internal to the framework: hosts for the wrapped native controls whose
// mouse input arrives at a viewport child (Qt's scroll areas: the memo and
// the list views). The viewport's mouse and wheel events become the
// control's messages like any other widget's, and their default handling
// goes back to the scroll area's own viewport handling.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include "framework/controls/internal/FrameworkStyle.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/graphics/internal/GraphicsQt.h"

class QLineEdit;
enum class TEditCharCase;

// Makes what is typed or pasted into Edit take the letter case Case asks
// for (ecNormal: as typed).
void ApplyCharCase(QLineEdit* Edit, TEditCharCase Case);
// Text in the letter case Case asks for.
String CharCased(const String& Text, TEditCharCase Case);

// Runs what a Qt notification asks of a control; an exception goes to the
// framework's handler, never back into Qt, and a handler that frees the
// control leaves its widget to Qt until Qt's handling is done.
template <class C, class F>
void Notify(C* Control, F&& Action) {
  if (!Control) return;
  const TWindowHost::TDispatchScope dispatching;
  try {
    Action(Control);
  } catch (...) {
    HandleControlException(Control);
  }
}

template <class W>
class TScrollAreaHost : public TQtHost<W> {
public:
  using TQtHost<W>::TQtHost;
  bool NativeEvent(QEvent* Event) override { return FInViewport ? W::viewportEvent(Event) : W::event(Event); }

protected:
  bool viewportEvent(QEvent* Event) override {
    if (!IsMouseEvent(Event)) return W::viewportEvent(Event);
    const bool outer = FInViewport;
    FInViewport = true;
    const bool result = this->HostEvent(Event);
    FInViewport = outer;
    return result;
  }

private:
  static bool IsMouseEvent(const QEvent* Event) {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: return true;
      default: return false;
    }
  }
  bool FInViewport = false;
};

// Scrolls a scroll area by a WM_VSCROLL or WM_HSCROLL command; false for
// other messages.
bool ScrollAreaMessage(QAbstractScrollArea* Area, TMessage& Message);
