#pragma once
// The window functions of the classic API, over the framework's windows: a
// handle is a control's window (HWND). They act through the control, so the
// framework's own view (bounds, visibility, enabled state) stays in step.

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/graphics/Regions.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOREDRAW = 0x0008;
constexpr unsigned SWP_NOACTIVATE = 0x0010;
constexpr unsigned SWP_FRAMECHANGED = 0x0020;
constexpr unsigned SWP_SHOWWINDOW = 0x0040;
constexpr unsigned SWP_HIDEWINDOW = 0x0080;
constexpr unsigned SWP_NOOWNERZORDER = 0x0200;

// Z-order places for SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

constexpr unsigned LWA_COLORKEY = 0x1;
constexpr unsigned LWA_ALPHA = 0x2;

constexpr unsigned TME_LEAVE = 0x2;
constexpr unsigned TME_CANCEL = 0x80000000u;

struct TTrackMouseEvent {
  unsigned Flags = TME_LEAVE;
  HWND Track = nullptr;
};

// False for a handle whose window is gone.
bool IsWindow(HWND Handle);
bool IsWindowVisible(HWND Handle);
bool IsWindowEnabled(HWND Handle);
bool IsIconic(HWND Handle);
bool EnableWindow(HWND Handle, bool Enable);
// The window in screen coordinates.
bool GetWindowRect(HWND Handle, TRect* Rect);
bool GetClientRect(HWND Handle, TRect* Rect);
HWND GetParent(HWND Handle);
// The active top-level window of the program, else null.
HWND GetActiveWindow();
bool SetForegroundWindow(HWND Handle);
bool BringWindowToTop(HWND Handle);
// SW_SHOWNOACTIVATE and SW_SHOWNA show without taking the focus.
bool ShowWindow(HWND Handle, int Command);
// Moves, sizes, re-stacks, shows or hides the window as the flags say;
// HWND_TOPMOST keeps a top-level window above the others.
bool SetWindowPos(HWND Handle, HWND InsertAfter, int X, int Y, int Width, int Height, unsigned Flags);
// Shapes the window: outside the region nothing is drawn and no input
// arrives; null gives the whole window back.
int SetWindowRgn(HWND Handle, const TRegion* Region, bool Redraw);
// Copies the window's shape into Region; answers the region's kind, or
// ERROR when the window has the whole rectangle.
int GetWindowRgn(HWND Handle, HRGN Region);
// Whole-window opacity (LWA_ALPHA, 0 transparent .. 255 opaque); the colour
// key is not supported.
bool SetLayeredWindowAttributes(HWND Handle, TColor Key, int Alpha, unsigned Flags);
// Asks for one WM_MOUSELEAVE when the mouse leaves the window (TME_LEAVE),
// or cancels that request (TME_LEAVE | TME_CANCEL).
bool TrackMouseEvent(TTrackMouseEvent& Event);
