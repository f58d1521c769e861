#include "WindowEvents.h"

#include <poll.h>

#include <chrono>

#include "support/XServer.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* X(void* Connection) { return static_cast<Display*>(Connection); }

// A window gone between its notice and a question about it is an error;
// Xlib's default handler would end the process.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

TWindowEvents::TWindowEvents() : FWatch(XOpenDisplay(nullptr)), FPoke(XOpenDisplay(nullptr)) {
  if (!FWatch || !FPoke) {
    if (FWatch) XCloseDisplay(X(FWatch));
    if (FPoke) XCloseDisplay(X(FPoke));
    FWatch = FPoke = nullptr;
    return;
  }
  XSetErrorHandler(IgnoreErrors);
  Display* x = X(FWatch);
  FMarkAtom = XInternAtom(x, "VORNAXIS_WINDOW_EVENTS_MARK", False);
  FStateAtom = XInternAtom(x, "WM_STATE", False);
  // New windows and the maps and unmaps of the root's children (before a
  // window manager takes a window into its frame), and the marks.
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask | PropertyChangeMask);
  XSync(x, False);
  FListener = std::thread([this] { Listen(); });
}

TWindowEvents::~TWindowEvents() {
  if (!FWatch) return;
  FStop = true;
  FListener.join();
  XCloseDisplay(X(FWatch));
  XCloseDisplay(X(FPoke));
}

void TWindowEvents::Listen() {
  Display* x = X(FWatch);
  pollfd connection{ConnectionNumber(x), POLLIN, 0};
  while (!FStop) {
    while (XPending(x)) {
      XEvent event;
      XNextEvent(x, &event);
      Heard(&event);
    }
    poll(&connection, 1, 50);
  }
}

void TWindowEvents::Heard(void* Event) {
  Display* x = X(FWatch);
  const XEvent& event = *static_cast<XEvent*>(Event);
  switch (event.type) {
    case CreateNotify: {
      // Its own maps and unmaps, wherever a window manager puts it. A map
      // the server made before it heard this ask is told of here.
      const Window window = event.xcreatewindow.window;
      XSelectInput(x, window, StructureNotifyMask | PropertyChangeMask);
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, window, &attributes) && attributes.map_state != IsUnmapped)
        Record(window, TEvent::Mapped, false);
      return;
    }
    case PropertyNotify: {
      if (event.xproperty.atom == FStateAtom && event.xproperty.state == PropertyNewValue &&
          IconicNow(event.xproperty.window))
        Record(event.xproperty.window, TEvent::Iconic, false);
      if (event.xproperty.atom != FMarkAtom) return;
      const std::lock_guard lock(FLock);
      ++FMarksHeard;
      FMarkHeard.notify_all();
      return;
    }
    case MapNotify:
    case UnmapNotify: {
      const Window window = event.type == MapNotify ? event.xmap.window : event.xunmap.window;
      Record(window, event.type == MapNotify ? TEvent::Mapped : TEvent::Unmapped, event.xany.send_event != 0);
      return;
    }
    default: return;
  }
}

// A child of the root is told of twice, through the root and through
// itself, one notice after the other; a window is never mapped (or unmapped
// by the server) twice in a row.
void TWindowEvents::Record(unsigned long Window, TEvent Kind, bool Sent) {
  const std::string title = TitleOf(Window);
  const std::lock_guard lock(FLock);
  const auto key = std::make_tuple(Window, Kind, Sent);
  if (FLast.contains(Window) && FLast[Window] == key) return;
  FLast[Window] = key;
  FEvents.emplace_back(title, Kind);
}

// ICCCM's WM_STATE: its first number is 3 for iconic.
bool TWindowEvents::IconicNow(unsigned long Window) {
  Display* x = X(FWatch);
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool iconic = false;
  if (XGetWindowProperty(x, Window, FStateAtom, 0, 2, False, FStateAtom, &actual, &format, &items, &after, &data) ==
          Success &&
      data) {
    iconic = format == 32 && items > 0 && reinterpret_cast<unsigned long*>(data)[0] == IconicState;
    XFree(data);
  }
  return iconic;
}

std::string TWindowEvents::TitleOf(unsigned long Window) {
  {
    const std::lock_guard lock(FLock);
    if (const auto known = FTitles.find(Window); known != FTitles.end()) return known->second;
  }
  const std::string title = XWindowTitle(FWatch, Window);
  const std::lock_guard lock(FLock);
  if (!title.empty()) FTitles[Window] = title;
  return title;
}

std::vector<TWindowEvents::TEvent> TWindowEvents::Of(const std::string& Title) {
  if (!FWatch) return {};
  // The server tells the listener of the mark after everything it did
  // before it.
  Display* poke = X(FPoke);
  const long mark = ++FMarksSent;
  XChangeProperty(poke, DefaultRootWindow(poke), FMarkAtom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&mark), 1);
  XSync(poke, False);
  std::unique_lock lock(FLock);
  FMarkHeard.wait_for(lock, std::chrono::seconds(20), [&] { return FMarksHeard >= mark; });
  std::vector<TEvent> events;
  for (const auto& [title, kind] : FEvents)
    if (title == Title) events.push_back(kind);
  return events;
}

std::string TWindowEvents::Story(const std::vector<TEvent>& Events) {
  std::string text;
  for (const TEvent event : Events)
    text += event == TEvent::Mapped ? "mapped " : event == TEvent::Unmapped ? "unmapped " : "iconic ";
  return text;
}
