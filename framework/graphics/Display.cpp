#include "framework/graphics/Display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/core/SysUtils.h"
#include "framework/graphics/XSettings.h"

#include <xcb/xcb.h>

// Last: Xlib defines macros (None, Bool, Status) that would clash with names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

int DisplayColorDepth() {
  const bool guiIsUp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QScreen* screen = guiIsUp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->depth() : 32;
}

// ---------------------------------------------------------------------------
// Screen saver and keyboard

namespace {

struct TKeyboardRepeat {
  int DelayMs = 500;
  double RatePerSecond = 0;  // 0: not set in this process
};

TKeyboardRepeat& HeldRepeat() {
  static TKeyboardRepeat repeat;
  return repeat;
}

// The X server of $DISPLAY, with its keyboard extension, or null without
// one. The connection stays open for the process, as the desktop's own does:
// a server whose last client leaves resets what was set (Xvfb does), so a
// setting written through a connection closed at once would be lost. A
// changed $DISPLAY opens the new server.
Display* XServer() {
  static std::mutex lock;
  static Display* server = nullptr;
  static std::string serverName;
  const std::lock_guard<std::mutex> guard(lock);
  const char* name = std::getenv("DISPLAY");
  if (!name) return nullptr;
  if (server && serverName == name) return server;
  if (server) XCloseDisplay(server);
  serverName = name;
  server = XOpenDisplay(name);
  // The keyboard calls need the extension set up on the connection (they
  // crash on one that was never asked about it).
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (server && !XkbQueryExtension(server, &opcode, &event, &error, &major, &minor)) {
    XCloseDisplay(server);
    server = nullptr;
  }
  return server;
}

double QtRepeatRate() {
  const bool guiIsUp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  return guiIsUp ? QGuiApplication::styleHints()->keyboardAutoRepeatRate() : 30;
}

TKeyboardRepeat CurrentRepeat() {
  Display* x = XServer();
  unsigned delay = 0, interval = 0;
  if (x && XkbGetAutoRepeatRate(x, XkbUseCoreKbd, &delay, &interval) && interval > 0)
    return {static_cast<int>(delay), 1000.0 / interval};
  TKeyboardRepeat repeat = HeldRepeat();
  if (repeat.RatePerSecond == 0) repeat.RatePerSecond = QtRepeatRate();
  return repeat;
}

void SetRepeat(const TKeyboardRepeat& Repeat) {
  Display* x = XServer();
  const auto interval = static_cast<unsigned>(Round(1000.0 / Repeat.RatePerSecond));
  if (x && XkbSetAutoRepeatRate(x, XkbUseCoreKbd, static_cast<unsigned>(Repeat.DelayMs), interval)) {
    XSync(x, False);
    return;
  }
  HeldRepeat() = Repeat;
}

constexpr double SlowestRate = 2.5, FastestRate = 30;
constexpr int FastestSpeed = 31;

}  // namespace

namespace {

bool IsSet(const char* Name) {
  const char* value = std::getenv(Name);
  return value && *value;
}

// One entry of $QT_QPA_PLATFORM's list, without its options ("xcb:opt").
bool PlatformReachable(const std::string& Entry) {
  const std::string name = Entry.substr(0, Entry.find(':'));
  if (name == "xcb") return XServer() != nullptr;
  if (name.rfind("wayland", 0) == 0) return IsSet("WAYLAND_DISPLAY");
  return !name.empty();
}

}  // namespace

bool WindowSystemReachable() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  // Without a choice the GUI takes its built-in default, the X server.
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  std::string platforms = chosen && *chosen ? chosen : "xcb";
  std::size_t start = 0;
  while (start <= platforms.size()) {
    const std::size_t end = std::min(platforms.find(';', start), platforms.size());
    if (PlatformReachable(platforms.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

int ScreenSaverTimeout() {
  Display* x = XServer();
  if (!x) return 0;
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(x, &timeout, &interval, &blanking, &exposures);
  return std::max(timeout, 0);
}

int KeyboardDelaySetting() { return std::clamp((CurrentRepeat().DelayMs + 125) / 250 - 1, 0, 3); }

void SetKeyboardDelaySetting(int Value) {
  TKeyboardRepeat repeat = CurrentRepeat();
  repeat.DelayMs = (std::clamp(Value, 0, 3) + 1) * 250;
  SetRepeat(repeat);
}

int KeyboardSpeedSetting() {
  const double rate = CurrentRepeat().RatePerSecond;
  return std::clamp(static_cast<int>(Round((rate - SlowestRate) * FastestSpeed / (FastestRate - SlowestRate))), 0,
                    FastestSpeed);
}

void SetKeyboardSpeedSetting(int Value) {
  TKeyboardRepeat repeat = CurrentRepeat();
  repeat.RatePerSecond = SlowestRate + std::clamp(Value, 0, FastestSpeed) * (FastestRate - SlowestRate) / FastestSpeed;
  SetRepeat(repeat);
}

void AskForActivation(unsigned long Window) {
  Display* x = XServer();
  if (!x || !Window) return;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = Window;
  request.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // from the application itself
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(x);
}

void MarkToStartNormal(unsigned long Window) {
  Display* x = XServer();
  if (!x || !Window) return;
  XWMHints* hints = XGetWMHints(x, Window);
  if (!hints) return;
  if ((hints->flags & StateHint) && hints->initial_state == IconicState) {
    hints->initial_state = NormalState;
    XSetWMHints(x, Window, hints);
  }
  XFree(hints);
  // This is not Qt's connection: the mark must be on the window before Qt
  // asks for the map.
  XSync(x, False);
}

bool RepeatHeldKeysAsPresses() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* toolkit = x11 ? x11->display() : nullptr;
  Bool repeatsAsPresses = False;
  return toolkit && XkbSetDetectableAutoRepeat(toolkit, True, &repeatsAsPresses) && repeatsAsPresses;
}

// ---------------------------------------------------------------------------
// Switches

namespace {

// Errors the server reports while this lives (such as a settings daemon's
// window gone between two requests) are dropped rather than ending the
// process, as Xlib's own handler would.
class TXErrorsIgnored {
public:
  explicit TXErrorsIgnored(Display* X) : FX(X), FPrevious(XSetErrorHandler(Ignore)) {}
  ~TXErrorsIgnored() {
    XSync(FX, False);
    XSetErrorHandler(FPrevious);
  }
  TXErrorsIgnored(const TXErrorsIgnored&) = delete;
  TXErrorsIgnored& operator=(const TXErrorsIgnored&) = delete;

private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }
  Display* FX;
  XErrorHandler FPrevious;
};

struct TLockKeyNames {
  KeySym Key;
  const char* Light;
};

TLockKeyNames NamesOf(TLockKey Key) {
  switch (Key) {
    case TLockKey::CapsLock: return {XK_Caps_Lock, "Caps Lock"};
    case TLockKey::NumLock: return {XK_Num_Lock, "Num Lock"};
    case TLockKey::ScrollLock: break;
  }
  return {XK_Scroll_Lock, "Scroll Lock"};
}

}  // namespace

bool LockKeyState(TLockKey Key) {
  Display* x = XServer();
  if (!x) return false;
  const TLockKeyNames names = NamesOf(Key);
  if (const unsigned modifier = XkbKeysymToModifiers(x, names.Key)) {
    XkbStateRec state;
    return XkbGetState(x, XkbUseCoreKbd, &state) == Success && (state.locked_mods & modifier) == modifier;
  }
  Bool lit = False;
  const TXErrorsIgnored ignored(x);
  return XkbGetNamedIndicator(x, XInternAtom(x, names.Light, False), nullptr, &lit, nullptr, nullptr) && lit;
}

void SetLockKeyState(TLockKey Key, bool Locked) {
  Display* x = XServer();
  if (!x) return;
  const TLockKeyNames names = NamesOf(Key);
  const TXErrorsIgnored ignored(x);
  if (const unsigned modifier = XkbKeysymToModifiers(x, names.Key))
    XkbLockModifiers(x, XkbUseCoreKbd, modifier, Locked ? modifier : 0);
  else
    XkbSetNamedIndicator(x, XInternAtom(x, names.Light, False), True, Locked, False, nullptr);
}

void SetScreenSaverEnabled(bool Enabled) {
  Display* x = XServer();
  if (!x) return;
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(x, &timeout, &interval, &blanking, &exposures);
  // A time-out of -1 is the server's default.
  XSetScreenSaver(x, Enabled ? -1 : 0, interval, blanking, exposures);
  XSync(x, False);
}

bool BellEnabled() {
  Display* x = XServer();
  XKeyboardState keyboard;
  return x && XGetKeyboardControl(x, &keyboard) && keyboard.bell_percent > 0;
}

void SetBellEnabled(bool Enabled) {
  Display* x = XServer();
  if (!x) return;
  XKeyboardControl control;
  control.bell_percent = Enabled ? -1 : 0;  // -1: the server's default volume
  XChangeKeyboardControl(x, KBBellPercent, &control);
  XSync(x, False);
}

std::optional<int> DesktopSetting(const String& Name) {
  Display* x = XServer();
  if (!x) return std::nullopt;
  const TXErrorsIgnored ignored(x);
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(x));
  const Window daemon = XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False));
  if (daemon == None) return std::nullopt;
  const Atom settings = XInternAtom(x, "_XSETTINGS_SETTINGS", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  constexpr long MaxWords = 64 * 1024;
  if (XGetWindowProperty(x, daemon, settings, 0, MaxWords, False, settings, &type, &format, &items, &remaining,
                         &data) != Success)
    return std::nullopt;
  const std::string block = data && format == 8 ? std::string(reinterpret_cast<const char*>(data), items) : "";
  if (data) XFree(data);
  return XSettingsInteger(block, Name);
}

namespace {

// The toolkit's own connection to the X server: a request made on it is
// answered after every request the program made before it (a move, a
// resize, a map), which another connection's could overtake.
xcb_connection_t* ToolkitConnection() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <class T>
using TXcbReply = std::unique_ptr<T, decltype(&std::free)>;

// A reply taken with its error, if any, dropped: a window the program just
// destroyed answers an error, which is no fault of the program's.
template <class T, class Cookie>
TXcbReply<T> Answer(xcb_connection_t* Connection, T* (*Reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                    Cookie Asked) {
  xcb_generic_error_t* error = nullptr;
  TXcbReply<T> reply(Reply(Connection, Asked, &error), &std::free);
  std::free(error);
  return reply;
}

}  // namespace

std::optional<TPoint> MappedWindowOrigin(unsigned long Window) {
  xcb_connection_t* connection = ToolkitConnection();
  if (!connection || !Window) return std::nullopt;
  const auto window = static_cast<xcb_window_t>(Window);
  const xcb_get_window_attributes_cookie_t stateAsked = xcb_get_window_attributes(connection, window);
  const xcb_get_geometry_cookie_t rootAsked = xcb_get_geometry(connection, window);
  const auto state = Answer(connection, &xcb_get_window_attributes_reply, stateAsked);
  const auto root = Answer(connection, &xcb_get_geometry_reply, rootAsked);
  // A window mapped inside a frame the window manager has not mapped yet is
  // unviewable: the server shows it nowhere, whatever place it would have.
  if (!state || !root || state->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
  const auto origin =
      Answer(connection, &xcb_translate_coordinates_reply, xcb_translate_coordinates(connection, window, root->root, 0, 0));
  if (!origin) return std::nullopt;
  return TPoint{origin->dst_x, origin->dst_y};
}

std::optional<bool> PointerButtonDown() {
  xcb_connection_t* connection = ToolkitConnection();
  if (!connection) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto pointer = Answer(connection, &xcb_query_pointer_reply, xcb_query_pointer(connection, root));
  if (!pointer) return std::nullopt;
  constexpr unsigned buttons =
      XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
  return (pointer->mask & buttons) != 0;
}

namespace {

// Tells of each window the X server maps, exposes or tells the place of,
// from the toolkit's event stream: a window mapped while its frame is not is
// exposed, not mapped, when the frame is.
class TShownWatch : public QAbstractNativeEventFilter {
public:
  explicit TShownWatch(std::function<void(unsigned long)> Shown) : FShown(std::move(Shown)) {}
  bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
    if (Type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    switch (event->response_type & ~0x80) {
      case XCB_MAP_NOTIFY: FShown(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window); break;
      case XCB_EXPOSE: {
        // A series of exposures tells once, at its last rectangle.
        const auto* exposed = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (exposed->count == 0) FShown(exposed->window);
        break;
      }
      case XCB_CONFIGURE_NOTIFY: FShown(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window); break;
      default: break;
    }
    return false;
  }

private:
  std::function<void(unsigned long)> FShown;
};

}  // namespace

void WatchWindowsShownOrPlaced(std::function<void(unsigned long)> Shown) {
  static bool watching = false;
  if (watching || !ToolkitConnection()) return;
  watching = true;
  QCoreApplication::instance()->installNativeEventFilter(new TShownWatch(std::move(Shown)));
}
