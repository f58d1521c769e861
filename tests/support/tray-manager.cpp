// A desktop's notification area, as small as the tests need: it takes the
// screen's system-tray selection, docks the icons that ask for a place (the
// XEmbed system-tray protocol) side by side in a strip at the bottom right
// of the screen, below the work area (a panel, to a window manager), and
// clicks as a user does, through
// the X server's test extension, so the program sees real pointer moves and
// button presses.
//
// It talks on its standard streams, one line at a time. It writes
//   ready                     once it owns the selection
//   docked ID X Y W H         an icon is in its place and shown by its
//                             program (screen coordinates)
//   undocked ID               the icon's window is gone, or left the strip
//   clicked                   a click asked for was made
// and reads
//   click BUTTON X Y          moves the pointer to X,Y and clicks there
// It ends when its standard input closes.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kIconSize = 24;
constexpr int kGap = 4;
constexpr int kMaxIcons = 8;
constexpr int kStripWidth = kMaxIcons * (kIconSize + kGap) + kGap;
constexpr long kRequestDock = 0;
constexpr long kEmbeddedNotify = 0;

struct TIcon {
  Window Id;
  int X;               // in the strip
  bool Told = false;   // "docked" was written
};

Display* gX = nullptr;
Window gStrip = 0;
std::vector<TIcon> gIcons;
int gFailedRequests = 0;

void Say(const char* Format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* Format, ...) {
  va_list args;
  va_start(args, Format);
  std::vprintf(Format, args);
  va_end(args);
  std::putchar('\n');
  std::fflush(stdout);
}

// An icon may go away at any moment, between a request and its answer.
int CountErrors(Display*, XErrorEvent*) {
  ++gFailedRequests;
  return 0;
}

TIcon* Find(Window Id) {
  const auto found = std::find_if(gIcons.begin(), gIcons.end(), [Id](const TIcon& icon) { return icon.Id == Id; });
  return found == gIcons.end() ? nullptr : &*found;
}

// The first free place in the strip.
int FreePlace() {
  for (int x = kGap;; x += kIconSize + kGap)
    if (std::none_of(gIcons.begin(), gIcons.end(), [x](const TIcon& icon) { return icon.X == x; })) return x;
}

// A client message of 32-bit values (the first is always the time).
void SendMessage(Window To, const char* Type, long EventMask, std::initializer_list<long> Values) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = To;
  message.xclient.message_type = XInternAtom(gX, Type, False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = CurrentTime;
  std::copy(Values.begin(), Values.end(), message.xclient.data.l + 1);
  XSendEvent(gX, To, False, EventMask, &message);
}

// Tells the icon it is embedded, as the XEmbed protocol asks.
void NotifyEmbedded(Window Icon) {
  SendMessage(Icon, "_XEMBED", NoEventMask, {kEmbeddedNotify, 0, static_cast<long>(gStrip)});
}

// The icon's program shows it itself, once it is in the strip; only then
// does a click reach it.
void TellWhenShown(TIcon& Icon) {
  XWindowAttributes attributes;
  if (Icon.Told || !XGetWindowAttributes(gX, Icon.Id, &attributes) || attributes.map_state != IsViewable) return;
  Icon.Told = true;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(gX, gStrip, DefaultRootWindow(gX), Icon.X, kGap, &x, &y, &child);
  Say("docked %lu %d %d %d %d", Icon.Id, x, y, kIconSize, kIconSize);
}

void Dock(Window Id) {
  if (static_cast<int>(gIcons.size()) == kMaxIcons || Find(Id)) return;
  const int x = FreePlace();
  XSync(gX, False);
  gFailedRequests = 0;
  XSelectInput(gX, Id, StructureNotifyMask);
  XReparentWindow(gX, Id, gStrip, x, kGap);
  XResizeWindow(gX, Id, kIconSize, kIconSize);
  NotifyEmbedded(Id);
  XSync(gX, False);
  // Gone before it could be docked: its end would not be told.
  if (gFailedRequests) return;
  gIcons.push_back({Id, x});
  TellWhenShown(gIcons.back());
}

void Undock(Window Id) {
  const auto gone = std::remove_if(gIcons.begin(), gIcons.end(), [Id](const TIcon& icon) { return icon.Id == Id; });
  if (gone == gIcons.end()) return;
  gIcons.erase(gone, gIcons.end());
  Say("undocked %lu", Id);
}

void HandleEvent(const XEvent& Event, Atom Opcode) {
  switch (Event.type) {
    case ClientMessage:
      if (Event.xclient.message_type == Opcode && Event.xclient.data.l[1] == kRequestDock)
        Dock(static_cast<Window>(Event.xclient.data.l[2]));
      break;
    case MapNotify:
      if (TIcon* icon = Find(Event.xmap.window)) TellWhenShown(*icon);
      break;
    case DestroyNotify: Undock(Event.xdestroywindow.window); break;
    case ReparentNotify:
      if (Event.xreparent.parent != gStrip) Undock(Event.xreparent.window);
      break;
    default: break;
  }
}

void MovePointer(int X, int Y) {
  XTestFakeMotionEvent(gX, DefaultScreen(gX), X, Y, CurrentTime);
  XSync(gX, False);
}

void RunCommand(const std::string& Line) {
  unsigned button = 0;
  int x = 0, y = 0;
  if (std::sscanf(Line.c_str(), "click %u %d %d", &button, &x, &y) == 3) {
    MovePointer(x, y);
    XTestFakeButtonEvent(gX, button, True, CurrentTime);
    XTestFakeButtonEvent(gX, button, False, CurrentTime);
    XSync(gX, False);
    Say("clicked");
  }
}

// Runs the whole lines that came in; false once standard input is closed.
bool ReadCommands() {
  static std::string pending;
  char buffer[256];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got <= 0) return got < 0 && errno == EINTR;
  pending.append(buffer, static_cast<size_t>(got));
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
    RunCommand(pending.substr(0, end));
  return true;
}

// Owns the selection the screen's tray is found by, and tells the running
// programs that a tray is there.
bool TakeTraySelection() {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(gX));
  const Atom selection = XInternAtom(gX, name.c_str(), False);
  const Window root = DefaultRootWindow(gX);
  XSetSelectionOwner(gX, selection, gStrip, CurrentTime);
  if (XGetSelectionOwner(gX, selection) != gStrip) return false;
  const long horizontal = 0;
  XChangeProperty(gX, gStrip, XInternAtom(gX, "_NET_SYSTEM_TRAY_ORIENTATION", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&horizontal), 1);
  SendMessage(root, "MANAGER", StructureNotifyMask, {static_cast<long>(selection), static_cast<long>(gStrip)});
  XSync(gX, False);
  return true;
}

// A window manager announces itself on the root window.
bool ManagerRuns() {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(gX, DefaultRootWindow(gX), XInternAtom(gX, "_NET_SUPPORTING_WM_CHECK", False),
                                        0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
                     data && items == 1;
  if (data) XFree(data);
  return found;
}

// Like a desktop's panel, the strip is kept free of windows: the work area
// the window system announces ends above it, as long as the strip lives. A
// window manager works that out from the strip's strut; without one the
// strip announces the work area itself.
void SetWorkArea(bool ExcludeStrip) {
  if (ManagerRuns()) return;
  const Atom workArea = XInternAtom(gX, "_NET_WORKAREA", False);
  if (!ExcludeStrip) {
    XDeleteProperty(gX, DefaultRootWindow(gX), workArea);
    return;
  }
  const int screen = DefaultScreen(gX);
  const long area[4] = {0, 0, DisplayWidth(gX, screen), DisplayHeight(gX, screen) - (kIconSize + 2 * kGap)};
  XChangeProperty(gX, DefaultRootWindow(gX), workArea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
}

void SetLongs(const char* Property, Atom Type, const std::vector<long>& Values) {
  XChangeProperty(gX, gStrip, XInternAtom(gX, Property, False), Type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Values.data()), static_cast<int>(Values.size()));
}

// A panel of the desktop: the window manager keeps it where it asks to be,
// above the windows, and the windows out of its strip at the screen's
// bottom. Once the strip is shown the icons can dock in it.
void MakeStrip() {
  const int screen = DisplayWidth(gX, DefaultScreen(gX)), height = kIconSize + 2 * kGap;
  const int x = screen - kStripWidth, y = DisplayHeight(gX, DefaultScreen(gX)) - height;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0x3a6ea5;
  gStrip = XCreateWindow(gX, DefaultRootWindow(gX), x, y, kStripWidth, height, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWBackPixel, &attributes);
  SetLongs("_NET_WM_WINDOW_TYPE", XA_ATOM, {static_cast<long>(XInternAtom(gX, "_NET_WM_WINDOW_TYPE_DOCK", False))});
  SetLongs("_NET_WM_STRUT", XA_CARDINAL, {0, 0, 0, height});
  SetLongs("_NET_WM_STRUT_PARTIAL", XA_CARDINAL, {0, 0, 0, height, 0, 0, 0, 0, 0, 0, x, screen - 1});
  XSizeHints place{};
  place.flags = USPosition | USSize;
  place.x = x;
  place.y = y;
  place.width = kStripWidth;
  place.height = height;
  XSetWMNormalHints(gX, gStrip, &place);
  XSelectInput(gX, gStrip, SubstructureNotifyMask | StructureNotifyMask);
  XMapRaised(gX, gStrip);
  XEvent event;
  do XWindowEvent(gX, gStrip, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  SetWorkArea(true);
}

}  // namespace

int main() {
  gX = XOpenDisplay(nullptr);
  if (!gX) {
    std::fprintf(stderr, "tray-manager: no X display\n");
    return 1;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(gX, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "tray-manager: the X server has no test extension\n");
    return 1;
  }
  XSetErrorHandler(CountErrors);
  MakeStrip();
  if (!TakeTraySelection()) {
    std::fprintf(stderr, "tray-manager: another program owns the tray\n");
    return 1;
  }
  const Atom opcode = XInternAtom(gX, "_NET_SYSTEM_TRAY_OPCODE", False);
  Say("ready");
  const int xfd = ConnectionNumber(gX);
  for (;;) {
    while (XPending(gX)) {
      XEvent event;
      XNextEvent(gX, &event);
      HandleEvent(event, opcode);
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(xfd, &readable);
    FD_SET(STDIN_FILENO, &readable);
    if (select(xfd + 1, &readable, nullptr, nullptr, nullptr) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (FD_ISSET(STDIN_FILENO, &readable) && !ReadCommands()) break;
  }
  SetWorkArea(false);
  XCloseDisplay(gX);
  return 0;
}
