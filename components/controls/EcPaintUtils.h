#pragma once
// Painting helpers of the enhanced controls: bitmaps drawn with a
// transparent colour, bitmaps flipped, the gradient engine, and the parent's
// background painted under a see-through control.

#include "components/controls/EcCommon.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Controls.h"

// The source part of the bitmap stretched into Dest, pixels of the
// transparent colour left out.
void PaintTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, TColor TransparentColor,
                            const TRect& Source);
void FlipBitmapVertically(TBitmap* Bitmap);
// The bitmap in its stream form, as a resource of the program holds it.
String BitmapResourceBytes(const TBitmap& Bitmap);

// Start colour at the top, left or outer edge, stop colour at the bottom,
// right or centre. An empty rectangle draws nothing; a ramp of a single
// pixel is a solid line; box shapes smaller than 3 x 3 are a solid fill in
// the start colour. BandSize groups pixels into bands of one colour. Only
// the part the canvas shows (its clip box) is computed and drawn, so a
// rectangle of any size costs what the canvas shows; one wider or higher
// than the coordinates reach draws nothing.
void PaintGradientRect(TCanvas* Canvas, const TRect& R, TEcGradientDirection Direction, TColor Start, TColor Stop,
                       int BandSize);

// What the canvas can show of R: the part within its clip box, no larger
// than the screen. A surface of that size is all a painting of R needs,
// whatever R's size.
TRect ShownPartOf(TCanvas* Canvas, const TRect& R);

// The parent's background and content under the control, painted into DC;
// whether the control and DC's canvas are still there afterwards.
bool PaintParentBackground(TControl* Control, HDC DC, bool InvalidateParent);
bool PaintParentBackgroundOnCanvas(TControl* Control, TCanvas* Canvas, bool InvalidateParent);
