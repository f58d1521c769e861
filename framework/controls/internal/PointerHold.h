#pragma once
// Holds the pointer for a modal loop of the framework's own (a drag, a menu).

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "framework/controls/Controls.h"
#include "framework/controls/internal/WindowHost.h"

// Keeps the pointer's moves, presses and releases coming to the program
// while the loop runs, wherever the pointer goes: over another program or
// the desktop too. The window system hands them to the window the button
// was pressed on, or to the window under the pointer; the toolkit passes
// them on only to the window it saw pressed, and drops them once that one
// is hidden, moved into another window (a toolbar torn off into its
// floating window) or gone (the floating window freed as the toolbar
// docks). A grab of the pointer by the control's top-level window, taken
// again by the window the control is in now whenever the one holding it is
// hidden or gone, brings every one of them to the loop's filter. The window
// system grants a grab only to a window it shows: a window just shown takes
// the pointer once it is on the screen.
class TPointerHold {
public:
  explicit TPointerHold(TControl* Control) : FControl(Control), FAlive(Control) { Renew(); }
  ~TPointerHold() {
    if (FHolder && QWidget::mouseGrabber() == FHolder) FHolder->releaseMouse();
  }
  TPointerHold(const TPointerHold&) = delete;
  TPointerHold& operator=(const TPointerHold&) = delete;

  // Keeps the window that holds the pointer while it is shown; once it is
  // hidden or gone, the control's top-level window takes the pointer.
  void Renew() {
    if (FHolder && FHolder->isVisible() && QWidget::mouseGrabber() == FHolder) return;
    if (!FAlive || !FControl->WindowHost()) return;
    QWidget* top = FControl->WindowHost()->Widget()->window();
    if (!top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed()) return;
    FHolder = top;
    top->grabMouse();
  }

private:
  TControl* FControl;
  TLiveGuard FAlive;
  QPointer<QWidget> FHolder;
};
