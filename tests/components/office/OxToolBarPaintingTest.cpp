/*
 * Paints an Office-styled toolbar onto a white bitmap and checks single pixels. It covers the
 * gradient body, grip and right handle, the overflow chevron, a flat body, full-size dock colours,
 * where caption text starts, rounded borders, cut corners over the parent, and the hot handle,
 * body and caption indicator. Each check calls Painted, which redraws the surface, and then reads
 * pixels with At. Every test uses the fixture's toolbar of three 22×22 buttons, except the chevron
 * test, which swaps in a docked one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

// A toolbar of three buttons on a form, dressed by an Office styler.
class OxToolBarPainting : public ::testing::Test {
protected:
  // The toolbar belongs to the form. The buttons belong to the test through unique_ptr and are
  // only parented to the toolbar.
  void SetUp() override {
    Bar = new TOxToolBar(&Form);
    Bar->SetParent(&Form);
    Bar->SetToolBarStyler(&Styler);
    for (int i = 0; i < 3; ++i) {
      Buttons.push_back(std::make_unique<TTestToolButton>(nullptr, 22, 22));
      Buttons.back()->SetParent(Bar);
    }
  }
  void TearDown() override {
    // Each button is taken off the toolbar before the unique_ptrs destroy it, so the toolbar does
    // not go on holding buttons that have already been freed.
    for (auto& button : Buttons) button->SetParent(nullptr);
  }
  // Paints the toolbar onto a white bitmap of its size.
  TBitmap& Painted() { return PaintOnWhite(Bar, Surface); }
  // Reads Surface, so it shows only the last Painted call.
  TColor At(int X, int Y) { return Surface.Canvas()->Pixels(X, Y); }
  // Within a few steps of a fine gradient.
  static bool Near(TColor A, TColor B) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)) > 8) return false;
    return true;
  }
  // Counts the pixels of one colour in a rectangle that includes Top and Left but excludes Bottom
  // and Right.
  int CountIn(const TRect& R, TColor Color) {
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) count += At(x, y) == Color;
    return count;
  }

  TForm Form{nullptr};
  TOxToolBarOfficeStyler Styler{nullptr};
  TOxToolBar* Bar = nullptr;
  std::vector<std::unique_ptr<TTestToolButton>> Buttons;
  TBitmap Surface;
};

}  // namespace

TEST_F(OxToolBarPainting, BodyGripAndHandleTakeTheSchemesColours) {
  for (const TToolBarStyle style : {TToolBarStyle::bsOffice2003Blue, TToolBarStyle::bsOffice2003Olive,
                                    TToolBarStyle::bsOffice2003Classic, TToolBarStyle::bsWhidbeyStyle}) {
    Styler.SetStyle(style);
    TGradientBackground* body = Styler.Color();
    // With two steps, the vertical gradient becomes two flat bands. Row 5 falls in the first band,
    // and row 20 in the second whenever there is a second colour.
    body->SetSteps(2);
    Painted();
    const int s = static_cast<int>(style);
    // Two bands from top to bottom: the first in the first colour.
    ASSERT_EQ(body->Direction(), TGradientDirection::gdVertical) << s;
    EXPECT_EQ(At(40, 5), body->Color()) << s;
    if (body->ColorTo() != clNone) {
      EXPECT_NE(At(40, 20), body->Color()) << s;
    }
    // The grip dot's dark pixel sits at (3, 5), and its white shadow at (5, 7).
    EXPECT_EQ(At(3, 5), RGB(58, 58, 58)) << s;  // a grip dot with its white shadow
    EXPECT_EQ(At(5, 7), clWhite) << s;
    // The right handle's colour is sampled 6 pixels in from the right edge, on row 1.
    EXPECT_EQ(At(Bar->Width() - 6, 1), Styler.RightHandleColor()) << s;
  }
}

TEST_F(OxToolBarPainting, TheChevronShowsOnlyWhileControlsAreHidden) {
  // Only a docked toolbar overflows: one without a dock panel yet.
  for (auto& button : Buttons) button->SetParent(nullptr);
  TToolBarFixture docked;
  for (int i = 0; i < 3; ++i) docked.Add();
  Bar = docked.ToolBar.get();
  // Clearing ParentStyler makes the toolbar use this styler instead of the dock's.
  Bar->SetParentStyler(false);
  Bar->SetToolBarStyler(&Styler);
  // The chevron band covers rows 3 to 11 and the option arrow band covers rows 14 to 23, both in
  // the 10 columns next to the right edge.
  const TRect chevron{Bar->Width() - 11, 3, Bar->Width() - 1, 12};
  const TRect arrow{Bar->Width() - 11, 14, Bar->Width() - 1, 24};
  Painted();
  EXPECT_EQ(CountIn(chevron, clBlack), 0);
  EXPECT_GT(CountIn(arrow, clBlack), 0);
  // At a width of 70, exactly one control overflows, and the chevron appears.
  Bar->SetWidth(70);
  ASSERT_EQ(Bar->OverflowList().Count(), 1);
  Painted();
  EXPECT_GT(CountIn(TRect{Bar->Width() - 11, 3, Bar->Width() - 1, 12}, clBlack), 0);
  // Turning the option indicator off clears the arrow's band.
  Bar->SetShowOptionIndicator(false);
  Painted();
  EXPECT_EQ(CountIn(TRect{Bar->Width() - 11, 14, Bar->Width() - 1, 24}, clBlack), 0);
}

TEST_F(OxToolBarPainting, AToolBarWithoutGripOrGradientPaintsFlat) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  Styler.SetDragGripStyle(TDragGripStyle::dsNone);
  Styler.Color()->SetColorTo(clNone);
  Painted();
  // With no grip and no second colour, both the grip's spot and a low body pixel show the body
  // colour.
  EXPECT_EQ(At(3, 5), Styler.Color()->Color());
  EXPECT_EQ(At(40, 24), Styler.Color()->Color());
}

TEST_F(OxToolBarPainting, AFullSizeToolBarPaintsTheDockColours) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  Bar->SetFullSize(true);
  Painted();
  const TGradientBackground* dock = Styler.DockColor();
  // The dock's left-to-right gradient turned the other way: top to bottom.
  ASSERT_EQ(dock->Direction(), TGradientDirection::gdHorizontal);
  EXPECT_TRUE(Near(At(30, 0), dock->Color()));
  EXPECT_TRUE(Near(At(30, 25), dock->ColorTo()));
  // The top-right pixel equals the top-left one, so no corner is cut.
  EXPECT_EQ(At(Bar->Width() - 1, 0), At(0, 0));
  EXPECT_NE(At(Bar->Width() - 6, 2), Styler.RightHandleColor());  // no handle
}

TEST_F(OxToolBarPainting, TheCaptionTextStartsAfterTheGrip) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  Styler.CaptionAppearance()->SetCaptionColor(clWhite);
  Styler.CaptionAppearance()->SetCaptionColorTo(clWhite);
  Styler.CaptionAppearance()->SetCaptionBorderColor(clNone);
  Styler.CaptionAppearance()->SetCaptionTextColor(clBlack);
  Bar->SetCaption("Main");
  Bar->SetShowCaption(true);
  // The toolbar's 26 pixels plus the 16-pixel caption strip.
  ASSERT_EQ(Bar->Height(), 26 + 16);
  // Finds the leftmost column with a black pixel in rows 2 to 13 of the white caption, or returns
  // -1 if there is none.
  const auto firstInk = [this] {
    Painted();
    for (int x = 0; x < Bar->Width(); ++x)
      for (int y = 2; y < 14; ++y)
        if (At(x, y) == clBlack) return x;
    return -1;
  };
  const int withGrip = firstInk();
  EXPECT_GE(withGrip, 10);
  EXPECT_LE(withGrip, 12);
  Styler.SetDragGripStyle(TDragGripStyle::dsNone);
  // Removing the grip shifts the text 7 pixels to the left.
  EXPECT_EQ(firstInk(), withGrip - 7);
}

TEST_F(OxToolBarPainting, TheBorderIsRoundedUnlessTheEdgesAreSquare) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  Styler.SetBorderColor(clRed);
  Painted();
  EXPECT_EQ(At(30, 0), clRed);
  // With rounded edges, the corner pixel is cut, so the red border does not reach it. With square
  // edges, it does.
  EXPECT_NE(At(0, 0), clRed);
  Styler.SetRoundEdges(false);
  Painted();
  EXPECT_EQ(At(0, 0), clRed);
}

// A free toolbar has nothing painted behind it: its cut corners take the
// colour of what it stands on, in either look.
TEST_F(OxToolBarPainting, AFreeToolBarsCornersTakeItsParentsColour) {
  // The themes setting is global, so it is saved here and restored at the end of the test.
  const bool themes = ThemeServices()->ThemesEnabled();
  TPanel panel(nullptr);
  panel.SetParent(&Form);
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  Styler.SetBorderColor(clNone);
  ASSERT_TRUE(Styler.RoundEdges());
  struct TCase {
    bool Themes;
    TWinControl* Parent;
    TColor Color;
  };
  for (const TCase& c : {TCase{true, &Form, clBtnFace}, TCase{false, &Form, clBtnFace}, TCase{true, &panel, clTeal},
                         TCase{false, &panel, clTeal}}) {
    SCOPED_TRACE(testing::Message() << c.Themes << " " << c.Color);
    ThemeServices()->SetThemesEnabled(c.Themes);
    c.Parent->SetColor(c.Color);
    Bar->SetParent(c.Parent);
    Painted();
    // clBtnFace is a system colour, so it is resolved to RGB before comparing it with the pixels.
    const TColor behind = ColorToRGB(c.Color);
    const int r = Bar->Width() - 1, b = Bar->Height() - 1;
    // At each corner, the corner pixel and its two neighbours must show the parent's colour,
    // whether themes are on or off.
    for (const TPoint p : {TPoint{0, 0}, TPoint{1, 0}, TPoint{0, 1}, TPoint{0, b}, TPoint{1, b}, TPoint{0, b - 1},
                           TPoint{r, 0}, TPoint{r - 1, 0}, TPoint{r, 1}, TPoint{r, b}, TPoint{r - 1, b}, TPoint{r, b - 1}})
      EXPECT_EQ(At(p.X, p.Y), behind) << p.X << "," << p.Y;
    EXPECT_NE(At(2, 2), behind) << "only the corners are cut";
  }
  Bar->SetParent(&Form);
  ThemeServices()->SetThemesEnabled(themes);
}

TEST_F(OxToolBarPainting, TheHandleLightsUpUnderTheMouseAndWhenPressed) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  // A point on the right handle, 5 pixels in from the right edge.
  const TPoint onHandle{Bar->Width() - 5, 12};
  Bar->Perform(WM_MOUSEMOVE, 0, PointToLParam(onHandle));
  Painted();
  EXPECT_EQ(At(Bar->Width() - 6, 1), Styler.RightHandleColorHot());
  // A press over the handle shows the pressed colour. Releasing it and moving to (40, 12) brings
  // back the normal colour.
  Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(onHandle));
  Painted();
  EXPECT_EQ(At(Bar->Width() - 6, 1), Styler.RightHandleColorDown());
  Bar->Perform(WM_LBUTTONUP, 0, PointToLParam(onHandle));
  Bar->Perform(WM_MOUSEMOVE, 0, PointToLParam(TPoint{40, 12}));
  Painted();
  EXPECT_EQ(At(Bar->Width() - 6, 1), Styler.RightHandleColor());
}

TEST_F(OxToolBarPainting, ThePointerInsideBringsTheHotBody) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  Styler.ColorHot()->SetColor(clYellow);
  Styler.ColorHot()->SetColorTo(clNone);
  // The hot border is red, so row 0 shows whether the hot look reaches the border.
  Styler.SetBorderColorHot(clRed);
  Painted();
  EXPECT_NE(At(40, 12), clYellow);
  Bar->Perform(CM_MOUSEENTER);
  Painted();
  EXPECT_EQ(At(40, 12), clYellow);
  EXPECT_EQ(At(40, 0), clRed);
  Bar->Perform(CM_MOUSELEAVE);
  Painted();
  EXPECT_NE(At(40, 12), clYellow);
}

TEST_F(OxToolBarPainting, TheCaptionIndicatorFadesIntoItsHotFace) {
  Styler.SetStyle(TToolBarStyle::bsOffice2003Blue);
  TGlowButtonAppearance* glow = Styler.GlowButtonAppearance();
  // Every hot colour of the glow buttons is yellow, so the indicator's end colour is yellow
  // however the indicator paints its face.
  glow->SetColorHot(clYellow);
  glow->SetColorHotTo(clYellow);
  glow->SetColorMirrorHot(clYellow);
  glow->SetColorMirrorHotTo(clYellow);
  glow->SetBorderColorHot(clYellow);
  TCaptionAppearance* caption = Styler.CaptionAppearance();
  caption->SetCaptionColor(clBlue);
  caption->SetCaptionColorTo(clBlue);
  Styler.SetBorderColor(clBlue);
  Bar->SetShowRightHandle(false);
  Bar->SetShowCaption(true);
  ASSERT_TRUE(Bar->CaptionIndicatorShown());
  const TRect indicator = Bar->CaptionIndicatorRect();
  const TPoint middle{(indicator.Left + indicator.Right) / 2, (indicator.Top + indicator.Bottom) / 2};
  Bar->Perform(WM_MOUSEMOVE, 0, PointToLParam(middle));
  Painted();
  EXPECT_EQ(At(middle.X, middle.Y), clBlue);  // the fade starts from the caption's colour
  // ProcessUntil keeps repainting until the centre reaches yellow, which lets the fade run its
  // course.
  ASSERT_TRUE(testing_support::ProcessUntil([&] {
    Painted();
    return At(middle.X, middle.Y) == clYellow;
  }));
  // Leaving returns the indicator to blue at the next paint, with no fade back.
  Bar->Perform(CM_MOUSELEAVE);
  Painted();
  EXPECT_EQ(At(middle.X, middle.Y), clBlue);
}
