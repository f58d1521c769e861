#pragma once
// Drives the program's windows as a user at the screen does: the pointer
// moves and its buttons are pressed and released, and keys are pressed,
// through the X server (its XTest extension), so the input takes the whole
// path a user's takes: the window manager, the grabs of menus and drags,
// the keyboard focus, the program's event loops. What comes of it is read
// back from the server (TXServer) or asked of the program on its own thread.
//
// A script of such steps runs on a thread of its own while the test's
// thread runs the program's event loop (TXDriver::Run), so the script goes
// on while the program sits in a menu, a drag or a modal loop, as a user
// does. The script touches the program's objects only inside Gui(...),
// which runs on the program's thread; everything else it learns from the
// screen. A driver made on the test's own thread serves steps that need no
// such loop: its waits handle the program's events meanwhile. Every wait is
// for what the window system shows or the program answers, bounded only so
// that a broken test ends.
//
// For the suites that run on the virtual display with its window manager
// (names ending in OnScreen; scripts/with-virtual-display).

#include <functional>
#include <string>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "support/XServer.h"

class TXDriver : public TXServer {
public:
  TXDriver() = default;
  // Lets go of the buttons and keys held, when it pressed any.
  ~TXDriver() override;

  // Runs Script as the user and handles the program's events until it has
  // ended. Before it, the buttons and keys an earlier test left held are let
  // go and the pointer rests in the screen's bottom left corner, away from
  // the tests' windows. Afterwards the buttons and keys it held are released and the
  // menus and modal forms it left open are closed, so the test goes on. A
  // failed assertion or an exception ends the script (the test fails).
  static void Run(const std::function<void(TXDriver& User)>& Script);

  // Runs Call on the program's thread and waits for it.
  void Gui(const std::function<void()>& Call);
  // Waits until Done answers true (asked on the script's thread: for what
  // the screen shows), or until the bound; answers Done's last answer.
  bool WaitFor(const std::function<bool()>& Done, int BoundMs = 20000);
  // The same with Done asked on the program's thread, for what the program
  // knows (a handler has run, an item is selected).
  bool WaitForGui(const std::function<bool()>& Done, int BoundMs = 20000);
  // Drags a window by the point Grip to To, as a hand does: the window
  // manager takes the move over some time after the press, from where the
  // pointer then is, and may miss a press, so the hand goes back and tries
  // again until Moved answers true; the button is let go at the end.
  bool DragWindow(TPoint Grip, TPoint To, const std::function<bool()>& Moved);

  // Shows the form and waits until the window manager shows it as the active
  // window with the keyboard focus and the program has heard so, and of the
  // place and size the server gives it.
  bool ShowActive(TCustomForm* Form);
  // Waits until the screen shows the control's window (a menu's, a tip's,
  // a popup's) uncovered at the control's centre: the window manager maps a
  // window some time after the program asks for it.
  bool WaitUntilShown(TControl* Control);
  // The native window the form's window system shows, 0 while it is hidden.
  unsigned long WindowOf(TControl* Control);
  // Where a client point of the control lies on the screen now, as the
  // server places it (the centre of the control by default).
  TPoint ScreenPoint(TControl* Control);
  TPoint ScreenPoint(TControl* Control, const TPoint& ClientPos);
  // Where a rectangle in the program's screen coordinates (the toolkit's
  // units) lies in the pixels the X server counts, on the screen of one of
  // the program's top-level windows (its native id): the same unless the
  // toolkit scales that screen.
  TRect ServerPixels(unsigned long Window, const TRect& Logical);

  // The pointer. MoveTo jumps there in one motion; Glide passes through
  // Steps points on the way, as a hand moves it.
  void MoveTo(const TPoint& ScreenPos);
  void MoveTo(TControl* Control, const TPoint& ClientPos);
  void Glide(const TPoint& ScreenPos, int Steps = 8);
  void Press(TMouseButton Button = TMouseButton::mbLeft);
  void Release(TMouseButton Button = TMouseButton::mbLeft);
  // Moves there, presses and releases.
  void Click(const TPoint& ScreenPos, TMouseButton Button = TMouseButton::mbLeft);
  void Click(TControl* Control);
  void ClickAt(TControl* Control, const TPoint& ClientPos, TMouseButton Button = TMouseButton::mbLeft);
  // Turns the wheel where the pointer is by whole notches: away from the
  // user (up) for positive Notches, towards the user (down) for negative.
  void Wheel(int Notches);

  // Keys by their X names ("F10", "Right", "Return", "Escape", "space",
  // "a"), modifiers before a plus: "Alt+f", "Ctrl+Shift+Tab". Key presses
  // and releases the chord; KeyDown and KeyUp hold and let go of one key.
  void Key(const std::string& Chord);
  void KeyDown(const std::string& Name);
  void KeyUp(const std::string& Name);
  // Types plain ASCII text, Shift held for the characters that need it.
  void Type(const std::string& Text);

private:
  bool FPressed = false;
  // Whether the program has handled what the window system said of the
  // shown form: it is active and lies where the server shows it.
  bool ProgramCaughtUp(TCustomForm* Form, unsigned long Window);
  // The key of a name as a chord writes it ("Alt" for Alt_L); fails the
  // test for a name without a key.
  unsigned ChordKey(const std::string& Name) const;
};
