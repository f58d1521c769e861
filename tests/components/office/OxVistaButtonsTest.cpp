/*
 * Tests the page scroll button and the Vista button by driving mouse messages and sampling pixels
 * from a snapshot of the form. Both buttons get solid, distinct colours for each state, so a pixel
 * shows which state was painted. The lime form colour shows through wherever a button paints
 * nothing. The tests cover clicks (including a release outside the button, the right mouse button
 * and the disabled state), when a face is drawn, the outer corners for each button position, and
 * which way the arrow points.
 */
#include "components/office/OxVistaButtons.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/office/OxPaintUtils.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Messages.h"

namespace {

// Four distinct values, one per state. None of them is lime, so a sampled pixel maps back to one
// state or to the form.
constexpr TColor Normal = 0x0000C0, Hot = 0x00C000, Down = 0xC00000, Disabled = 0x808080;

// Solid colour sets, so that a pixel tells which one was painted.
void PaintSolid(TGlowButtonAppearance* A) {
  A->SetColor(Normal), A->SetColorTo(Normal), A->SetColorMirror(Normal), A->SetColorMirrorTo(Normal);
  A->SetColorHot(Hot), A->SetColorHotTo(Hot), A->SetColorMirrorHot(Hot), A->SetColorMirrorHotTo(Hot);
  A->SetColorDown(Down), A->SetColorDownTo(Down), A->SetColorMirrorDown(Down), A->SetColorMirrorDownTo(Down);
  A->SetColorDisabled(Disabled), A->SetColorDisabledTo(Disabled), A->SetColorMirrorDisabled(Disabled);
  A->SetColorMirrorDisabledTo(Disabled);
}

// The scroll button sits at the form's left edge and the Vista button at Left 40. Both are
// parented and coloured before the form is shown.
struct OxVistaButtonsTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxPageScrollButton* scroll = new TOxPageScrollButton(form.get());
  TOxVistaButton* vista = new TOxVistaButton(form.get());

  OxVistaButtonsTest() {
    form->SetBounds(100, 100, 300, 120);
    form->SetColor(clLime);
    scroll->SetParent(form.get());
    vista->SetParent(form.get());
    vista->SetLeft(40);
    PaintSolid(scroll->Appearance());
    PaintSolid(vista->Appearance());
    form->Show();
  }

  // A pixel of the form's surface, in Control's client coordinates.
  TColor PixelOf(TControl* Control, int X, int Y) {
    TBitmap shot;
    GuiTest::Snapshot(form.get(), shot);
    // Converts client coordinates to screen and then to the form's client area, because the
    // snapshot covers the whole form.
    const TPoint p = form->ScreenToClient(Control->ClientToScreen(Point(X, Y)));
    return shot.Canvas()->Pixels(p.X, p.Y);
  }
};

TEST_F(OxVistaButtonsTest, AReleaseAfterAPressClicksWhereverAndWithWhicheverButton) {
  for (TControl* button : {static_cast<TControl*>(scroll), static_cast<TControl*>(vista)}) {
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    GuiTest::MouseDown(button, Point(5, 5));
    // The press was inside the button, so the release outside it at (150, 80) still counts as a
    // click.
    GuiTest::MouseUp(button, Point(150, 80));
    EXPECT_EQ(clicks, 1) << "a release outside still clicks";
    GuiTest::ClickAt(button, Point(5, 5));
    EXPECT_EQ(clicks, 2);
    GuiTest::MouseDown(button, Point(5, 5), TMouseButton::mbRight);
    GuiTest::MouseUp(button, Point(5, 5), TMouseButton::mbRight);
    EXPECT_EQ(clicks, 3) << "the right button clicks too";
    button->SetEnabled(false);
    GuiTest::ClickAt(button, Point(5, 5));
    EXPECT_EQ(clicks, 3) << "a disabled button does not click";
  }
}

TEST_F(OxVistaButtonsTest, AVistaButtonShowsAFaceOnlyWhenHotPressedLatchedOrDisabled) {
  const int x = 11, y = 5;
  EXPECT_EQ(PixelOf(vista, x, y), clLime) << "idle: no face";
  vista->Perform(CM_MOUSEENTER);
  EXPECT_EQ(PixelOf(vista, x, y), Hot);
  // Latching paints the Down colour even while the mouse is over the button.
  vista->SetLatched(true);
  EXPECT_EQ(PixelOf(vista, x, y), Down);
  vista->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(PixelOf(vista, x, y), Down) << "a latched button stays pressed when the mouse leaves";
  // Unlatched first, so the disabled face is not masked by the latched Down colour.
  vista->SetLatched(false);
  vista->SetEnabled(false);
  EXPECT_EQ(PixelOf(vista, x, y), Disabled);
}

TEST_F(OxVistaButtonsTest, AScrollButtonAlwaysHasAFaceAndShowsTheParentOutsideItsOuterCorners) {
  EXPECT_EQ(PixelOf(scroll, 3, 3), Normal);
  const int right = scroll->Width() - 1;
  struct Case {
    TButtonPosition Position;
    bool Left, Right;
  } cases[] = {
      {TButtonPosition::bpStandalone, true, true},
      {TButtonPosition::bpLeft, true, false},
      {TButtonPosition::bpRight, false, true},
  };
  for (const Case& c : cases) {
    scroll->SetButtonPosition(c.Position);
    // Forces a repaint so the snapshot shows the new position.
    scroll->Invalidate();
    EXPECT_EQ(PixelOf(scroll, 0, 0) == clLime, c.Left) << static_cast<int>(c.Position);
    EXPECT_EQ(PixelOf(scroll, right, 0) == clLime, c.Right) << static_cast<int>(c.Position);
  }
}

TEST_F(OxVistaButtonsTest, TheArrowPointsTheWayItsDirectionSays) {
  const int cx = scroll->Width() / 2, cy = scroll->Height() / 2;
  // The arrow is drawn with black blended 50 with the border colour. The expected pen is computed
  // the same way, so it does not depend on the border colour.
  const TColor pen = BlendColor(clBlack, scroll->Appearance()->BorderColor(), 50);
  // By default the arrow points left: its tip is at (cx-1, cy) and its upper arm passes through
  // (cx+1, cy-2), while (cx-1, cy-2) stays clear.
  EXPECT_EQ(PixelOf(scroll, cx - 1, cy), pen) << "the left arrow's tip";
  EXPECT_EQ(PixelOf(scroll, cx + 1, cy - 2), pen);
  EXPECT_NE(PixelOf(scroll, cx - 1, cy - 2), pen);
  // Direction 2 mirrors every point about cx, giving the right-pointing arrow.
  scroll->SetArrowDirection(2);
  EXPECT_EQ(PixelOf(scroll, cx + 1, cy), pen) << "the right arrow's tip";
  EXPECT_EQ(PixelOf(scroll, cx - 1, cy - 2), pen);
  EXPECT_NE(PixelOf(scroll, cx + 1, cy - 2), pen);
}

}  // namespace
