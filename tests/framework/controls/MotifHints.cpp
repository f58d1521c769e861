#include "MotifHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

std::string TitleOf(Display* X, Window Id) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(X, Id, XInternAtom(X, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(X, "UTF8_STRING", False), &type, &format, &items, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return title;
}

std::optional<TMotifHints> HintsOf(Display* X, Window Id) {
  const Atom hints = XInternAtom(X, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<TMotifHints> found;
  if (XGetWindowProperty(X, Id, hints, 0, 5, False, hints, &type, &format, &items, &after, &data) == Success && data) {
    // Format 32 properties come as longs: flags, functions, decorations, ...
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    if (format == 32 && items >= 3) found = TMotifHints{values[1], values[2]};
    XFree(data);
  }
  return found;
}

}  // namespace

std::optional<TMotifHints> MotifHintsOfWindow(const std::string& Title) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return std::nullopt;
  std::optional<TMotifHints> found;
  Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
          TitleOf(x, children[i]) == Title)
        found = HintsOf(x, children[i]);
    }
    XFree(children);
  }
  XCloseDisplay(x);
  return found;
}
