#pragma once
// Internal to the framework: a loop that follows the mouse itself (a drag, a
// menu) holds the pointer, so that every move, press and release reaches the
// program wherever the pointer goes: over another of the program's windows,
// over the desktop or over another program's window. The window system hands
// the moves and the release to the window the button was pressed on, and
// the toolkit passes them on only to the window it saw pressed, dropping
// them once that one is hidden, moved into another window or gone; a press
// outside the program reaches the program not at all. A grab of the pointer
// by the control's top-level window, taken again by the window the control
// is in now whenever the one holding it is hidden or gone, brings every one
// of them to the program's event filters, which route them.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QPointer>
#include <QWidget>

#include "framework/controls/Controls.h"

class TPointerHold {
public:
  explicit TPointerHold(TControl* Control);
  ~TPointerHold();
  TPointerHold(const TPointerHold&) = delete;
  TPointerHold& operator=(const TPointerHold&) = delete;

  // Keeps the window that holds the pointer while it is shown; once it is
  // hidden or gone, the control's top-level window takes the pointer. A
  // window the window system does not show yet cannot hold it: it takes the
  // pointer again once it is shown.
  void Renew();

private:
  TControl* FControl;  // raw: guarded hold: by FAlive
  TLiveGuard FAlive;
  QPointer<QWidget> FHolder;
  bool FHeldShown = false;
};
