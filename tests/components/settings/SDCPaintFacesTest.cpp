/*
 * Paints borders, drop-down arrows, button faces, glyph-and-caption layouts and effect captions
 * onto off-screen bitmaps, then checks the rectangles handed back and chosen pixels. TSDCPaintTest
 * turns themes off in SetUp, so classic paths run unless a test turns them on. Blank replaces the
 * shared FSurface before each paint, and Count tallies one colour over it, so Count always reads
 * the surface from the latest Blank. The placement and reference-rectangle tests work against the
 * desktop and the screen instead of a surface.
 */
#include "components/settings/SDCPaintFaces.h"

#include <gtest/gtest.h>

#include "SDCPaintProbe.h"
#include "components/settings/SDCButtonLayout.h"
#include "components/settings/SDCFxCaption.h"
#include "components/settings/SDCPaintRoutines.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"

using namespace SDCPaintRoutines;

namespace {

class SDCPaintFaces : public TSDCPaintTest {
protected:
  // Fuchsia is the default fill because no face or border paints it, so any pixel still fuchsia
  // was left untouched.
  TCanvas* Blank(int W, int H, TColor Color = clFuchsia) {
    FSurface = std::make_unique<TBitmap>(W, H);
    FSurface->Canvas()->Brush()->SetColor(Color);
    FSurface->Canvas()->FillRect(Rect(0, 0, W, H));
    return FSurface->Canvas();
  }
  // Count compares against ColorToRGB(Color), so system colours such as clGrayText are matched by
  // their current RGB value.
  int Count(TColor Color) {
    int n = 0;
    for (int y = 0; y < FSurface->Height(); ++y)
      for (int x = 0; x < FSurface->Width(); ++x) n += FSurface->Canvas()->Pixels(x, y) == ColorToRGB(Color);
    return n;
  }
};

}  // namespace

TEST_F(SDCPaintFaces, BorderStylesShrinkTheRectangleByTheirEdges) {
  struct Case {
    TSDCBorderStyle style;
    int left, top, right, bottom;
  };
  // Each row gives how many pixels the style eats from each edge. For example, lsRaisedspb takes 1
  // from left and top and 2 from right and bottom, leaving Rect(1, 1, 18, 18) out of 20 by 20.
  const Case cases[] = {
      {lsNone, 0, 0, 0, 0},        {lsSingle, 1, 1, 0, 0},       {lsLowered, 2, 2, 2, 2},
      {lsRaised, 2, 2, 2, 2},      {lsRaisedspb, 1, 1, 2, 2},    {lsLoweredspb, 2, 2, 1, 1},
      {lsRaisedExt, 0, 0, 2, 2},   {lsLoweredExt, 2, 2, 2, 2},   {lsFrameInset, 2, 2, 2, 2},
      {lsFrameOffset, 2, 2, 2, 2}, {lsWindowBorder, 0, 0, 2, 2}, {lsSingleRaised, 1, 1, 1, 1},
      {lsSingleLowered, 1, 1, 1, 1}, {lsDoubleRaised, 2, 2, 2, 2}, {lsDoubleLowered, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    TCanvas* canvas = Blank(20, 20);
    TRect r = Rect(0, 0, 20, 20);
    EXPECT_TRUE(DrawBorderStyle(canvas, r, c.style));
    EXPECT_EQ(r, Rect(c.left, c.top, 20 - c.right, 20 - c.bottom)) << int(c.style);
    // The centre must stay fuchsia, so a border draws only its edges and never fills. Pixel (19,
    // 10) on the right edge is painted by every style but lsNone.
    EXPECT_EQ(canvas->Pixels(10, 10), clFuchsia) << int(c.style);
    EXPECT_EQ(canvas->Pixels(19, 10) != clFuchsia, c.style != lsNone) << int(c.style);
  }
}

TEST_F(SDCPaintFaces, DropDownArrowSizes) {
  // Sizes 1 and 16 both draw nothing, so only sizes in between produce an arrow.
  for (int size : {1, 16}) {
    DrawDropDownArrow(Blank(40, 40), 2, 2, true, true, clBlack, size);
    EXPECT_EQ(Count(clBlack), 0) << size;
  }
  DrawDropDownArrow(Blank(40, 40), 2, 2, true, true, clBlack, 3);
  // Size 3 gives rows 5, 3 and 1 pixels wide starting at (2, 2), which is 9 pixels. The centre of
  // the 5-pixel row at x = 2 to 6 is x = 4, and the third row is y = 4, which is where the tip
  // lies.
  EXPECT_EQ(Count(clBlack), 5 + 3 + 1);
  EXPECT_EQ(FSurface->Canvas()->Pixels(4, 4), clBlack);  // the tip
  // With the enabled argument false, the same 9 pixels are drawn in clGrayText and the colour
  // argument is ignored.
  DrawDropDownArrow(Blank(40, 40), 2, 2, false, true, clBlack, 3);
  EXPECT_EQ(Count(clBlack), 0);
  EXPECT_EQ(Count(clGrayText), 9);
}

TEST_F(SDCPaintFaces, ClassicFacesByStyleAndState) {
  struct Case {
    TSDCUserButtonStyle style;
    int state;
    unsigned flags;
    TRect content;      // what the face hands back of (0, 0, 40, 20)
    bool filled;        // the face colour fills the middle
    bool blackCorner;   // the default frame at (0, 0)
  };
  // The content rectangle is what is left of (0, 0, 40, 20) for a caption. State 4 moves it one
  // pixel right and down compared with state 0. The default and focused flags draw the
  // clWindowFrame corner on every style shown here except ubsWin31.
  const Case cases[] = {
      {ubsWin40, 0, bfNormal, Rect(3, 3, 37, 17), true, false},
      {ubsWin40, 0, bfNormal | bfDefault, Rect(3, 3, 37, 17), true, true},
      {ubsWin40, 4, bfNormal | bfDefault, Rect(4, 4, 38, 18), true, true},
      {ubsFlat, 0, bfNormal | bfFocused, Rect(3, 3, 37, 17), true, true},
      {ubsExplorer, 0, bfNormal, Rect(3, 3, 37, 17), false, false},
      {ubsWin31, 0, bfNormal | bfFocused, Rect(3, 3, 37, 17), true, false},  // corners in button face
  };
  for (const Case& c : cases) {
    TCanvas* canvas = Blank(40, 20);
    TRect r = Rect(0, 0, 40, 20);
    // A false return means no theme was used to paint, which holds for every classic case here.
    EXPECT_FALSE(DrawButtonFace(canvas, false, nullptr, clRed, c.flags, c.state, c.style, r));
    EXPECT_EQ(r, c.content) << int(c.style);
    EXPECT_EQ(canvas->Pixels(20, 10) == clRed, c.filled) << int(c.style);
    EXPECT_EQ(canvas->Pixels(0, 0) == ColorToRGB(clWindowFrame), c.blackCorner) << int(c.style);
  }
}

TEST_F(SDCPaintFaces, OfficeFacesLightUpWhenHot) {
  TCanvas* canvas = Blank(40, 20);
  TRect r = Rect(0, 0, 40, 20);
  // State 3 on ubsOffice ignores the red face colour and paints fixed colours, a light fill with a
  // darker frame, and shrinks the content by 4 on each side.
  DrawButtonFace(canvas, false, nullptr, clRed, bfNormal, 3, ubsOffice, r);
  EXPECT_EQ(canvas->Pixels(20, 10), RGB(214, 223, 247));
  EXPECT_EQ(canvas->Pixels(0, 0), RGB(49, 105, 198));
  EXPECT_EQ(r, Rect(4, 4, 38, 18));
  canvas = Blank(40, 20);
  r = Rect(0, 0, 40, 20);
  // The transparent Office style leaves the middle as it was at state 0. The plain Office style
  // painted next fills it with the face colour.
  DrawButtonFace(canvas, false, nullptr, clRed, bfNormal, 0, ubsOfficeTransp, r);
  EXPECT_EQ(canvas->Pixels(20, 10), clFuchsia);
  DrawButtonFace(canvas, false, nullptr, clRed, bfNormal, 0, ubsOffice, r);
  EXPECT_EQ(canvas->Pixels(20, 10), clRed);
}

TEST_F(SDCPaintFaces, ThemedFaceNeedsTheFlagAndAHandle) {
  ThemeServices()->SetThemesEnabled(true);
  HTHEME theme = OpenThemeData(nullptr, "BUTTON");
  ASSERT_NE(theme, nullptr);
  TCanvas* canvas = Blank(40, 20);
  TRect r = Rect(0, 0, 40, 20);
  // The theme handle is used only when bfThemed is set. With the flag the face is themed and the
  // call returns true; without it the call returns false.
  EXPECT_TRUE(DrawButtonFace(canvas, false, theme, clRed, bfNormal | bfThemed, 0, ubsWin40, r));
  EXPECT_NE(canvas->Pixels(20, 10), clFuchsia);
  r = Rect(0, 0, 40, 20);
  EXPECT_FALSE(DrawButtonFace(canvas, false, theme, clRed, bfNormal, 0, ubsWin40, r));
  CloseThemeData(theme);
}

TEST_F(SDCPaintFaces, LayoutSpacingOnlyBetweenTwoParts) {
  TCanvas* canvas = Blank(200, 60);
  TBitmap glyph(16, 16);
  TSDCGlyphTextLayout layout;
  layout.SetSpacing(7);
  layout.SetAlignText2Glyph(taRight);
  TSDCLayoutRects rects;
  // With an empty caption the gap between the glyph's right edge and the caption's left edge is 1,
  // so the spacing of 7 is not added.
  DrawGlyphTextLayout(canvas, "", nullptr, &rects, 0, glEnabled | glMeasureOnly, false, true, false, &layout, clNone,
                      nullptr, Rect(0, 0, 16, 16), glyph.Canvas(), Rect(0, 0, 200, 60));
  EXPECT_EQ(rects.Caption.Left - rects.Glyph.Right, 1);
  DrawGlyphTextLayout(canvas, "Go", nullptr, &rects, 0, glEnabled | glMeasureOnly, false, true, false, &layout,
                      clNone, nullptr, Rect(0, 0, 16, 16), glyph.Canvas(), Rect(0, 0, 200, 60));
  // With a caption as well as a glyph the gap is spacing plus 1, so 8.
  EXPECT_EQ(rects.Caption.Left - rects.Glyph.Right, 7 + 1);
  EXPECT_EQ(Count(clBlack), 0);  // measuring draws nothing
}

TEST_F(SDCPaintFaces, ArrowRoomWidensTheCaptionSide) {
  TCanvas* canvas = Blank(200, 60);
  TSDCButtonLayout layout;
  TSDCLayoutRects plain, arrowed;
  DrawGlyphTextLayout(canvas, "Go", nullptr, &plain, 0, glEnabled | glMeasureOnly, false, true, false, &layout,
                      clNone, nullptr, TRect{}, nullptr, Rect(0, 0, 200, 60));
  layout.SetArrow(true);
  layout.SetArrowPosition(apLeftText);
  DrawGlyphTextLayout(canvas, "Go", nullptr, &arrowed, 0, glEnabled | glMeasureOnly, false, true, false, &layout,
                      clNone, nullptr, TRect{}, nullptr, Rect(0, 0, 200, 60));
  // The room is 8 pixels. The test reads it as arrow width 2 × 3 − 1 plus a 3-pixel gap.
  const int room = 2 * 3 - 1 + 3;
  EXPECT_EQ(arrowed.Caption.Width(), plain.Caption.Width());
  // The whole block is centred, so it shifts left by room / 2 = 4, and the caption moves right
  // past the arrow by 8. The net result is plain.Caption.Left + 4, with the width unchanged.
  EXPECT_EQ(arrowed.Caption.Left, plain.Caption.Left - room / 2 + room);  // centred block, caption after the arrow
}

TEST_F(SDCPaintFaces, WindowPlacementStaysOnTheDesktop) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  const TRect desktop = Screen->DesktopRect();
  PositionWindowIn(&form, desktop, bpBottomRight);
  EXPECT_EQ(form.Left(), desktop.Right - 200);
  EXPECT_EQ(form.Top(), desktop.Bottom - 100);
  // A target rectangle reaching past the desktop's right edge is pulled back, and the form keeps
  // its 200-pixel width.
  PositionWindowIn(&form, Rect(desktop.Right - 50, 0, desktop.Right + 100, 300), bpTopLeft);
  EXPECT_EQ(form.Left(), desktop.Width() - 200);
  // A target wholly above and left of the desktop puts the form at the desktop's top-left corner,
  // still 200 wide.
  PositionWindowIn(&form, Rect(-500, -500, 0, 0), bpCenter);
  EXPECT_EQ(form.Left(), desktop.Left);
  EXPECT_EQ(form.Top(), desktop.Top);
  EXPECT_EQ(form.Width(), 200);
}

TEST_F(SDCPaintFaces, ReferenceRectangles) {
  const TRect screen = Rect(0, 0, Screen->Width(), Screen->Height());
  EXPECT_EQ(DialogReferenceRect(brScreen), screen);
  EXPECT_EQ(DialogReferenceRect(brScreenWorkArea), Screen->WorkAreaRect());
  // With no main form, brMainForm falls back to the full screen rectangle.
  ASSERT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(DialogReferenceRect(brMainForm), screen);
}

TEST_F(SDCPaintFaces, EffectLayersAndTheirDepth) {
  struct Case {
    TSDCThreeDStyle style;
    int depth;           // light 2, shadow 3
    bool shadowDrawn;
  };
  // The depth added is the light depth, the shadow depth, or both for tdRaisedShadow (2 + 3 = 5).
  // tdOutline adds the shadow depth without drawing a blue shadow.
  const Case cases[] = {{tdNone, 0, false},       {tdSunken, 2, false},   {tdRaisedShadow, 5, true},
                        {tdShadow, 3, true},      {tdOutline, 3, false},  {tdExtrude, 3, true}};
  for (const Case& c : cases) {
    TSDC3DCaption effect;
    effect.SetStyle(c.style);
    effect.SetLightDepth(2);
    effect.SetShadowDepth(3);
    effect.SetShadowColor(clBlue);
    effect.SetLightColor(clYellow);
    TRect r = Rect(0, 0, 10, 10);
    AddEffectDepth(&effect, r);
    EXPECT_EQ(r, Rect(0, 0, 10 + c.depth, 10 + c.depth)) << int(c.style);
    TCanvas* canvas = Blank(80, 30, clWhite);
    canvas->Font()->SetColor(clBlack);
    // The black text must appear in every style, tdNone included, so an effect never replaces the
    // caption.
    DrawEffectCaption(canvas, "WWW", &effect, nullptr, glEnabled, 0, Rect(2, 2, 80, 30));
    EXPECT_EQ(Count(clBlue) > 0, c.shadowDrawn) << int(c.style);
    EXPECT_GT(Count(clBlack), 0) << int(c.style);
  }
}

namespace {

// "I" in a large bold font drawn in black on white with an effect caption
// of the style and angle, its position moved by Shift pixels; the pen the
// caller had (red, one pixel wide) must come back.
std::unique_ptr<TBitmap> CaptionI(TSDCThreeDStyle Style, int Angle, int Shift) {
  // The 120 by 120 surface gives a 64-pixel bold "I" room to sit at PosXY when turned 90 degrees.
  auto surface = std::make_unique<TBitmap>(120, 120);
  TCanvas* canvas = surface->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 120, 120));
  canvas->Font()->SetName("Tahoma");
  canvas->Font()->SetHeight(-64);
  canvas->Font()->SetStyle({fsBold});
  canvas->Font()->SetColor(clBlack);
  canvas->Pen()->SetColor(clRed);
  canvas->Pen()->SetWidth(1);
  TSDCFxCaption effect;
  effect.SetStyle(Style);
  effect.SetShadowDepth(3);
  effect.SetAngle(Angle);
  effect.SetPosXY(static_cast<std::uint16_t>(10 + Shift), static_cast<std::uint16_t>(110 + Shift));
  DrawEffectCaption(canvas, "I", &effect, nullptr, glEnabled, DT_NOCLIP, Rect(10 + Shift, 10 + Shift, 120, 120));
  // The caller's red one-pixel pen must survive the outline stroke.
  EXPECT_EQ(canvas->Pen()->Color(), clRed);
  EXPECT_EQ(canvas->Pen()->Width(), 1);
  return surface;
}

// Pixels black in A and white in B.
int BlackOnlyIn(TBitmap& A, TBitmap& B) {
  // Both bitmaps must be the same size; the loop reads B at A's coordinates.
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      n += A.Canvas()->Pixels(x, y) == clBlack && B.Canvas()->Pixels(x, y) == clWhite;
  return n;
}

}  // namespace

// An outlined caption is the text's outline stroked S pixels wide where
// the filled text would be (moved by S div 2): hollow inside the stem and
// wider than it, turned or not.
TEST_F(SDCPaintFaces, OutlinedCaptionsAreHollowAtEveryAngle) {
  for (int angle : {0, 90}) {
    const std::unique_ptr<TBitmap> outline = CaptionI(tdOutline, angle, 0);
    // 3 / 2 is 1 in integer division, so the filled "I" is moved one pixel, matching the outline's
    // stroke width of 3 from SetShadowDepth.
    const std::unique_ptr<TBitmap> filled = CaptionI(tdNone, angle, 3 / 2);
    // More than 20 pixels black only in the filled text means the outline is hollow inside the
    // stem. More than 20 black only in the outline means the stroke reaches past the stem.
    EXPECT_GT(BlackOnlyIn(*filled, *outline), 20) << angle << ": hollow inside";
    EXPECT_GT(BlackOnlyIn(*outline, *filled), 20) << angle << ": the stroke reaches outside";
  }
}

TEST_F(SDCPaintFaces, DisabledCaptionTakesTheGreyText) {
  TSDC3DCaption effect;
  TCanvas* canvas = Blank(80, 30, clWhite);
  canvas->Font()->SetColor(clBlack);
  // Flags of 0 leave out glEnabled. Under the default disabled style no black is drawn and
  // clGrayText is used instead.
  DrawEffectCaption(canvas, "WWW", &effect, nullptr, 0, 0, Rect(2, 2, 80, 30));
  EXPECT_EQ(Count(clBlack), 0);
  EXPECT_GT(Count(clGrayText), 0);
  // With dsNone, a disabled caption is drawn in its own font colour, black.
  effect.SetDisabledStyle(dsNone);
  DrawEffectCaption(Blank(80, 30, clWhite), "WWW", &effect, nullptr, 0, 0, Rect(2, 2, 80, 30));
  EXPECT_GT(Count(clBlack), 0);
}

TEST(SDCPaintRoutinesText, EmptyTextsAreNull) {
  const String text = "Title";
  const std::u16string wide = u"Title";
  // An empty string gives nullptr. Any other string gives a pointer to its own buffer, compared
  // here by address.
  EXPECT_EQ(TextOrNull(""), nullptr);
  EXPECT_EQ(TextOrNull(text), text.c_str());
  EXPECT_EQ(WideTextOrNull(u""), nullptr);
  EXPECT_EQ(WideTextOrNull(wide), wide.c_str());
}
