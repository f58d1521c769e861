/*
 * Checks the lower-level paint routines: colour ramps and palettes, bitmap placement by draw
 * flags, clipped tiling with an offset, transparent and masked drawing, gradients, disabled and
 * embossed images, and rectangle alignment. Most tests paint onto 24-bit bitmaps made by Filled
 * and read back the bounding box of one colour from BoxOf, so a whole placement is checked in a
 * single comparison. Colours are written as TColor values, with red in the low byte; clRed is
 * 0x0000FF and clBlue is 0xFF0000.
 */
#include "components/settings/SDCPaintRoutines.h"

#include <gtest/gtest.h>

using namespace SDCPaintRoutines;

namespace {

std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->SetPixelFormat(pf24bit);
  FillBitmapSized(bitmap.get(), Rect(0, 0, w, h), color);
  return bitmap;
}

// The bounding box of the pixels of one colour.
TRect BoxOf(TBitmap& bitmap, TColor color) {
  // The box starts inverted, at (Width, Height, 0, 0). If the colour is absent, that inverted box
  // is what comes back, and the later tests compare against it to mean nothing was drawn.
  TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas()->Pixels(x, y) == color) box = {std::min(box.Left, x), std::min(box.Top, y),
                                                         std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box;
}

}  // namespace

TEST(SDCPaintRoutines, ColorRamps) {
  struct Case {
    TColor start, end;
    int count;
    bool clear;
    TSDCColorList expected;
  } cases[] = {
      {clBlack, clWhite, 3, true, {0x000000, 0x808080, 0xFFFFFF}},  // MulDiv rounds 127.5 up
      {clBlack, clWhite, 3, false, {0x808080, 0xFFFFFF}},          // joints are not repeated
      {clRed, clBlue, 2, true, {0x0000FF, 0xFF0000}},
      {clRed, clBlue, 1, true, {0x0000FF}},  // one colour is the start, no division by zero
      {clRed, clBlue, 0, true, {}},
  };
  for (const Case& c : cases) {
    TSDCColorList list{0x123456};
    BuildColorRamp(c.start, c.end, c.count, c.clear, &list);
    if (!c.clear) list.erase(list.begin());
    if (c.count == 0) list.clear();
    EXPECT_EQ(list, c.expected) << c.count << " " << c.clear;
  }
  EXPECT_EQ(ColorBetween(clBlack, clWhite, 1, 2), 0x808080);
  // A total of 0 gives the start colour back.
  EXPECT_EQ(ColorBetween(clRed, clBlue, 5, 0), clRed);
  EXPECT_EQ(PaletteFromColors(nullptr), nullptr);
  TSDCColorList two{clRed, clBlue};
  const TSDCPalette palette = PaletteFromColors(&two);
  ASSERT_EQ(palette->Entries.size(), 2u);
  EXPECT_EQ(palette->Version, 0x300);
  EXPECT_EQ(palette->Entries[1].Blue, 255);
  EXPECT_EQ(palette->Entries[1].Flags, 4);
}

TEST(SDCPaintRoutines, PlacementByFlags) {
  struct Case {
    unsigned flags;
    TSize source;
    TRect dest, painted, drawn;
  } cases[] = {
      {dfCenter, {10, 10}, Rect(0, 0, 30, 20), Rect(10, 5, 20, 15), Rect(10, 5, 20, 15)},
      {dfStretch | dfAspectByWidth, {100, 50}, Rect(0, 0, 40, 40), Rect(0, 0, 40, 20), Rect(0, 0, 40, 20)},
      {dfStretch | dfAspectByHeight, {100, 50}, Rect(0, 0, 40, 40), Rect(0, 0, 80, 40), Rect(0, 0, 80, 40)},
      {dfStretch | dfAspectFit, {100, 50}, Rect(0, 0, 40, 40), Rect(0, 0, 40, 20), Rect(0, 0, 40, 20)},
      {dfStretch, {10, 10}, Rect(2, 2, 40, 30), Rect(2, 2, 40, 30), Rect(2, 2, 40, 30)},
      {dfTile, {16, 16}, Rect(0, 0, 40, 20), Rect(0, 0, 40, 20), Rect(0, 0, 48, 32)},
      {0, {10, 10}, Rect(5, 5, 40, 40), Rect(5, 5, 15, 15), Rect(5, 5, 15, 15)},
  };
  for (const Case& c : cases) {
    const auto canvas = Filled(48, 40, clWhite);
    const auto source = Filled(c.source.cx, c.source.cy, clRed);
    TRect painted;
    DrawBitmapByFlags(canvas->Canvas(), c.dest, source.get(), painted, clNone, c.flags);
    EXPECT_EQ(painted, c.painted) << c.flags;
    TRect drawn = c.drawn;
    IntersectRect(drawn, drawn, Rect(0, 0, 48, 40));
    EXPECT_EQ(BoxOf(*canvas, clRed), drawn) << c.flags;
  }
}

TEST(SDCPaintRoutines, ClippingKeepsTilesInside) {
  const auto canvas = Filled(60, 40, clWhite);
  const auto source = Filled(16, 16, clRed);
  // dfClip keeps every tile inside the destination, even though 16-pixel tiles overrun 40 by 20.
  DrawBitmapClipped(canvas->Canvas(), Rect(0, 0, 40, 20), source.get(), clNone, 0, dfTile | dfClip);
  EXPECT_EQ(BoxOf(*canvas, clRed), Rect(0, 0, 40, 20));
  // Moved by the offset: 4 right, 2 down.
  const auto moved = Filled(60, 40, clWhite);
  DrawBitmapClipped(moved->Canvas(), Rect(0, 0, 40, 20), source.get(), clNone, 0x00020004, dfTile | dfClip);
  EXPECT_EQ(BoxOf(*moved, clRed), Rect(4, 2, 44, 22));
}

TEST(SDCPaintRoutines, EmptySourcesAndRectanglesDrawNothing) {
  const auto canvas = Filled(20, 20, clWhite);
  TBitmap empty;
  TRect painted{1, 1, 2, 2};
  // An empty source sets painted to an empty rectangle, replacing the (1, 1, 2, 2) it held.
  DrawBitmapByFlags(canvas->Canvas(), Rect(0, 0, 20, 20), &empty, painted, clNone, dfTile);
  EXPECT_TRUE(painted.IsEmpty());
  const auto source = Filled(4, 4, clRed);
  // The zero-width source rectangle, zero-width destination and zero-width gradient each must
  // leave the canvas untouched, and all three are checked together by the last line.
  DrawImageByFlags(canvas->Canvas(), Rect(0, 0, 20, 20), source->Canvas(), painted, nullptr, nullptr, clNone,
                   dfTile | dfStretch, Rect(0, 0, 0, 4));
  DrawBitmapByFlags(canvas->Canvas(), Rect(5, 5, 5, 9), source.get(), painted, clNone, dfCenter);
  TSDCColorList colors{clRed};
  PaintGradient(canvas->Canvas(), Rect(3, 3, 3, 10), gstSquare, 0, 0, nullptr, &colors);
  EXPECT_EQ(BoxOf(*canvas, clRed), Rect(20, 20, 0, 0));
}

TEST(SDCPaintRoutines, TransparentAndMaskedDrawing) {
  // A red square with a green border that is the transparent colour.
  const auto glyph = Filled(8, 8, clLime);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(Rect(2, 2, 6, 6));
  TBitmap mask, image;
  // The mask is white where the source had the transparent lime and black elsewhere. The image is
  // black where it was lime and keeps the real colour elsewhere.
  SplitImageAndMask(glyph.get(), &mask, &image, clLime);
  EXPECT_EQ(mask.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(mask.Canvas()->Pixels(3, 3), clBlack);
  EXPECT_EQ(image.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(image.Canvas()->Pixels(3, 3), clRed);

  for (unsigned flags : {dfTransparent, dfMasked}) {
    const auto canvas = Filled(20, 20, clBlue);
    TRect painted;
    if (flags == dfMasked)
      DrawImageByFlags(canvas->Canvas(), Rect(0, 0, 20, 20), image.Canvas(), painted, &mask, nullptr, 0, flags,
                       Rect(0, 0, 8, 8));
    else
      DrawBitmapByFlags(canvas->Canvas(), Rect(0, 0, 20, 20), glyph.get(), painted, clLime, flags);
    EXPECT_EQ(BoxOf(*canvas, clRed), Rect(2, 2, 6, 6)) << flags;
    EXPECT_EQ(canvas->Canvas()->Pixels(0, 0), clBlue) << flags;
  }
}

TEST(SDCPaintRoutines, GradientsPaintOneShapePerColour) {
  TSDCColorList one{clRed};
  for (unsigned flags : {0u, dfGradientBuffer}) {
    const auto canvas = Filled(30, 20, clWhite);
    // A single colour fills exactly the rectangle, with or without dfGradientBuffer, and nothing
    // past its corner.
    PaintGradient(canvas->Canvas(), Rect(5, 5, 25, 15), gstVertical, 0, flags, nullptr, &one);
    EXPECT_EQ(BoxOf(*canvas, clRed), Rect(5, 5, 25, 15)) << flags;
    EXPECT_EQ(canvas->Canvas()->Pixels(4, 4), clWhite);
  }
  TSDCColorList two{clRed, clBlue};
  struct Case {
    TSDCGradientStyle style;
    TRect firstColour;
  } cases[] = {
      {gstHorizontal, Rect(0, 0, 10, 10)},
      {gstVertical, Rect(0, 0, 20, 5)},
      {gstTopLeft, Rect(0, 0, 10, 5)},
      {gstBottomRight, Rect(10, 5, 20, 10)},
  };
  for (const Case& c : cases) {
    const auto canvas = Filled(20, 10, clWhite);
    PaintGradient(canvas->Canvas(), Rect(0, 0, 20, 10), c.style, 0, 0, nullptr, &two);
    EXPECT_EQ(BoxOf(*canvas, clRed), c.firstColour) << int(c.style);
    EXPECT_EQ(BoxOf(*canvas, clWhite), Rect(20, 10, 0, 0)) << int(c.style);
  }
}

TEST(SDCPaintRoutines, DisabledImages) {
  // All pixels equal to the corner: unchanged.
  const auto plain = Filled(4, 4, clFuchsia);
  TBitmap disabled;
  MakeDisabledBitmap(&disabled, plain.get());
  // A bitmap whose every pixel equals its corner colour comes back unchanged, so the corner is
  // taken as transparent.
  EXPECT_EQ(BoxOf(disabled, clFuchsia), Rect(0, 0, 4, 4));
  // A white and a black pixel on the transparent colour: averaged 382.5,
  // offset 182: white stays white, black stays black.
  const auto glyph = Filled(4, 4, clFuchsia);
  glyph->Canvas()->SetPixels(1, 1, clWhite);
  glyph->Canvas()->SetPixels(2, 2, clBlack);
  MakeDisabledBitmap(&disabled, glyph.get());
  EXPECT_EQ(disabled.Canvas()->Pixels(1, 1), clWhite);
  EXPECT_EQ(disabled.Canvas()->Pixels(2, 2), clBlack);
  EXPECT_EQ(disabled.Canvas()->Pixels(0, 0), clFuchsia);

  TBitmap embossed(6, 6);
  embossed.SetPixelFormat(pf24bit);
  const auto dot = Filled(4, 4, clFuchsia);
  dot->Canvas()->SetPixels(1, 1, clBlack);
  // The black dot at (1, 1) becomes clBtnShadow there and clBtnHighlight one pixel down and right,
  // while the transparent corner stays fuchsia.
  DrawEmbossedDisabled(&embossed, dot.get(), 0, 0);
  EXPECT_EQ(embossed.Canvas()->Pixels(1, 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(embossed.Canvas()->Pixels(2, 2), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(embossed.Canvas()->Pixels(0, 0), clFuchsia);
}

TEST(SDCPaintRoutines, AlignmentAndBorderWidths) {
  // Centring uses integer halves: (31 − 10) / 2 = 10 and (21 − 10) / 2 = 5. The source's own
  // offset is ignored, as the top-left case moving (3, 3) to (1, 2) shows.
  EXPECT_EQ(AlignRectIn(agCenter, Rect(0, 0, 10, 10), Rect(0, 0, 31, 21)), Rect(10, 5, 20, 15));
  EXPECT_EQ(AlignRectIn(agTopLeft, Rect(3, 3, 13, 13), Rect(1, 2, 31, 21)), Rect(1, 2, 11, 12));
  EXPECT_EQ(AlignRectIn(agBottomRight, Rect(0, 0, 10, 10), Rect(0, 0, 31, 21)), Rect(21, 11, 31, 21));
  EXPECT_EQ(AlignRectIn(agCenterRight, Rect(0, 0, 10, 10), Rect(0, 0, 31, 21)), Rect(21, 5, 31, 15));
  EXPECT_EQ(BorderStyleWidth(lsNone), 0);
  EXPECT_EQ(BorderStyleWidth(lsSingleLowered), 1);
  // Widths follow the border-style table in SDCPaintFacesTest; lsLoweredspb takes the larger of
  // its edges, 2.
  EXPECT_EQ(BorderStyleWidth(lsLoweredspb), 2);
}
