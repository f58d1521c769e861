#pragma once
// The drawing vocabulary every enhanced control shares: colour maths and
// shades, theme and colour-scheme colours, edge and frame styles, the
// composite border of panels, labels and progress bars, the non-client frame
// of framed edits, small glyphs, rotated fonts and a few utilities. Every
// frame routine answers the rectangle left inside what it drew, so borders
// stack: outer frame, border band, inner frame, then the content.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/core/EnumSet.h"
#include "framework/core/SystemInfo.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Graphics.h"

enum TFrameStyleEx {
  fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp, fsStatus, fsPopup,
  fsFlatBold, fsFlatRounded
};
// Every style but fsFlatRounded: the styles the system-colour tables cover.
using TFrameStyle = TFrameStyleEx;

enum TSide { sdLeft, sdTop, sdRight, sdBottom };
using TSides = TEnumSet<TSide>;
constexpr TSides AllSides{sdLeft, sdTop, sdRight, sdBottom};

enum TEcGradientDirection {
  gdDiagonalUp, gdDiagonalDown, gdHorizontalEnd, gdHorizontalCenter, gdHorizontalBox, gdVerticalEnd,
  gdVerticalCenter, gdVerticalBox, gdSquareBox, gdBigSquareBox
};
enum TEcGradientColorStyle { gcsSystem, gcsMSOffice, gcsCustom };
enum TEcVisualStyle { vsClassic, vsWinXP, vsGradient };
enum TFramingPreference { fpCustomFraming, fpXPThemes };
enum TAlignmentVertical { avTop, avCenter, avBottom };
enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
enum TOrientation { orHorizontal, orVertical };
enum TBarStyle { bsTraditional, bsLED, bsGradient };
enum TEcHotTrackColorType { htctComplement, htctActual };
enum TEcButtonHotTrackStyle { htsInterior, htsFrame };
// Serves the form designer only.
enum TEcAboutInfo { aiAbout };

// ---------------------------------------------------------------------------
// Colour maths. HSL values are on the 0..240 scale; system colours are
// resolved to RGB first.

struct THsl {
  int Hue = 0;
  int Saturation = 0;
  int Luminance = 0;
};

THsl RgbToHsl(TColor Color);
int HueOfColor(TColor Color);
// A luminance above 240 (up to 255) makes the channels clip at 255.
TColor HslToRgb(int Hue, int Saturation, int Luminance);
TColor DarkerColor(TColor Color, int Amount);
TColor LighterColor(TColor Color, int Amount);
TColor AdjustColorLuminance(TColor Color, int Amount);
// Per channel round(first x w / 255 + second x (1 - w / 255)).
TColor BlendColors(TColor First, TColor Second, int Weight);
bool ColorsAreSimilar(TColor A, TColor B);
TColor ComplementaryColor(TColor Color, int Luminance);

// ---------------------------------------------------------------------------
// Theme and colour scheme

// 0 blue (or anything unknown), 1 olive ("HOMESTEAD"), 2 silver ("METALLIC"):
// from the theme services' colour-scheme name.
int DetectXPColorScheme();
// The scheme read when the unit started, or when a panel last saw the theme
// change.
int XPColorScheme();
void RefreshXPColorScheme();
TColor GetThemeElementColor(int Element);

struct TGradientColors {
  TColor Start;
  TColor Stop;
};
struct TGradientFrameColors {
  TColor Dark;
  TColor Light;
  TColor Frame;
};
TGradientColors GetGradientStyleColors(TEcGradientColorStyle Style);
TGradientFrameColors GetGradientStyleFrameColors(TEcGradientColorStyle Style);
bool IsFullColorDisplay();
// Whether the Windows version (the one the system stands in for when not
// given) is the indexed one: 0 Windows 95, 1 NT 4 or older, 2 Windows 98,
// 3 Windows Me, 4 NT 5.0, 5 NT 5.1, 6 NT 5.2; any other index is false.
bool IsWindowsVersion(int Index, const TWindowsVersionInfo& Version = StandInWindowsVersion());

// ---------------------------------------------------------------------------
// Edges and frames

// The rectangle inset by Amount on the sides in the mask.
TRect InsetSides(const TRect& R, TSides Sides, int Amount);

// A colour of clNone skips its two sides (the inset still happens).
TRect PaintEdgeLines(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeft, TColor LowerRight, TSides Sides);
TRect PaintBevelEdges(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeft, TColor LowerRight, int Count,
                      TSides Sides);
TRect PaintCtl3DFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Lowered, TSides Sides);
TRect PaintButtonFrame(TCanvas* Canvas, const TRect& Bounds, bool Pressed);
TRect PaintButtonFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Pressed, TSides Sides);
TRect PaintColorButtonFrame(TCanvas* Canvas, const TRect& Bounds, TColor Face, bool Lowered);
TRect PaintColorButtonFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor Face, bool Lowered, TSides Sides);
TRect PaintFrameStyle(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style);
TRect PaintFrameStyleSides(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style, TSides Sides);
TRect PaintColorFrameStyle(TCanvas* Canvas, const TRect& Bounds, TColor Face, TFrameStyleEx Style);
TRect PaintColorFrameStyleSides(TCanvas* Canvas, const TRect& Bounds, TColor Face, TFrameStyleEx Style,
                                TSides Sides);
TRect PaintOutlineBox(TCanvas* Canvas, const TRect& Bounds, TColor Color);
TRect PaintDottedFocusFrame(TCanvas* Canvas, const TRect& Bounds);
TRect PaintRoundedFlatFrame(TCanvas* Canvas, const TRect& Bounds, TColor Color, TSides Sides);
// A one-pixel rectangle on all four sides without its corner pixels.
void PaintCornerlessBox(TCanvas* Canvas, const TRect& R, TColor Color);

// What the composite border of a panel, label or progress bar is made of.
struct TOuterInnerBorder {
  TFrameStyleEx Outer = fsNone;
  TFrameStyleEx Inner = fsNone;
  int BorderWidth = 0;
  TSides Sides = AllSides;
  int BevelWidth = 1;
  TColor BorderColor = clBtnFace;
  TColor Highlight = clBtnHighlight;
  TColor Shadow = clBtnShadow;
  TColor FlatColor = clBtnShadow;
  int FlatColorAdjustment = 30;
  TColor ControlColor = clBtnFace;
  TColor ParentColor = clBtnFace;
  bool Transparent = false;
  bool RoundedInnerFlat = false;
};
TRect PaintOuterInnerBorder(TCanvas* Canvas, const TRect& Bounds, const TOuterInnerBorder& Border);
// The border with a control's colours: its own colour inside the frames, its
// parent's outside them.
TOuterInnerBorder WithControlColors(TOuterInnerBorder Border, const TControl* Control, bool Transparent);

// The width one frame style takes on each drawn side.
int FrameStyleWidth(TFrameStyleEx Style, int BevelWidth);

// The non-client frame of a framed edit, memo, list or combo box over
// (0, 0, Width, Height).
void PaintControlFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle Style, TColor ControlColor,
                       TColor FrameColor, TSides Sides, bool SkipBevel);
void RedrawNonClientFrame(HWND Window, const TRect& R);

// ---------------------------------------------------------------------------
// Glyphs, each centred in the rectangle. Look 0 is classic, 1 XP.

void PaintDropDownArrow(TCanvas* Canvas, const TRect& R, int Look, bool Pressed, bool Enabled);
// The flat drop-down button of a framed edit or combo box. Not hot, only the
// arrow on the control's colour; hot, the themed button when themes are on,
// else a one-pixel bevel (or, for a button colour other than clBtnFace, a
// frame in shades of it) around the button colour. Down shows it pressed.
void PaintFlatDropButton(TCanvas* Canvas, const TRect& R, bool Hot, bool Down, bool Enabled, TColor ControlColor,
                         TColor ButtonColor);
// Direction 0 up, 1 down, 2 left, 3 right; any other draws nothing.
void PaintDirectionArrow(TCanvas* Canvas, const TRect& R, int Look, int Direction, bool Pressed, bool Enabled);
void PaintCloseCross(TCanvas* Canvas, const TRect& R, int Look, bool Pressed, bool Enabled);
void PaintHighlightRing(TCanvas* Canvas, const TRect& R, TEcGradientDirection Direction, TColor Start, TColor Stop);

struct TFlatCheckColors {
  TColor HotDark;
  TColor HotLight;
  TColor Disabled;
  TColor Focus;
  TColor Fill;
  TColor Mark;
  TColor Frame;
};
// CheckState 0 unchecked, 1 checked, 2 grayed; FaceState 0 normal, 1 down,
// 2 hot, 3 disabled.
void PaintFlatCheckGlyph(TCanvas* Canvas, const TRect& R, int CheckState, int FaceState,
                         const TFlatCheckColors& Colors, TEcButtonHotTrackStyle HotTrackStyle, bool Focused);

// ---------------------------------------------------------------------------
// Fonts, text and utilities

// A copy of the font written at Angle degrees (counter-clockwise).
std::unique_ptr<TFont> MakeRotatedFontHandle(const TFont* Font, int Angle);
bool IsTrueTypeFont(const TFont* Font);
int FontLineHeight(const TFont* Font);
// A canvas on a small off-screen surface, for measuring text the way the
// screen would.
TCanvas* MeasureCanvas();
String StripAccelChars(const String& Caption);
// The upper-cased accelerator of a caption (the character after a single
// '&'), 0 when it has none.
char AccelCharOf(const String& Caption);
TRect RectCenteredIn(const TRect& R, int Width, int Height);
// Fills R with a solid brush of Color, whatever brush style the canvas had.
void FillSolid(TCanvas* Canvas, const TRect& R, TColor Color);
// A control's TabOnEnter: Enter is swallowed and a Tab key posted to the
// control, so that the focus moves on as with Tab.
void TabOnEnterKey(TWinControl* Control, bool TabOnEnter, char32_t& Key);
inline int IntMin(int A, int B) { return A < B ? A : B; }
inline int IntMax(int A, int B) { return A > B ? A : B; }

// Stores a different value; answers whether the field changed (write
// accessors repaint or re-lay out only then).
template <typename T>
bool ChangeValue(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// ---------------------------------------------------------------------------
// Streaming

// The identifiers the enumerations and sets stream as, by ordinal.
const TEnumNames& FrameStyleExNames();
// Every frame style but fsFlatRounded.
const TEnumNames& FrameStyleNames();
const TEnumNames& SideNames();
const TEnumNames& EcGradientDirectionNames();
const TEnumNames& GradientColorStyleNames();
const TEnumNames& VisualStyleNames();
const TEnumNames& FramingPreferenceNames();
const TEnumNames& AlignmentVerticalNames();
const TEnumNames& TextStyleNames();
const TEnumNames& OrientationNames();
const TEnumNames& BarStyleNames();
// The framework's TAlignment.
const TEnumNames& AlignmentNames();

// A property the controls publish as the framework control has it: any
// name of the framework's catalog (PublishedControlProperty,
// framework/controls/ControlProperties.h) and "AutoSize", with the
// framework's defaults and stored rules; a control that differs redeclares it
// with its own.
TPropInfo ControlProperty(const String& Name);
// Several of them as they are, in the order given.
std::vector<TPropInfo> ControlProperties(std::initializer_list<const char*> Names);
// Where every control stands: "Left", "Top", "Width", "Height", "Align",
// "Anchors".
std::vector<TPropInfo> ControlPlacementProperties();
// Whether and what hint it shows: "Enabled", "Visible", "Hint", "ShowHint",
// "ParentShowHint".
std::vector<TPropInfo> ControlStateAndHintProperties();
// The text alignment of a control of class T, with its default.
template <class T>
TPropInfo AlignmentProperty(TAlignment Default) {
  return Published("Alignment", &T::Alignment, &T::SetAlignment).Names(AlignmentNames()).Default(Default);
}
// The designer's About entry: never stored, no behaviour.
TPropInfo AboutProperty();

// Tables of published properties joined in order.
std::vector<TPropInfo> JoinProperties(std::initializer_list<std::vector<TPropInfo>> Tables);
// What every control publishes first (PublishedControlBase), for a control
// made Width x Height: that size is not written.
std::vector<TPropInfo> PublishedControlBaseSized(int Width, int Height);

// The published settings of the composite border of a control of class T
// (TOuterInnerBorder), with their defaults but the outer frame's.
template <class T>
std::vector<TPropInfo> OuterInnerBorderProperties(TFrameStyleEx OuterDefault) {
  return {
      Published("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Names(FrameStyleExNames()).Default(OuterDefault),
      Published("BorderInner", &T::BorderInner, &T::SetBorderInner).Names(FrameStyleExNames()).Default(fsNone),
      Published("BorderSides", &T::BorderSides, &T::SetBorderSides).Names(SideNames()).Default(AllSides),
      Published("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0),
      Published("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).Default(1),
      Published("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnFace),
      Published("BorderHighlight", &T::BorderHighlight, &T::SetBorderHighlight).Default(clBtnHighlight),
      Published("BorderShadow", &T::BorderShadow, &T::SetBorderShadow).Default(clBtnShadow),
      Published("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow),
      Published("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30),
  };
}

// Properties that older form resources still hold, registered by the
// controls' DefineProperties: each reads its value and drops it.
class TEcOldPropReader {
public:
  TEcOldPropReader() = delete;
  static void ReadBooleanProp(TReader* Reader);
  static void ReadIdentProp(TReader* Reader);
  // A set: its marker, then element names up to an empty one.
  static void ReadSetProp(TReader* Reader);
};
