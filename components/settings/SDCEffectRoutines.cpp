/*
 * Implements the effect routines on one pixel walker: ForEachPixel checks the source format, gives
 * the target the source's format, trims both rectangles to their bitmaps and to each other, copies
 * the source pixels, and then calls a per-pixel operation that writes into the target's rows.
 * Because the source is fully read before any write, source and target may be the same bitmap with
 * overlapping rectangles. Only the first three bytes of each pixel are read or written, so the
 * fourth byte of a 32-bit pixel keeps its value. Lookup tables precompute the grey weights and the
 * blend products.
 */
#include "components/settings/SDCEffectRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace SDCEffectRoutines {

namespace {

// Bytes per pixel of the formats the effects work on; 0 for the others.
int PixelSize(const TBitmap* Bitmap) {
  switch (Bitmap->PixelFormat()) {
    case pf24bit: return 3;
    case pf32bit:
    case pfDevice: return 4;
    default: return 0;
  }
}

// How much of a rectangle lies inside its bitmap, from the rectangle's
// top-left corner (nothing when that corner lies outside).
TSize UsableExtent(const TBitmap* Bitmap, const TRect& R) {
  // A corner with a negative coordinate gives an empty extent instead of a clipped one; otherwise
  // R (10,0,110,50) in a bitmap 60 wide yields a width of min(100, 50) = 50.
  if (R.Left < 0 || R.Top < 0) return {0, 0};
  return {std::clamp(std::min(R.Width(), Bitmap->Width() - R.Left), 0, R.Width()),
          std::clamp(std::min(R.Height(), Bitmap->Height() - R.Top), 0, R.Height())};
}

// The three colour bytes of every pixel of a rectangle, row by row.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bytes;
  // X and Y must lie within Width and Height; nothing here checks them.
  std::uint8_t* At(int X, int Y) { return &Bytes[3 * (static_cast<std::size_t>(Y) * Width + X)]; }
};

TPixels ReadPixels(TBitmap* Bitmap, const TRect& R, TSize Extent) {
  TPixels pixels{Extent.cx, Extent.cy, {}};
  pixels.Bytes.resize(3 * static_cast<std::size_t>(Extent.cx) * Extent.cy);
  const int size = PixelSize(Bitmap);
  for (int y = 0; y < Extent.cy; ++y) {
    // Row pointer advanced by Left whole pixels of the bitmap's own size, then three colour bytes
    // are taken from each pixel.
    const std::uint8_t* row = Bitmap->ScanLine(R.Top + y) + size * R.Left;
    for (int x = 0; x < Extent.cx; ++x) std::copy_n(row + size * x, 3, pixels.At(x, y));
  }
  return pixels;
}

using TPixelOp = std::function<void(TPixels& Source, int X, int Y, std::uint8_t* Dest)>;

// Runs Op for every pixel both rectangles hold; a source of a format the
// effects do not know is copied whole instead.
void ForEachPixel(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect,
                  const TPixelOp& Op) {
  if (!Source || !Target) return;
  if (PixelSize(Source) == 0) {
    // An unknown format ignores both rectangles and never calls Op: the whole source replaces the
    // target.
    if (Source != Target) Target->Assign(Source);
    return;
  }
  // After this both bitmaps share one pixel size, which the row arithmetic below relies on; the
  // target's pixel data may be converted.
  if (Target->PixelFormat() != Source->PixelFormat()) Target->SetPixelFormat(Source->PixelFormat());
  const TSize sourceExtent = UsableExtent(Source, SourceRect), targetExtent = UsableExtent(Target, TargetRect);
  // The smaller extent on each axis: a usable source of 50x40 and a usable target of 30x60 give
  // 30x40.
  const TSize extent{std::min(sourceExtent.cx, targetExtent.cx), std::min(sourceExtent.cy, targetExtent.cy)};
  if (extent.cx <= 0 || extent.cy <= 0) return;
  // Taken before any target byte is written, so an in-place effect reads unmodified pixels.
  TPixels source = ReadPixels(Source, SourceRect, extent);
  const int size = PixelSize(Target);
  for (int y = 0; y < extent.cy; ++y) {
    std::uint8_t* row = Target->ScanLine(TargetRect.Top + y) + size * TargetRect.Left;
    for (int x = 0; x < extent.cx; ++x) Op(source, x, y, row + size * x);
  }
}

std::uint8_t Clamp(int Value) { return static_cast<std::uint8_t>(std::clamp(Value, 0, 255)); }

[[noreturn]] void WrongFormat(const char* Which) {
  throw ESDCWrongPixelFormat(String("Wrong PixelFormat in ") + Which + " bitmap!");
}

}  // namespace

void ApplyFlipVertical(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect) {
  ForEachPixel(Source, SourceRect, Target, TargetRect, [](TPixels& s, int x, int y, std::uint8_t* d) {
    // Height is that of the trimmed extent, so row 0 takes the last usable row, not the last row
    // of SourceRect.
    std::copy_n(s.At(x, s.Height - 1 - y), 3, d);
  });
}

void ApplyFlipHorizontal(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect) {
  ForEachPixel(Source, SourceRect, Target, TargetRect, [](TPixels& s, int x, int y, std::uint8_t* d) {
    std::copy_n(s.At(s.Width - 1 - x, y), 3, d);
  });
}

void ApplyGrayScale(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect) {
  // Products rounded to the nearest integer, halves to even.
  std::array<int, 256> red{}, green{}, blue{};
  for (int v = 0; v < 256; ++v) {
    // For v = 255 the products round to 76, 150 and 28, so white becomes grey 254.
    red[v] = static_cast<int>(std::nearbyint(0.3 * v));
    green[v] = static_cast<int>(std::nearbyint(0.59 * v));
    blue[v] = static_cast<int>(std::nearbyint(0.11 * v));
  }
  ForEachPixel(Source, SourceRect, Target, TargetRect, [&](TPixels& s, int x, int y, std::uint8_t* d) {
    const std::uint8_t* p = s.At(x, y);
    // Bytes are in blue, green, red order, hence p[0] uses the blue weight and p[2] the red one.
    std::fill_n(d, 3, Clamp(blue[p[0]] + green[p[1]] + red[p[2]]));
  });
}

void ApplyInvert(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect) {
  ForEachPixel(Source, SourceRect, Target, TargetRect, [](TPixels& s, int x, int y, std::uint8_t* d) {
    const std::uint8_t* p = s.At(x, y);
    for (int i = 0; i < 3; ++i) d[i] = static_cast<std::uint8_t>(255 - p[i]);
  });
}

void ApplyBrightness(TBitmap* Source, const TRect& SourceRect, TBitmap* Target, const TRect& TargetRect,
                     int Offset) {
  ForEachPixel(Source, SourceRect, Target, TargetRect, [Offset](TPixels& s, int x, int y, std::uint8_t* d) {
    const std::uint8_t* p = s.At(x, y);
    // For example, 230 with Offset 40 gives 255, and 20 with Offset -40 gives 0.
    for (int i = 0; i < 3; ++i) d[i] = Clamp(p[i] + Offset);
  });
}

void BlendBitmaps(TBitmap* Source1, const TRect& Rect1, TBitmap* Source2, const TRect& Rect2, double Factor,
                  TBitmap* Target, const TRect& TargetRect) {
  // Unlike the other routines, which copy an unknown format whole, the blend raises an exception
  // for it.
  if (!Source1 || PixelSize(Source1) == 0) WrongFormat("Source 1");
  if (!Source2 || PixelSize(Source2) == 0) WrongFormat("Source 2");
  if (!Target || PixelSize(Target) == 0) WrongFormat("Target");
  std::array<int, 511> table{};
  // Indexed by the difference p1 - p2 shifted by 255: with Factor 0.5, p1 200 and p2 100,
  // table[355] is 50 and the result is 150.
  for (int d = -255; d <= 255; ++d) table[d + 255] = static_cast<int>(std::nearbyint(d * Factor));
  const TSize extent2 = UsableExtent(Source2, Rect2);
  // Rect1 is cut to Source2's usable extent, so every x, y the walker passes after its own
  // trimming lies inside the second pixel copy.
  const TRect first{Rect1.Left, Rect1.Top, Rect1.Left + extent2.cx, Rect1.Top + extent2.cy};
  TPixels second = ReadPixels(Source2, Rect2, extent2);
  ForEachPixel(Source1, first, Target, TargetRect, [&](TPixels& s, int x, int y, std::uint8_t* d) {
    const std::uint8_t *p1 = s.At(x, y), *p2 = second.At(x, y);
    for (int i = 0; i < 3; ++i) d[i] = Clamp(p2[i] + table[p1[i] - p2[i] + 255]);
  });
}

}  // namespace SDCEffectRoutines
