#pragma once
// The application's message queue as components see it: every key, mouse and
// posted message passes the installed message filters before it reaches its
// window. A filter may look at it, change it (another window, other
// parameters) or swallow it; the application's OnMessage handlers come after
// the filters. A key press is one message (WM_KEYDOWN, or WM_SYSKEYDOWN with
// Alt) whose character follows it to whichever window it goes to. While a
// menu is open its loop takes the keys and the mouse first (SetMenuLoopHook
// sees them there).
//
// A drag that follows the mouse itself runs a nested loop of its own while
// its control holds the mouse capture, and sees every mouse message first.

#include <functional>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

// A message as the queue holds it: the window it goes to, the message and
// its parameters, and the mouse position (screen) when it was queued.
// Mouse messages carry the point in the window's client coordinates.
struct TMsg {
  HWND Wnd = nullptr;
  unsigned Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  TPoint Pt;
};

// Answers true to swallow the message.
using TMessageFilter = std::function<bool(TMsg& Msg)>;

// Puts a filter in front of those installed before (the newest sees each
// message first); a filter installed again under the same key replaces the
// old one and moves to the front. A filter may add or remove filters while
// it runs.
void AddMessageFilter(const void* Key, TMessageFilter Filter);
void RemoveMessageFilter(const void* Key);

// Runs the filters, then the application's OnMessage handlers, over Msg;
// true when one of them swallowed it. The framework does so for every
// message it takes from the queue; the application's activation notices
// (CM_ACTIVATE, CM_DEACTIVATE, for no window) pass here too.
bool FilterMessage(TMsg& Msg);

// How a drag handles a mouse message it was shown.
enum class TDragStep {
  dsDispatch,  // the window gets it as usual
  dsTaken,     // the drag used it; the window never gets it
  dsEnd        // taken, and the drag is over
};
using TDragMouseHandler = std::function<TDragStep(const TMsg& Msg)>;

// Why a drag loop ended.
enum class TDragLoopEnd { dleHandler, dleCaptureLost, dleQuit };

// Captures the mouse for Control and handles the program's messages until
// Handler ends the drag, another window takes the capture, or the
// application is told to quit (the quit request then stays, so that the
// loops outside end too). Every mouse message, for whichever window, goes to
// Handler first. The capture is released at the end if Control still holds it.
TDragLoopEnd RunDragLoop(TControl* Control, TDragMouseHandler Handler);

// Takes back the mouse messages (WM_MOUSEFIRST to WM_MOUSELAST) waiting in
// the queue for the window, posted ones and the mouse input queued for it,
// so that none of them reaches it: for a window that ran a menu or another
// modal loop of its own and must not see the clicks made meanwhile.
void RemovePendingMouseMessages(HWND Window);
