/*
 * Tests the menu drawing helpers: rectangle centring, colour splitting and composing, an angled
 * font handle, and gradient fills, boxes and fading lines. The drawing helpers are driven either
 * through a bitmap or through a canvas. Each drawing test paints on a white 32-bit surface and
 * reads pixels back from raw scan lines, so a result is compared as exact colours.
 */
#include "components/office/OxMenuUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr TColor kBlack = 0;

// A 32-bit white bitmap of that size.
std::unique_ptr<TBitmap> Surface(int Width, int Height) {
  auto bitmap = std::make_unique<TBitmap>(Width, Height);
  bitmap->SetPixelFormat(pf32bit);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(BitmapRect(bitmap.get()));
  // Released after the fill; the tests then read pixels from ScanLine rather than through the
  // canvas.
  bitmap->FreeCanvasHandle();
  return bitmap;
}

TColor PixelAt(TBitmap& Bitmap, int X, int Y) {
  // A 32-bit row holds 4 bytes per pixel in blue, green, red order, so bytes 2, 1 and 0 go in as
  // red, green and blue, with 0 as the fourth byte.
  const std::uint8_t* p = Bitmap.ScanLine(Y) + 4 * X;
  return ComposeColor(p[2], p[1], p[0], 0);
}

std::vector<TColor> Row(TBitmap& Bitmap, int Y) {
  std::vector<TColor> row;
  for (int x = 0; x < Bitmap.Width(); ++x) row.push_back(PixelAt(Bitmap, x, Y));
  return row;
}

std::vector<TColor> Column(TBitmap& Bitmap, int X) {
  std::vector<TColor> column;
  for (int y = 0; y < Bitmap.Height(); ++y) column.push_back(PixelAt(Bitmap, X, y));
  return column;
}

}  // namespace

TEST(OxMenuUtils, RectanglesAndColours) {
  TRect r = Rect(0, 0, 5, 5);
  // A 2 by 2 box in (0, 0, 5, 5): the centre is 5 / 2 = 2, and 2 - 2 / 2 = 1 gives (1, 1, 3, 3).
  MakeCenteredRect(r, 2, 2);
  EXPECT_EQ(r, Rect(1, 1, 3, 3));
  r = Rect(-5, 0, 0, 3);
  // The expected values match a horizontal centre of (-5 + 0) / 2 = -2 and a left edge of -2 - 1 =
  // -3, giving -3 to -1. Vertically, (0 + 3) / 2 = 1 and 1 - 1 / 2 = 1, giving 1 to 2.
  MakeCenteredRect(r, 2, 1);  // division truncates towards zero
  EXPECT_EQ(r, Rect(-3, 1, -1, 2));
  // A null bitmap yields an empty rectangle.
  EXPECT_EQ(BitmapRect(nullptr), TRect{});
  const TColorBytes split = SplitColor(RGB(10, 20, 30));
  EXPECT_EQ(split.Red, 10);
  EXPECT_EQ(split.Green, 20);
  EXPECT_EQ(split.Blue, 30);
  // The first argument goes in the lowest byte, so 1, 2, 3, 4 compose to 0x04030201.
  EXPECT_EQ(ComposeColor(1, 2, 3, 4), 0x04030201);
  const TColorBytes face = SplitColor(clBtnFace);  // a system colour is resolved first
  EXPECT_EQ(ComposeColor(face.Red, face.Green, face.Blue, 0), ColorToRGB(clBtnFace));
}

TEST(OxMenuUtils, AngledFontCarriesTheFontsLook) {
  TFont font;
  font.SetName("Tahoma");
  // A negative height must pass into the LOGFONT unchanged.
  font.SetHeight(-19);
  font.SetStyle(TFontStyles{fsBold, fsItalic});
  font.SetPitch(fpVariable);
  HFONT handle = MakeAngledFontHandle(&font, 90);
  LOGFONT log;
  ASSERT_TRUE(GetObject(handle, log));
  EXPECT_EQ(log.lfHeight, -19);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  EXPECT_EQ(log.lfItalic, 1);
  EXPECT_EQ(log.lfUnderline, 0);
  // An angle of 90 degrees appears as 900, since lfEscapement counts tenths of a degree.
  EXPECT_EQ(log.lfEscapement, 900);
  EXPECT_EQ(log.lfPitchAndFamily, VARIABLE_PITCH);
  EXPECT_EQ(log.lfFaceName, "Tahoma");
  DeleteObject(handle);
}

TEST(OxMenuUtils, VerticalGradientStepsEveryRow) {
  auto bitmap = Surface(3, 64);
  // The fill runs from the second colour, black, at the top toward RGB(64, 0, 0) over 64 rows. Red
  // rises by one per row, from 0 at row 0 to 63 at row 63.
  FillGradientRect(bitmap.get(), nullptr, BitmapRect(bitmap.get()), TMenuGradientDirection::gdVertical,
                   RGB(64, 0, 0), kBlack);
  for (int y = 0; y < 64; ++y) ASSERT_EQ(PixelAt(*bitmap, 2, y), RGB(y, 0, 0)) << "row " << y;
  // The canvas path paints the same.
  auto painted = Surface(3, 64);
  FillGradientRect(nullptr, painted->Canvas(), BitmapRect(painted.get()), TMenuGradientDirection::gdVertical,
                   RGB(64, 0, 0), kBlack);
  painted->FreeCanvasHandle();
  // The canvas path must match the bitmap path column for column.
  EXPECT_EQ(Column(*painted, 1), Column(*bitmap, 1));
}

TEST(OxMenuUtils, NoSecondColourOrTheSameFillsSolid) {
  // A second colour of clNone, or one equal to the first, gives a solid fill.
  for (const TColor to : {clNone, static_cast<TColor>(RGB(9, 8, 7))}) {
    auto bitmap = Surface(4, 4);
    FillGradientRect(bitmap.get(), nullptr, Rect(1, 1, 3, 3), TMenuGradientDirection::gdHorizontal, to,
                     RGB(9, 8, 7));
    // Rectangle (1, 1, 3, 3) fills only columns 1 and 2, and row 3 lies past its exclusive bottom.
    EXPECT_EQ(Row(*bitmap, 1), (std::vector<TColor>{clWhite, RGB(9, 8, 7), RGB(9, 8, 7), clWhite}));
    EXPECT_EQ(PixelAt(*bitmap, 1, 3), clWhite);
  }
}

TEST(OxMenuUtils, GradientSlicesJoinWithoutASeam) {
  for (const auto direction : {TMenuGradientDirection::gdVertical, TMenuGradientDirection::gdHorizontal}) {
    auto whole = Surface(30, 30);
    auto sliced = Surface(30, 30);
    const TRect full = Rect(2, 3, 27, 29);
    FillGradientRect(whole.get(), nullptr, full, direction, RGB(250, 10, 90), RGB(3, 200, 40));
    // Each slice gets the full gradient rectangle plus a clip part, split at y = 16, so colours
    // follow the whole gradient and not the slice.
    FillGradientPart(sliced.get(), nullptr, full, direction, RGB(250, 10, 90), RGB(3, 200, 40), Rect(0, 0, 30, 16));
    FillGradientPart(sliced.get(), nullptr, full, direction, RGB(250, 10, 90), RGB(3, 200, 40),
                     Rect(0, 16, 30, 30));
    // A part wholly outside the bitmap must leave it unchanged.
    FillGradientPart(sliced.get(), nullptr, full, direction, clNone, clRed, Rect(40, 40, 50, 50));  // outside
    // The two stages of integer division may land one step apart, never more.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const TColorBytes a = SplitColor(PixelAt(*sliced, x, y));
        const TColorBytes b = SplitColor(PixelAt(*whole, x, y));
        ASSERT_LE(std::max({std::abs(a.Red - b.Red), std::abs(a.Green - b.Green), std::abs(a.Blue - b.Blue)}), 1)
            << x << "," << y;
      }
  }
}

TEST(OxMenuUtils, MirrorBoxSplitsTheFillAtHalfHeightAndFrames) {
  auto bitmap = Surface(6, 7);
  DrawMirrorGradientBox(bitmap.get(), nullptr, BitmapRect(bitmap.get()), true, clBlue,
                        TMenuGradientDirection::gdVertical, clNone, clLime, clNone, clRed);
  // Rows 0 and 6 are the blue frame. The five inner rows split at 5 / 2 = 2: two red rows above
  // and three lime rows below.
  EXPECT_EQ(Column(*bitmap, 2),
            (std::vector<TColor>{clBlue, clRed, clRed, clLime, clLime, clLime, clBlue}));
  // The left column is all frame.
  EXPECT_EQ(Column(*bitmap, 0), std::vector<TColor>(7, clBlue));
  auto unfilled = Surface(4, 4);
  DrawGradientBox(unfilled.get(), nullptr, BitmapRect(unfilled.get()), true, clNone,
                  TMenuGradientDirection::gdVertical, clRed, clNone);
  EXPECT_EQ(Row(*unfilled, 0), std::vector<TColor>(4, clWhite)) << "no fill without a first colour, no border";
}

// Fading lines: each case gives the row of a 1-pixel-high horizontal line
// drawn from Color (white) to To (black) on a 12-pixel red ground.
TEST(OxMenuUtils, GradientLinesFadeAtTheNamedEnds) {
  struct TCase {
    int Margin;
    int Width;
    TGradientType Type;
    TColor To;
    // The cases show how the fade works. Width 0 paints the whole line in To. Margin 2 leaves two
    // ground pixels at each end. Width 4 at the left steps 255, 192, 128, 64 down to 0. Width 40
    // is wider than the 12 pixels, so the right fade spans the whole line in steps of about 255 /
    // 12 = 21.
    std::vector<int> Grey;  // per pixel: -1 the ground, else the grey level
  };
  const std::vector<TCase> cases = {
      {0, 0, TGradientType::gtLeft, kBlack, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {2, 0, TGradientType::gtBoth, clNone, {-1, -1, 255, 255, 255, 255, 255, 255, 255, 255, -1, -1}},
      {0, 4, TGradientType::gtLeft, kBlack, {255, 192, 128, 64, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, 4, TGradientType::gtRight, kBlack, {0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 127, 191}},
      {0, 4, TGradientType::gtBoth, kBlack, {0, 127, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128}},
      {0, 40, TGradientType::gtRight, kBlack, {0, 21, 42, 63, 85, 106, 127, 148, 170, 191, 212, 233}},
  };
  for (const TCase& c : cases) {
    auto bitmap = Surface(12, 1);
    // Paints the red ground; with both colours red the fill is solid.
    FillGradientRect(bitmap.get(), nullptr, BitmapRect(bitmap.get()), TMenuGradientDirection::gdVertical, clRed,
                     clRed);
    DrawGradientLine(bitmap.get(), nullptr, BitmapRect(bitmap.get()), c.Margin, c.Width, c.Type,
                     TMenuGradientDirection::gdHorizontal, c.To, clWhite);
    std::vector<TColor> expected;
    // A grey level of -1 stands for an untouched red ground pixel.
    for (int grey : c.Grey) expected.push_back(grey < 0 ? clRed : RGB(grey, grey, grey));
    EXPECT_EQ(Row(*bitmap, 0), expected) << "width " << c.Width << " type " << static_cast<int>(c.Type);
  }
}

TEST(OxMenuUtils, BothEndsOfALongLineFadeOverHalfTheGradientWidth) {
  auto bitmap = Surface(100, 1);
  // A 100-pixel line with width 20 faded at both ends: each fade covers 10 pixels. Pixels 10 to 90
  // hold the solid colour, and pixels 0 to 9 and 91 to 99 change.
  DrawGradientLine(bitmap.get(), nullptr, BitmapRect(bitmap.get()), 0, 20, TGradientType::gtBoth,
                   TMenuGradientDirection::gdHorizontal, clWhite, kBlack);
  const std::vector<TColor> row = Row(*bitmap, 0);
  EXPECT_EQ(row[0], clWhite);
  EXPECT_NE(row[9], kBlack);
  EXPECT_EQ(row[10], kBlack);
  EXPECT_EQ(row[89], kBlack);
  EXPECT_EQ(row[90], kBlack);
  EXPECT_NE(row[91], kBlack);
  // The right fade stops at 229, one step short of white, on the last pixel.
  EXPECT_EQ(row[99], RGB(229, 229, 229));
}

TEST(OxMenuUtils, VerticalLinesDoubleTheirGradientForBothEnds) {
  auto bitmap = Surface(1, 10);
  // The line is 10 high with margin 1, so rows 0 and 9 keep the white ground. With width 2 at both
  // ends, rows 1 and 2 fade from black to grey at the top, and row 8 is grey at the bottom.
  DrawGradientLine(bitmap.get(), nullptr, BitmapRect(bitmap.get()), 1, 2, TGradientType::gtBoth,
                   TMenuGradientDirection::gdVertical, kBlack, clWhite);
  EXPECT_EQ(Column(*bitmap, 0), (std::vector<TColor>{clWhite, kBlack, RGB(127, 127, 127), clWhite, clWhite, clWhite,
                                                     clWhite, clWhite, RGB(128, 128, 128), clWhite}));
}
