/*
 * Supplies the helpers the enhanced controls share: colour conversion between RGB and an HSL scale
 * of 0..240 with the shades derived from it, theme and colour-scheme lookup, and edge and frame
 * painters. Each painter draws on a half-open rectangle and returns the rectangle inside what it
 * drew, so callers chain outer frame, border rings and inner frame (PaintOuterInnerBorder). Small
 * glyphs are filled as polygons of offsets from a centre. A process-wide static holds the
 * colour-scheme index until RefreshXPColorScheme reads it again. The rest holds font metrics,
 * caption accelerators, enum name tables, property lists for streaming and readers that skip
 * obsolete stored values.
 */
#include "components/controls/EcCommon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "components/controls/EcPaintUtils.h"
#include "framework/controls/ControlProperties.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Regions.h"
#include "framework/graphics/Themes.h"
#include "framework/core/Reader.h"

namespace {

// Packs the three 0..255 channels with the RGB macro.
TColor Rgb(int R, int G, int B) { return static_cast<TColor>(RGB(R, G, B)); }

// The scheme index, read once when first asked and again when a panel sees
// the theme change.
int& StoredXPColorScheme() {
  // Read on the first call only; the reference lets RefreshXPColorScheme overwrite it.
  static int scheme = DetectXPColorScheme();
  return scheme;
}

}  // namespace

// ---------------------------------------------------------------------------
// Colour maths

THsl RgbToHsl(TColor Color) {
  // ColorToRGB resolves system colours first, so any TColor can be converted.
  const TColor rgb = ColorToRGB(Color);
  const double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double l = (max + min) / 2;
  double h = 0, s = 0;
  // Greys have max equal to min and keep hue and saturation 0.
  if (max != min) {
    const double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    if (r == max) h = (g - b) / d;
    else if (g == max) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
    // A negative hue, where red is largest and blue exceeds green, wraps into 0..1.
    if (h < 0) h += 1;
  }
  // Example: pure red gives l 0.5, d 1, s 1 and h 0, so the result is {0, 240, 120}.
  auto byte = [](double v) { return static_cast<int>(Round(v * 240)); };
  return {byte(h), byte(s), byte(l)};
}

int HueOfColor(TColor Color) { return RgbToHsl(Color).Hue; }

TColor HslToRgb(int Hue, int Saturation, int Luminance) {
  const double l = Luminance / 240.0, s = Saturation / 240.0;
  const double m2 = l >= 0.5 ? l + s - l * s : l * (1 + s);
  // Only luminance 0, or a negative one, reaches this, giving black.
  if (m2 <= 0) return clBlack;
  const double h6 = Hue / 239.0 * 6;
  // Hue 239 gives h6 of 6, so sextant 6, which is wrapped to 0 below after f has been worked out.
  int sextant = static_cast<int>(h6);
  const double m1 = 2 * l - m2;
  const double f = (m2 - m1) * (h6 - sextant);
  const double rising = m1 + f, falling = m2 - f;
  if (sextant > 5) sextant = 0;
  const double table[6][3] = {{m2, rising, m1}, {falling, m2, m1}, {m1, m2, rising},
                              {m1, falling, m2}, {rising, m1, m2}, {m2, m1, falling}};
  // Values above 1, from luminance over 240, are clamped to 255.
  auto channel = [](double v) { return Round(std::min(v, 1.0) * 255); };
  // Example: hue 0, saturation 240 and luminance 120 give m2 1, m1 0 and f 0, so sextant 0 yields
  // (255, 0, 0).
  const double* c = table[sextant];
  return Rgb(channel(c[0]), channel(c[1]), channel(c[2]));
}

namespace {

// Luminance runs 0..255: a larger step (an adjustment read from a stream)
// goes as far as the scale does.
int LuminanceStep(int Amount) { return std::clamp(Amount, -255, 255); }

}  // namespace

TColor DarkerColor(TColor Color, int Amount) {
  const THsl hsl = RgbToHsl(Color);
  // Luminance is lowered by at most 255 and stops at 0.
  return HslToRgb(hsl.Hue, hsl.Saturation, std::max(0, hsl.Luminance - LuminanceStep(Amount)));
}

TColor LighterColor(TColor Color, int Amount) {
  const THsl hsl = RgbToHsl(Color);
  // Luminance stops at 255; anything over 240 still gives channels of at most 255 through the
  // clamp in HslToRgb.
  return HslToRgb(hsl.Hue, hsl.Saturation, std::min(255, hsl.Luminance + LuminanceStep(Amount)));
}

TColor AdjustColorLuminance(TColor Color, int Amount) {
  // The sign picks the direction: -30 becomes DarkerColor by 30, and 0 returns the colour
  // unchanged.
  Amount = LuminanceStep(Amount);
  if (Amount < 0) return DarkerColor(Color, -Amount);
  if (Amount > 0) return LighterColor(Color, Amount);
  return Color;
}

TColor BlendColors(TColor First, TColor Second, int Weight) {
  const TColor a = ColorToRGB(First), b = ColorToRGB(Second);
  // Weight 255 gives First, 0 gives Second; example: 128 between white and black gives channels of
  // 128.
  const float w = static_cast<float>(Weight) / 255.0f;
  auto mix = [w](int x, int y) {
    return static_cast<int>(std::nearbyint(static_cast<float>(x) * w + static_cast<float>(y) * (1.0f - w)));
  };
  return Rgb(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

bool ColorsAreSimilar(TColor A, TColor B) {
  const THsl a = RgbToHsl(A), b = RgbToHsl(B);
  // Hues within 20 and luminances within 60 on the 0..240 scale count as similar; saturation is
  // not compared, and the hue difference is taken directly without wrapping.
  return std::abs(a.Hue - b.Hue) < 20 && std::abs(a.Luminance - b.Luminance) < 60;
}

TColor ComplementaryColor(TColor Color, int Luminance) {
  const int hue = HueOfColor(Color);
  // Turns the hue by 120, half the scale, at full saturation and the given luminance. Example: hue
  // 40 gives 160, hue 200 gives 80.
  return HslToRgb(hue < 120 ? hue + 120 : hue - 120, 240, Luminance);
}

// ---------------------------------------------------------------------------
// Theme and colour scheme

int DetectXPColorScheme() {
  // Names are compared in upper case; each result is a row of SchemeColors.
  const String name = UpperCase(ThemeServices()->ColorSchemeName());
  if (name == "HOMESTEAD") return 1;
  if (name == "METALLIC") return 2;
  return 0;
}

int XPColorScheme() { return StoredXPColorScheme(); }

void RefreshXPColorScheme() { StoredXPColorScheme() = DetectXPColorScheme(); }

TColor GetThemeElementColor(int Element) {
  // Without themes every element answers the button face colour.
  if (!ThemeServices()->ThemesEnabled()) return clBtnFace;
  struct TElement {
    const char* ClassName;
    int Part;
    int PropId;
  };
  // The explorer bar's parts: normal group background 5, special group
  // background 9, special group head 12; its gradient colour 1 is 3810.
  static const TElement elements[] = {
      {"EDIT", EP_EDITTEXT, TMT_BORDERCOLOR}, {"EXPLORERBAR", 5, TMT_TEXTCOLOR},
      {"EXPLORERBAR", 9, TMT_TEXTCOLOR},      {"EXPLORERBAR", 5, TMT_FILLCOLOR},
      {"EXPLORERBAR", 0, 3810},               {"EXPLORERBAR", 12, TMT_FILLCOLOR},
      {"BUTTON", BP_GROUPBOX, TMT_TEXTCOLOR}};
  // Indices outside 0..6 answer white.
  if (Element < 0 || Element > 6) return clWhite;
  const TElement& e = elements[Element];
  // The theme is opened without a window and closed again after each lookup; a failed lookup
  // answers the button face colour.
  HTHEME theme = OpenThemeData(nullptr, e.ClassName);
  COLORREF color = 0;
  const bool found = GetThemeColor(theme, e.Part, 0, e.PropId, color);
  if (theme) CloseThemeData(theme);
  return found ? static_cast<TColor>(color) : clBtnFace;
}

namespace {

// One start and stop pair for each scheme index that DetectXPColorScheme returns.
const TGradientColors SchemeColors[3] = {
    {Rgb(227, 239, 255), Rgb(153, 187, 234)},
    {Rgb(255, 255, 237), Rgb(184, 199, 146)},
    {Rgb(249, 249, 255), Rgb(189, 188, 208)},
};

bool UsesSchemeColors(TEcGradientColorStyle Style) {
  // Only the gcsMSOffice style with themes on takes the scheme's colours.
  return Style == gcsMSOffice && ThemeServices()->ThemesEnabled();
}

}  // namespace

TGradientColors GetGradientStyleColors(TEcGradientColorStyle Style) {
  if (UsesSchemeColors(Style)) return SchemeColors[XPColorScheme()];
  // Otherwise a gradient from the window colour to the button face 10 darker.
  return {clWindow, DarkerColor(clBtnFace, 10)};
}

TGradientFrameColors GetGradientStyleFrameColors(TEcGradientColorStyle Style) {
  if (UsesSchemeColors(Style)) {
    const TGradientColors c = SchemeColors[XPColorScheme()];
    // The scheme's stop, start and stop colours, in that order.
    return {c.Stop, c.Start, c.Stop};
  }
  // Otherwise shades of the button face 20 and 40 darker around the window colour.
  return {DarkerColor(clBtnFace, 20), clWindow, DarkerColor(clBtnFace, 40)};
}

// The desktop always offers full colour here: no palette devices.
bool IsFullColorDisplay() { return true; }

bool IsWindowsVersion(int Index, const TWindowsVersionInfo& Version) {
  // Indices 0, 2 and 3 need a non-NT major version of at most 4 with minor 0, 10 or 90; 1 is any
  // NT major up to 4; 4 to 6 are NT major 5 with minor 0, 1 or 2; any other index is false.
  const bool old9x = !Version.NTPlatform && Version.Major <= 4;
  const bool nt5 = Version.NTPlatform && Version.Major == 5;
  switch (Index) {
    case 0: return old9x && Version.Minor == 0;
    case 1: return Version.NTPlatform && Version.Major <= 4;
    case 2: return old9x && Version.Minor == 10;
    case 3: return old9x && Version.Minor == 90;
    case 4: return nt5 && Version.Minor == 0;
    case 5: return nt5 && Version.Minor == 1;
    case 6: return nt5 && Version.Minor == 2;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Edges and frames

namespace {

void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
  // The pen is set solid and one pixel wide each time, so the caller's pen settings are
  // overwritten.
  TPen* pen = Canvas->Pen();
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

struct TEdgePair {
  TColor UpperLeft;
  TColor LowerRight;
};

TRect PaintPairs(TCanvas* Canvas, const TRect& Bounds, const TEdgePair& Outer, const TEdgePair& Inner,
                 TSides Sides) {
  // The outer pair goes on the edge and the inner pair one pixel inside; the result is inset by 2
  // on the chosen sides.
  const TRect r = PaintEdgeLines(Canvas, Bounds, Outer.UpperLeft, Outer.LowerRight, Sides);
  return PaintEdgeLines(Canvas, r, Inner.UpperLeft, Inner.LowerRight, Sides);
}

// Two etched lines: the lower/right colour one pixel inside, the upper/left
// colour outside, with the corner pixels where only some sides are drawn.
TRect PaintEtched(TCanvas* Canvas, const TRect& B, TColor U, TColor W, TSides Sides) {
  const bool left = Sides.Contains(sdLeft), top = Sides.Contains(sdTop), right = Sides.Contains(sdRight),
             bottom = Sides.Contains(sdBottom);
  // Where only some sides are drawn, the open ends get single corner pixels so the two lines end
  // squarely.
  if (right) Canvas->SetPixels(B.Right - 1, B.Top, W);
  else if (top) Canvas->SetPixels(B.Right - 1, B.Top, U);
  if (bottom) Canvas->SetPixels(B.Left, B.Bottom - 1, W);
  else if (left) Canvas->SetPixels(B.Left, B.Bottom - 1, U);
  if (top && !left) Canvas->SetPixels(B.Left, B.Top + 1, W);
  if (left && !top) Canvas->SetPixels(B.Left + 1, B.Top, W);
  if (bottom && !right) Canvas->SetPixels(B.Right - 1, B.Bottom - 2, U);
  if (right && !bottom) Canvas->SetPixels(B.Right - 2, B.Bottom - 1, U);
  // The lower and right colour is drawn one pixel down and right first; the upper and left colour
  // is drawn after it and wins where the two overlap.
  PaintEdgeLines(Canvas, Rect(B.Left + 1, B.Top + 1, B.Right, B.Bottom), W, W, Sides);
  PaintEdgeLines(Canvas, Rect(B.Left, B.Top, B.Right - 1, B.Bottom - 1), U, U, Sides);
  return InsetSides(B, Sides, 2);
}

}  // namespace

void PaintCornerlessBox(TCanvas* Canvas, const TRect& R, TColor Color) {
  // Each line starts one pixel in, so the four corner pixels stay unpainted.
  Line(Canvas, R.Left, R.Top + 1, R.Left, R.Bottom - 1, Color);
  Line(Canvas, R.Left + 1, R.Top, R.Right - 1, R.Top, Color);
  Line(Canvas, R.Right - 1, R.Top + 1, R.Right - 1, R.Bottom - 1, Color);
  Line(Canvas, R.Left + 1, R.Bottom - 1, R.Right - 1, R.Bottom - 1, Color);
}

TRect InsetSides(const TRect& R, TSides Sides, int Amount) {
  // Only the listed sides move, so one call can shrink a rectangle on some edges only.
  TRect r = R;
  if (Sides.Contains(sdLeft)) r.Left += Amount;
  if (Sides.Contains(sdTop)) r.Top += Amount;
  if (Sides.Contains(sdRight)) r.Right -= Amount;
  if (Sides.Contains(sdBottom)) r.Bottom -= Amount;
  return r;
}

TRect PaintEdgeLines(TCanvas* Canvas, const TRect& B, TColor UpperLeft, TColor LowerRight, TSides Sides) {
  // An empty or inverted rectangle paints nothing but is still inset. Right and bottom lines run
  // on Right-1 and Bottom-1 because the rectangle excludes its right and bottom edges; clNone
  // leaves that colour's sides unpainted.
  if (B.Right > B.Left && B.Bottom > B.Top) {
    if (UpperLeft != clNone) {
      if (Sides.Contains(sdLeft)) Line(Canvas, B.Left, B.Top, B.Left, B.Bottom, UpperLeft);
      if (Sides.Contains(sdTop)) Line(Canvas, B.Left, B.Top, B.Right, B.Top, UpperLeft);
    }
    if (LowerRight != clNone) {
      if (Sides.Contains(sdRight)) Line(Canvas, B.Right - 1, B.Top, B.Right - 1, B.Bottom, LowerRight);
      if (Sides.Contains(sdBottom)) Line(Canvas, B.Left, B.Bottom - 1, B.Right, B.Bottom - 1, LowerRight);
    }
  }
  // Example: (0,0,10,10) on all sides returns (1,1,9,9).
  return InsetSides(B, Sides, 1);
}

TRect PaintBevelEdges(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeft, TColor LowerRight, int Count,
                      TSides Sides) {
  // Once the edges meet nothing is left to paint: a huge count ends there.
  TRect r = Bounds;
  // One ring per pass. Example: a count of 2 on (0,0,10,10) returns (2,2,8,8).
  for (int i = 0; i < Count && !r.IsEmpty(); ++i) r = PaintEdgeLines(Canvas, r, UpperLeft, LowerRight, Sides);
  return r;
}

TRect PaintCtl3DFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Lowered, TSides Sides) {
  if (Lowered) return PaintPairs(Canvas, Bounds, {clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}, Sides);
  return PaintPairs(Canvas, Bounds, {cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}, Sides);
}

TRect PaintButtonFrame(TCanvas* Canvas, const TRect& Bounds, bool Pressed) {
  return PaintButtonFrameSides(Canvas, Bounds, Pressed, AllSides);
}

TRect PaintButtonFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Pressed, TSides Sides) {
  // Pressed buttons draw their outer ring in the button text colour.
  if (Pressed) return PaintPairs(Canvas, Bounds, {clBtnText, clBtnText}, {clBtnShadow, clBtnShadow}, Sides);
  return PaintPairs(Canvas, Bounds, {clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}, Sides);
}

TRect PaintColorButtonFrame(TCanvas* Canvas, const TRect& Bounds, TColor Face, bool Lowered) {
  return PaintColorButtonFrameSides(Canvas, Bounds, Face, Lowered, AllSides);
}

TRect PaintColorButtonFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor Face, bool Lowered, TSides Sides) {
  // Shades derived from the face: 50 and 100 darker, 40 and 100 lighter.
  const TColor d50 = DarkerColor(Face, 50), d100 = DarkerColor(Face, 100);
  if (Lowered) return PaintPairs(Canvas, Bounds, {d100, d100}, {d50, d50}, Sides);
  return PaintPairs(Canvas, Bounds, {LighterColor(Face, 100), d100}, {LighterColor(Face, 40), d50}, Sides);
}

TRect PaintFrameStyle(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style) {
  return PaintFrameStyleSides(Canvas, Bounds, Style, AllSides);
}

TRect PaintFrameStyleSides(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style, TSides Sides) {
  switch (Style) {
    // fsFlat, fsStatus and fsPopup paint one ring; the other styles paint two; a value outside the
    // switch returns the bounds unchanged.
    case fsNone: return Bounds;
    case fsFlat: return PaintEdgeLines(Canvas, Bounds, cl3DDkShadow, cl3DDkShadow, Sides);
    case fsStatus: return PaintEdgeLines(Canvas, Bounds, clBtnShadow, clBtnHighlight, Sides);
    case fsPopup: return PaintEdgeLines(Canvas, Bounds, clBtnHighlight, clBtnShadow, Sides);
    case fsLowered: return PaintCtl3DFrameSides(Canvas, Bounds, true, Sides);
    case fsRaised: return PaintCtl3DFrameSides(Canvas, Bounds, false, Sides);
    case fsButtonDown: return PaintButtonFrameSides(Canvas, Bounds, true, Sides);
    case fsButtonUp: return PaintButtonFrameSides(Canvas, Bounds, false, Sides);
    case fsFlatBold: return PaintBevelEdges(Canvas, Bounds, clBtnShadow, clBtnShadow, 2, Sides);
    case fsGroove: return PaintEtched(Canvas, Bounds, clBtnShadow, clBtnHighlight, Sides);
    case fsBump: return PaintEtched(Canvas, Bounds, clBtnHighlight, clBtnShadow, Sides);
    // The system tables have no rounded style; a rounded line in the shadow
    // colour is its nearest look.
    case fsFlatRounded: return PaintRoundedFlatFrame(Canvas, Bounds, clBtnShadow, Sides);
  }
  return Bounds;
}

TRect PaintColorFrameStyle(TCanvas* Canvas, const TRect& Bounds, TColor Face, TFrameStyleEx Style) {
  return PaintColorFrameStyleSides(Canvas, Bounds, Face, Style, AllSides);
}

TRect PaintColorFrameStyleSides(TCanvas* Canvas, const TRect& Bounds, TColor Face, TFrameStyleEx Style,
                                TSides Sides) {
  const TColor d50 = DarkerColor(Face, 50), d100 = DarkerColor(Face, 100);
  const TColor l50 = LighterColor(Face, 50), l100 = LighterColor(Face, 100);
  switch (Style) {
    case fsNone: return Bounds;
    case fsFlat: return PaintEdgeLines(Canvas, Bounds, d50, d50, Sides);
    case fsGroove: return PaintEtched(Canvas, Bounds, d50, l100, Sides);
    case fsBump:
    // Here fsFlatRounded is painted like fsBump.
    case fsFlatRounded: return PaintEtched(Canvas, Bounds, l100, d50, Sides);
    case fsLowered: return PaintPairs(Canvas, Bounds, {d50, l100}, {d100, l50}, Sides);
    case fsRaised: return PaintPairs(Canvas, Bounds, {l50, d100}, {l100, d50}, Sides);
    case fsButtonDown: return PaintColorButtonFrameSides(Canvas, Bounds, Face, true, Sides);
    case fsButtonUp: return PaintColorButtonFrameSides(Canvas, Bounds, Face, false, Sides);
    case fsStatus: return PaintEdgeLines(Canvas, Bounds, d50, l100, Sides);
    case fsPopup: return PaintEdgeLines(Canvas, Bounds, l100, d50, Sides);
    case fsFlatBold: return PaintBevelEdges(Canvas, Bounds, d50, d50, 2, Sides);
  }
  return Bounds;
}

TRect PaintOutlineBox(TCanvas* Canvas, const TRect& Bounds, TColor Color) {
  return PaintEdgeLines(Canvas, Bounds, Color, Color, AllSides);
}

TRect PaintDottedFocusFrame(TCanvas* Canvas, const TRect& B) {
  auto dot = [Canvas](int x, int y) {
    const TColor present = Canvas->Pixels(x, y);
    // Each pixel is inverted by XOR of its colour bits, so painting the frame again removes it;
    // pixels that read -1 are left alone.
    if (present != -1) Canvas->SetPixels(x, y, present ^ 0xFFFFFF);
  };
  for (int y = B.Top + 1; y < B.Bottom; y += 2) {
    dot(B.Left, y);
    // A rectangle one pixel wide or tall would invert the same pixels twice and undo them, so the
    // opposite side is skipped.
    if (B.Right - 1 != B.Left) dot(B.Right - 1, y);
  }
  for (int x = B.Left + 1; x < B.Right; x += 2) {
    dot(x, B.Top);
    if (B.Bottom - 1 != B.Top) dot(x, B.Bottom - 1);
  }
  return InsetSides(B, AllSides, 1);
}

TRect PaintRoundedFlatFrame(TCanvas* Canvas, const TRect& B, TColor Color, TSides Sides) {
  const bool left = Sides.Contains(sdLeft), top = Sides.Contains(sdTop), right = Sides.Contains(sdRight),
             bottom = Sides.Contains(sdBottom);
  // The lines stop 2 short of each drawn corner, and a single pixel on the diagonal closes the
  // corner.
  const int y1 = top ? B.Top + 2 : B.Top, y2 = bottom ? B.Bottom - 2 : B.Bottom;
  const int x1 = left ? B.Left + 2 : B.Left, x2 = right ? B.Right - 2 : B.Right;
  if (left) Line(Canvas, B.Left, y1, B.Left, y2, Color);
  if (right) Line(Canvas, B.Right - 1, y1, B.Right - 1, y2, Color);
  if (top) Line(Canvas, x1, B.Top, x2, B.Top, Color);
  if (bottom) Line(Canvas, x1, B.Bottom - 1, x2, B.Bottom - 1, Color);
  if (left && top) Canvas->SetPixels(B.Left + 1, B.Top + 1, Color);
  if (right && top) Canvas->SetPixels(B.Right - 2, B.Top + 1, Color);
  if (right && bottom) Canvas->SetPixels(B.Right - 2, B.Bottom - 2, Color);
  if (left && bottom) Canvas->SetPixels(B.Left + 1, B.Bottom - 2, Color);
  return InsetSides(B, Sides, 2);
}

int FrameStyleWidth(TFrameStyleEx Style, int BevelWidth) {
  switch (Style) {
    case fsNone: return 0;
    case fsFlat: return 1;
    case fsStatus:
    // These two styles are drawn with BevelWidth rings by PaintBevelStyle, so their width follows
    // it; every other style but fsNone and fsFlat is 2 wide.
    case fsPopup: return BevelWidth;
    default: return 2;
  }
}

namespace {

TRect PaintFlatStyle(TCanvas* Canvas, const TRect& R, TFrameStyleEx Style, TColor Flat, TSides Sides) {
  // fsFlatBold draws two rings and every other flat style one.
  return PaintBevelEdges(Canvas, R, Flat, Flat, Style == fsFlatBold ? 2 : 1, Sides);
}

TRect PaintBevelStyle(TCanvas* Canvas, const TRect& R, TFrameStyleEx Style, const TOuterInnerBorder& B) {
  // Popup draws the highlight at the upper left (raised), status the shadow there (lowered).
  if (Style == fsPopup) return PaintBevelEdges(Canvas, R, B.Highlight, B.Shadow, B.BevelWidth, B.Sides);
  return PaintBevelEdges(Canvas, R, B.Shadow, B.Highlight, B.BevelWidth, B.Sides);
}

TRect PaintOuterStyle(TCanvas* Canvas, const TRect& R, const TOuterInnerBorder& B, TColor Flat) {
  switch (B.Outer) {
    case fsFlat:
    case fsFlatBold: return PaintFlatStyle(Canvas, R, B.Outer, Flat, B.Sides);
    case fsFlatRounded: {
      // The ring inside the rounded line takes the border colour when a border or an inner frame
      // follows, and the control colour otherwise; the outer ring takes the parent colour, so the
      // corners the rounded line leaves open match the parent.
      const bool band = B.BorderWidth > 0 || B.Inner != fsNone;
      TRect ring = R;
      if (!B.Transparent) ring = PaintEdgeLines(Canvas, ring, B.ParentColor, B.ParentColor, B.Sides);
      else ring = InsetSides(ring, B.Sides, 1);
      if (band) PaintEdgeLines(Canvas, ring, B.BorderColor, B.BorderColor, B.Sides);
      else if (!B.Transparent) PaintEdgeLines(Canvas, ring, B.ControlColor, B.ControlColor, B.Sides);
      // The rounded line is drawn over both rings from the outer rectangle, and the result is
      // inset 2 from it.
      return PaintRoundedFlatFrame(Canvas, R, Flat, B.Sides);
    }
    case fsPopup:
    case fsStatus: return PaintBevelStyle(Canvas, R, B.Outer, B);
    default: return PaintFrameStyleSides(Canvas, R, B.Outer, B.Sides);
  }
}

TRect PaintInnerStyle(TCanvas* Canvas, const TRect& R, const TOuterInnerBorder& B, TColor Flat) {
  switch (B.Inner) {
    case fsFlat:
      // The rounded inner flat frame is drawn on all sides whatever Sides holds.
      if (B.RoundedInnerFlat) {
        PaintCornerlessBox(Canvas, R, Flat);
        return InsetSides(R, AllSides, 1);
      }
      return PaintFlatStyle(Canvas, R, B.Inner, Flat, B.Sides);
    case fsFlatBold: return PaintFlatStyle(Canvas, R, B.Inner, Flat, B.Sides);
    case fsFlatRounded: {
      const TRect ring = PaintEdgeLines(Canvas, R, B.BorderColor, B.BorderColor, B.Sides);
      if (!B.Transparent) PaintEdgeLines(Canvas, ring, B.ControlColor, B.ControlColor, B.Sides);
      return PaintRoundedFlatFrame(Canvas, R, Flat, B.Sides);
    }
    case fsPopup:
    case fsStatus: return PaintBevelStyle(Canvas, R, B.Inner, B);
    default: return PaintFrameStyleSides(Canvas, R, B.Inner, B.Sides);
  }
}

}  // namespace

TRect PaintOuterInnerBorder(TCanvas* Canvas, const TRect& Bounds, const TOuterInnerBorder& Border) {
  // The flat colour is shifted by its luminance adjustment once and shared by the outer and inner
  // styles.
  const TColor flat = AdjustColorLuminance(Border.FlatColor, Border.FlatColorAdjustment);
  TRect r = PaintOuterStyle(Canvas, Bounds, Border, flat);
  // BorderWidth rings in BorderColor lie between the outer and inner frames; the returned
  // rectangle is the area inside all three.
  if (Border.BorderWidth > 0)
    r = PaintBevelEdges(Canvas, r, Border.BorderColor, Border.BorderColor, Border.BorderWidth, Border.Sides);
  return PaintInnerStyle(Canvas, r, Border, flat);
}

TOuterInnerBorder WithControlColors(TOuterInnerBorder Border, const TControl* Control, bool Transparent) {
  Border.ControlColor = Control->Color();
  // Without a parent the control's own colour stands in for the parent colour.
  Border.ParentColor = Control->Parent() ? Control->Parent()->Color() : Control->Color();
  Border.Transparent = Transparent;
  return Border;
}

void PaintControlFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle Style, TColor ControlColor,
                       TColor FrameColor, TSides Sides, bool SkipBevel) {
  const TRect area = Rect(0, 0, Width, Height);
  // Two rings in the control colour cover what an earlier frame left, unless SkipBevel is set.
  if (!SkipBevel) PaintBevelEdges(Canvas, area, ControlColor, ControlColor, 2, AllSides);
  // Flat styles use FrameColor; window-coloured controls get the system colours, others shades of
  // their own colour.
  if (Style == fsFlat || Style == fsFlatBold) PaintFlatStyle(Canvas, area, Style, FrameColor, Sides);
  else if (ControlColor == clWindow) PaintFrameStyleSides(Canvas, area, Style, Sides);
  else PaintColorFrameStyleSides(Canvas, area, ControlColor, Style, Sides);
}

void RedrawNonClientFrame(HWND Window, const TRect& R) {
  // Nothing is redrawn without a window or with an empty rectangle.
  if (!Window || R.IsEmpty()) return;
  RedrawWindow(Window, &R, RDW_FRAME | RDW_INVALIDATE);
}

// ---------------------------------------------------------------------------
// Glyphs

namespace {

// The glyph colour of the XP look: the themed drop-down button's arrow.
TColor SampledXPGlyphColor() {
  // Renders the themed drop-down button on the window colour and reads its centre pixel; when that
  // pixel is close to the window colour the dark shadow colour is used. The sample is rendered on
  // each call.
  TBitmap sample(17, 21);
  sample.SetPixelFormat(pf24bit);
  TCanvas* canvas = sample.Canvas();
  canvas->Brush()->SetColor(clWindow);
  canvas->FillRect(Rect(0, 0, 17, 21));
  ThemeServices()->DrawElement(canvas, {"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL}, Rect(0, 0, 16, 20));
  const TColor color = canvas->Pixels(8, 10);
  return ColorsAreSimilar(color, clWindow) ? cl3DDkShadow : color;
}

TColor GlyphColor(int Look, bool Enabled) {
  // Disabled glyphs use the shadow colour whatever the look; look 1 samples the theme, others are
  // black.
  if (!Enabled) return clBtnShadow;
  return Look == 1 ? SampledXPGlyphColor() : clBlack;
}

TPoint GlyphCentre(const TRect& R) {
  TPoint c{R.Left + (R.Right - R.Left) / 2, R.Top + (R.Bottom - R.Top) / 2};
  // An even height moves the centre up one. Example: height 10 from top 0 gives Y 4.
  if ((R.Bottom - R.Top) % 2 == 0) --c.Y;
  return c;
}

struct TOffset {
  int DX;
  int DY;
};

// Fills the polygon of offsets around (X, Y) without an outline; pen and
// brush are as before afterwards.
void FillGlyph(TCanvas* Canvas, int X, int Y, std::initializer_list<TOffset> Offsets, TColor Color) {
  std::vector<TPoint> points;
  for (const TOffset& o : Offsets) points.push_back({X + o.DX, Y + o.DY});
  const TColor brushColor = Canvas->Brush()->Color();
  const TBrushStyle brushStyle = Canvas->Brush()->Style();
  // The pen is cleared so the polygon has no outline; brush style and colour come back afterwards,
  // while the pen ends solid.
  Canvas->Pen()->SetStyle(psClear);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->Polygon(points);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Brush()->SetStyle(brushStyle);
  Canvas->Brush()->SetColor(brushColor);
}

}  // namespace

void PaintDropDownArrow(TCanvas* Canvas, const TRect& R, int Look, bool Pressed, bool Enabled) {
  TPoint c = GlyphCentre(R);
  // Look 1 sits 4 below the centre, the others 2; a pressed arrow shifts one pixel right and down.
  c.Y += Look == 1 ? 4 : 2;
  if (Pressed) {
    ++c.X;
    ++c.Y;
  }
  const TColor color = GlyphColor(Look, Enabled);
  if (Look == 1) FillGlyph(Canvas, c.X, c.Y, {{0, 0}, {-4, -5}, {-3, -7}, {0, -3}, {3, -7}, {5, -5}}, color);
  else FillGlyph(Canvas, c.X, c.Y, {{0, 0}, {-3, -4}, {4, -4}}, color);
}

void PaintFlatDropButton(TCanvas* Canvas, const TRect& R, bool Hot, bool Down, bool Enabled, TColor ControlColor,
                         TColor ButtonColor) {
  const bool themed = ThemeServices()->ThemesEnabled();
  // Without hover the button area takes the control colour with a bare arrow.
  if (!Hot) {
    Canvas->Brush()->SetColor(ControlColor);
    Canvas->FillRect(R);
    PaintDropDownArrow(Canvas, R, themed ? 1 : 0, false, Enabled);
  } else if (themed) {
    ThemeServices()->DrawElement(Canvas, {"COMBOBOX", CP_DROPDOWNBUTTON, Down ? CBXS_PRESSED : CBXS_HOT}, R);
  } else {
    // Classic hot buttons in the face colour get one-pixel edges that swap when down; other
    // colours get the status or popup frame of that colour, and the arrow is drawn inside.
    const TRect inner = ButtonColor == clBtnFace
                            ? PaintEdgeLines(Canvas, R, Down ? clBtnShadow : clBtnHighlight,
                                             Down ? clBtnHighlight : clBtnShadow, AllSides)
                            : PaintColorFrameStyle(Canvas, R, ButtonColor, Down ? fsStatus : fsPopup);
    Canvas->Brush()->SetColor(ButtonColor);
    Canvas->FillRect(inner);
    PaintDropDownArrow(Canvas, inner, 0, Down, Enabled);
  }
}

void PaintDirectionArrow(TCanvas* Canvas, const TRect& R, int Look, int Direction, bool Pressed, bool Enabled) {
  // Directions outside 0..3 paint nothing.
  if (Direction < 0 || Direction > 3) return;
  const bool xp = Look == 1;
  TPoint c = GlyphCentre(R);
  switch (Direction) {
    case 0: c.Y += xp ? 4 : 2; break;
    case 1: c.Y += 2; break;
    case 2: c.X -= xp ? 1 : 2; break;
    default: c.X -= xp ? 3 : 2; break;
  }
  // Only enabled glyphs shift when pressed.
  if (Pressed && Enabled) {
    ++c.X;
    ++c.Y;
  }
  const TColor color = GlyphColor(Look, Enabled);
  switch (Direction) {
    case 0:
      if (xp) FillGlyph(Canvas, c.X, c.Y, {{0, -5}, {4, 0}, {1, 0}, {0, -2}, {-1, 0}, {-4, 0}}, color);
      else FillGlyph(Canvas, c.X, c.Y, {{0, -5}, {4, 0}, {-4, 0}}, color);
      break;
    case 1:
      if (xp) FillGlyph(Canvas, c.X, c.Y, {{0, 0}, {-3, -4}, {0, -4}, {0, -3}, {1, -4}, {4, -4}}, color);
      else FillGlyph(Canvas, c.X, c.Y, {{0, 1}, {-3, -3}, {4, -3}}, color);
      break;
    case 2:
      if (xp) FillGlyph(Canvas, c.X, c.Y, {{0, 0}, {4, -4}, {4, -1}, {3, 0}, {4, 1}, {4, 4}}, color);
      else FillGlyph(Canvas, c.X, c.Y, {{0, 0}, {4, -4}, {4, 4}}, color);
      break;
    default:
      if (xp) FillGlyph(Canvas, c.X, c.Y, {{4, 0}, {0, 4}, {0, 1}, {1, 0}, {0, -1}, {0, -4}}, color);
      else FillGlyph(Canvas, c.X, c.Y, {{4, 0}, {0, 4}, {0, -4}}, color);
      break;
  }
}

void PaintCloseCross(TCanvas* Canvas, const TRect& R, int Look, bool Pressed, bool Enabled) {
  TPoint c = GlyphCentre(R);
  if (Pressed && Enabled) {
    ++c.X;
    ++c.Y;
  }
  FillGlyph(Canvas, c.X, c.Y,
            {{0, -1}, {3, -4}, {5, -4}, {5, -3}, {2, 0}, {5, 4}, {5, 5}, {3, 5}, {0, 1}, {-3, 5}, {-4, 5},
             {-4, 3}, {-1, 0}, {-4, -3}, {-4, -4}, {-3, -5}},
            GlyphColor(Look, Enabled));
}

void PaintHighlightRing(TCanvas* Canvas, const TRect& R, TEcGradientDirection Direction, TColor Start, TColor Stop) {
  if (!IsFullColorDisplay()) return;
  const int saved = SaveDC(Canvas);
  // The clip leaves only a ring 2 pixels wide, so the gradient paints just the edge; the saved DC
  // state brings the clip back.
  ExcludeClipRect(Canvas, R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
  PaintGradientRect(Canvas, R, Direction, Start, Stop, 1);
  RestoreDC(Canvas, saved);
}

void PaintFlatCheckGlyph(TCanvas* Canvas, const TRect& R, int CheckState, int FaceState,
                         const TFlatCheckColors& Colors, TEcButtonHotTrackStyle HotTrackStyle, bool Focused) {
  const bool hot = FaceState == 2;
  // FaceState 2 is hot; with htsFrame the frame takes the dark hot colour.
  const TColor frame = hot && HotTrackStyle == htsFrame ? Colors.HotDark : Colors.Frame;
  const TRect inner = PaintOutlineBox(Canvas, R, frame);
  TColor fill = Focused ? Colors.Focus : Colors.Fill;
  // FaceState 1 fills with the focus colour 20 darker and 3 with the disabled colour; otherwise
  // focus decides the fill.
  if (FaceState == 1) fill = DarkerColor(Colors.Focus, 20);
  else if (FaceState == 3) fill = Colors.Disabled;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(fill);
  Canvas->FillRect(inner);
  if (CheckState == 1) {
    // CheckState 1 paints seven columns three pixels tall, each starting at its row from
    // firstRows, measured from the inner box; CheckState 2 fills the box inset by 2 with the mark
    // colour.
    static const int firstRows[] = {5, 6, 7, 6, 5, 4, 3};
    for (int column = 0; column < 7; ++column)
      for (int row = 0; row < 3; ++row)
        Canvas->SetPixels(inner.Left - 1 + 3 + column, inner.Top - 1 + firstRows[column] + row, Colors.Mark);
  } else if (CheckState == 2) {
    Canvas->Brush()->SetColor(Colors.Mark);
    Canvas->FillRect(InsetSides(inner, AllSides, 2));
  }
  // With htsInterior a hot box gets a diagonal gradient ring inside the frame; any other hot style
  // gets an outline in the dark hot colour.
  if (hot && HotTrackStyle == htsInterior)
    PaintHighlightRing(Canvas, inner, gdDiagonalDown, Colors.HotLight, Colors.HotDark);
  else if (hot) PaintOutlineBox(Canvas, inner, Colors.HotDark);
}

// ---------------------------------------------------------------------------
// Fonts, text and utilities

std::unique_ptr<TFont> MakeRotatedFontHandle(const TFont* Font, int Angle) {
  auto rotated = std::make_unique<TFont>();
  rotated->Assign(Font);
  // Orientation counts tenths of a degree: an angle of 90 gives 900. The caller owns the returned
  // font.
  rotated->SetOrientation(Angle * 10);
  return rotated;
}

TCanvas* MeasureCanvas() {
  // One 1x1 bitmap created on first use and kept for the life of the program, shared by every
  // measurement.
  static TBitmap* surface = [] {
    auto* bitmap = new TBitmap(1, 1);
    return bitmap;
  }();
  return surface->Canvas();
}

namespace {

TEXTMETRIC MetricsOf(const TFont* Font) {
  TCanvas* canvas = MeasureCanvas();
  // Each call assigns the font to the shared canvas, replacing the previous caller's font.
  canvas->Font()->Assign(Font);
  TEXTMETRIC metrics;
  GetTextMetrics(canvas, metrics);
  return metrics;
}

}  // namespace

bool IsTrueTypeFont(const TFont* Font) { return (MetricsOf(Font).tmPitchAndFamily & TMPF_TRUETYPE) != 0; }

// Two pixels are added to the font's height.
int FontLineHeight(const TFont* Font) { return MetricsOf(Font).tmHeight + 2; }

String StripAccelChars(const String& Caption) {
  String result;
  const std::size_t n = Caption.size();
  for (std::size_t i = 0; i < n; ++i)
    if (i + 1 == n || Caption[i] != '&' || Caption[i + 1] == '&') result += Caption[i];
  return result;
}

char AccelCharOf(const String& Caption) {
  // Pairs of ampersands are skipped; the first single one gives the next character in upper case,
  // and 0 means none. Example: "Save &as" gives 'A'.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
    ++i;
  }
  return 0;
}

TRect RectCenteredIn(const TRect& R, int Width, int Height) {
  // Integer halves: width 10 centring width 3 starts 3 in.
  const int left = R.Left + (R.Width() - Width) / 2, top = R.Top + (R.Height() - Height) / 2;
  return Rect(left, top, left + Width, top + Height);
}

void FillSolid(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

// The Tab goes where a typed key goes first (CN_KEYDOWN), which hands it to
// the form as a dialog key; a bare WM_KEYDOWN would reach only the control.
void TabOnEnterKey(TWinControl* Control, bool TabOnEnter, char32_t& Key) {
  if (!TabOnEnter || Key != U'\r') return;
  // The key is cleared so the control never sees the Enter.
  Key = 0;
  PostMessage(Control->Handle(), CN_KEYDOWN, VK_TAB, 0);
}

// ---------------------------------------------------------------------------
// Streaming

const TEnumNames& FrameStyleExNames() {
  static const TEnumNames names{"fsNone",       "fsFlat",   "fsGroove", "fsBump",     "fsLowered",   "fsButtonDown",
                                "fsRaised",     "fsButtonUp", "fsStatus", "fsPopup", "fsFlatBold", "fsFlatRounded"};
  return names;
}

const TEnumNames& FrameStyleNames() {
  // The same names without the last entry.
  static const TEnumNames names(FrameStyleExNames().begin(), FrameStyleExNames().end() - 1);
  return names;
}

const TEnumNames& SideNames() {
  static const TEnumNames names{"sdLeft", "sdTop", "sdRight", "sdBottom"};
  return names;
}

const TEnumNames& EcGradientDirectionNames() {
  static const TEnumNames names{"gdDiagonalUp",     "gdDiagonalDown",   "gdHorizontalEnd", "gdHorizontalCenter",
                                "gdHorizontalBox",  "gdVerticalEnd",    "gdVerticalCenter", "gdVerticalBox",
                                "gdSquareBox",      "gdBigSquareBox"};
  return names;
}

const TEnumNames& GradientColorStyleNames() {
  static const TEnumNames names{"gcsSystem", "gcsMSOffice", "gcsCustom"};
  return names;
}

const TEnumNames& VisualStyleNames() {
  static const TEnumNames names{"vsClassic", "vsWinXP", "vsGradient"};
  return names;
}

const TEnumNames& FramingPreferenceNames() {
  static const TEnumNames names{"fpCustomFraming", "fpXPThemes"};
  return names;
}

const TEnumNames& AlignmentVerticalNames() {
  static const TEnumNames names{"avTop", "avCenter", "avBottom"};
  return names;
}

const TEnumNames& TextStyleNames() {
  static const TEnumNames names{"tsNormal", "tsRaised", "tsRecessed", "tsShadow"};
  return names;
}

const TEnumNames& OrientationNames() {
  static const TEnumNames names{"orHorizontal", "orVertical"};
  return names;
}

const TEnumNames& BarStyleNames() {
  static const TEnumNames names{"bsTraditional", "bsLED", "bsGradient"};
  return names;
}

const TEnumNames& AlignmentNames() {
  static const TEnumNames names{"taLeftJustify", "taRightJustify", "taCenter"};
  return names;
}

// The framework's catalog has every control property but AutoSize, which
// only some framework classes publish (off by default).
TPropInfo ControlProperty(const String& Name) {
  if (Name == "AutoSize") return Published("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false);
  return PublishedControlProperty(Name.c_str());
}

std::vector<TPropInfo> ControlProperties(std::initializer_list<const char*> Names) {
  std::vector<TPropInfo> properties;
  // Entries keep the order of the names given.
  for (const char* name : Names) properties.push_back(ControlProperty(name));
  return properties;
}

std::vector<TPropInfo> ControlPlacementProperties() {
  return ControlProperties({"Left", "Top", "Width", "Height", "Align", "Anchors"});
}

std::vector<TPropInfo> ControlStateAndHintProperties() {
  return ControlProperties({"Enabled", "Visible", "Hint", "ShowHint", "ParentShowHint"});
}

TPropInfo AboutProperty() {
  // The getter always answers aiAbout and the setter ignores its value; not stored, the property
  // shows but is never written.
  return Published<TPersistent>(
             "About", [](TPersistent*) { return aiAbout; }, [](TPersistent*, TEcAboutInfo) {})
      .Names({"aiAbout"})
      .Stored(false);
}

std::vector<TPropInfo> JoinProperties(std::initializer_list<std::vector<TPropInfo>> Tables) {
  std::vector<TPropInfo> joined;
  // Tables are concatenated in order, and duplicates are kept.
  for (const std::vector<TPropInfo>& table : Tables) joined.insert(joined.end(), table.begin(), table.end());
  return joined;
}

std::vector<TPropInfo> PublishedControlBaseSized(int Width, int Height) {
  std::vector<TPropInfo> base = PublishedControlBase();
  for (TPropInfo& info : base) {
    // Only the Width and Height entries change, to the given defaults.
    if (info.Name() == "Width") info = PublishedControlProperty("Width").Default(Width);
    if (info.Name() == "Height") info = PublishedControlProperty("Height").Default(Height);
  }
  return base;
}

// Each reader consumes a stored value and discards it, so the stream stays in step past a property
// that is no longer kept.
void TEcOldPropReader::ReadBooleanProp(TReader* Reader) { Reader->ReadBoolean(); }

void TEcOldPropReader::ReadIdentProp(TReader* Reader) { Reader->ReadIdent(); }

void TEcOldPropReader::ReadSetProp(TReader* Reader) {
  // Anything but a set fails the read; the set's names are read until an empty one ends it.
  if (Reader->ReadValue() != TValueType::vaSet) throw EReadError("Invalid property value");
  while (!Reader->ReadStr().empty()) {
  }
}
