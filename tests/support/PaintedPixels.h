#pragma once
// How much a painting left on a white bitmap: the pixels that are no longer
// white.

#include "framework/graphics/Bitmaps.h"

inline int PaintedPixels(TBitmap& Bitmap) {
  int count = 0;
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x)
      if (Bitmap.Canvas()->Pixels(x, y) != clWhite) ++count;
  return count;
}
