#pragma once
// Hooks for tests that drive windows (offscreen or on a display): real Qt
// input events delivered to a control's widget, so they take the same path
// as the user's (messages, handlers, default handling).

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/graphics/Bitmaps.h"

namespace GuiTest {

// A press and release of the left button at a client point of the control
// (its centre by default). A press activates the control's window and moves
// the focus as a real one does.
void Click(TControl* Control);
void ClickAt(TControl* Control, const TPoint& ClientPos);
void DoubleClickAt(TControl* Control, const TPoint& ClientPos);
void MouseDown(TControl* Control, const TPoint& ClientPos, TMouseButton Button = TMouseButton::mbLeft);
void MouseUp(TControl* Control, const TPoint& ClientPos, TMouseButton Button = TMouseButton::mbLeft);
// Moves the mouse over a client point of the control.
void MouseMove(TControl* Control, const TPoint& ClientPos);
// The mouse leaves the program's windows.
void MouseLeaveAll();
void Wheel(TControl* Control, int Delta);
// A click at a client point of the control, delivered to the innermost part
// of its window under the point (the edit part of a combo box, say), as the
// window system delivers it.
void ClickPartAt(TControl* Control, const TPoint& ClientPos);

// A key press and release for a virtual key, sent to the focused control
// (or the given one).
void PressKey(int VirtualKey, TShiftState Shift = {}, TWinControl* Target = nullptr);
// Only the press, or only the release, of a key held down in between (Alt
// held for some time, say).
void HoldKey(int VirtualKey, TShiftState Shift = {}, TWinControl* Target = nullptr);
// A further press of a key held down, as the window system repeats it.
void RepeatKey(int VirtualKey, TShiftState Shift = {}, TWinControl* Target = nullptr);
void ReleaseKey(int VirtualKey, TShiftState Shift = {}, TWinControl* Target = nullptr);
// Types the text, one character key at a time, into the focused control (or
// the given one).
void TypeText(const String& Text, TWinControl* Target = nullptr);

// The open popup window (a combo box's dropped-down list, say) holds the
// pointer and the keyboard; the window system delivers to it. A click at a
// screen point goes to the popup's part under the point, or to the popup
// itself when the point lies outside it (which closes it). A key goes to the
// popup's focus part, its shortcut check first (where a popup may act on
// it), then the key itself while the popup is still open. Nothing happens
// when no popup is open.
void ClickInPopup(const TPoint& ScreenPos);
void PressKeyInPopup(int VirtualKey);

// The window system's request to close the window that holds the control,
// as the title bar's close button sends it.
void CloseWindow(TControl* Control);

// Qt's tool-tip request over a client point of the control, as when the
// mouse rests there.
void RequestHint(TControl* Control, const TPoint& ClientPos);

// What the control's window shows now (frame included), painted through the
// window's own paint cycle.
void Snapshot(TControl* Control, TBitmap& Bitmap);

// The kind of window the control's widget is, as the window system sees it.
struct TWindowKind {
  bool Window = false;  // a window of its own (else inside its parent)
  bool Frameless = false;
  bool Topmost = false;
  bool NoActivate = false;
  bool ToolWindow = false;
  bool DropShadow = false;
  TControl* Owner = nullptr;  // raw: one call: the control whose window it stays above
};
TWindowKind WindowKind(TControl* Control);

// Where a client point of the control lies on the window system: the native
// window of the control's top-level window and the point in that window's
// pixels. Window is 0 while the top-level window is not shown.
struct TNativePoint {
  unsigned long Window = 0;
  TPoint Pos;
};
TNativePoint NativePoint(TControl* Control, const TPoint& ClientPos);

// Whether the window system's word that the control's top-level window is
// the active one has reached the program (a form made active by the program
// itself counts only once the window system agrees).
bool HeardActive(TControl* Control);

// The window system's word that the control's top-level window is active no
// more (another program's window took the activation), delivered as the
// toolkit delivers it; the toolkit may bring it late, once the window is
// hidden already.
void ReportDeactivated(TControl* Control);

// What screen canvases show over the windows now (the screen's size, clear
// where nothing is drawn); false when nothing is shown.
bool ScreenMarks(TBitmap& Bitmap);

// Handles the events waiting now, deferred deletions included.
void ProcessEvents();

}  // namespace GuiTest
