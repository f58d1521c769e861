/*
 * Opens its own connection to the default X display and creates a plain top-level window there
 * with the given title and bounds. It asks the window manager to keep that place and size and to
 * give the window input, then maps it. The destructor closes the connection.
 */
#include "ForeignWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "framework/core/Types.h"

namespace {

Display* X(void* Handle) { return static_cast<Display*>(Handle); }

}  // namespace

TForeignWindow::TForeignWindow(const std::string& Title, const TRect& Bounds) {
  Display* display = XOpenDisplay(nullptr);
  // With no display both members stay zero, so Id() reports 0 and the destructor skips the close.
  if (!display) return;
  FDisplay = display;
  const int screen = DefaultScreen(display);
  FWindow = XCreateSimpleWindow(display, RootWindow(display, screen), Bounds.Left, Bounds.Top,
                                static_cast<unsigned>(Bounds.Width()), static_cast<unsigned>(Bounds.Height()), 0,
                                BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, FWindow, Title.c_str());
  // Where it asked to be, and ready to take the keyboard when made active.
  XSizeHints size{};
  size.flags = USPosition | USSize;
  size.x = Bounds.Left;
  size.y = Bounds.Top;
  size.width = Bounds.Width();
  size.height = Bounds.Height();
  XSetWMNormalHints(display, FWindow, &size);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, FWindow, &hints);
  XMapWindow(display, FWindow);
  XFlush(display);
}

TForeignWindow::~TForeignWindow() {
  if (FDisplay) XCloseDisplay(X(FDisplay));
}
