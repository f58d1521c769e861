/*
 * Reads which windows the X server shows and drives them with synthetic XTest input. Each of these
 * calls opens its own display connection and closes it before returning, while HoldWindowSystem
 * keeps one connection open for as long as its result lives.
 */
#include "ShownWindows.h"

#include "support/XServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

std::vector<TShownWindow> ShownWindows() {
  std::vector<TShownWindow> shown;
  // Each window goes to the front, so the result runs in the reverse of the order TXServer gives.
  for (const TXWindow& window : TXServer().ShownWindows()) shown.insert(shown.begin(), {window.Id, window.Title});
  return shown;
}

std::set<unsigned long> ShownWindowIds() {
  std::set<unsigned long> ids;
  for (const TShownWindow& window : ShownWindows()) ids.insert(window.Id);
  return ids;
}

bool PressKeyIn(unsigned long Window, const std::string& Key) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  const KeyCode code = XKeysymToKeycode(x, XStringToKeysym(Key.c_str()));
  if (code != 0) {
    XSetInputFocus(x, Window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    // XSync sends the fake events and waits for the server before the connection closes.
    XSync(x, False);
  }
  XCloseDisplay(x);
  return code != 0;
}

bool ClickAtScreen(int X, int Y) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  XTestFakeMotionEvent(x, -1, X, Y, CurrentTime);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}

std::shared_ptr<void> HoldWindowSystem() {
  Display* x = XOpenDisplay(nullptr);
  // A display that could not be opened yields a held null pointer, which the deleter skips.
  return std::shared_ptr<void>(x, [](void* Server) {
    if (Server) XCloseDisplay(static_cast<Display*>(Server));
  });
}
