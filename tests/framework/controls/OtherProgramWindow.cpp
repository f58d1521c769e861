/*
 * Opens an X connection of its own, then creates, names and maps a plain window at the given
 * bounds, and closes that connection on destruction, which also removes the window from the
 * server. Without a server the connection is null, no window is made and Window() stays 0.
 */
#include "OtherProgramWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

TOtherProgramWindow::TOtherProgramWindow(const TRect& Bounds, const char* Title) : FDisplay(XOpenDisplay(nullptr)) {
  auto* display = static_cast<Display*>(FDisplay);
  if (!display) return;
  const int screen = DefaultScreen(display);
  FWindow = XCreateSimpleWindow(display, RootWindow(display, screen), Bounds.Left, Bounds.Top,
                                static_cast<unsigned>(Bounds.Width()), static_cast<unsigned>(Bounds.Height()), 0,
                                BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, FWindow, Title);
  // Where the test asks for, not where the window manager would choose.
  XSizeHints hints{};
  // The US flags ask the window manager to use this position and size as the user's choice rather
  // than placing the window itself.
  hints.flags = USPosition | USSize;
  hints.x = Bounds.Left;
  hints.y = Bounds.Top;
  hints.width = Bounds.Width();
  hints.height = Bounds.Height();
  XSetWMNormalHints(display, FWindow, &hints);
  XMapWindow(display, FWindow);
  // Without this flush the map request could sit in this connection's buffer, since nothing else
  // is sent on it.
  XFlush(display);
}

TOtherProgramWindow::~TOtherProgramWindow() {
  if (FDisplay) XCloseDisplay(static_cast<Display*>(FDisplay));
}
