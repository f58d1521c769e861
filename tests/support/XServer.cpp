/*
 * Wraps one Xlib connection to read the screen back as a window manager or screen grabber would,
 * and to drive it as a user would. Reads walk the root's children top down, find each frame's
 * client window by its WM_STATE, and read titles, focus, properties and pixels; pixels become
 * TXImage with red in the low byte of each TColor. Input goes through XTest, and requests to the
 * window manager go as client messages to the root. FDisplay is the only shared state: every
 * method returns empty or does nothing when it is null. Calls that change things end with XSync,
 * so the server has handled them before the call returns.
 */
#include "support/XServer.h"

#include <QImage>

#include <memory>

// Last: Xlib defines macros (None, Bool, Status) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace {

// Recovers the Display from the void* the header keeps, so that no Xlib type appears in the
// header.
Display* X(void* Connection) { return static_cast<Display*>(Connection); }

// The server's answers for windows that vanish meanwhile (a menu closing
// as it is read) are errors; Xlib's default handler ends the process.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Deleter for unique_ptr over Xlib allocations; it skips null, so an empty answer needs no
// separate check.
struct TXFree {
  void operator()(void* Data) const {
    if (Data) XFree(Data);
  }
};

// Keeps the value only when it comes in 8-bit items; other formats, a failed read or a missing
// property give "". The length is counted in 32-bit units, so a longer value is cut at 16384
// bytes.
std::string TextProperty(Display* Connection, Window Id, Atom Name, Atom Type) {
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(Connection, Id, Name, 0, 4096, False, Type, &actual, &format, &items, &after, &data) ==
          Success &&
      data) {
    if (format == 8) text.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return text;
}


// Lists every property atom on the window and looks for Name; false when the list is empty or
// cannot be read.
bool HasProperty(Display* Connection, Window Id, Atom Name) {
  int count = 0;
  std::unique_ptr<Atom, TXFree> atoms(XListProperties(Connection, Id, &count));
  for (int i = 0; i < count; ++i)
    if (atoms.get()[i] == Name) return true;
  return false;
}

// XQueryTree answers in stacking order, bottom first; a failed query or a window without children
// gives an empty vector.
std::vector<Window> ChildrenOf(Display* Connection, Window Id) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(Connection, Id, &root, &parent, &children, &count) && children) {
    found.assign(children, children + count);
    XFree(children);
  }
  return found;
}

// The program's window inside a window manager's frame: the one that holds
// WM_STATE, which the manager sets on every window it manages.
Window ClientIn(Display* Connection, Window Frame, Atom WmState) {
  // Depth first: the frame itself wins when it holds WM_STATE, otherwise the first descendant that
  // does; 0 when none in the subtree does.
  if (HasProperty(Connection, Frame, WmState)) return Frame;
  for (Window child : ChildrenOf(Connection, Frame))
    if (Window client = ClientIn(Connection, child, WmState)) return client;
  return 0;
}

// The fixed shifts of 16 and 8 fit masks of 0xFF0000, 0x00FF00 and 0x0000FF. Pixel 0x3A6EA5 gives
// red 0x3A, green 0x6E and blue 0xA5, packed as TColor 0xA56E3A with red in the low byte.
TColor ColorOf(XImage* Image, int X, int Y) {
  const unsigned long pixel = XGetPixel(Image, X, Y);
  const unsigned red = (pixel & Image->red_mask) >> 16, green = (pixel & Image->green_mask) >> 8,
                 blue = pixel & Image->blue_mask;
  return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

}  // namespace

// Tries the UTF-8 _NET_WM_NAME first; when that is absent or empty it falls back to WM_NAME of any
// type, still only in 8-bit items.
std::string XWindowTitle(void* Connection, unsigned long Id) {
  Display* x = X(Connection);
  std::string title = TextProperty(x, Id, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False));
  if (title.empty()) title = TextProperty(x, Id, XA_WM_NAME, AnyPropertyType);
  return title;
}

int TXImage::Count(TColor Value) const {
  int count = 0;
  for (TColor pixel : FPixels) count += pixel == Value;
  return count;
}

bool TXImage::SavePng(const std::string& FileName) const {
  QImage image(FWidth, FHeight, QImage::Format_RGB32);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      const TColor c = Pixel(x, y);
      // Unpacks the TColor layout used by ColorOf: low byte red, next green, third blue.
      image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  return image.save(QString::fromStdString(FileName), "PNG");
}

// XOpenDisplay(nullptr) connects to $DISPLAY. Without XTest the connection is closed again, so
// Connected() is false and every other method does nothing.
TXServer::TXServer() : FDisplay(XOpenDisplay(nullptr)) {
  if (!FDisplay) return;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(X(FDisplay), &event, &error, &major, &minor)) {
    XCloseDisplay(X(FDisplay));
    FDisplay = nullptr;
    return;
  }
  // Xlib error handlers are per process, so this one also silences errors on any other connection
  // this process opens.
  XSetErrorHandler(IgnoreErrors);
}

TXServer::~TXServer() {
  if (FDisplay) XCloseDisplay(X(FDisplay));
}

TRect TXServer::ScreenRect() const {
  if (!FDisplay) return {};
  return Bounds(0, 0, DisplayWidth(X(FDisplay), DefaultScreen(X(FDisplay))),
                DisplayHeight(X(FDisplay), DefaultScreen(X(FDisplay))));
}

std::vector<TXWindow> TXServer::ShownWindows() const {
  std::vector<TXWindow> shown;
  if (!FDisplay) return shown;
  Display* x = X(FDisplay);
  const Atom wmState = XInternAtom(x, "WM_STATE", False);
  const std::vector<Window> stack = ChildrenOf(x, DefaultRootWindow(x));  // bottom first
  // Walks the stack from the top, so the result is topmost first, which WindowAt relies on.
  for (auto top = stack.rbegin(); top != stack.rend(); ++top) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, *top, &attributes) || attributes.map_state != IsViewable) continue;
    TXWindow window;
    // Override-redirect windows sit on the root unframed and are their own client.
    window.Managed = !attributes.override_redirect;
    // Without a window manager the program's windows stand on the root.
    window.Id = window.Managed ? ClientIn(x, *top, wmState) : *top;
    // A managed top window with no WM_STATE anywhere beneath it counts as the program's window
    // itself.
    if (!window.Id) window.Id = *top;
    // A frame the window manager has not taken down yet may still hold a
    // window the program has hidden.
    XWindowAttributes client;
    if (!XGetWindowAttributes(x, window.Id, &client) || client.map_state != IsViewable) continue;
    // Origin and size are the client's, not the frame's, so decorations are left out of Bounds.
    const TPoint at = WindowToScreen(window.Id, {0, 0});
    window.Bounds = Bounds(at.X, at.Y, client.width, client.height);
    window.Title = XWindowTitle(x, window.Id);
    shown.push_back(std::move(window));
  }
  return shown;
}

std::optional<TXWindow> TXServer::WindowAt(const TPoint& ScreenPos) const {
  // Each call queries the server afresh; the first hit in topmost-first order is the window
  // actually seen at that point.
  for (TXWindow& window : ShownWindows())
    if (window.Bounds.Contains(ScreenPos)) return std::move(window);
  return std::nullopt;
}

std::optional<TXWindow> TXServer::WindowTitled(const std::string& Title) const {
  for (TXWindow& window : ShownWindows())
    if (window.Title == Title) return std::move(window);
  return std::nullopt;
}

bool TXServer::ManagerRuns() const {
  // Only a property of 32-bit items counts, since Numbers drops every other format.
  return FDisplay && !Numbers(DefaultRootWindow(X(FDisplay)), "_NET_SUPPORTING_WM_CHECK").empty();
}

unsigned long TXServer::ActiveWindow() const {
  if (!FDisplay) return 0;
  const std::vector<unsigned long> active = Numbers(DefaultRootWindow(X(FDisplay)), "_NET_ACTIVE_WINDOW");
  // The first item is the active window's id; an absent or empty property gives 0.
  return active.empty() ? 0 : active.front();
}

// Climbs from the focus window through its parents, so focus on any descendant of Id counts. The
// walk stops at None (0), at PointerRoot, at the root or at a failed query.
bool TXServer::HasKeyboardFocus(unsigned long Id) const {
  if (!FDisplay || !Id) return false;
  Display* x = X(FDisplay);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  // The focus window or one of its ancestors is the window asked about.
  while (focus != 0 && focus != PointerRoot) {
    if (focus == Id) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, focus, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (focus == root) return false;
    focus = parent;
  }
  return false;
}

// Translation to the default root gives screen coordinates. The outputs start at 0, so the answer
// is {0, 0} when the server answers nothing.
TPoint TXServer::WindowToScreen(unsigned long Id, const TPoint& Pos) const {
  if (!FDisplay) return {};
  Display* x = X(FDisplay);
  int screenX = 0, screenY = 0;
  Window child = 0;
  XTranslateCoordinates(x, Id, DefaultRootWindow(x), Pos.X, Pos.Y, &screenX, &screenY, &child);
  return {screenX, screenY};
}

std::string TXServer::Property(unsigned long Id, const std::string& Name) const {
  if (!FDisplay) return {};
  // Any type is accepted, but only values in 8-bit items come back as text.
  return TextProperty(X(FDisplay), Id, XInternAtom(X(FDisplay), Name.c_str(), False), AnyPropertyType);
}

// Reads at most 1024 items; properties not in 32-bit items give an empty vector.
std::vector<unsigned long> TXServer::Numbers(unsigned long Id, const std::string& Name) const {
  std::vector<unsigned long> numbers;
  if (!FDisplay) return numbers;
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(X(FDisplay), Id, XInternAtom(X(FDisplay), Name.c_str(), False), 0, 1024, False,
                         AnyPropertyType, &actual, &format, &items, &after, &data) == Success &&
      data) {
    // Xlib hands 32-bit items over as longs.
    if (format == 32) numbers.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + items);
    XFree(data);
  }
  return numbers;
}

TColor TXServer::PixelAt(const TPoint& ScreenPos) const {
  // A point off screen clips to nothing in Grab, which gives a 0-wide image, so the answer is
  // clNone.
  const TXImage image = Grab(Bounds(ScreenPos.X, ScreenPos.Y, 1, 1));
  return image.Width() == 1 ? image.Pixel(0, 0) : clNone;
}

// Clips the request to the screen first, so a rectangle reaching past an edge yields only its
// visible part, and one wholly off screen yields an empty image.
TXImage TXServer::Grab(const TRect& ScreenRect) const {
  TRect area;
  if (!FDisplay || !IntersectRect(area, ScreenRect, this->ScreenRect())) return {};
  Display* x = X(FDisplay);
  std::unique_ptr<XImage, int (*)(XImage*)> shot(
      XGetImage(x, DefaultRootWindow(x), area.Left, area.Top, area.Width(), area.Height(), AllPlanes, ZPixmap),
      [](XImage* Image) { return XDestroyImage(Image); });
  // XGetImage answers null when the server refuses, for example on an empty area; an empty image
  // follows.
  if (!shot) return {};
  TXImage image(area.Width(), area.Height());
  for (int py = 0; py < area.Height(); ++py)
    for (int px = 0; px < area.Width(); ++px) image.SetPixel(px, py, ColorOf(shot.get(), px, py));
  return image;
}

namespace {

// Sends the window manager a request about Window, as a pager or task bar
// does: the manager obeys those.
void RequestOfManager(Display* X, unsigned long Window, const char* Type, long First, long Second,
                      long Third = 0) {
  // Sent to the root with the substructure masks, which is how EWMH client messages reach the
  // manager. XSync only waits for the server to deliver it, not for the manager to act.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = Window;
  request.xclient.message_type = XInternAtom(X, Type, False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = First;
  request.xclient.data.l[1] = Second;
  request.xclient.data.l[2] = Third;
  XSendEvent(X, DefaultRootWindow(X), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(X, False);
}

// The EWMH source indication for pagers and task bars.
constexpr long kFromPager = 2;

}  // namespace

void TXServer::RequestActivation(unsigned long Window) {
  // _NET_ACTIVE_WINDOW takes the source first, then the timestamp.
  if (FDisplay) RequestOfManager(X(FDisplay), Window, "_NET_ACTIVE_WINDOW", kFromPager, CurrentTime);
}

void TXServer::RequestClose(unsigned long Window) {
  // _NET_CLOSE_WINDOW takes the timestamp first, then the source: the reverse of activation.
  if (FDisplay) RequestOfManager(X(FDisplay), Window, "_NET_CLOSE_WINDOW", CurrentTime, kFromPager);
}

void TXServer::RequestMinimise(unsigned long Window) {
  // The ICCCM request to iconify, with IconicState as the only data item.
  if (FDisplay) RequestOfManager(X(FDisplay), Window, "WM_CHANGE_STATE", IconicState, 0);
}

void TXServer::RequestMaximise(unsigned long Window) {
  if (!FDisplay) return;
  constexpr long kAdd = 1;
  // Action 1 adds both the vertical and horizontal maximised states in one request.
  RequestOfManager(X(FDisplay), Window, "_NET_WM_STATE", kAdd,
                   static_cast<long>(XInternAtom(X(FDisplay), "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                   static_cast<long>(XInternAtom(X(FDisplay), "_NET_WM_STATE_MAXIMIZED_HORZ", False)));
}

unsigned long TXServer::MakeWindow(unsigned long Parent, const TRect& Bounds) {
  if (!FDisplay) return 0;
  Display* x = X(FDisplay);
  XSetWindowAttributes attributes{};
  // Only windows on the root bypass the manager; children of Parent are never seen by it.
  attributes.override_redirect = Parent == 0;
  const Window made = XCreateWindow(x, Parent ? Parent : DefaultRootWindow(x), Bounds.Left, Bounds.Top,
                                    Bounds.Width(), Bounds.Height(), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWOverrideRedirect, &attributes);
  // Syncs so that the new id exists on the server before the caller uses it on another request.
  XSync(x, False);
  return made;
}

void TXServer::MapWindow(unsigned long Window) {
  if (!FDisplay) return;
  Display* x = X(FDisplay);
  // Mapped past the window manager, which would otherwise be asked to map
  // a window of its own screen and, for its own frame, ignore the asking.
  XWindowAttributes attributes;
  // If the attributes cannot be read, the window is treated as already override-redirect and is
  // mapped without the toggle.
  const bool redirected = XGetWindowAttributes(x, Window, &attributes) && !attributes.override_redirect;
  XSetWindowAttributes past{};
  past.override_redirect = True;
  if (redirected) XChangeWindowAttributes(x, Window, CWOverrideRedirect, &past);
  XMapWindow(x, Window);
  // Restored after the map, so later changes to the window go to the manager as before.
  past.override_redirect = False;
  if (redirected) XChangeWindowAttributes(x, Window, CWOverrideRedirect, &past);
  XSync(x, False);
}

// Climbs parents until the parent is the root. A window that stands on the root returns itself; a
// failed query returns 0.
unsigned long TXServer::FrameOf(unsigned long Window) const {
  if (!FDisplay) return 0;
  Display* x = X(FDisplay);
  for (::Window at = Window;;) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, at, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return at;
    at = parent;
  }
}

void TXServer::UnmapWindow(unsigned long Window) {
  if (!FDisplay) return;
  XUnmapWindow(X(FDisplay), Window);
  XSync(X(FDisplay), False);
}

void TXServer::DestroyWindow(unsigned long Window) {
  if (!FDisplay) return;
  // The server also destroys every window inside it.
  XDestroyWindow(X(FDisplay), Window);
  XSync(X(FDisplay), False);
}

unsigned long TXServer::MakeBottomPanel(int Height) {
  if (!FDisplay) return 0;
  Display* x = X(FDisplay);
  const int width = DisplayWidth(x, DefaultScreen(x));
  // With a 768-pixel screen and Height 30, the panel spans the full width at y 738.
  const int top = DisplayHeight(x, DefaultScreen(x)) - Height;
  const Window panel = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, top, width, Height, 0, 0, 0x3a6ea5);
  // Format 32 properties are handed to Xlib as arrays of long, whatever the size of long.
  const auto setLongs = [&](const char* Property, Atom Type, std::vector<long> Values) {
    XChangeProperty(x, panel, XInternAtom(x, Property, False), Type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Values.data()), static_cast<int>(Values.size()));
  };
  setLongs("_NET_WM_WINDOW_TYPE", XA_ATOM, {static_cast<long>(XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False))});
  setLongs("_NET_WM_STRUT", XA_CARDINAL, {0, 0, 0, Height});
  // The bottom strut of Height applies from x 0 to width - 1, covering the whole bottom edge.
  setLongs("_NET_WM_STRUT_PARTIAL", XA_CARDINAL, {0, 0, 0, Height, 0, 0, 0, 0, 0, 0, 0, width - 1});
  XSizeHints place{};
  place.flags = USPosition | USSize;
  place.x = 0;
  place.y = top;
  place.width = width;
  place.height = Height;
  // User-specified position and size ask the manager to keep the panel exactly where it was
  // placed.
  XSetWMNormalHints(x, panel, &place);
  XMapRaised(x, panel);
  XSync(x, False);
  return panel;
}

// A synthetic ConfigureNotify: the server marks it as sent by a client and moves nothing. The
// event field equals the window because it is delivered to the window's own StructureNotify
// selection.
void TXServer::TellPlace(unsigned long Window, const TRect& Bounds) {
  if (!FDisplay) return;
  XEvent notice{};
  notice.xconfigure.type = ConfigureNotify;
  notice.xconfigure.event = Window;
  notice.xconfigure.window = Window;
  notice.xconfigure.x = Bounds.Left;
  notice.xconfigure.y = Bounds.Top;
  notice.xconfigure.width = Bounds.Width();
  notice.xconfigure.height = Bounds.Height();
  XSendEvent(X(FDisplay), Window, False, StructureNotifyMask, &notice);
  XSync(X(FDisplay), False);
}

void TXServer::FakeMotion(const TPoint& ScreenPos) {
  if (!FDisplay) return;
  // Screen -1 tells XTest to use the screen the pointer is on.
  XTestFakeMotionEvent(X(FDisplay), -1, ScreenPos.X, ScreenPos.Y, CurrentTime);
  XSync(X(FDisplay), False);
}

void TXServer::FakeButton(unsigned Button, bool Down) {
  if (!FDisplay) return;
  XTestFakeButtonEvent(X(FDisplay), Button, Down ? True : False, CurrentTime);
  XSync(X(FDisplay), False);
}

unsigned TXServer::KeyCodeOf(const std::string& KeysymName) const {
  if (!FDisplay) return 0;
  const KeySym symbol = XStringToKeysym(KeysymName.c_str());
  // Names with no keysym give 0, and so do keysyms that no key carries.
  return symbol == NoSymbol ? 0 : XKeysymToKeycode(X(FDisplay), symbol);
}

void TXServer::FakeKey(unsigned Code, bool Down) {
  // Code 0 is ignored, so a 0 from KeyCodeOf, or a missing Shift key, sends nothing.
  if (!FDisplay || Code == 0) return;
  XTestFakeKeyEvent(X(FDisplay), Code, Down ? True : False, CurrentTime);
  XSync(X(FDisplay), False);
}

bool TXServer::FakeCharacter(char Character) {
  if (!FDisplay) return false;
  Display* x = X(FDisplay);
  // Latin-1 keysyms are the characters' own codes.
  const KeySym symbol = Character == '\n' ? XK_Return : Character == '\t' ? XK_Tab : KeySym(Character);
  const KeyCode code = XKeysymToKeycode(x, symbol);
  if (code == 0) return false;
  // Shift is needed when the key's unshifted symbol (group 0, level 0) differs: 'A' sits on the
  // key whose first symbol is 'a'.
  const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != symbol;
  const unsigned shift = XKeysymToKeycode(x, XK_Shift_L);
  // Shift wraps the key press and release, so the server sees the modifier held for the whole
  // keystroke.
  if (shifted) FakeKey(shift, true);
  FakeKey(code, true);
  FakeKey(code, false);
  if (shifted) FakeKey(shift, false);
  return true;
}

TPoint TXServer::PointerPos() const {
  if (!FDisplay) return {};
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  // Asks relative to the default root, so rootX and rootY are screen coordinates.
  XQueryPointer(X(FDisplay), DefaultRootWindow(X(FDisplay)), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

TXImage TXServer::PointerImage() const {
  if (!FDisplay) return {};
  int event = 0, error = 0;
  if (!XFixesQueryExtension(X(FDisplay), &event, &error)) return {};
  const std::unique_ptr<XFixesCursorImage, TXFree> cursor(XFixesGetCursorImage(X(FDisplay)));
  if (!cursor) return {};
  // XFixes gives one unsigned long per pixel holding 32-bit ARGB.
  TXImage image(cursor->width, cursor->height);
  for (int py = 0; py < cursor->height; ++py)
    for (int px = 0; px < cursor->width; ++px) {
      const unsigned long argb = cursor->pixels[std::size_t(py) * cursor->width + px];
      // Reorders into TColor's red-low layout: ARGB 0xFF102030 becomes 0x302010. Partial alpha is
      // dropped and the colour is kept.
      const auto rgb = static_cast<TColor>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
      // Fully transparent pixels become clNone, where the screen shows through.
      image.SetPixel(px, py, (argb >> 24) == 0 ? clNone : rgb);
    }
  return image;
}

void TXServer::ReleaseAll() {
  if (!FDisplay) return;
  Display* x = X(FDisplay);
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  for (unsigned button = 1; button <= 5; ++button)
    if (mask & (Button1Mask << (button - 1))) XTestFakeButtonEvent(x, button, False, CurrentTime);
  char keys[32];
  // The keymap is 32 bytes, one bit per keycode; X keycodes start at 8, which is where the loop
  // starts.
  XQueryKeymap(x, keys);
  for (unsigned code = 8; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) XTestFakeKeyEvent(x, code, False, CurrentTime);
  // The releases are sent unsynced and flushed together by this single XSync.
  XSync(x, False);
}
