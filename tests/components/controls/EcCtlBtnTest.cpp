/*
 * Tests the repeat-click timer, press and release on an enabled or disabled button, the flat hot
 * border, the two-cell glyph and the arrow styles of TEcControlButton. The fixture puts a 17 x 21
 * button on a shown form and counts OnClick calls in Clicks. Tick drives the repeat timer by hand,
 * so no test waits on real time.
 */
#include "components/controls/EcCtlBtn.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"

#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"

namespace {

class EcControlButton : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 200, 100);
    Button = new TEcControlButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(10, 10, 17, 21);
    Button->OnClick = [this](TObject*) { ++Clicks; };
    Form->Show();
  }
  // One period of the repeat timer running out, as the clock would make it.
  void Tick() { Button->RepeatTimer()->OnTimer()(Button->RepeatTimer()); }

  std::unique_ptr<TForm> Form;
  TEcControlButton* Button = nullptr;
  int Clicks = 0;
};

// Two 10 x 10 cells, red and blue, on a fuchsia background that is left out.
std::unique_ptr<TBitmap> TwoCellGlyph() {
  auto glyph = std::make_unique<TBitmap>(20, 10);
  TCanvas* c = glyph->Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(Rect(0, 0, 20, 10));
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(2, 2, 8, 8));
  c->Brush()->SetColor(clBlue);
  c->FillRect(Rect(12, 2, 18, 8));
  glyph->SetTransparentColor(clFuchsia);
  return glyph;
}

}  // namespace

// The timer starts at 400 and a tick both clicks and drops it to 100; the release stops it and
// leaves the button up.
TEST_F(EcControlButton, HeldDownItRepeatsAfterTheInitialDelayThenEveryDelay) {
  Button->SetRepeatClicks(true);
  GuiTest::MouseDown(Button, {5, 5});
  ASSERT_NE(Button->RepeatTimer(), nullptr);
  EXPECT_TRUE(Button->RepeatTimer()->Enabled());
  EXPECT_EQ(Button->RepeatTimer()->Interval(), 400u);
  Tick();
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Button->RepeatTimer()->Interval(), 100u);
  Tick();
  EXPECT_EQ(Clicks, 2);
  GuiTest::MouseUp(Button, {5, 5});  // the release inside clicks once more
  EXPECT_EQ(Clicks, 3);
  EXPECT_FALSE(Button->RepeatTimer()->Enabled());
  EXPECT_FALSE(Button->Down());

  // A new press starts again from the initial delay; a release outside does not click.
  GuiTest::MouseDown(Button, {5, 5});
  EXPECT_EQ(Button->RepeatTimer()->Interval(), 400u);
  Tick();
  // One tick gives click 4, and the release at (40, 40), outside the 17 x 21 button, adds none.
  GuiTest::MouseUp(Button, {40, 40});
  EXPECT_EQ(Clicks, 4);
  EXPECT_FALSE(Button->RepeatTimer()->Enabled());
}

// Without SetRepeatClicks no timer is ever created, and a disabled button ignores both press and
// release.
TEST_F(EcControlButton, WithoutRepeatOnlyTheReleaseInsideClicks) {
  GuiTest::MouseDown(Button, {5, 5});
  EXPECT_TRUE(Button->Down());
  EXPECT_EQ(Button->RepeatTimer(), nullptr);
  GuiTest::MouseUp(Button, {5, 5});
  EXPECT_EQ(Clicks, 1);
  Button->SetEnabled(false);
  GuiTest::MouseDown(Button, {5, 5});
  GuiTest::MouseUp(Button, {5, 5});
  EXPECT_EQ(Clicks, 1);
}

// clBtnShadow appears only between CM_MOUSEENTER and CM_MOUSELEAVE.
TEST_F(EcControlButton, AFlatButtonShowsItsBorderOnlyWhileTheMouseIsOver) {
  Button->SetFlat(true);
  Button->SetColor(clWhite);
  EXPECT_EQ(Count(PaintOn(*Button, clWhite), Button->ClientRect(), clBtnShadow), 0);
  Button->Perform(CM_MOUSEENTER);
  EXPECT_GT(Count(PaintOn(*Button, clWhite), Button->ClientRect(), clBtnShadow), 0);
  Button->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(Count(PaintOn(*Button, clWhite), Button->ClientRect(), clBtnShadow), 0);
}

// The 20 x 10 glyph is read as two cells: an enabled button shows the red first cell, a disabled
// one the blue second cell, and fuchsia never shows.
TEST_F(EcControlButton, ATwoCellGlyphShowsItsSecondCellWhenDisabled) {
  Button->SetGlyph(TwoCellGlyph().get());
  EXPECT_EQ(Button->NumGlyphs(), 2);
  TCanvas* c = PaintOn(*Button, clWhite);
  EXPECT_GT(Count(c, Button->ClientRect(), clRed), 0);
  EXPECT_EQ(Count(c, Button->ClientRect(), clBlue), 0);
  EXPECT_EQ(Count(c, Button->ClientRect(), clFuchsia), 0);
  Button->SetEnabled(false);
  c = PaintOn(*Button, clWhite);
  EXPECT_EQ(Count(c, Button->ClientRect(), clRed), 0);
  EXPECT_GT(Count(c, Button->ClientRect(), clBlue), 0);
}

TEST_F(EcControlButton, ArrowStylesDrawTheirArrowInTheFace) {
  // Each style must put some clBtnText pixels into the face.
  for (TEcControlButtonStyle style : {cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown}) {
    Button->SetStyle(style);
    EXPECT_GT(Count(PaintOn(*Button, clWhite), Button->ClientRect(), clBtnText), 0) << style;
  }
}
