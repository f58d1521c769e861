#pragma once
// The Office menus' own painting routines: two-colour linear gradients that
// can be filled slice by slice (so that one gradient spans a whole popup while
// each item paints only its part), framed gradient boxes with an optional
// mirrored lower half, separator lines that fade out at their ends, and the
// small rectangle, colour and font helpers they stand on. Every routine paints
// either into a 32-bit bitmap's scan lines (when one is given) or on the
// canvas.

#include <cstdint>

#include "components/office/OxStyles.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Graphics.h"

// Raised by the indexed colour accessors of the menu styler's parts.
VORNAXIS_EXCEPTION(EInvalidPropertyIndex, Exception)
[[noreturn]] void InvalidPropertyIndex(int Index);

// Which ends of a line fade out.
enum class TGradientType { gtLeft, gtRight, gtBoth };

struct TColorBytes {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
};

inline int RectWidth(const TRect& R) { return R.Right - R.Left; }
inline int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
// Gives R the size Width x Height about its centre.
void MakeCenteredRect(TRect& R, int Width, int Height);
// (0, 0, width, height); all zero without a bitmap.
TRect BitmapRect(const TBitmap* Bitmap);
// The colour resolved to RGB (system colours included), split into bytes.
TColorBytes SplitColor(TColor Color);
TColor ComposeColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t Alpha);
inline int SmallerOf(int A, int B) { return A < B ? A : B; }
inline int LargerOf(int A, int B) { return A > B ? A : B; }
// A font handle turned by Angle degrees (counter-clockwise), made from the
// font's height, weight, styles, face and pitch.
HFONT MakeAngledFontHandle(const TFont* Font, int Angle);

// Fills R with a gradient from From to To (a clNone To, or equal colours,
// fill solid).
void FillGradientRect(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, TMenuGradientDirection Direction, TColor To,
                      TColor From);
// Fills the part of the gradient over Full that lies in Part, so that slices
// of one gradient painted one at a time join without a seam.
void FillGradientPart(TBitmap* Bitmap, TCanvas* Canvas, const TRect& Full, TMenuGradientDirection Direction,
                      TColor To, TColor From, const TRect& Part);
// A gradient box (filled when Fill and From is a colour) framed in Border
// (unless clNone).
void DrawGradientBox(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, bool Fill, TColor Border,
                     TMenuGradientDirection Direction, TColor To, TColor From);
// As DrawGradientBox; with a MirrorFrom colour the lower half gets the
// gradient MirrorFrom to MirrorTo.
void DrawMirrorGradientBox(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, bool Fill, TColor Border,
                           TMenuGradientDirection Direction, TColor MirrorTo, TColor MirrorFrom, TColor To,
                           TColor From);
// A line filling R (less Margin at both ends) that fades from Color to To
// over GradientWidth pixels at the ends Type names.
void DrawGradientLine(TBitmap* Bitmap, TCanvas* Canvas, TRect R, int Margin, int GradientWidth, TGradientType Type,
                      TMenuGradientDirection Direction, TColor To, TColor Color);
