#include "ShownWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

std::string NetTitle(Display* X, Window Id) {
  const Atom netName = XInternAtom(X, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(X, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(X, Id, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return title;
}

}  // namespace

std::vector<TShownWindow> ShownWindows() {
  std::vector<TShownWindow> shown;
  Display* x = XOpenDisplay(nullptr);
  if (!x) return shown;
  Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
        shown.push_back({children[i], NetTitle(x, children[i])});
    }
    XFree(children);
  }
  XCloseDisplay(x);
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
  return std::shared_ptr<void>(x, [](void* Server) {
    if (Server) XCloseDisplay(static_cast<Display*>(Server));
  });
}
