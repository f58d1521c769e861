#pragma once
// Effects on the pixels of 24- and 32-bit bitmaps: flips, grey, inversion,
// brightness and the blend of two bitmaps. Each routine reads a rectangle of
// a source bitmap and writes the rectangle of the same size in a target
// bitmap (which may be the source itself); the parts of either rectangle
// that lie outside its bitmap are left out.

#include "framework/graphics/Bitmaps.h"

VORNAXIS_EXCEPTION(ESDCWrongPixelFormat, Exception)

namespace SDCEffectRoutines {

void ApplyFlipVertical(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect);
void ApplyFlipHorizontal(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect);
// Red weighted 0.3, green 0.59, blue 0.11.
void ApplyGrayScale(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect);
void ApplyInvert(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect);
// Offset added to every colour byte, limited to 0..255.
void ApplyBrightness(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect,
                     int Offset);
// Target = Source2 + Factor * (Source1 - Source2) per colour byte: factor 1
// gives Source 1, factor 0 Source 2. Raises ESDCWrongPixelFormat "Wrong
// PixelFormat in Source 1 bitmap!" (Source 2, Target) for a bitmap that is
// neither 24 nor 32 bits per pixel.
void BlendBitmaps(TBitmap* Source1, const TRect& Rect1, TBitmap* Source2, const TRect& Rect2, double Factor,
                  TBitmap* Target, const TRect& TargetRect);

}  // namespace SDCEffectRoutines
