#pragma once
// What the system-information components ask of the display. It needs the
// GUI side of Qt, so it lives beside the canvas rather than with the other
// system queries.

#include <functional>
#include <optional>

#include "framework/core/SysUtils.h"
#include "framework/core/Types.h"
#include "framework/graphics/GraphicsLayer.h"

// Bits per pixel of the primary screen; 32 while no GUI is up.
int DisplayColorDepth();

// Whether windows can be shown: the GUI is up, or the window system the GUI
// would use can be reached (a platform of its own, such as "offscreen", named
// in $QT_QPA_PLATFORM; a Wayland display when Wayland is named; else the X
// server of $DISPLAY). A program asks before its first window, because the
// GUI ends the process when it finds no window system.
bool WindowSystemReachable();

// Asks the window manager of the X server to make a top-level window (its
// native id) the active one, as a program the user turned to does; a window
// the manager iconified comes back then. Nothing without an X server.
void AskForActivation(unsigned long Window);

// Where the X server shows a window of the program's (its native id) at the
// moment of asking: the screen point of its top-left corner, a window
// manager's frame excluded. Asked on the toolkit's own connection, so the
// answer follows every request the program made before. None without an X
// server, for a window the server does not have, and while the server shows
// it nowhere (not mapped: not yet taken in by the window manager, withdrawn,
// iconified; or mapped inside a frame that is not mapped yet).
std::optional<TPoint> MappedWindowOrigin(unsigned long Window);

// Whether the X server has a button of the pointer down at the moment of
// asking, wherever the pointer is (over another program's window too). None
// without an X server.
std::optional<bool> PointerButtonDown();

// Has Shown called with the native id of each window of the program's that
// the X server comes to show: one it maps, and one mapped inside a window
// manager's frame that it exposes once the frame is mapped (a manager maps
// the window and its frame one after the other, with time between), and of
// each window whose place the server or a window manager reports, as the
// toolkit takes the word in (before it handles it). Installed once for the
// process; nothing without an X server.
void WatchWindowsShownOrPlaced(std::function<void(unsigned long)> Shown);

// Marks a top-level window (its native id) to be mapped in the normal state
// the next time it is shown: a window minimised and then taken off the
// screen keeps the mark to start iconic, and a window manager would map it
// iconic again. Nothing without an X server.
void MarkToStartNormal(unsigned long Window);

// The desktop's screen saver and keyboard settings, answered in the scales of
// the system the components were made for. They come from the X server when
// one can be reached ($DISPLAY); without one the screen saver is off, the
// repeat speed is Qt's, the repeat delay is the usual 500 ms, and a value set
// is kept for the rest of the process.
//
// The screen saver's time-out in seconds (0: none).
int ScreenSaverTimeout();
// The delay before a held key repeats: 0 (250 ms) to 3 (1 second), in steps
// of 250 ms. Setting it changes the X server's, for every program.
int KeyboardDelaySetting();
void SetKeyboardDelaySetting(int Value);
// The repeat speed: 0 (about 2.5 repeats a second) to 31 (about 30).
int KeyboardSpeedSetting();
void SetKeyboardSpeedSetting(int Value);

// Asks the X server to repeat a key held down as further presses of it, with
// no release before each (the server's keyboard extension does so for the
// asking connection alone, the toolkit's): a held key then never reads as let
// go and pressed again, however late the program takes its input. Answers
// whether the server does so; false without an X server or the extension.
bool RepeatHeldKeysAsPresses();

// The desktop's switches, from the X server of $DISPLAY (the same lasting
// connection); without one each reads off and setting it does nothing.
//
// The keyboard's lock keys: whether each is locked, for the whole desktop.
// A key that locks a modifier (Caps Lock, Num Lock) is read and set through
// that modifier, as a press of the key changes it; one that locks none
// (Scroll Lock, on the usual X keymaps) through its light.
enum class TLockKey { CapsLock, NumLock, ScrollLock };
bool LockKeyState(TLockKey Key);
void SetLockKeyState(TLockKey Key, bool Locked);
// Switching the screen saver on gives the server's default time-out, off
// sets the time-out to 0 (see ScreenSaverTimeout).
void SetScreenSaverEnabled(bool Enabled);
// Whether the warning bell sounds: its volume is above 0. Switching it on
// gives the server's default volume, off mutes it.
bool BellEnabled();
void SetBellEnabled(bool Enabled);
// An integer setting the desktop's settings daemon publishes (XSETTINGS),
// such as "Xft/Antialias" or "Gtk/EnableAnimations": none where no daemon
// runs or it publishes no integer of that name. Only the daemon changes them.
std::optional<int> DesktopSetting(const String& Name);
