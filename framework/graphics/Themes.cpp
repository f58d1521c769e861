/*
 * Implements the visual-style switch and the flat theme calls on one function-static
 * TThemeServices. OpenThemeData hands out heap TThemeData that hold only an upper-cased class
 * name. The drawing calls forward that name with the part and state to the services object, which
 * paints through the canvas's painter with the XP renderer. Part sizes and colours come from fixed
 * tables for a few parts only. Most calls test the switch first, so with themes off they give null
 * handles, false or nothing drawn.
 */
#include "framework/graphics/Themes.h"

#include <algorithm>

#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/graphics/internal/XpThemeRenderer.h"

// DrawText also builds one of these on the stack, only to look up colours through GetThemeColor.
struct TThemeData {
  String ClassName;
};

namespace {

const char* const kClasses[] = {"BUTTON", "EDIT",   "COMBOBOX", "SPIN",    "SCROLLBAR", "STATUS",
                                "PROGRESS", "TAB",  "WINDOW",   "TOOLBAR", "HEADER",    "EXPLORERBAR"};

// Splits on ';' and trims and upper-cases each piece, returning the first that is in kClasses. For
// example, " Foo ; edit" gives "EDIT", and a list with no known class gives an empty string.
String KnownClass(const String& classList) {
  std::size_t start = 0;
  while (start <= classList.size()) {
    // For the last piece find gives npos, and min clamps it to the end, so text after the last
    // ';', or a list with no ';', is still checked.
    const std::size_t end = std::min(classList.find(';', start), classList.size());
    const String name = UpperCase(Trim(classList.substr(start, end - start)));
    for (const char* known : kClasses)
      if (name == known) return name;
    // After the last piece this passes size(), which ends the loop.
    start = end + 1;
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// The services object

TThemeServices* ThemeServices() {
  static TThemeServices services;
  return &services;
}

void TThemeServices::SetThemesEnabled(bool Value) {
  if (!ChangeField(FEnabled, Value)) return;
  // Iterates a copy, so a listener may add or remove listeners without breaking the loop.
  // IsListening checks the live list, so a listener removed during the loop is not called.
  const auto listeners = FListeners;
  for (const auto& [id, listener] : listeners)
    if (IsListening(id)) listener(this);
}

bool TThemeServices::IsListening(int Id) const {
  return std::any_of(FListeners.begin(), FListeners.end(), [Id](const auto& entry) { return entry.first == Id; });
}

int TThemeServices::AddChangeListener(TNotifyEvent Listener) {
  FListeners.emplace_back(FNextListenerId, std::move(Listener));
  // Ids start at 1 and only grow, so a removed id is never given out again.
  return FNextListenerId++;
}

void TThemeServices::RemoveChangeListener(int Id) {
  std::erase_if(FListeners, [Id](const auto& entry) { return entry.first == Id; });
}

String TThemeServices::ColorSchemeName() const { return FEnabled ? "NormalColor" : ""; }

void TThemeServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                 const TRect* ClipRect) {
  if (!FEnabled || R.IsEmpty()) return;
  QPainter& p = TCanvasAccess::Painter(*DC);
  TCanvasAccess::BeginDraw(*DC);
  // save and restore keep the narrowed clip from leaking into later drawing on the same painter.
  p.save();
  if (ClipRect) p.setClipRect(ToQRect(*ClipRect), Qt::IntersectClip);
  DrawXpThemePart(p, UpperCase(Details.ClassName), Details.Part, Details.State, ToQRect(R));
  p.restore();
  TCanvasAccess::EndDraw(*DC);
}

void TThemeServices::DrawText(HDC DC, const TThemedElementDetails& Details, const String& Text, TRect R,
                              unsigned Flags, unsigned) {
  if (!FEnabled) return;
  // The group box has its own disabled state (2), which differs from the shared TS_DISABLED (4).
  const bool disabled = Details.State == TS_DISABLED || (Details.ClassName == "BUTTON" && Details.Part == BP_GROUPBOX &&
                                                         Details.State == GBS_DISABLED);
  // The part's own text colour (the group box's blue caption) or the button text's.
  TThemeData theme{UpperCase(Details.ClassName)};
  COLORREF colour = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  // Only parts listed in the colour table override the button-text default; otherwise colour keeps
  // the GetSysColor value.
  if (!disabled) GetThemeColor(&theme, Details.Part, Details.State, TMT_TEXTCOLOR, colour);
  const COLORREF oldColor = SetTextColor(DC, colour);
  const int oldMode = SetBkMode(DC, TRANSPARENT);
  ::DrawText(DC, Text, -1, R, Flags);
  // The DC's mode and colour are put back in reverse order, leaving its state as it was.
  SetBkMode(DC, oldMode);
  SetTextColor(DC, oldColor);
}

TRect TThemeServices::ContentRect(HDC, const TThemedElementDetails&, const TRect& BoundingRect) {
  TRect r = BoundingRect;
  // Shrinks by 2 on each side whatever the element is: (0,0,100,20) becomes (2,2,98,18).
  InflateRect(r, -2, -2);
  return r;
}

// ---------------------------------------------------------------------------
// The flat calls

bool IsThemeActive() { return ThemeServices()->ThemesEnabled(); }
bool IsAppThemed() { return ThemeServices()->ThemesEnabled(); }

namespace {

// Starts as 7 (all three flags); the value is only stored and read back.
unsigned AppThemeProperties{STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT};

}  // namespace

void SetThemeAppProperties(unsigned Flags) { AppThemeProperties = Flags; }
unsigned GetThemeAppProperties() { return AppThemeProperties; }

HTHEME OpenThemeData(const void*, const String& ClassList) {
  if (!IsThemeActive()) return nullptr;
  const String name = KnownClass(ClassList);
  // The caller owns the new handle and frees it with CloseThemeData.
  return name.empty() ? nullptr : new TThemeData{name};
}

bool CloseThemeData(HTHEME Theme) {
  delete Theme;
  return true;
}

bool DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect& R, const TRect* Clip) {
  if (!Theme || !DC) return false;
  ThemeServices()->DrawElement(DC, {Theme->ClassName, Part, State}, R, Clip);
  // DrawElement draws nothing while themes are off, so the result reports whether anything could
  // be drawn.
  return IsThemeActive();
}

bool DrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const String& Text, int Count, unsigned Flags,
                   unsigned Flags2, const TRect& R) {
  if (!Theme || !DC) return false;
  // A negative Count passes the whole text; otherwise only its first Count characters are drawn.
  ThemeServices()->DrawText(DC, {Theme->ClassName, Part, State}, Count < 0 ? Text : Text.substr(0, Count), R, Flags,
                            Flags2);
  return IsThemeActive();
}

bool GetThemePartSize(HTHEME Theme, HDC, int Part, int, const TRect*, THEMESIZE, TSize& Result) {
  if (!Theme || !IsThemeActive()) return false;
  if (Theme->ClassName == "BUTTON" && (Part == BP_CHECKBOX || Part == BP_RADIOBUTTON)) {
    Result = {kXpGlyphSide, kXpGlyphSide};
    return true;
  }
  if (Theme->ClassName == "WINDOW" && (Part == WP_CLOSEBUTTON || Part == WP_SMALLCLOSEBUTTON)) {
    // The small close button is 15 pixels square and the normal one 21.
    const int side = Part == WP_SMALLCLOSEBUTTON ? 15 : 21;
    Result = {side, side};
    return true;
  }
  return false;
}

namespace {

struct TThemeColour {
  const char* ClassName;
  // Part 0 matches every part of the class.
  int Part;  // 0: any part
  int PropId;
  COLORREF Colour;
};

// The colours of the "NormalColor" scheme that components ask for.
constexpr TThemeColour kThemeColours[] = {
    {"EDIT", 0, TMT_BORDERCOLOR, RGB(127, 157, 185)},
    {"BUTTON", BP_GROUPBOX, TMT_TEXTCOLOR, RGB(0, 70, 213)},
    {"EXPLORERBAR", EBP_NORMALGROUPBACKGROUND, TMT_TEXTCOLOR, RGB(33, 93, 198)},
    {"EXPLORERBAR", EBP_NORMALGROUPBACKGROUND, TMT_FILLCOLOR, RGB(214, 223, 247)},
    {"EXPLORERBAR", EBP_SPECIALGROUPBACKGROUND, TMT_TEXTCOLOR, RGB(255, 255, 255)},
    {"EXPLORERBAR", EBP_SPECIALGROUPBACKGROUND, TMT_FILLCOLOR, RGB(239, 243, 255)},
    {"EXPLORERBAR", EBP_SPECIALGROUPHEAD, TMT_FILLCOLOR, RGB(0, 73, 181)},
    {"EXPLORERBAR", 0, TMT_GRADIENTCOLOR1, RGB(123, 162, 231)},
};

}  // namespace

bool GetThemeColor(HTHEME Theme, int Part, int, int PropId, COLORREF& Color) {
  if (!Theme || !IsThemeActive()) return false;
  // The state is ignored, and the first matching row wins; for example, EXPLORERBAR with
  // TMT_GRADIENTCOLOR1 matches for any part.
  for (const TThemeColour& entry : kThemeColours)
    if (Theme->ClassName == entry.ClassName && (entry.Part == 0 || entry.Part == Part) && entry.PropId == PropId) {
      Color = entry.Colour;
      return true;
    }
  return false;
}

bool GetCurrentThemeName(String& FileName, String& ColorName, String& SizeName) {
  const bool active = IsThemeActive();
  // The file and size names are filled only while active, like ColorSchemeName, so all three are
  // empty when themes are off.
  FileName = active ? "Luna.msstyles" : "";
  ColorName = ThemeServices()->ColorSchemeName();
  SizeName = active ? "NormalSize" : "";
  return active;
}
