#pragma once
// Internal to the framework: the state the control units share (focus,
// capture, the control under the mouse, the keyboard as last seen) and the
// cursor table.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QCursor>
#include <QWidget>

#include "framework/controls/Controls.h"

// Forgets every reference the framework keeps to a control going away.
void ControlDestroyed(TControl* Control);

// Hands a message already made to Control's window procedure, as Perform
// does; every message the framework delivers goes in this way.
void DeliverMessage(TControl* Control, TMessage& Message);

// Whether a click, the Tab key or neither brings the focus to the control's
// window: it follows the control's kind (set as it is made), its form's
// style, its tab stop and whether it has a parent, and is applied again
// whenever one of these changes while the window exists.
void ApplyClickFocusRule(TWinControl& Control);

// Moves the framework's keyboard focus: WM_KILLFOCUS to the old control,
// WM_SETFOCUS to the new one.
void ChangeFocus(TWinControl* Control);

// The mouse is now over Control (null: over none of ours): CM_MOUSELEAVE to
// the old one, CM_MOUSEENTER to the new one.
void ChangeMouseControl(TControl* Control);
void SetCursorPos(const TPoint& ScreenPos);

// Records modifier and key presses for GetKeyState.
void SetKeyDown(int VirtualKey, bool Down);
void SetModifierState(bool Shift, bool Ctrl, bool Alt);
// The key of the last press a window handled as a plain key (0 when a
// handler or an open menu took it): a lone Alt tap is Alt pressed and
// released with nothing in between.
void NoteKeyPressed(int VirtualKey);
int LastKeyPressed();
// The system's keyboard access to menus: SC_KEYMENU (Key: the accelerator
// character, 0 for a lone Alt or F10) for the top-level window of Control.
void SendKeyMenu(TControl* Control, int Key);

QCursor CursorFor(TCursor Cursor);
// Registers the shape of a cursor handle under a cursor id.
void RegisterCursor(TCursor Cursor, HCURSOR Handle);
HCURSOR CursorHandle(TCursor Cursor);
void ApplyCursor(QWidget* Widget, TCursor Cursor);
// The cursor that overrides every control's (Screen.Cursor), crDefault for none.
TCursor ScreenCursor();
void SetScreenCursor(TCursor Cursor);

// Raises and activates a top-level window.
void RaiseWindow(QWidget* Window);

// Makes Qt's GUI application object when there is none yet; raises when a
// non-GUI one exists.
void GuiApplicationNeeded();

// Where the hint cycle and the application's current hint hear of the mouse:
// a new control under it, and Qt's tool-tip request (screen position).
void SetMouseControlListener(std::function<void(TControl*)> Listener);
void SetHintRequestHandler(std::function<void(TControl*, const TPoint&)> Handler);
void RequestHint(TControl* Control, const TPoint& ScreenPos);

// Sends the control one WM_MOUSELEAVE when the mouse leaves it (Track true),
// or forgets that request.
void TrackMouseLeave(TControl* Control, bool Track);

// Dragging: the source's mouse messages drive the drag (answers true when
// the drag took the message); a control going away leaves it.
bool DragSourceHandles(TControl* Control, const TMessage& Message);
void DragMouseMoved(const TPoint& ScreenPos);
void ControlDragGone(TControl* Control);
// Calls the protected drag hooks of a control.
void DragOverControl(TControl* Target, TControl* Source, const TPoint& ClientPos, TDragState State, bool& Accept);
void StartDragOf(TControl* Source);

// Window styles (WindowStyles.cpp): a popup is a window of its own on
// screen, also when the control has a parent.
bool IsPopupWindow(const TCreateParams& Params);
// Sets the window flags: Base plus what the extended and class styles ask
// for (topmost, no activation, tool window, drop shadow); an owner window
// (WndParent) keeps the window above it and off the task bar.
void ApplyWindowStyles(QWidget* Widget, const TCreateParams& Params, Qt::WindowFlags Base);

// Sends WM_MOUSEACTIVATE for a press in a window that is not active;
// true when the answer drops the press.
bool EatenByMouseActivate(TControl* Control, Qt::MouseButton Button);

// Docking (Docking.cpp): a dock drag of a control whose DragKind is dkDock,
// and what the controls' life cycle and messages tell the dock sites.
void StartDockDrag(TControl* Source);
void DockDragMoved(const TPoint& ScreenPos);
void EndDockDrag(bool Drop);
void ControlDockGone(TControl* Control);
void DockSiteGone(TWinControl* Site);
// Tells the control's dock site of a text or visibility change.
void NotifyDockHost(TControl* Control, TMessage& Message);
// A dock site whose dock manager places and paints its clients.
bool ManagedDockSite(const TWinControl* Site);
