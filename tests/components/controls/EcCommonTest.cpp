/*
 * Tests the shared colour, text, frame and glyph helpers the controls draw with, plus version
 * checks by index and how a control streams a font of its own. Drawing tests use the EcDrawing
 * fixture. It switches themes off, paints a white 24-bit bitmap with Surface and reads single
 * pixels back with At, so each expectation is one concrete pixel of a known rectangle. Tests that
 * need the themed path switch themes on themselves, and TearDown switches them on again whatever
 * the test left. The colour tests fix numbers on an HSL scale where full saturation reads 240, and
 * check that the shade helpers clamp rather than wrap.
 */
#include "components/controls/EcCommon.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "components/controls/EcLabel.h"
#include "components/controls/EcPanel.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"
#include "support/StreamedText.h"

namespace {

// Casts the RGB macro's packed value to TColor so expectations compare by value with what the
// helpers return.
TColor Rgb(int R, int G, int B) { return static_cast<TColor>(RGB(R, G, B)); }

// A white 24-bit surface with themes off, so the classic paths draw.
class EcDrawing : public ::testing::Test {
protected:
  void SetUp() override { ThemeServices()->SetThemesEnabled(false); }
  void TearDown() override { ThemeServices()->SetThemesEnabled(true); }

  // Each call replaces FBitmap, so a canvas returned by an earlier call belongs to a destroyed
  // bitmap; the tests reassign c whenever they call again. The white fill gives every unpainted
  // pixel a known colour.
  TCanvas* Surface(int Width, int Height) {
    FBitmap = std::make_unique<TBitmap>(Width, Height);
    FBitmap->SetPixelFormat(pf24bit);
    TCanvas* c = FBitmap->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Width, Height));
    return c;
  }
  // Reads from the latest surface only, as a TColor comparable with clWhite and the Rgb values.
  TColor At(int X, int Y) { return FBitmap->Canvas()->Pixels(X, Y); }

  std::unique_ptr<TBitmap> FBitmap;
};

// Colour arithmetic on the classic scheme's colours (themes off).
class EcColors : public EcDrawing {};

}  // namespace

// Red pins the scale: full saturation reads 240 and its luminance 120, half of that. The classic
// clBtnFace gives hue 27, saturation 29 and luminance 194, and orange (255, 128, 0) gives hue 20,
// the value the similarity test relies on.
TEST_F(EcColors, HslConversionFollowsTheByteScale) {
  const THsl face = RgbToHsl(clBtnFace);
  EXPECT_EQ(face.Hue, 27);
  EXPECT_EQ(face.Saturation, 29);
  EXPECT_EQ(face.Luminance, 194);
  const THsl red = RgbToHsl(clRed);
  EXPECT_EQ(red.Hue, 0);
  EXPECT_EQ(red.Saturation, 240);
  EXPECT_EQ(red.Luminance, 120);
  EXPECT_EQ(HueOfColor(Rgb(255, 128, 0)), 20);
  EXPECT_EQ(HslToRgb(0, 240, 120), clRed);
  // The hue is divided by 239: pure blue's hue 160 leaves a trace of red.
  EXPECT_EQ(HslToRgb(160, 240, 120), Rgb(4, 0, 255));
  // Zero luminance gives black whatever the hue and saturation are.
  EXPECT_EQ(HslToRgb(100, 100, 0), clBlack);
  EXPECT_EQ(HslToRgb(239, 240, 120), clRed);  // sextant 6 counts as 0
}

// Each channel clamps, so 250 steps darker ends at black and lightening white stays white.
// AdjustColorLuminance picks darker or lighter by the sign of its amount, and zero returns the
// colour unchanged.
TEST_F(EcColors, ShadesClampInsteadOfWrapping) {
  EXPECT_EQ(DarkerColor(clBtnFace, 10), Rgb(203, 198, 188));
  EXPECT_EQ(DarkerColor(clBtnFace, 40), Rgb(175, 168, 153));
  EXPECT_EQ(DarkerColor(clBtnFace, 250), clBlack);
  EXPECT_EQ(LighterColor(clWhite, 10), clWhite);
  EXPECT_EQ(LighterColor(clBlack, 255), clWhite);
  EXPECT_EQ(AdjustColorLuminance(clBtnFace, -10), DarkerColor(clBtnFace, 10));
  EXPECT_EQ(AdjustColorLuminance(clBtnFace, 30), LighterColor(clBtnFace, 30));
  EXPECT_EQ(AdjustColorLuminance(clBtnFace, 0), clBtnFace);
}

TEST_F(EcColors, BlendSimilarityAndComplement) {
  // The weight runs 0..255 towards the first colour: 255 gives the first, 0 the second, and 128
  // between white and black gives 128 on each channel.
  EXPECT_EQ(BlendColors(clWhite, clBlack, 128), Rgb(128, 128, 128));
  EXPECT_EQ(BlendColors(clWhite, clBlack, 255), clWhite);
  EXPECT_EQ(BlendColors(clRed, clBlue, 0), clBlue);
  // Blending a colour with itself returns it at any weight, which also shows that clBtnFace here
  // is (212, 208, 200).
  EXPECT_EQ(BlendColors(clBtnFace, clBtnFace, 77), Rgb(212, 208, 200));
  // Hues 0 and 20 are not similar (strict limit); 0 and 19 are.
  EXPECT_FALSE(ColorsAreSimilar(clRed, Rgb(255, 128, 0)));
  EXPECT_TRUE(ColorsAreSimilar(clRed, Rgb(255, 120, 0)));
  EXPECT_FALSE(ColorsAreSimilar(clWhite, clBlack));
  // Both expectations fit a hue turned by 120 and wrapped at 240, with the second argument as the
  // luminance: red's hue 0 becomes 120, and hue 160 becomes 280 - 240 = 40.
  EXPECT_EQ(ComplementaryColor(clRed, 120), HslToRgb(120, 240, 120));
  EXPECT_EQ(ComplementaryColor(Rgb(0, 0, 255), 60), HslToRgb(40, 240, 60));
}

// With themes on and scheme 0 detected, gcsMSOffice has fixed start and stop colours, and its
// frame reuses them with dark as the stop and light as the start. gcsSystem is built from system
// colours. With themes off, gcsMSOffice falls back to clWindow as its start and to shades of
// clBtnFace for its frame.
TEST_F(EcColors, GradientStyleColoursFollowTheTheme) {
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(DetectXPColorScheme(), 0);
  const TGradientColors office = GetGradientStyleColors(gcsMSOffice);
  EXPECT_EQ(office.Start, Rgb(227, 239, 255));
  EXPECT_EQ(office.Stop, Rgb(153, 187, 234));
  const TGradientFrameColors officeFrame = GetGradientStyleFrameColors(gcsMSOffice);
  EXPECT_EQ(officeFrame.Dark, Rgb(153, 187, 234));
  EXPECT_EQ(officeFrame.Light, Rgb(227, 239, 255));
  const TGradientColors system = GetGradientStyleColors(gcsSystem);
  EXPECT_EQ(system.Start, clWindow);
  EXPECT_EQ(system.Stop, DarkerColor(clBtnFace, 10));
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(GetGradientStyleColors(gcsMSOffice).Start, clWindow);
  const TGradientFrameColors frame = GetGradientStyleFrameColors(gcsMSOffice);
  EXPECT_EQ(frame.Dark, DarkerColor(clBtnFace, 20));
  EXPECT_EQ(frame.Frame, DarkerColor(clBtnFace, 40));
  // Element 6 resolves to clBtnFace on the classic path and to a fixed colour once themes are on.
  EXPECT_EQ(GetThemeElementColor(6), clBtnFace);
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(GetThemeElementColor(6), Rgb(0, 70, 213));
  EXPECT_EQ(GetThemeElementColor(7), clWhite);
}

// A single ampersand is dropped, a doubled one collapses to one, a trailing one stays and a run of
// three keeps two; plain text passes through.
TEST(EcText, StripAccelCharsAndCentring) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {{"&File", "File"}, {"Save && Exit", "Save & Exit"}, {"Tail&", "Tail&"},
               {"&&&a", "&&a"},   {"", ""},                       {"plain", "plain"}};
  for (const auto& c : cases) EXPECT_EQ(StripAccelChars(c.In), c.Out) << c.In;
  // The leftover space is halved with integer division: (11 - 4) / 2 = 3, so the 4 x 4 box starts
  // at 3; (10 - 3) / 2 = 3 from Left 10 gives 13.
  EXPECT_EQ(RectCenteredIn(Rect(0, 0, 11, 11), 4, 4), Rect(3, 3, 7, 7));
  EXPECT_EQ(RectCenteredIn(Rect(10, 10, 20, 20), 3, 3), Rect(13, 13, 16, 16));
}

TEST(EcText, FontsAreMeasuredAndRotated) {
  TFont font;
  font.SetName("Tahoma");
  font.SetStyle({fsBold});
  EXPECT_TRUE(IsTrueTypeFont(&font));
  TEXTMETRIC metrics;
  MeasureCanvas()->Font()->Assign(&font);
  GetTextMetrics(MeasureCanvas(), metrics);
  // The line height is the measured canvas height plus two pixels.
  EXPECT_EQ(FontLineHeight(&font), metrics.tmHeight + 2);
  // Orientation is in tenths of a degree, so 90 becomes 900; the name and bold style carry over
  // into the rotated font.
  const auto rotated = MakeRotatedFontHandle(&font, 90);
  EXPECT_EQ(rotated->Orientation(), 900);
  EXPECT_EQ(rotated->Name(), "Tahoma");
  EXPECT_TRUE(rotated->Style().Contains(fsBold));
}

// clNone as the first colour leaves the top and left lines unpainted, yet the returned rect still
// steps in one pixel on all four sides.
TEST_F(EcDrawing, EdgeLinesSkipNoneButStillInset) {
  TCanvas* c = Surface(6, 6);
  const TRect inner = PaintEdgeLines(c, Rect(0, 0, 6, 6), clNone, clBlack, AllSides);
  EXPECT_EQ(inner, Rect(1, 1, 5, 5));
  EXPECT_EQ(At(0, 2), clWhite);
  EXPECT_EQ(At(2, 0), clWhite);
  EXPECT_EQ(At(5, 2), clBlack);
  EXPECT_EQ(At(2, 5), clBlack);
  // A bevel width of 2 on the left only paints columns 0 and 1 and moves only Left, to 2.
  EXPECT_EQ(PaintBevelEdges(c, Rect(0, 0, 6, 6), clRed, clRed, 2, TSides{sdLeft}), Rect(2, 0, 6, 6));
  EXPECT_EQ(At(1, 3), clRed);
  EXPECT_EQ(At(2, 3), clWhite);
}

TEST_F(EcDrawing, FrameStylesUseTheirColourTables) {
  TCanvas* c = Surface(8, 8);
  // fsRaised paints two rings, so the interior starts two pixels in. The outer ring is cl3DLight
  // at top-left and cl3DDkShadow at bottom-right; the inner ring is clBtnHighlight and
  // clBtnShadow.
  EXPECT_EQ(PaintFrameStyle(c, Rect(0, 0, 8, 8), fsRaised), Rect(2, 2, 6, 6));
  EXPECT_EQ(At(0, 3), ColorToRGB(cl3DLight));
  EXPECT_EQ(At(7, 3), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(At(1, 3), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(At(6, 3), ColorToRGB(clBtnShadow));
  // fsButtonDown paints its outer top-left in clBtnText and keeps clBtnShadow on the inner
  // bottom-right.
  PaintFrameStyle(c, Rect(0, 0, 8, 8), fsButtonDown);
  EXPECT_EQ(At(0, 3), ColorToRGB(clBtnText));
  EXPECT_EQ(At(6, 3), ColorToRGB(clBtnShadow));
  // fsNone paints nothing and returns the rect as given; fsStatus is one ring, with shadow at
  // top-left and highlight at bottom-right.
  EXPECT_EQ(PaintFrameStyle(c, Rect(0, 0, 8, 8), fsNone), Rect(0, 0, 8, 8));
  EXPECT_EQ(PaintFrameStyle(c, Rect(0, 0, 8, 8), fsStatus), Rect(1, 1, 7, 7));
  EXPECT_EQ(At(0, 3), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(7, 3), ColorToRGB(clBtnHighlight));
  const TColor face = Rgb(100, 150, 200);
  // The colour variant derives each ring from the face: the lowered outer ring uses darker 50 and
  // lighter 100, the inner ring darker 100 and lighter 50.
  PaintColorFrameStyle(c, Rect(0, 0, 8, 8), face, fsLowered);
  EXPECT_EQ(At(0, 3), DarkerColor(face, 50));
  EXPECT_EQ(At(7, 3), LighterColor(face, 100));
  EXPECT_EQ(At(1, 3), DarkerColor(face, 100));
  EXPECT_EQ(At(6, 3), LighterColor(face, 50));
}

TEST_F(EcDrawing, GrooveOnTheTopOnlyDrawsItsCornerPixels) {
  TCanvas* c = Surface(10, 10);
  // A groove on the top only is two full-width rows, shadow then highlight, corners included. Only
  // Top moves, by 2, and the left side stays white.
  EXPECT_EQ(PaintFrameStyleSides(c, Rect(0, 0, 10, 10), fsGroove, TSides{sdTop}), Rect(0, 2, 10, 10));
  const TColor u = ColorToRGB(clBtnShadow), w = ColorToRGB(clBtnHighlight);
  EXPECT_EQ(At(9, 0), u);
  EXPECT_EQ(At(0, 1), w);
  EXPECT_EQ(At(4, 0), u);
  EXPECT_EQ(At(4, 1), w);
  EXPECT_EQ(At(0, 4), clWhite);
}

TEST_F(EcDrawing, RoundedFlatFrameLeavesItsCornersOpen) {
  TCanvas* c = Surface(10, 8);
  // The three outer pixels of each corner stay white and the pixel diagonally inside, such as (1,
  // 1), is painted, which rounds the corner; the interior is two pixels in on every side.
  EXPECT_EQ(PaintRoundedFlatFrame(c, Rect(0, 0, 10, 8), clBlack, AllSides), Rect(2, 2, 8, 6));
  EXPECT_EQ(At(0, 0), clWhite);
  EXPECT_EQ(At(1, 0), clWhite);
  EXPECT_EQ(At(0, 1), clWhite);
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(2, 0), clBlack);
  EXPECT_EQ(At(7, 0), clBlack);
  EXPECT_EQ(At(8, 0), clWhite);
  EXPECT_EQ(At(9, 2), clBlack);
  EXPECT_EQ(At(8, 6), clBlack);
  EXPECT_EQ(At(0, 6), clWhite);
}

TEST_F(EcDrawing, OuterInnerBorderStacksFrameBandAndInnerFrame) {
  TCanvas* c = Surface(20, 20);
  TOuterInnerBorder border;
  border.Outer = fsFlatRounded;
  border.Transparent = true;
  border.FlatColor = clBlack;
  border.FlatColorAdjustment = 0;
  // Transparent, with no band width and no inner style, leaves only the rounded outer frame,
  // though the result still steps in two.
  EXPECT_EQ(PaintOuterInnerBorder(c, Rect(0, 0, 20, 20), border), Rect(2, 2, 18, 18));
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(2, 0), clBlack);
  EXPECT_EQ(At(2, 1), clWhite);  // no ring without a band or inner frame
  EXPECT_EQ(At(1, 5), clWhite);

  c = Surface(20, 20);
  border = {};
  border.Outer = fsFlat;
  border.BorderWidth = 2;
  border.BorderColor = clRed;
  border.Inner = fsFlat;
  border.RoundedInnerFlat = true;
  border.Sides = TSides{sdTop};
  border.FlatColor = clBlack;
  border.FlatColorAdjustment = 0;
  // The outer frame and the band follow Sides, so they sit on the top only, while the inner box
  // spans what is left on all sides. Top is 1 outer + 2 band + 1 inner = 4; each other side is 1,
  // from the inner box alone.
  EXPECT_EQ(PaintOuterInnerBorder(c, Rect(0, 0, 20, 20), border), Rect(1, 4, 19, 19));
  EXPECT_EQ(At(5, 0), clBlack);
  EXPECT_EQ(At(5, 1), clRed);
  EXPECT_EQ(At(5, 2), clRed);
  EXPECT_EQ(At(5, 3), clBlack);   // the inner box is drawn on every side
  EXPECT_EQ(At(0, 8), clBlack);
  EXPECT_EQ(At(0, 3), clWhite);   // without its corner pixels
  EXPECT_EQ(At(0, 19), clWhite);
}

TEST_F(EcDrawing, ControlFrameCoversTheClassicBorder) {
  TCanvas* c = Surface(12, 12);
  // fsFlat draws one pixel of red and fsFlatBold two; the yellow passed in the bold case does not
  // reach column 2, which stays white.
  PaintControlFrame(c, 12, 12, fsFlat, clWindow, clRed, AllSides, false);
  EXPECT_EQ(At(0, 5), clRed);
  EXPECT_EQ(At(1, 5), clWhite);
  c = Surface(12, 12);
  PaintControlFrame(c, 12, 12, fsFlatBold, clYellow, clRed, AllSides, false);
  EXPECT_EQ(At(1, 5), clRed);
  EXPECT_EQ(At(2, 5), clWhite);
}

TEST_F(EcDrawing, FlatCheckGlyphDrawsItsMarkPixels) {
  TCanvas* c = Surface(13, 13);
  const TFlatCheckColors colors{clNavy, clAqua, clSilver, clYellow, clWhite, clBlack, clRed};
  // With these arguments the frame pixels take the last colour, clRed. The mark is a stroke three
  // pixels tall: each table row gives a column and its top row, falling to row 7 at column 5 and
  // rising to row 3 at column 9, with white directly above and below.
  PaintFlatCheckGlyph(c, Rect(0, 0, 13, 13), 1, 0, colors, htsInterior, false);
  EXPECT_EQ(At(0, 0), clRed);
  EXPECT_EQ(At(12, 6), clRed);
  const int columns[7][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
  for (const auto& col : columns) {
    EXPECT_EQ(At(col[0], col[1] - 1), clWhite) << col[0];
    for (int row = 0; row < 3; ++row) EXPECT_EQ(At(col[0], col[1] + row), clBlack) << col[0];
    EXPECT_EQ(At(col[0], col[1] + 3), clWhite) << col[0];
  }
  // With htsFrame and the last flag set, pixel (1, 1) is a shade 20 darker than the fourth colour,
  // clYellow, while (3, 3) takes clBlack.
  PaintFlatCheckGlyph(c, Rect(0, 0, 13, 13), 2, 1, colors, htsFrame, true);
  EXPECT_EQ(At(1, 1), DarkerColor(clYellow, 20));
  EXPECT_EQ(At(3, 3), clBlack);
  // Here the frame is clNavy and two pixels wide on the left, since column 2 stays white.
  PaintFlatCheckGlyph(c, Rect(0, 0, 13, 13), 0, 2, colors, htsFrame, false);
  EXPECT_EQ(At(0, 0), clNavy);
  EXPECT_EQ(At(1, 5), clNavy);
  EXPECT_EQ(At(2, 5), clWhite);
}

TEST_F(EcDrawing, GlyphsFillTheirPolygonAndRestoreTheTools) {
  TCanvas* c = Surface(16, 16);
  c->Brush()->SetColor(clLime);
  c->Pen()->SetColor(clRed);
  // These arguments produce no pixels: the loop asserts that the whole 16 x 16 surface stays
  // white, and the caller's brush colour survives.
  PaintDirectionArrow(c, Rect(0, 0, 16, 16), 0, 4, false, true);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(x, y), clWhite);
  EXPECT_EQ(c->Brush()->Color(), clLime);
  PaintDropDownArrow(c, Rect(0, 0, 16, 16), 0, false, true);
  // Centre (8, 7) + 2: the classic triangle (8, 9) (5, 5) (12, 5).
  EXPECT_EQ(At(8, 7), clBlack);
  EXPECT_EQ(At(8, 11), clWhite);
  // The caller's lime brush and the solid pen style are both back after the arrow is drawn.
  EXPECT_EQ(c->Brush()->Color(), clLime);
  EXPECT_EQ(c->Pen()->Style(), psSolid);
  // With the last flag false the cross is drawn in clBtnShadow, which its centre pixel shows.
  PaintCloseCross(c, Rect(0, 0, 16, 16), 0, false, false);
  EXPECT_EQ(At(8, 7), ColorToRGB(clBtnShadow));
}

TEST_F(EcDrawing, DottedFocusFrameRewritesEverySecondPixel) {
  TCanvas* c = Surface(8, 8);
  // Every second border pixel changes, so (0, 1) does and (0, 2) does not; the interior is
  // untouched and the result is one pixel in.
  EXPECT_EQ(PaintDottedFocusFrame(c, Rect(0, 0, 8, 8)), Rect(1, 1, 7, 7));
  EXPECT_NE(At(0, 1), clWhite);
  EXPECT_EQ(At(0, 2), clWhite);
  EXPECT_NE(At(1, 0), clWhite);
  EXPECT_NE(At(7, 3), clWhite);
  EXPECT_EQ(At(3, 3), clWhite);
}

TEST_F(EcDrawing, XPGlyphsTakeTheThemedArrowColour) {
  // SetUp switched themes off, so this test switches them on before painting, and TearDown leaves
  // them on.
  ThemeServices()->SetThemesEnabled(true);
  TCanvas* c = Surface(16, 16);
  PaintDropDownArrow(c, Rect(0, 0, 16, 16), 1, false, true);
  // Centre (8, 7) + 4: the arrow's stem runs up from (8, 11).
  EXPECT_NE(At(8, 9), clWhite);
  // Similarity is checked rather than plain inequality, so an arrow drawn close to the window
  // colour would fail too.
  EXPECT_FALSE(ColorsAreSimilar(At(8, 9), clWindow));
}

TEST(EcText, AcceleratorOfACaption) {
  // The character after the first single ampersand comes back upper-cased, with doubled ones
  // skipped; a trailing ampersand, or none at all, gives 0.
  EXPECT_EQ(AccelCharOf("&File"), 'F');
  EXPECT_EQ(AccelCharOf("Save && e&xit"), 'X');
  EXPECT_EQ(AccelCharOf("Tail&"), 0);
  EXPECT_EQ(AccelCharOf("plain"), 0);
}

TEST(EcCommon, WindowsVersionsByIndex) {
  // Each version has at most one index that answers true, and Index -1 marks a version that no
  // index claims. The loop tries every index from -1 to 7, so every other index, -1 included, must
  // answer false.
  const struct {
    TWindowsVersionInfo Version;
    int Index;  // the one index that answers true
  } cases[] = {
      {{false, 4, 0}, 0},  {{true, 4, 0}, 1}, {{true, 3, 51}, 1}, {{false, 4, 10}, 2}, {{false, 4, 90}, 3},
      {{true, 5, 0}, 4},   {{true, 5, 1}, 5}, {{true, 5, 2}, 6},  {{true, 6, 1}, -1},  {{false, 5, 0}, -1},
  };
  for (const auto& c : cases)
    for (int index = -1; index <= 7; ++index)
      EXPECT_EQ(IsWindowsVersion(index, c.Version), index == c.Index && index >= 0)
          << c.Version.Major << "." << c.Version.Minor << " index " << index;
  // The system answers as Windows XP.
  EXPECT_TRUE(IsWindowsVersion(5));
  EXPECT_FALSE(IsWindowsVersion(1));
}

// A control's own font streams whole beside "ParentFont = False" and reads
// back; a parent's font is not written. Colours stream by their names.
TEST(EcCommonStreaming, AFontOfItsOwnStreamsWholeAndReadsBack) {
  // Both control classes go through the same checks, and each maker builds a fresh unowned
  // instance, once to write and once to read back.
  const std::function<std::unique_ptr<TControl>()> makers[] = {
      [] { return std::make_unique<TEcLabel>(nullptr); },
      [] { return std::make_unique<TEcPanel>(nullptr); },
  };
  for (const auto& make : makers) {
    std::unique_ptr<TControl> control = make();
    control->SetName("Control");
    // Before the font is touched the control follows its parent's font, so no Font. property is
    // written.
    EXPECT_EQ(testing_support::WrittenText(control.get()).find("Font."), String::npos);
    control->Font()->SetName("Tahoma");
    control->Font()->SetHeight(-13);
    control->Font()->SetColor(clMaroon);
    control->Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    control->SetColor(clInfoBk);
    const String text = testing_support::WrittenText(control.get());
    for (const char* line : {"  Color = clInfoBk", "  Font.Color = clMaroon",
                             "  Font.Height = -13", "  Font.Name = 'Tahoma'", "  Font.Style = [fsBold, fsItalic]",
                             "  ParentFont = False"})
      EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
    // Only the properties that were set are expected; Size, Charset and Pitch must not appear.
    for (const char* unstored : {"Font.Size", "Font.Charset", "Font.Pitch"})
      EXPECT_EQ(text.find(unstored), String::npos) << unstored;

    std::unique_ptr<TControl> copy = make();
    // Reads the written binary stream into a second control and checks that every property
    // survived, including ParentFont staying false.
    testing_support::ReadInto(testing_support::WrittenBytes(control.get()), copy.get());
    EXPECT_FALSE(copy->ParentFont());
    EXPECT_EQ(copy->Font()->Name(), "Tahoma");
    EXPECT_EQ(copy->Font()->Height(), -13);
    EXPECT_EQ(copy->Font()->Color(), clMaroon);
    EXPECT_EQ(copy->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(copy->Color(), clInfoBk);
  }
}
