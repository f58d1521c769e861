#pragma once
// Theme services: one switch for the visual style. On (the default), themes
// are reported active, the colour scheme is "NormalColor" (the system colours
// are the blue XP scheme's; off, the classic palette's) and theme parts are
// drawn by our own renderer in the blue XP look, the same on every desktop;
// off, themes are reported inactive, parts draw nothing and controls take
// their classic drawing paths (GdiDraw.h). Tests that check pixels switch it
// off unless they test a themed path.
//
// Parts and states keep the classic numbers of each theme class ("BUTTON",
// "EDIT", "COMBOBOX", "SPIN", "SCROLLBAR", "STATUS", "PROGRESS", "TAB",
// "WINDOW", "TOOLBAR", "HEADER").

#include <memory>
#include <utility>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/GraphicsLayer.h"

// BUTTON
constexpr int BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4, BP_USERBUTTON = 5;
constexpr int PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5;
constexpr int RBS_UNCHECKEDNORMAL = 1, RBS_CHECKEDNORMAL = 5;
constexpr int CBS_UNCHECKEDNORMAL = 1, CBS_UNCHECKEDHOT = 2, CBS_CHECKEDNORMAL = 5, CBS_MIXEDNORMAL = 9;
constexpr int GBS_NORMAL = 1, GBS_DISABLED = 2;
// EDIT
constexpr int EP_EDITTEXT = 1;
constexpr int ETS_NORMAL = 1, ETS_HOT = 2, ETS_SELECTED = 3, ETS_DISABLED = 4, ETS_FOCUSED = 5, ETS_READONLY = 6;
// COMBOBOX
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;
// SPIN
constexpr int SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4;
// SCROLLBAR
constexpr int SBP_ARROWBTN = 1, SBP_THUMBBTNHORZ = 2, SBP_THUMBBTNVERT = 3, SBP_LOWERTRACKHORZ = 4,
              SBP_UPPERTRACKHORZ = 5, SBP_LOWERTRACKVERT = 6, SBP_UPPERTRACKVERT = 7, SBP_GRIPPERHORZ = 8,
              SBP_GRIPPERVERT = 9, SBP_SIZEBOX = 10;
constexpr int ABS_UPNORMAL = 1, ABS_DOWNNORMAL = 5, ABS_LEFTNORMAL = 9, ABS_RIGHTNORMAL = 13;
// STATUS
constexpr int SP_PANE = 1, SP_GRIPPERPANE = 2, SP_GRIPPER = 3;
// PROGRESS
constexpr int PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4;
// TAB
constexpr int TABP_TABITEM = 1, TABP_TABITEMLEFTEDGE = 2, TABP_TABITEMRIGHTEDGE = 3, TABP_TABITEMBOTHEDGE = 4,
              TABP_TOPTABITEM = 5, TABP_TOPTABITEMLEFTEDGE = 6, TABP_TOPTABITEMRIGHTEDGE = 7,
              TABP_TOPTABITEMBOTHEDGE = 8, TABP_PANE = 9, TABP_BODY = 10;
constexpr int TIS_NORMAL = 1, TIS_HOT = 2, TIS_SELECTED = 3, TIS_DISABLED = 4, TIS_FOCUSED = 5;
// TOOLBAR
constexpr int TP_BUTTON = 1, TP_SEPARATOR = 5, TP_SEPARATORVERT = 6;
constexpr int TTBS_NORMAL = 1, TTBS_HOT = 2, TTBS_PRESSED = 3, TTBS_DISABLED = 4, TTBS_CHECKED = 5,
              TTBS_HOTCHECKED = 6;
// WINDOW
constexpr int WP_CLOSEBUTTON = 18, WP_SMALLCLOSEBUTTON = 19;
// State shared by most buttons: normal, hot, pressed, disabled.
constexpr int TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4;

// EXPLORERBAR
constexpr int EBP_HEADERBACKGROUND = 1, EBP_NORMALGROUPBACKGROUND = 5, EBP_NORMALGROUPHEAD = 8,
              EBP_SPECIALGROUPBACKGROUND = 9, EBP_SPECIALGROUPHEAD = 12;

// Theme colour properties
constexpr int TMT_BORDERCOLOR = 3801, TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803, TMT_GRADIENTCOLOR1 = 3810;

enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

struct TThemedElementDetails {
  String ClassName;
  int Part = 0;
  int State = 0;
};

class TThemeServices : public TObject {
public:
  bool ThemesAvailable() const { return true; }
  bool ThemesEnabled() const { return FEnabled; }
  // Tells the change listeners after a real change.
  void SetThemesEnabled(bool Value);
  // "NormalColor" while themes are on, else empty.
  String ColorSchemeName() const;

  // Draw nothing while themes are off.
  void DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect = nullptr);
  void DrawText(HDC DC, const TThemedElementDetails& Details, const String& Text, TRect R, unsigned Flags,
                unsigned Flags2 = 0);
  // The part of R left for content inside the element's border.
  TRect ContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect);

  // Every listener added hears of each change of the switch, in the order
  // they were added (the controls layer is one: it sends WM_THEMECHANGED to
  // every window). The answer removes it again; a listener may remove itself
  // or others while it is told.
  int AddChangeListener(TNotifyEvent Listener);
  void RemoveChangeListener(int Id);

private:
  bool IsListening(int Id) const;
  bool FEnabled = true;
  std::vector<std::pair<int, TNotifyEvent>> FListeners;
  int FNextListenerId = 1;
};

TThemeServices* ThemeServices();

// The flat calls. A theme handle exists only while themes are on.
struct TThemeData;
using HTHEME = TThemeData*;

bool IsThemeActive();
bool IsAppThemed();
// What a program lets the visual style draw of its own windows: the frames,
// the controls, web content. The framework keeps the setting for the
// program to read back; its own drawing follows the theme switch alone.
constexpr unsigned STAP_ALLOW_NONCLIENT = 1, STAP_ALLOW_CONTROLS = 2, STAP_ALLOW_WEBCONTENT = 4;
void SetThemeAppProperties(unsigned Flags);
// All three until set.
unsigned GetThemeAppProperties();
// Null while themes are off; ClassList may name several classes separated by
// ";" (the first known one is taken). Handles are freed by CloseThemeData.
HTHEME OpenThemeData(const void* Window, const String& ClassList);
bool CloseThemeData(HTHEME Theme);
bool DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect& R, const TRect* Clip);
bool DrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const String& Text, int Count, unsigned Flags,
                   unsigned Flags2, const TRect& R);
// The natural size of a part (check boxes, radio buttons, caption and spin
// buttons); false for a part without one.
bool GetThemePartSize(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, THEMESIZE Size, TSize& Result);
// Colours the visual style defines for a part (edit border, group box text);
// false for one it does not define.
bool GetThemeColor(HTHEME Theme, int Part, int State, int PropId, COLORREF& Color);
// The visual style's file, colour scheme and size names; false (and empty
// names) while themes are off.
bool GetCurrentThemeName(String& FileName, String& ColorName, String& SizeName);
