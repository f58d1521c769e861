#pragma once
// The X server of the virtual display, as a user's hands and eyes meet it.
// What it shows is read back as a window manager, a task bar or a screen
// grabber reads it: the windows shown with their titles and places, the
// active window and the keyboard focus, the pixels on screen; the program's
// own idea of its windows plays no part. Input goes in through its XTest
// extension, as from the keyboard and the mouse. The X headers stay in the
// source: their macros and types (Screen, None, Bool) clash with the
// framework's and the test framework's names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Types.h"
#include "framework/graphics/Graphics.h"

// The title window Id shows (_NET_WM_NAME, else WM_NAME, else ""), read
// through Connection, an Xlib connection to the server.
std::string XWindowTitle(void* Connection, unsigned long Id);

// A top-level window the screen shows.
struct TXWindow {
  unsigned long Id = 0;  // the program's own window (inside the manager's frame, if any)
  std::string Title;     // _NET_WM_NAME, else WM_NAME, else ""
  TRect Bounds;          // on the screen, frame excluded
  // Managed by the window manager (a form; a menu or a tip the program
  // shows as a tool window), else placing itself (override-redirect: a
  // drop-down list, a popup of the toolkit's own).
  bool Managed = false;
};

// A part of the screen as it shows now, in the screen's own pixels.
class TXImage {
public:
  TXImage() = default;
  TXImage(int Width, int Height) : FWidth(Width), FHeight(Height), FPixels(std::size_t(Width) * Height) {}
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TColor Pixel(int X, int Y) const { return FPixels[std::size_t(Y) * FWidth + X]; }
  void SetPixel(int X, int Y, TColor Value) { FPixels[std::size_t(Y) * FWidth + X] = Value; }
  // How many pixels have that colour.
  int Count(TColor Value) const;
  // Writes the image as a PNG file (to look at beside the window's
  // description); false when it could not be written.
  bool SavePng(const std::string& FileName) const;
  bool operator==(const TXImage&) const = default;

private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TColor> FPixels;
};

// One connection to the server of $DISPLAY; every answer is the server's at
// the time of the call, and the server has handled every input sent before
// it returns. Use it from one thread at a time.
class TXServer {
public:
  TXServer();
  virtual ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  // False when no X server with the XTest extension could be reached; every
  // answer is then empty.
  bool Connected() const { return FDisplay != nullptr; }
  TRect ScreenRect() const;

  // The windows shown (mapped and viewable), topmost first.
  std::vector<TXWindow> ShownWindows() const;
  // The topmost window shown at a screen point.
  std::optional<TXWindow> WindowAt(const TPoint& ScreenPos) const;
  // The first window shown with that title.
  std::optional<TXWindow> WindowTitled(const std::string& Title) const;
  // Whether a window manager runs on the screen (_NET_SUPPORTING_WM_CHECK).
  bool ManagerRuns() const;
  // The window the window manager shows as active (_NET_ACTIVE_WINDOW), else 0.
  unsigned long ActiveWindow() const;
  // Whether the keyboard focus is in that window or one inside it.
  bool HasKeyboardFocus(unsigned long Window) const;
  // Where a point of a window lies on the screen.
  TPoint WindowToScreen(unsigned long Window, const TPoint& Pos) const;
  // The text of a window's string property (_NET_WM_NAME, WM_CLASS ...), "" when it has none.
  std::string Property(unsigned long Window, const std::string& Name) const;
  // The values of a window's property of 32-bit items (_MOTIF_WM_HINTS ...),
  // none when it has none.
  std::vector<unsigned long> Numbers(unsigned long Window, const std::string& Name) const;

  // What the screen shows at a point, and in a rectangle.
  TColor PixelAt(const TPoint& ScreenPos) const;
  TXImage Grab(const TRect& ScreenRect) const;

  // Asks the window manager to make the window active, as a click on it in a
  // task bar does.
  void RequestActivation(unsigned long Window);
  // Asks the window manager to close the window, as its close box, its
  // close key or a task bar's close does (_NET_CLOSE_WINDOW), and to
  // minimise it, as its minimise button or a task bar does (WM_CHANGE_STATE).
  void RequestClose(unsigned long Window);
  void RequestMinimise(unsigned long Window);
  // Asks the window manager to maximise the window, as its maximise button
  // or a task bar does (_NET_WM_STATE).
  void RequestMaximise(unsigned long Window);
  // A window of the test's own, unmapped, inside Parent (0: the screen's
  // root, and then left alone by the window manager, as a window manager's
  // own frames are), at Bounds in Parent's pixels; mapping it (or any
  // window, a manager's frame too, past the manager), and destroying it
  // with the windows inside it.
  unsigned long MakeWindow(unsigned long Parent, const TRect& Bounds);
  void MapWindow(unsigned long Window);
  void DestroyWindow(unsigned long Window);
  // The window standing on the screen's root that holds Window (a window
  // manager's frame, else the window itself), and taking a window off the
  // screen without destroying it, as a window manager hides its frame.
  unsigned long FrameOf(unsigned long Window) const;
  void UnmapWindow(unsigned long Window);
  // A panel of the desktop along the screen's bottom edge, Height pixels
  // tall, shown: the window manager keeps the windows out of its strip and
  // the work area it announces ends above it, until the panel is destroyed.
  unsigned long MakeBottomPanel(int Height);
  // Tells the window where it stands, as a window manager does after moving
  // its frame (a ConfigureNotify sent to it), true or not: a manager's word
  // can be stale. The window itself stays where it is.
  void TellPlace(unsigned long Window, const TRect& Bounds);

  // Input: a motion of the pointer to a screen point; a press or release of
  // button 1 (left), 2 (middle) or 3 (right); of the key with an X keysym
  // name ("F10", "Alt_L", "a"). KeyCodeOf answers 0 for a name without a key.
  // Typing a character answers whether it has a key.
  void FakeMotion(const TPoint& ScreenPos);
  void FakeButton(unsigned Button, bool Down);
  unsigned KeyCodeOf(const std::string& KeysymName) const;
  void FakeKey(unsigned Code, bool Down);
  bool FakeCharacter(char Character);
  TPoint PointerPos() const;
  // The pointer's shape as the screen shows it now (the server's cursor
  // image: clNone where it lets the screen through); empty when the server
  // cannot tell.
  TXImage PointerImage() const;
  // Lets go of every button and key held on the server, by this connection
  // or left held by an earlier test.
  void ReleaseAll();

protected:
  void* FDisplay = nullptr;  // the Xlib Display
};
