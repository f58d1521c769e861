#pragma once
// The painting routines every Office-style painter shares: colour arithmetic,
// gradient bands, and the small glyphs of grips, drop-down arrows and
// caption buttons.

#include <cstdint>

#include "framework/controls/Controls.h"
#include "framework/graphics/Graphics.h"

// The colour resolved to RGB as an opaque ARGB value.
std::uint32_t ColorToARGB(TColor Color);
// Percent of Color1 and the rest of Color2, channel by channel; 100 or more
// gives Color1 and 0 or less Color2, both as given.
TColor BlendColor(TColor Color1, TColor Color2, int Percent);
// Darkens by a negative percent; a positive one only lifts channels that are 0.
TColor ShadeColor(TColor Color, int Percent);
TColor ShadeColorRGB(TColor Color, int PercentRed, int PercentGreen, int PercentBlue);

// Where a gradient's bands end: a toolbar's stop one pixel short of the
// rectangle's far edge, a glow button's reach it.
enum class TGradientSpread { gsToolBar, gsGlowButton };

// Steps bands from FromColor to ToColor across (Horizontal) or down the
// rectangle; no steps counts as one.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R, int Steps,
                  TGradientSpread Spread = TGradientSpread::gsToolBar);
// A two-tone grip line, white over shadow when raised.
void DrawEtchedLine(TCanvas* Canvas, TPoint StartPoint, TPoint EndPoint, bool Raised, bool Vertical);
// A rectangle of the given size about R's centre.
void CenteredRect(TRect& R, int Width, int Height);
// A five-pixel engraved arrow pointing down or right.
void DrawDropDownArrow(TCanvas* Canvas, TPoint P, TColor Color, bool PointingDown, TColor Highlight);
void DrawSmallDropDownArrow(TCanvas* Canvas, TPoint P, TColor Color);
// The glyphs of caption buttons.
void DrawCloseGlyph(TCanvas* Canvas, const TRect& R, TColor Color, int Size);
void DrawRestoreGlyph(TCanvas* Canvas, const TRect& R, TColor Color);
void DrawMaximizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color);
void DrawMinimizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color);

// Writes a caption whose font the caller has turned for a vertical toolbar:
// the '&' markers are dropped ("&&" is a literal '&') and the hotkey
// character gets its underline as a vertical line left of the text.
void DrawVerticalHotkeyText(TCanvas* Canvas, const String& Text, TPoint P);
// True for a vector screen font (not a device font) the screen lists: only
// such fonts are drawn antialiased.
bool IsScalableScreenFont(TCanvas* Canvas);

// Paints the graphic (windowless) children of any window control onto DC:
// all of them, or with First those above it: transparent painters lay them over the background they
// asked the parent for.
class TWinCtrl : public TWinControl {
public:
  static void PaintControls(TWinControl* Control, TCanvas* DC, TControl* First);
};
