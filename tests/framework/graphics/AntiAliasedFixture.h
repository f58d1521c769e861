/*
 * Each test gets a 200 by 120 bitmap set to 24-bit before it is sized, with a drawing surface
 * created on its canvas handle. Helpers create brushes, pens and paths, each wrapped in TAaOwned
 * so that TAaRelease calls the matching library delete when the test ends. Creation failures are
 * recorded with EXPECT and leave a null object. At reads one canvas pixel as a TColor, and Ink
 * scans every pixel for the box of non-white ones.
 */
#pragma once
// A white 24-bit bitmap with an antialiased drawing surface on its canvas,
// the library's objects owned for a test's length, and colour comparisons
// that leave room for antialiased edges and gradient steps.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/AntiAliasedBrushes.h"
#include "framework/graphics/AntiAliasedImages.h"
#include "framework/graphics/AntiAliasedPaths.h"
#include "framework/graphics/AntiAliasedText.h"
#include "framework/graphics/Bitmaps.h"

// Overloading on the object type picks the library's release call for each kind; images are
// released with AaDisposeImage.
struct TAaRelease {
  void operator()(TAaGraphics* Object) const { AaDeleteGraphics(Object); }
  void operator()(TAaPen* Object) const { AaDeletePen(Object); }
  void operator()(TAaBrush* Object) const { AaDeleteBrush(Object); }
  void operator()(TAaPath* Object) const { AaDeletePath(Object); }
  void operator()(TAaRegion* Object) const { AaDeleteRegion(Object); }
  void operator()(TAaFontFamily* Object) const { AaDeleteFontFamily(Object); }
  void operator()(TAaFont* Object) const { AaDeleteFont(Object); }
  void operator()(TAaStringFormat* Object) const { AaDeleteStringFormat(Object); }
  void operator()(TAaImage* Object) const { AaDisposeImage(Object); }
};
template <typename T>
using TAaOwned = std::unique_ptr<T, TAaRelease>;

// Opaque ARGB values for passing to the library; results read back as TColor are compared with the
// cl constants instead.
constexpr TAaArgb kRed = AaArgb(255, 255, 0, 0), kBlue = AaArgb(255, 0, 0, 255), kGreen = AaArgb(255, 0, 255, 0),
                  kBlack = AaArgb(255, 0, 0, 0);

// A colour as 0xBBGGRR.
inline std::string Hex(TColor Color) {
  char text[16];
  // %06x pads to six hex digits; the 16-byte buffer has room for the eight a full 32-bit value can
  // take.
  std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(Color));
  return text;
}

// Whether every channel of Actual is within Tolerance of Expected's.
inline ::testing::AssertionResult ColorNear(TColor Actual, TColor Expected, int Tolerance = 6) {
  // Shifts 0, 8 and 16 compare the three colour bytes and ignore the top byte; for example,
  // 0x7A0085 is near 0x800080 with the default tolerance, since its bytes differ by 6, 0 and 5.
  for (int shift : {0, 8, 16}) {
    if (std::abs(((Actual >> shift) & 0xFF) - ((Expected >> shift) & 0xFF)) > Tolerance)
      return ::testing::AssertionFailure() << "colour " << Hex(Actual) << " is not near " << Hex(Expected);
  }
  return ::testing::AssertionSuccess();
}

class AntiAliasedSurface : public ::testing::Test {
protected:
  static constexpr int kWidth = 200, kHeight = 120;

  AntiAliasedSurface() {
    FBitmap.SetPixelFormat(pf24bit);
    FBitmap.SetSize(kWidth, kHeight);
    TAaGraphics* graphics = nullptr;
    // A refused creation is recorded here and leaves FGraphics null.
    EXPECT_EQ(AaCreateGraphics(Canvas()->Handle(), graphics), TAaStatus::Ok);
    FGraphics.reset(graphics);
  }

  TCanvas* Canvas() { return FBitmap.Canvas(); }
  TAaGraphics* Graphics() { return FGraphics.get(); }
  TColor At(int X, int Y) { return Canvas()->Pixels(X, Y); }

  void Clear() {
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->FillRect(Rect(0, 0, kWidth, kHeight));
  }

  // The box of the pixels that are not white (empty when there are none).
  TRect Ink() {
    // The box starts inverted, so the first non-white pixel sets all four edges; with no ink it
    // stays inverted, and IsEmpty turns it into TRect{}.
    TRect box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) != clWhite) {
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
        }
    return box.IsEmpty() ? TRect{} : box;
  }

  TAaOwned<TAaBrush> SolidBrush(TAaArgb Color) {
    TAaBrush* brush = nullptr;
    EXPECT_EQ(AaCreateSolidBrush(Color, brush), TAaStatus::Ok);
    return TAaOwned<TAaBrush>(brush);
  }

  TAaOwned<TAaPen> Pen(TAaArgb Color, float Width, TAaUnit Unit = TAaUnit::World) {
    TAaPen* pen = nullptr;
    EXPECT_EQ(AaCreatePen(Color, Width, Unit, pen), TAaStatus::Ok);
    return TAaOwned<TAaPen>(pen);
  }

  TAaOwned<TAaPath> NewPath(TAaFillMode Mode = TAaFillMode::Alternate) {
    TAaPath* path = nullptr;
    EXPECT_EQ(AaCreatePath(Mode, path), TAaStatus::Ok);
    return TAaOwned<TAaPath>(path);
  }

  void Fill(TAaArgb Color, float X, float Y, float Width, float Height) {
    EXPECT_EQ(AaFillRectangle(Graphics(), SolidBrush(Color).get(), X, Y, Width, Height), TAaStatus::Ok);
  }

  // Members are destroyed in reverse order, so FGraphics is released before the bitmap whose
  // canvas it draws on.
  TBitmap FBitmap;
  TAaOwned<TAaGraphics> FGraphics;
};
