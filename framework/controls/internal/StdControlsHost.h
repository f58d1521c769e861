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

#include "framework/controls/internal/WindowHost.h"
#include "framework/graphics/internal/GraphicsQt.h"

// Runs what a Qt notification asks of a control; an exception goes to the
// framework's handler, never back into Qt.
template <class C, class F>
void Notify(C* Control, F&& Action) {
  if (!Control) return;
  try {
    Action(Control);
  } catch (...) {
    HandleControlException(Control);
  }
}

// The control's colour behind the text and its font's colour for the text
// (clGrayText while disabled).
inline void ApplyEditorColors(QWidget* Widget, TColor Background, TColor Text) {
  QPalette palette = Widget->palette();
  palette.setColor(QPalette::Base, ToQColor(Background));
  palette.setColor(QPalette::Text, ToQColor(Text));
  palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
  Widget->setPalette(palette);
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
