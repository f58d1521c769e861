#pragma once
// Hidden utility windows: a window that is never shown and exists only to
// receive messages (posted from other threads, timers), each handled by an
// object's method.

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

// A hidden window whose every message goes to Method, on the GUI thread.
// Messages posted to it and not yet handled when it is released are dropped.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Window);
// The default answer to a message a utility window's method does not handle
// (0 for other windows).
LRESULT DefWindowProc(HWND Window, unsigned Msg, WPARAM WParam, LPARAM LParam);
