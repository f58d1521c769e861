/*
 * Tests the graphics layer through pixels on 24-bit bitmaps: system colours under themed and
 * classic schemes, colour names and conversions, font sizes, face substitution and metrics, canvas
 * lines, shapes, text, copy modes, origins and clipping, and region hit tests. Surface makes a
 * fresh bitmap for each check, InkBox bounds the non-white pixels, SamePixels compares two
 * canvases and Clear repaints the clip rectangle white. The colour test switches the global theme
 * setting and turns it back on before it ends. Several tests check that right and bottom
 * coordinates are exclusive.
 */
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Regions.h"
#include "framework/graphics/Themes.h"
#include "framework/graphics/GdiCases.h"

namespace {

// A white 24-bit surface of the given size.
std::unique_ptr<TBitmap> Surface(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

// The bounding box of the pixels that are not white.
TRect InkBox(TCanvas* canvas, int width, int height) { return GdiCases::InkBox(canvas, {width, height}); }

// Compares only the width x height area from the origin and stops at the first difference.
bool SamePixels(TCanvas* a, TCanvas* b, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a->Pixels(x, y) != b->Pixels(x, y)) return false;
  return true;
}

void Clear(TCanvas* canvas) {
  // The pen is reset to solid so a canvas left with a clear pen draws normally after clearing;
  // filling the clip rectangle covers only what clipping still allows.
  canvas->Pen()->SetStyle(psSolid);
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(canvas->ClipRect());
}

}  // namespace

TEST(Colors, SystemColoursFollowTheActiveScheme) {
  struct Case {
    TColor Color;
    COLORREF Themed, Classic;
  };
  // Each case gives a colour with its expected RGB under the themed and under the classic scheme.
  const Case cases[] = {
      {clBtnFace, RGB(236, 233, 216), RGB(212, 208, 200)},   {clGrayText, RGB(172, 168, 153), RGB(128, 128, 128)},
      {clHighlight, RGB(49, 106, 197), RGB(10, 36, 106)},    {clBtnShadow, RGB(172, 168, 153), RGB(128, 128, 128)},
      {cl3DDkShadow, RGB(113, 111, 100), RGB(64, 64, 64)},   {cl3DLight, RGB(241, 239, 226), RGB(212, 208, 200)},
      {clMenu, RGB(255, 255, 255), RGB(212, 208, 200)},      {clActiveCaption, RGB(0, 84, 227), RGB(10, 36, 106)},
      {clWindow, RGB(255, 255, 255), RGB(255, 255, 255)},    {clBtnHighlight, RGB(255, 255, 255), RGB(255, 255, 255)},
      {clInfoBk, RGB(255, 255, 225), RGB(255, 255, 225)},    {clWindowText, RGB(0, 0, 0), RGB(0, 0, 0)},
  };
  for (bool themed : {true, false}) {
    ThemeServices()->SetThemesEnabled(themed);
    for (const Case& c : cases) {
      const COLORREF expected = themed ? c.Themed : c.Classic;
      EXPECT_EQ(ColorToRGB(c.Color), static_cast<TColor>(expected)) << ColorToString(c.Color) << " themed " << themed;
      // The low byte of a system colour is its GetSysColor index: clBtnFace is 0xFF00000F, index
      // 15.
      EXPECT_EQ(GetSysColor(c.Color & 0xFF), expected) << ColorToString(c.Color);
    }
  }
  // Themes are switched back on so later tests see the default.
  ThemeServices()->SetThemesEnabled(true);
  // An index with no colour gives 0.
  EXPECT_EQ(GetSysColor(99), 0u);
}

TEST(Colors, ConversionsAndNames) {
  EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0xFF00000Fu);
  EXPECT_EQ(ColorToRGB(clFuchsia), clFuchsia);
  // Plain RGB values and clNone pass through ColorToRGB unchanged.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  // A colour without a name is written as a dollar sign and eight hex digits; StringToColor reads
  // both forms back and throws EConvertError on an unknown name.
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(StringToColor("clFuchsia"), clFuchsia);
  EXPECT_EQ(StringToColor("$00123456"), 0x123456);
  EXPECT_THROW(StringToColor("purplish"), EConvertError);
}

TEST(Fonts, SizeAndHeightFollowNinetySixDpi) {
  TFont font;
  EXPECT_EQ(font.Size(), 8);
  // At 96 dpi, 8 points is 8 * 96 / 72 = 10.67, rounded to 11 pixels and negative as a character
  // height.
  EXPECT_EQ(font.Height(), -11);
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  font.SetSize(10);
  // 10 points: 10 * 96 / 72 = 13.33, so -13.
  EXPECT_EQ(font.Height(), -13);
  font.SetSize(10);
  // Setting the same size again fires no OnChange, so the count is still 1.
  EXPECT_EQ(changes, 1);
  TFont copy;
  copy.SetName("Tahoma");
  copy.SetStyle({fsBold});
  font.Assign(&copy);
  // Assign fires OnChange once for the whole copy.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_TRUE(font.Style().Contains(fsBold));
  // MulDiv rounds to nearest: -11 * 72 / 96 = -8.25 gives -8, 5 * 3 / 2 = 7.5 gives 8, and a zero
  // divisor gives -1.
  EXPECT_EQ(MulDiv(-11, 72, 96), -8);
  EXPECT_EQ(MulDiv(5, 3, 2), 8);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(Fonts, WindowsNamesResolveToMetricCompatibleFamilies) {
  struct Case {
    const char* Asked;
    const char* Used;
  };
  // Names match without regard to case; unknown names fall back to the same family as Verdana.
  const Case cases[] = {{"Tahoma", "Tahoma"},
                        {"MS Sans Serif", "MS Sans Serif"},
                        {"ms sans serif", "MS Sans Serif"},
                        {"Marlett", "Marlett"},
                        {"Symbol", "Symbol"},
                        {"Wingdings", "Wingdings"},
                        {"Arial", "Liberation Sans"},
                        {"Times New Roman", "Liberation Serif"},
                        {"Courier New", "Liberation Mono"},
                        {"Verdana", "DejaVu Sans"},
                        {"No Such Family 42", "DejaVu Sans"}};
  for (const Case& c : cases) EXPECT_EQ(SubstituteFontName(c.Asked), c.Used) << c.Asked;
}

TEST(Fonts, TextExtentsOfTheWindowsFaces) {
  struct Case {
    const char* Name;
    int Size;
    int Height;  // of "Hello World", give or take a pixel (0: not checked)
    bool TrueType;
  };
  const Case cases[] = {{"Tahoma", 8, 13, true}, {"MS Sans Serif", 8, 13, false}, {"Verdana", 8, 13, true},
                        {"Tahoma", 10, 16, true}, {"Arial", 8, 0, true},           {"Courier New", 10, 0, true}};
  TBitmap bitmap(4, 4);
  TCanvas* canvas = bitmap.Canvas();
  for (const Case& c : cases) {
    canvas->Font()->SetName(c.Name);
    canvas->Font()->SetSize(c.Size);
    const TSize extent = canvas->TextExtent("Hello World");
    // Cases with a Height of 0 check only the metrics below.
    if (c.Height) {
      EXPECT_NEAR(extent.cy, c.Height, 1) << c.Name << " " << c.Size;
    }
    TEXTMETRIC tm;
    GetTextMetrics(canvas->Handle(), tm);
    EXPECT_EQ(tm.tmHeight, extent.cy) << c.Name;
    // Only the bitmap face lacks the TrueType flag.
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.TrueType) << c.Name;
  }
  canvas->Font()->SetName("Tahoma");
  canvas->Font()->SetSize(8);
  const int tahoma = canvas->TextWidth("Hello World");
  // At 8 points "Hello World" must measure 54 to 58 pixels.
  EXPECT_GE(tahoma, 54);
  EXPECT_LE(tahoma, 58) << "Tahoma's own widths, narrower than DejaVu's";
  // Marlett's glyphs are symbols of one width, not letters.
  canvas->Font()->SetName("Marlett");
  // Letters that differ in width in ordinary faces measure alike here.
  EXPECT_EQ(canvas->TextWidth("r"), canvas->TextWidth("m"));
  EXPECT_EQ(canvas->TextWidth("i"), canvas->TextWidth("m"));
}

TEST(Canvas, LineLeavesItsEndPointUnpainted) {
  auto bitmap = Surface(20, 20);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Pen()->SetColor(clRed);
  canvas->MoveTo(2, 5);
  canvas->LineTo(10, 5);
  EXPECT_EQ(canvas->Pixels(2, 5), clRed);
  EXPECT_EQ(canvas->Pixels(9, 5), clRed);
  // LineTo paints from the start up to but not including the end point, then leaves the pen there.
  EXPECT_EQ(canvas->Pixels(10, 5), clWhite);
  EXPECT_EQ(canvas->PenPos(), Point(10, 5));
  canvas->LineTo(10, 15);
  // The next segment starts on the old end point and paints it.
  EXPECT_EQ(canvas->Pixels(10, 5), clRed);
  EXPECT_EQ(canvas->Pixels(10, 14), clRed);
  EXPECT_EQ(canvas->Pixels(10, 15), clWhite);
  canvas->MoveTo(0, 0);
  canvas->LineTo(4, 4);
  EXPECT_EQ(canvas->Pixels(3, 3), clRed);
  // A diagonal stops short as well: (3, 3) is painted, (4, 4) is not.
  EXPECT_EQ(canvas->Pixels(4, 4), clWhite);
}

TEST(Canvas, DottedPenFillsItsGapsOnlyWhenOpaque) {
  auto bitmap = Surface(20, 4);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Pen()->SetStyle(psDot);
  canvas->Brush()->SetColor(clBlue);
  canvas->MoveTo(0, 1);
  canvas->LineTo(12, 1);
  EXPECT_EQ(canvas->Pixels(0, 1), clBlack);
  // While the brush is solid, the gaps between dots take its colour; once it is clear they stay
  // untouched.
  EXPECT_EQ(canvas->Pixels(3, 1), clBlue);
  canvas->Brush()->SetStyle(bsClear);
  canvas->MoveTo(0, 2);
  canvas->LineTo(12, 2);
  EXPECT_EQ(canvas->Pixels(0, 2), clBlack);
  EXPECT_EQ(canvas->Pixels(3, 2), clWhite);
}

TEST(Canvas, ShapesStayInsideExclusiveBounds) {
  auto bitmap = Surface(30, 30);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clLime);
  canvas->Rectangle(5, 5, 15, 12);
  // Rectangle(5, 5, 15, 12) paints x 5..14 and y 5..11: a black pen border around a lime fill.
  EXPECT_EQ(InkBox(canvas, 30, 30), Rect(5, 5, 15, 12));
  EXPECT_EQ(canvas->Pixels(5, 5), clBlack);
  EXPECT_EQ(canvas->Pixels(14, 11), clBlack);
  EXPECT_EQ(canvas->Pixels(8, 8), clLime);

  Clear(canvas);
  canvas->Brush()->SetColor(clNavy);
  canvas->FrameRect(Rect(2, 2, 8, 8));
  EXPECT_EQ(InkBox(canvas, 30, 30), Rect(2, 2, 8, 8));
  // FrameRect outlines in the brush colour and leaves the inside white.
  EXPECT_EQ(canvas->Pixels(4, 4), clWhite);

  Clear(canvas);
  canvas->Brush()->SetColor(clRed);
  canvas->Ellipse(10, 10, 20, 24);
  // The ellipse's ink fills its bounds exactly, touching every side.
  EXPECT_EQ(InkBox(canvas, 30, 30), Rect(10, 10, 20, 24));
  EXPECT_EQ(canvas->Pixels(15, 17), clRed);

  Clear(canvas);
  // With psClear nothing outlines the shape.
  canvas->Pen()->SetStyle(psClear);
  canvas->Brush()->SetColor(clRed);
  canvas->Rectangle(0, 0, 10, 10);
  // Without a pen the fill is one pixel short on the right and bottom.
  EXPECT_EQ(InkBox(canvas, 30, 30), Rect(0, 0, 9, 9));
}

TEST(Canvas, PolygonFillsAlternately) {
  auto bitmap = Surface(40, 40);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Pen()->SetColor(clBlack);
  canvas->Brush()->SetColor(clRed);
  // A five-pointed star: the middle pentagon is outside with alternate fill.
  canvas->Polygon({Point(20, 2), Point(31, 36), Point(2, 14), Point(38, 14), Point(9, 36)});
  // (20, 20) is in the central pentagon, (20, 10) in the top point.
  EXPECT_EQ(canvas->Pixels(20, 20), clWhite);
  EXPECT_EQ(canvas->Pixels(20, 10), clRed);
}

TEST(Canvas, PixelsOutsideTheSurfaceAnswerMinusOne) {
  auto bitmap = Surface(4, 4);
  bitmap->Canvas()->SetPixels(1, 2, clPurple);
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 2), clPurple);
  EXPECT_EQ(bitmap->Canvas()->Pixels(4, 0), -1);
  // Reads outside 0..3 give -1 instead of a colour.
  EXPECT_EQ(bitmap->Canvas()->Pixels(-1, 0), -1);
  TCanvas bare;
  // A canvas with no bitmap behind it has no device context to hand out, so Handle throws.
  EXPECT_THROW(bare.Handle(), EInvalidOperation);
}

TEST(Canvas, FocusRectangleDrawnTwiceIsGone) {
  auto bitmap = Surface(12, 12);
  TCanvas* canvas = bitmap->Canvas();
  canvas->DrawFocusRect(Rect(1, 1, 11, 11));
  EXPECT_EQ(canvas->Pixels(1, 1), clBlack);
  // The frame sets every other pixel: (1, 1) black, (2, 1) untouched.
  EXPECT_EQ(canvas->Pixels(2, 1), clWhite);
  EXPECT_EQ(canvas->Pixels(5, 5), clWhite);
  canvas->DrawFocusRect(Rect(1, 1, 11, 11));
  // The frame is inverted in, so the second pass restores white and InkBox returns its empty form.
  EXPECT_EQ(InkBox(canvas, 12, 12), (TRect{12, 12, 0, 0}));
}

TEST(Canvas, CopyModesCombineSourceAndDestination) {
  struct Case {
    TCopyMode Mode;
    TColor Expected;
  };
  // Source 0x0000F0 over destination 0x00FF0F per channel.
  const Case cases[] = {{cmSrcCopy, 0x0000F0}, {cmSrcAnd, 0x000000}, {cmSrcPaint, 0x00FFFF},
                        {cmSrcInvert, 0x00FFFF}, {cmNotSrcCopy, 0xFFFF0F}, {cmDstInvert, 0xFF00F0},
                        {cmBlackness, clBlack}, {cmWhiteness, clWhite}};
  // Low byte: SrcAnd F0 & 0F = 00, SrcPaint F0 | 0F = FF, SrcInvert F0 ^ 0F = FF; NotSrcCopy
  // inverts the source to 0xFFFF0F, DstInvert the destination to 0xFF00F0.
  for (const Case& c : cases) {
    auto source = Surface(4, 4);
    source->Canvas()->Brush()->SetColor(0x0000F0);
    source->Canvas()->FillRect(Rect(0, 0, 4, 4));
    auto dest = Surface(4, 4);
    dest->Canvas()->Brush()->SetColor(0x00FF0F);
    dest->Canvas()->FillRect(Rect(0, 0, 4, 4));
    dest->Canvas()->SetCopyMode(c.Mode);
    dest->Canvas()->CopyRect(Rect(1, 1, 3, 3), source->Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), c.Expected) << std::hex << c.Mode;
    // Only the 2 x 2 block at (1, 1) is combined; (0, 0) keeps the destination colour.
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), 0x00FF0F) << std::hex << c.Mode;
  }
}

TEST(Canvas, StretchedCopyMirrorsWithNegativeWidth) {
  auto source = Surface(2, 1);
  source->Canvas()->SetPixels(0, 0, clRed);
  source->Canvas()->SetPixels(1, 0, clBlue);
  auto dest = Surface(4, 1);
  // A width of -4 from x = 3 maps the source right to left over columns 3 down to 0, each source
  // pixel twice: blue at 0 and 1, red at 2 and 3.
  StretchBlt(dest->Canvas(), 3, 0, -4, 1, source->Canvas(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(dest->Canvas()->Pixels(1, 0), clBlue);
  EXPECT_EQ(dest->Canvas()->Pixels(3, 0), clRed);
}

TEST(Canvas, TextMeasuresAndPaintsInsideItsExtent) {
  auto bitmap = Surface(120, 40);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Font()->SetName("Tahoma");
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsClear);
  const TSize extent = canvas->TextExtent("Hello");
  EXPECT_GT(extent.cx, 15);
  EXPECT_GE(extent.cy, 11);
  // The height does not depend on the letters: "gh" measures as tall as "Hello".
  EXPECT_EQ(canvas->TextHeight("gh"), extent.cy);
  canvas->TextOut(10, 5, "Hello");
  const TRect ink = InkBox(canvas, 120, 40);
  EXPECT_GE(ink.Left, 10);
  EXPECT_GE(ink.Top, 5);
  EXPECT_LE(ink.Right, 10 + extent.cx);
  EXPECT_LE(ink.Bottom, 5 + extent.cy);
  // TextOut advances the pen by the text's width and leaves y unchanged.
  EXPECT_EQ(canvas->PenPos(), Point(10 + extent.cx, 5));
}

// MS Sans Serif has no bold face: bold text in it is drawn a second time a
// pixel to the right and each character is a pixel wider, as raster fonts
// are emboldened; Tahoma has a bold face of its own.
TEST(Canvas, BoldTextIsBoldInEveryFace) {
  struct Case {
    const char* Name;
    int Plain, Bold;  // widths of "Second"
  };
  // In both faces bold adds six pixels to "Second", one per character.
  const Case cases[] = {{"MS Sans Serif", 37, 43}, {"Tahoma", 35, 41}};
  for (const Case& c : cases) {
    std::map<bool, int> ink;
    for (bool bold : {false, true}) {
      auto bitmap = Surface(80, 20);
      TCanvas* canvas = bitmap->Canvas();
      canvas->Font()->SetName(c.Name);
      canvas->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
      canvas->Brush()->SetStyle(bsClear);
      EXPECT_EQ(canvas->TextWidth("Second"), bold ? c.Bold : c.Plain) << c.Name << " bold " << bold;
      canvas->TextOut(2, 2, "Second");
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) ink[bold] += canvas->Pixels(x, y) != clWhite;
      EXPECT_LE(InkBox(canvas, 80, 20).Right, 2 + canvas->TextWidth("Second")) << c.Name;
    }
    // Integer division: 100 plain pixels need more than 125 bold ones.
    EXPECT_GT(ink[true], ink[false] * 5 / 4) << c.Name << ": thicker strokes";
  }
}

TEST(Canvas, OpaqueTextFillsItsCellWithTheBrush) {
  auto bitmap = Surface(60, 20);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clYellow);
  canvas->TextOut(0, 0, "ii");
  const TSize extent = canvas->TextExtent("ii");
  // The opaque cell's last pixel (cx - 1, cy - 1) takes the brush colour, and the pixel just right
  // of the cell stays white.
  EXPECT_EQ(canvas->Pixels(extent.cx - 1, extent.cy - 1), clYellow);
  EXPECT_EQ(canvas->Pixels(extent.cx, 0), clWhite);
}

TEST(Canvas, RotatedTextRunsUpFromItsPoint) {
  auto bitmap = Surface(60, 120);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetName("Verdana");
  // Orientation is in tenths of a degree, so 900 is a quarter turn.
  canvas->Font()->SetOrientation(900);
  const TSize extent = canvas->TextExtent("Rotated");
  canvas->TextOut(20, 100, "Rotated");
  const TRect ink = InkBox(canvas, 60, 120);
  EXPECT_GE(ink.Left, 20);
  // Turned, the text's height lies along x and its width along y, running up from y = 100.
  EXPECT_LE(ink.Right, 20 + extent.cy);
  EXPECT_GE(ink.Top, 100 - extent.cx);
  EXPECT_LE(ink.Bottom, 100);
  EXPECT_GT(ink.Height(), ink.Width());
}

TEST(Canvas, MetricsReportAScalableFont) {
  auto bitmap = Surface(4, 4);
  bitmap->Canvas()->Font()->SetName("Tahoma");
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(bitmap->Canvas()->Handle(), tm));
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  EXPECT_EQ(tm.tmHeight, bitmap->Canvas()->TextHeight("Pp"));
  // The height is ascent plus descent.
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
}

TEST(Canvas, OriginsShiftDrawingAndRestoreWithTheSavedState) {
  auto bitmap = Surface(20, 20);
  HDC dc = bitmap->Canvas()->Handle();
  // SaveDC returns the saved level that RestoreDC takes below.
  const int saved = SaveDC(dc);
  // With the window origin at (-5, -3), logical (0, 0) lands on pixel (5, 3); Pixels reads through
  // the same mapping and sees red at (0, 0).
  SetWindowOrgEx(dc, -5, -3, nullptr);
  bitmap->Canvas()->SetPixels(0, 0, clRed);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clRed);
  ASSERT_TRUE(RestoreDC(dc, saved));
  EXPECT_EQ(bitmap->Canvas()->Pixels(5, 3), clRed);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clWhite);
  TPoint origin;
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin, Point(0, 0));
  // No saved state is left, so restoring the most recent one fails.
  EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST(Canvas, ClipRectanglesAndRegionsLimitPainting) {
  auto bitmap = Surface(20, 20);
  TCanvas* canvas = bitmap->Canvas();
  HDC dc = canvas->Handle();
  EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 20, 20));
  EXPECT_EQ(IntersectClipRect(dc, 2, 2, 10, 10), SIMPLEREGION);
  // Cutting a hole out of the one rectangle makes the clip complex.
  EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
  // ClipRect gives the clip's bounds; the hole does not show in them.
  EXPECT_EQ(canvas->ClipRect(), Rect(2, 2, 10, 10));
  canvas->Brush()->SetColor(clRed);
  canvas->FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(canvas->Pixels(2, 2), clRed);
  EXPECT_EQ(canvas->Pixels(4, 4), clWhite);
  // (4, 4) is in the hole and (10, 10) past the exclusive bound.
  EXPECT_EQ(canvas->Pixels(10, 10), clWhite);

  HRGN region = CreateEllipticRgn(0, 0, 20, 20);
  SelectClipRgn(dc, region);
  // The clip stays after the region is deleted, as the fill below shows, so the device context
  // holds its own copy.
  DeleteObject(region);
  canvas->Brush()->SetColor(clBlue);
  canvas->FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(canvas->Pixels(0, 0), clWhite);
  EXPECT_EQ(canvas->Pixels(10, 10), clBlue);
  SelectClipRgn(dc, nullptr);
  // Selecting null removes the clip, after which GetClipRgn reports 0.
  EXPECT_EQ(GetClipRgn(dc, nullptr), 0);
}

TEST(Regions, PolygonHitTestUsesAlternateFill) {
  const std::vector<TPoint> star = {Point(20, 2), Point(31, 36), Point(2, 14), Point(38, 14), Point(9, 36)};
  // ALTERNATE leaves the central pentagon out, while WINDING counts it inside.
  HRGN region = CreatePolygonRgn(star, ALTERNATE);
  EXPECT_TRUE(PtInRegion(region, 20, 10));
  EXPECT_FALSE(PtInRegion(region, 20, 20));
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  HRGN winding = CreatePolygonRgn(star, WINDING);
  EXPECT_TRUE(PtInRegion(winding, 20, 20));
  DeleteObject(winding);

  HRGN box = CreateRectRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(box, 9, 9));
  // Rectangle regions exclude their right edge: (9, 9) in, (10, 9) out.
  EXPECT_FALSE(PtInRegion(box, 10, 9));
  HRGN hole = CreateRectRgn(2, 2, 4, 4);
  EXPECT_EQ(CombineRgn(box, box, hole, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(box, 3, 3));
  EXPECT_EQ(CombineRgn(box, box, region, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(box, 20, 10));
  TRect bounds;
  GetRgnBox(hole, &bounds);
  EXPECT_EQ(bounds, Rect(2, 2, 4, 4));
  HRGN round = CreateRoundRectRgn(0, 0, 20, 20, 8, 8);
  // The rounded corner drops (0, 0) while the middle of the top edge stays in.
  EXPECT_FALSE(PtInRegion(round, 0, 0));
  EXPECT_TRUE(PtInRegion(round, 10, 0));
  for (HRGN r : {region, box, hole, round}) DeleteObject(r);
}

// Rounded and elliptic regions stop one pixel short of their right and
// bottom coordinates, and their corners are alike.
TEST(Regions, RoundedRegionsAreOnePixelShortAndSymmetric) {
  struct Case {
    const char* Name;
    HRGN Region;
    TRect Box;
    std::vector<TPoint> Inside, Outside;
  };
  const Case cases[] = {
      {"round rect", CreateRoundRectRgn(0, 0, 10, 10, 4, 4), Rect(0, 0, 9, 9), {Point(1, 0), Point(1, 8), Point(8, 7)},
       {Point(0, 0), Point(8, 0), Point(0, 8), Point(8, 8), Point(9, 4)}},
      {"ellipse", CreateEllipticRgn(0, 0, 10, 10), Rect(0, 0, 9, 9),
       {Point(4, 0), Point(0, 4), Point(8, 4), Point(4, 8)},
       {Point(0, 0), Point(8, 8), Point(9, 4), Point(4, 9)}},
      {"rectangle", CreateRectRgn(0, 0, 10, 10), Rect(0, 0, 10, 10), {Point(9, 9)}, {Point(10, 9)}},
  };
  for (const Case& c : cases) {
    TRect box;
    GetRgnBox(c.Region, &box);
    EXPECT_EQ(box, c.Box) << c.Name;
    for (const TPoint& p : c.Inside) EXPECT_TRUE(PtInRegion(c.Region, p.X, p.Y)) << c.Name << " " << p.X << "," << p.Y;
    for (const TPoint& p : c.Outside)
      EXPECT_FALSE(PtInRegion(c.Region, p.X, p.Y)) << c.Name << " " << p.X << "," << p.Y;
    for (int y = box.Top; y < box.Bottom; ++y)
      for (int x = box.Left; x < box.Right; ++x) {
        const bool in = PtInRegion(c.Region, x, y);
        // Each pixel must match its mirror across the vertical and horizontal middles: in a box
        // 0..9, x = 1 pairs with x = 7.
        ASSERT_EQ(in, PtInRegion(c.Region, box.Right - 1 - x + box.Left, y)) << c.Name << " " << x << "," << y;
        ASSERT_EQ(in, PtInRegion(c.Region, x, box.Bottom - 1 - y + box.Top)) << c.Name << " " << x << "," << y;
      }
    DeleteObject(c.Region);
  }
}

TEST(Canvas, BlocksBetweenOneBitAndColourTakeTheContextColours) {
  TBitmap mask(4, 1);
  mask.SetMonochrome(true);
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(Rect(0, 0, 2, 1));
  auto colour = Surface(4, 1);
  HDC dc = colour->Canvas()->Handle();
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkColor(dc, RGB(0, 0, 255));
  // From one bit to colour, black mask bits take the text colour (red) and white ones the
  // background colour (blue).
  BitBlt(dc, 0, 0, 4, 1, mask.Canvas()->Handle(), 0, 0, SRCCOPY);
  EXPECT_EQ(colour->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(colour->Canvas()->Pixels(3, 0), clBlue);

  // A mask from a picture: its background colour becomes white, all else black.
  colour->Canvas()->SetPixels(1, 0, clFuchsia);
  SetBkColor(dc, RGB(255, 0, 255));
  // From colour to one bit, pixels equal to the background colour become white and all others
  // black; only (1, 0) is fuchsia.
  BitBlt(mask.Canvas()->Handle(), 0, 0, 4, 1, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mask.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(mask.Canvas()->Pixels(1, 0), clWhite);
  EXPECT_EQ(mask.Canvas()->Pixels(3, 0), clBlack);
}

TEST(Fonts, HandlesCarryTheLogicalFont) {
  TFont font;
  font.SetName("Verdana");
  font.SetStyle({fsBold, fsItalic});
  LOGFONT lf;
  ASSERT_TRUE(GetObject(font.Handle(), lf));
  EXPECT_EQ(lf.lfFaceName, "Verdana");
  // The handle's logical font carries the -11 height of 8 points.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);

  lf.lfEscapement = 900;
  lf.lfWeight = FW_NORMAL;
  lf.lfHeight = -16;
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  HFONT rotated = CreateFontIndirect(lf);
  font.SetHandle(rotated);  // the font owns the handle now
  // SetHandle fires OnChange once and takes height, style and orientation from the handle's
  // logical font.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.Handle(), rotated);
  EXPECT_EQ(font.Orientation(), 900);
  EXPECT_EQ(font.Height(), -16);
  // FW_NORMAL drops bold; italic stays.
  EXPECT_EQ(font.Style(), TFontStyles{fsItalic});
  font.SetSize(20);
  EXPECT_NE(font.Handle(), nullptr);
  // GetObject on a null handle fails.
  EXPECT_FALSE(GetObject(nullptr, lf));
}

// Text is drawn as its characters, in every face and weight: no two letters
// become one sign (MS Sans Serif would draw "TM" as the trademark sign), so a
// line is as wide as its characters one after another, measured, laid out or
// drawn, and drawing a line a second time (from the kept glyphs) shows the
// same letters.
TEST(Canvas, TextIsDrawnAsItsCharactersInEveryFace) {
  const char* faces[] = {"MS Sans Serif", "Tahoma", "Arial", "Verdana", "Times New Roman", "Courier New"};
  const char* texts[] = {"DTM 2007", "fi ffl TM"};
  for (const char* face : faces) {
    for (bool bold : {false, true}) {
      for (const char* text : texts) {
        SCOPED_TRACE(testing::Message() << face << (bold ? " bold" : "") << ": " << text);
        auto surface = [&] {
          auto bitmap = Surface(120, 20);
          bitmap->Canvas()->Font()->SetName(face);
          bitmap->Canvas()->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
          bitmap->Canvas()->Brush()->SetStyle(bsClear);
          return bitmap;
        };
        auto apart = surface();
        int x = 2;
        // Each character is drawn alone, advancing by its own width, to build the reference image.
        for (const char ch : String(text)) {
          apart->Canvas()->TextOut(x, 2, String(1, ch));
          x += apart->Canvas()->TextWidth(String(1, ch));
        }
        auto whole = surface();
        // The whole string must be exactly as wide as its characters summed.
        EXPECT_EQ(whole->Canvas()->TextWidth(text), x - 2);
        TRect laidOut = Rect(0, 0, 0, 0);
        DrawText(whole->Canvas(), text, -1, laidOut, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(laidOut.Width(), x - 2);
        // The second round draws from glyphs the first kept and must show the same pixels.
        for (int round = 0; round < 2; ++round) {
          whole->Canvas()->TextOut(2, 2, text);
          EXPECT_TRUE(SamePixels(whole->Canvas(), apart->Canvas(), 120, 20)) << "round " << round;
          Clear(whole->Canvas());
        }
      }
    }
  }
}

// Letters of a script that joins them still join: an Arabic word drawn whole
// shows other shapes than its letters drawn one by one, right to left.
TEST(Canvas, JoiningScriptsStillJoinTheirLetters) {
  const String word = "\u0633\u0644\u0627\u0645";  // salam
  for (const char* face : {"Tahoma", "Verdana"}) {
    auto whole = Surface(80, 24), apart = Surface(80, 24);
    for (TBitmap* bitmap : {whole.get(), apart.get()}) {
      bitmap->Canvas()->Font()->SetName(face);
      bitmap->Canvas()->Font()->SetSize(12);
      bitmap->Canvas()->Brush()->SetStyle(bsClear);
    }
    whole->Canvas()->TextOut(2, 2, word);
    // Right to left, each letter two bytes long.
    int x = 2 + whole->Canvas()->TextWidth(word);
    for (size_t i = 0; i < word.size(); i += 2) {
      // The width of each letter is taken off before it is drawn, so each sits where it would in
      // the joined word.
      x -= apart->Canvas()->TextWidth(word.substr(i, 2));
      apart->Canvas()->TextOut(x, 2, word.substr(i, 2));
    }
    // Joined shapes differ from the lone letters, so the two images must not match.
    EXPECT_FALSE(SamePixels(whole->Canvas(), apart->Canvas(), 80, 24)) << face;
  }
}
