#pragma once
// The antialiased outlines and faces of Office buttons: rounded and grouped
// borders, the focus outline and the two-half glow face.

#include "components/office/OxGDIP.h"
#include "components/office/OxStyles.h"
#include "framework/graphics/Graphics.h"

// A closed rounded outline; a radius of 0 gives square corners.
void DrawRoundRectPath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height,
                       float Radius);
// The line from (X, Y) to (X + Width, Y + Height) as a closed figure.
void DrawLinePath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height);
// An elliptic arc in the box, its figure closed when asked.
void DrawArcPath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height,
                 float StartAngle, float SweepAngle, bool Closed);
void DrawRectPath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height);
void DrawRoundBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, float Radius);
// The same outline dotted.
void DrawFocusRoundBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height,
                          float Radius);
// The focus outline inside a face: solid outside, dotted within.
void DrawFocusOutline(TGPGraphics& Graphics, const TRect& R, float Radius);
// The outlines of the first, a middle and the last button of a group; the
// separator towards the previous button is darker when hot.
void DrawLeftBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, float Radius);
void DrawMiddleBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, bool Hot);
void DrawRightBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, bool Hot,
                     float Radius);

// One half of a glow face: filled with the base colour, then the glow (at
// the top edge of an upper half, the bottom edge of a lower one), radial or
// linear.
void FillGlowHalf(TGPGraphics& Graphics, const TRect& R, bool UpperHalf, TGDIPGradient Kind, TColor Base,
                  TColor Glow);

// The light glow face of toolbar captions and option buttons: two halves,
// a border unless clNone, the focus outline when asked and a centred caption.
struct TGlowFace {
  TColor Color, ColorTo;              // upper colour and its glow
  TColor ColorMirror, ColorMirrorTo;  // lower colour and its glow
  TColor BorderColor;
  TGDIPGradient Gradient, GradientMirror;
  bool Rounded = true;
  bool FocusBorder = false;
  bool Enabled = true;
};
void DrawGlowFaceText(TCanvas* Canvas, const TRect& R, const TGlowFace& Face, const TFont* Font,
                      const String& Caption);
