#pragma once
// Internal to the framework: which presses of a key repeat it. The X server
// is asked, as the GUI starts, to repeat a key held down as further presses
// with no release before each (RepeatHeldKeysAsPresses), and the toolkit
// then marks none of them as a repeat: a press of a key that is down already
// is one. The keys down are those the window system pressed on the
// program's windows and has not released; the program that loses the
// activation forgets them, since their releases go elsewhere.

#include <QKeyEvent>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

// Notes a press or release as the window system delivers it to one of the
// program's top-level windows (Receiver), before the window hands it on to a
// widget; forgets every key on the program's losing the activation. Other
// events pass unnoted.
void NoteHeldKeys(const QObject* Receiver, const QEvent* Event);

// Whether a press repeats its key: the toolkit marked it, or it is the press
// the window system delivers now of a key noted down already.
bool IsRepeatedPress(const QKeyEvent* Key);
