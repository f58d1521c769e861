/*
 * Window messages reach a handler as a record holding the number, two parameters and an answer
 * slot. Helpers pack and unpack two 16-bit values in a parameter, and typed views read the mouse,
 * wheel, key and window-position parameters. A handler reads Msg and the parameters through the As
 * helpers and writes its answer to Result. The numbers follow the window system's. The framework's
 * own lie from CM_BASE, and reflected notifications sit at CN_BASE plus the number of the message
 * they reflect.
 */
#pragma once
// Window messages: the record every handler receives, the message numbers of
// the window system and of the framework itself, and the codes they carry.
// Qt's events arrive at a control as these messages, and a message sent
// directly with Perform or SendMessage reaches the same handler.

#include <cstdint>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/Types.h"

using WPARAM = std::intptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The Qt event a message was made from, when it was; internal to the framework.
struct TNativeEvent;

// Handlers answer by setting Result, which the sender reads back, for example 1 from a used
// CM_DIALOGKEY; Native stays null unless the message was made from a Qt event.
struct TMessage {
  unsigned Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  TNativeEvent* Native = nullptr;
};

// ---------------------------------------------------------------------------
// Packing of two 16-bit values into a parameter, as window messages carry them.

inline int LoWord(std::intptr_t Value) { return static_cast<int>(Value & 0xFFFF); }
// Shifts before masking, so only bits 16 to 31 count and any higher bits of a 64-bit value are
// dropped.
inline int HiWord(std::intptr_t Value) { return static_cast<int>((Value >> 16) & 0xFFFF); }
// Each half is cut to 16 bits first: MakeLParam(-5, 10) gives 0x000AFFFB, and the uint32_t step
// keeps a set bit 31 from spreading into the upper bits.
inline LPARAM MakeLParam(int Low, int High) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((Low & 0xFFFF) | ((High & 0xFFFF) << 16)));
}
// Signed coordinates of a mouse message's LParam.
inline int GetXLParam(LPARAM Value) { return static_cast<std::int16_t>(LoWord(Value)); }
// The int16_t cast restores the sign: a low word of 0xFFFB reads as -5, so points left of or above
// the window come out negative.
inline int GetYLParam(LPARAM Value) { return static_cast<std::int16_t>(HiWord(Value)); }
inline LPARAM PointToLParam(const TPoint& P) { return MakeLParam(P.X, P.Y); }
// Round-trips any coordinate from -32768 to 32767; PointToLParam of X = 40000 comes back as 40000
// - 65536 = -25536.
inline TPoint LParamToPoint(LPARAM Value) { return {GetXLParam(Value), GetYLParam(Value)}; }

// WM_WINDOWPOSCHANGED: LParam points at the new place and size. As with the
// window system, the message comes while the control still reports its old
// bounds; they change when it has been handled.
struct TWindowPos {
  int X = 0;
  int Y = 0;
  int CX = 0;
  int CY = 0;
  unsigned Flags = 0;  // SWP_NOMOVE, SWP_NOSIZE
};
// LParam must hold the address of a TWindowPos that lives while the message is handled; the
// reference is valid only that long, and reading it from another message's LParam reinterprets an
// unrelated value.
inline const TWindowPos& AsWindowPos(const TMessage& M) { return *reinterpret_cast<const TWindowPos*>(M.LParam); }

// Views of a message's parameters under their usual names.
struct TWMMouse {
  int Keys;  // MK_ flags
  int XPos;
  int YPos;
  TPoint Pos() const { return {XPos, YPos}; }
};
// Keys are the MK_ flags from WParam, for example 0x0009 for the left button with Ctrl; the
// position is the signed point in LParam.
inline TWMMouse AsMouse(const TMessage& M) { return {static_cast<int>(M.WParam), GetXLParam(M.LParam), GetYLParam(M.LParam)}; }

// WM_MOUSEWHEEL: the keys and the (signed) wheel delta in WParam, the cursor
// in screen coordinates in LParam.
struct TWMMouseWheel {
  int Keys;
  int WheelDelta;
  TPoint ScreenPos;
};
// The delta is the signed high word of WParam: WParam 0xFF880000 gives high word 0xFF88, which
// reads as -120, one notch the other way from +120.
inline TWMMouseWheel AsMouseWheel(const TMessage& M) {
  return {LoWord(M.WParam), static_cast<std::int16_t>(HiWord(M.WParam)), LParamToPoint(M.LParam)};
}

struct TWMKey {
  int CharCode;  // virtual-key code, or the character of WM_CHAR
  int KeyData;   // bit 29 (0x20000000): Alt held; bit 30: the key was down already (a
                 // held key's repeat, or a release); bit 31: released
};
// KeyData is LParam as an int, so a release, with bit 31 set, reads negative; test it with the KF_
// masks below rather than by sign alone.
inline TWMKey AsKey(const TMessage& M) { return {static_cast<int>(M.WParam), static_cast<int>(M.LParam)}; }

// One wheel notch; divide a delta by it to count notches, 240 / 120 = 2.
constexpr int WheelDelta = 120;
constexpr int KF_ALTDOWN_BIT = 0x20000000;
constexpr int KF_REPEAT_BIT = 0x40000000;

// ---------------------------------------------------------------------------
// Window-system messages

constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_ENABLE = 0x000A;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_GETTEXT = 0x000D;
constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_SHOWWINDOW = 0x0018;
constexpr unsigned WM_ACTIVATEAPP = 0x001C;
constexpr unsigned WM_CANCELMODE = 0x001F;
constexpr unsigned WM_SETCURSOR = 0x0020;
constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
constexpr unsigned WM_DRAWITEM = 0x002B;
constexpr unsigned WM_MEASUREITEM = 0x002C;
constexpr unsigned WM_SETFONT = 0x0030;
constexpr unsigned WM_GETFONT = 0x0031;
constexpr unsigned WM_WINDOWPOSCHANGING = 0x0046;
constexpr unsigned WM_WINDOWPOSCHANGED = 0x0047;
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_CONTEXTMENU = 0x007B;
constexpr unsigned WM_NCCALCSIZE = 0x0083;
constexpr unsigned WM_NCHITTEST = 0x0084;
constexpr unsigned WM_NCPAINT = 0x0085;
constexpr unsigned WM_NCACTIVATE = 0x0086;
constexpr unsigned WM_GETDLGCODE = 0x0087;
// The system variants lie 4 above the plain ones: WM_SYSKEYDOWN = WM_KEYDOWN + 4, and WM_SYSCHAR =
// WM_CHAR + 4.
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCHAR = 0x0106;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;
constexpr unsigned WM_MENUSELECT = 0x011F;
constexpr unsigned WM_CHANGEUISTATE = 0x0127;
constexpr unsigned WM_QUERYUISTATE = 0x0129;
// WM_CHANGEUISTATE: the action in the low word of WParam, the keyboard cues
// it acts on in the high word; WM_QUERYUISTATE answers the hidden cues.
constexpr int UIS_SET = 1, UIS_CLEAR = 2, UIS_INITIALIZE = 3;
constexpr int UISF_HIDEFOCUS = 0x1, UISF_HIDEACCEL = 0x2;
// A test from WM_MOUSEFIRST to WM_MOUSELAST covers the move, the three buttons' down, up and
// double-click, and the wheel, eleven numbers in all; WM_CAPTURECHANGED and WM_MOUSELEAVE lie
// outside it.
constexpr unsigned WM_MOUSEFIRST = 0x0200;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_MOUSELAST = 0x020A;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
constexpr unsigned WM_MOVING = 0x0216;
constexpr unsigned WM_MOUSELEAVE = 0x02A3;
constexpr unsigned WM_CUT = 0x0300;
constexpr unsigned WM_COPY = 0x0301;
constexpr unsigned WM_PASTE = 0x0302;
constexpr unsigned WM_CLEAR = 0x0303;
constexpr unsigned WM_UNDO = 0x0304;
constexpr unsigned WM_PRINT = 0x0317;
constexpr unsigned WM_PRINTCLIENT = 0x0318;
constexpr unsigned WM_THEMECHANGED = 0x031A;
// Numbers from WM_USER and from WM_APP are free for a program's own messages; CM_BASE, 0xB000,
// lies above WM_APP.
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_APP = 0x8000;

// WM_SIZE kinds
constexpr int SIZE_RESTORED = 0;
// The kind of resize, carried in WParam of WM_SIZE.
constexpr int SIZE_MINIMIZED = 1;
constexpr int SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states
constexpr int WA_INACTIVE = 0;
constexpr int WA_ACTIVE = 1;
constexpr int WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE answers
constexpr int MA_ACTIVATE = 1;
// The "EAT" answers swallow the click that caused the activation, so the window never sees it.
constexpr int MA_ACTIVATEANDEAT = 2;
constexpr int MA_NOACTIVATE = 3;
constexpr int MA_NOACTIVATEANDEAT = 4;

// WM_SYSCOMMAND commands
constexpr int SC_SIZE = 0xF000;
constexpr int SC_MOVE = 0xF010;
constexpr int SC_MINIMIZE = 0xF020;
constexpr int SC_MAXIMIZE = 0xF030;
constexpr int SC_CLOSE = 0xF060;
constexpr int SC_KEYMENU = 0xF100;
constexpr int SC_RESTORE = 0xF120;

// Mouse-message key flags (TWMMouse::Keys)
constexpr int MK_LBUTTON = 0x0001;
constexpr int MK_RBUTTON = 0x0002;
constexpr int MK_SHIFT = 0x0004;
constexpr int MK_CONTROL = 0x0008;
// The flags are or'ed: middle button with Shift is 0x0010 | 0x0004 = 0x0014.
constexpr int MK_MBUTTON = 0x0010;

// WM_GETDLGCODE answers
constexpr int DLGC_WANTARROWS = 0x0001;
constexpr int DLGC_WANTTAB = 0x0002;
constexpr int DLGC_WANTALLKEYS = 0x0004;
// Shares 0x0004 with DLGC_WANTALLKEYS, so setting either name sets the same bit and a test for one
// also matches the other.
constexpr int DLGC_WANTMESSAGE = 0x0004;
constexpr int DLGC_HASSETSEL = 0x0008;
constexpr int DLGC_DEFPUSHBUTTON = 0x0010;
constexpr int DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr int DLGC_RADIOBUTTON = 0x0040;
constexpr int DLGC_WANTCHARS = 0x0080;
constexpr int DLGC_STATIC = 0x0100;
constexpr int DLGC_BUTTON = 0x2000;

// WM_NCHITTEST answers
constexpr int HTERROR = -2;
// Negative answers fit because Result is signed.
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
// The border hit codes run 10 to 17 as left, right, top, top-left, top-right, bottom, bottom-left,
// bottom-right.
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;
constexpr int HTBORDER = 18;
constexpr int HTCLOSE = 20;

// WM_NCCALCSIZE: LParam points at this record; a handler shrinks Rgrc[0] from
// the window rectangle (in the parent's client coordinates) to the client area.
struct TNCCalcSizeParams {
  TRect Rgrc[3];
};

// RedrawWindow flags
constexpr unsigned RDW_INVALIDATE = 0x0001;
// The flags are or'ed, for example RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW = 0x0105.
constexpr unsigned RDW_INTERNALPAINT = 0x0002;
constexpr unsigned RDW_ERASE = 0x0004;
constexpr unsigned RDW_VALIDATE = 0x0008;
constexpr unsigned RDW_NOERASE = 0x0020;
constexpr unsigned RDW_ALLCHILDREN = 0x0080;
constexpr unsigned RDW_UPDATENOW = 0x0100;
constexpr unsigned RDW_ERASENOW = 0x0200;
constexpr unsigned RDW_FRAME = 0x0400;
constexpr unsigned RDW_NOFRAME = 0x0800;

// ---------------------------------------------------------------------------
// Virtual-key codes

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// VK_MENU is the Alt key, the one that turns WM_KEYDOWN into WM_SYSKEYDOWN.
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
// Digits are '0'..'9' (0x30-0x39) and letters 'A'..'Z' (0x41-0x5A).
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
// Only the ends are named: numeric-keypad digit n is VK_NUMPAD0 + n, so 5 is 0x65.
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// The function keys are consecutive: VK_F1 + 4 = VK_F5 = 0x74.
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The OEM keys are the punctuation keys, whose characters depend on the keyboard layout.
constexpr int VK_OEM_1 = 0xBA;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;
constexpr int VK_OEM_3 = 0xC0;
constexpr int VK_OEM_4 = 0xDB;
constexpr int VK_OEM_5 = 0xDC;
constexpr int VK_OEM_6 = 0xDD;
constexpr int VK_OEM_7 = 0xDE;

// ---------------------------------------------------------------------------
// The framework's own notifications. Components define private numbers from
// WM_USER, WM_APP or CM_BASE + 2000 upwards.

constexpr unsigned CM_BASE = 0xB000;
// CM_BASE is 0xB000, 45056; these two activation notices pass through FilterMessage with no
// window. Component numbers from CM_BASE + 2000 = 0xB7D0 have 1072 values before they reach
// CN_BASE at 0xBC00.
constexpr unsigned CM_ACTIVATE = CM_BASE + 0;
constexpr unsigned CM_DEACTIVATE = CM_BASE + 1;
constexpr unsigned CM_GOTFOCUS = CM_BASE + 2;
constexpr unsigned CM_LOSTFOCUS = CM_BASE + 3;
constexpr unsigned CM_CANCELMODE = CM_BASE + 4;
// WParam holds the virtual key; a control that uses the key sets Result to 1, as the dialog push
// buttons do.
constexpr unsigned CM_DIALOGKEY = CM_BASE + 5;
constexpr unsigned CM_DIALOGCHAR = CM_BASE + 6;
constexpr unsigned CM_FOCUSCHANGED = CM_BASE + 7;
constexpr unsigned CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr unsigned CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr unsigned CM_HITTEST = CM_BASE + 10;
constexpr unsigned CM_VISIBLECHANGED = CM_BASE + 11;
constexpr unsigned CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr unsigned CM_COLORCHANGED = CM_BASE + 13;
constexpr unsigned CM_FONTCHANGED = CM_BASE + 14;
constexpr unsigned CM_CURSORCHANGED = CM_BASE + 15;
constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;
constexpr unsigned CM_MOUSEENTER = CM_BASE + 19;
constexpr unsigned CM_MOUSELEAVE = CM_BASE + 20;
constexpr unsigned CM_MENUCHANGED = CM_BASE + 21;
constexpr unsigned CM_APPKEYDOWN = CM_BASE + 22;
constexpr unsigned CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr unsigned CM_ENTER = CM_BASE + 27;
constexpr unsigned CM_EXIT = CM_BASE + 28;
constexpr unsigned CM_DESIGNHITTEST = CM_BASE + 29;
constexpr unsigned CM_ICONCHANGED = CM_BASE + 30;
constexpr unsigned CM_WANTSPECIALKEY = CM_BASE + 31;
constexpr unsigned CM_INVOKEHELP = CM_BASE + 32;
constexpr unsigned CM_WINDOWHOOK = CM_BASE + 33;
constexpr unsigned CM_RELEASE = CM_BASE + 34;
constexpr unsigned CM_SHOWHINTCHANGED = CM_BASE + 35;
constexpr unsigned CM_PARENTSHOWHINTCHANGED = CM_BASE + 36;
constexpr unsigned CM_SYSCOLORCHANGE = CM_BASE + 37;
constexpr unsigned CM_WININICHANGE = CM_BASE + 38;
constexpr unsigned CM_FONTCHANGE = CM_BASE + 39;
constexpr unsigned CM_TIMECHANGE = CM_BASE + 40;
constexpr unsigned CM_TABSTOPCHANGED = CM_BASE + 41;
constexpr unsigned CM_UIACTIVATE = CM_BASE + 42;
constexpr unsigned CM_UIDEACTIVATE = CM_BASE + 43;
constexpr unsigned CM_CONTROLLISTCHANGE = CM_BASE + 44;  // 45100
constexpr unsigned CM_GETDATALINK = CM_BASE + 45;
constexpr unsigned CM_CHILDKEY = CM_BASE + 46;
constexpr unsigned CM_DRAG = CM_BASE + 47;
constexpr unsigned CM_HINTSHOW = CM_BASE + 48;
constexpr unsigned CM_DIALOGHANDLE = CM_BASE + 49;
constexpr unsigned CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr unsigned CM_RECREATEWND = CM_BASE + 51;  // 0xB033
constexpr unsigned CM_INVALIDATE = CM_BASE + 52;
constexpr unsigned CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr unsigned CM_CONTROLCHANGE = CM_BASE + 55;
constexpr unsigned CM_CHANGED = CM_BASE + 56;
constexpr unsigned CM_DOCKCLIENT = CM_BASE + 57;
constexpr unsigned CM_UNDOCKCLIENT = CM_BASE + 58;
constexpr unsigned CM_FLOAT = CM_BASE + 59;
constexpr unsigned CM_BORDERCHANGED = CM_BASE + 60;
constexpr unsigned CM_BIDIMODECHANGED = CM_BASE + 61;
constexpr unsigned CM_PARENTBIDIMODECHANGED = CM_BASE + 62;
constexpr unsigned CM_ALLCHILDRENFLIPPED = CM_BASE + 63;
constexpr unsigned CM_ACTIONUPDATE = CM_BASE + 64;
constexpr unsigned CM_ACTIONEXECUTE = CM_BASE + 65;
constexpr unsigned CM_HINTSHOWPAUSE = CM_BASE + 66;
constexpr unsigned CM_DOCKNOTIFICATION = CM_BASE + 67;
constexpr unsigned CM_MOUSEWHEEL = CM_BASE + 68;
constexpr unsigned CM_SHOWINGCHANGED = CM_BASE + 69;
// Its value 54 lies between CM_SYSFONTCHANGED (53) and CM_CONTROLCHANGE (55), although it is
// listed after CM_SHOWINGCHANGED.
constexpr unsigned CM_CONTROLLISTCHANGING = CM_BASE + 54;  // 45110
constexpr unsigned CM_BUTTONPRESSED = CM_BASE + 81;             // 45137
// Pins three decimal values, so a changed CM_BASE or offset stops the build instead of changing
// numbers that code elsewhere compares with.
static_assert(CM_CONTROLLISTCHANGE == 45100 && CM_CONTROLLISTCHANGING == 45110 && CM_BUTTONPRESSED == 45137);

// Notifications reflected back to the control they concern.
constexpr unsigned CN_BASE = 0xBC00;
// Each reflected number is CN_BASE plus the original one: CN_COMMAND = 0xBC00 + 0x0111 = 0xBD11,
// and subtracting CN_BASE gives WM_COMMAND back.
constexpr unsigned CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr unsigned CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr unsigned CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr unsigned CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr unsigned CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr unsigned CN_CHAR = CN_BASE + WM_CHAR;
constexpr unsigned CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr unsigned CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
// 0xBC00 + 0x004E = 0xBC4E; no CM_ number defined here reaches CN_BASE, the highest being CM_BASE
// + 81 = 0xB051.
constexpr unsigned CN_NOTIFY = CN_BASE + WM_NOTIFY;
