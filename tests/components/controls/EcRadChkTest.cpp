/*
 * Tests for TEcCheckBox that use a shared fixture, which places one box at 120 by 17 pixels and
 * counts its OnClick calls. Keys arrive as raw WM_KEYDOWN and WM_KEYUP messages through Perform,
 * so state changes are checked without a message loop. Painting tests draw the box with PaintOn
 * from TEcPaintTest and sample single pixels. Glyph tests use strips whose nine cells each carry a
 * colour of their own, so a sampled pixel tells which cell was drawn. Only the last test shows a
 * real form and presses real keys, because moving focus needs one.
 */
#include "components/controls/EcRadChk.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"

#include "framework/controls/ActnList.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Themes.h"

namespace {

using S = TCheckBoxState;

class EcCheckBox : public TEcPaintTest {
protected:
  // The base SetUp runs first so the paint harness is ready before the box is sized and given its
  // handler.
  void SetUp() override {
    TEcPaintTest::SetUp();
    Box.SetBounds(0, 0, 120, 17);
    Box.SetCaption("Fullscreen");
    Box.SetColor(clBtnFace);
    // Every OnClick, from a key, a setter or a state change, bumps Clicks; tests reset or compare
    // it to count notifications.
    Box.OnClick = [this](TObject*) { ++Clicks; };
  }
  void Key(unsigned Msg, int VirtualKey) { Box.Perform(Msg, static_cast<WPARAM>(VirtualKey)); }
  // A full press is key down then key up. The escape test shows the press is armed on the down and
  // only takes effect on the up.
  void SpaceBar() {
    Key(WM_KEYDOWN, VK_SPACE);
    Key(WM_KEYUP, VK_SPACE);
  }

  TEcCheckBox Box{nullptr};
  int Clicks = 0;
};

// A strip of nine cells, cell i filled with a colour of its own.
TColor CellColor(int Cell) { return static_cast<TColor>(RGB(20 * Cell, 100, 50)); }

// With CellWidth 13 the strip is 117 by 13 and cell i spans x from 13*i to 13*i+13. CellColor
// gives red 0 to 160 in steps of 20, so no two cells share a colour.
std::unique_ptr<TBitmap> NineCellStrip(int CellWidth) {
  auto strip = std::make_unique<TBitmap>(9 * CellWidth, 13);
  for (int i = 0; i < 9; ++i) {
    strip->Canvas()->Brush()->SetColor(CellColor(i));
    strip->Canvas()->FillRect(Rect(i * CellWidth, 0, (i + 1) * CellWidth, 13));
  }
  return strip;
}

}  // namespace

// Without AllowGrayed a press toggles between checked and unchecked, and grayed goes to checked.
// With it the cycle is unchecked, grayed, checked, unchecked. Every press fires exactly one click.
TEST_F(EcCheckBox, PressCyclesThroughTheStates) {
  struct TCase {
    bool AllowGrayed;
    S From;
    S To;
  };
  const TCase cases[] = {
      {false, S::cbUnchecked, S::cbChecked}, {false, S::cbChecked, S::cbUnchecked},
      {false, S::cbGrayed, S::cbChecked},    {true, S::cbUnchecked, S::cbGrayed},
      {true, S::cbGrayed, S::cbChecked},     {true, S::cbChecked, S::cbUnchecked},
  };
  for (const TCase& c : cases) {
    Box.SetAllowGrayed(c.AllowGrayed);
    Box.SetState(c.From);
    // SetState can itself fire OnClick when it changes the state, so the count is cleared after it
    // and before the key press.
    Clicks = 0;
    SpaceBar();
    EXPECT_EQ(Box.State(), c.To) << c.AllowGrayed << " from " << static_cast<int>(c.From);
    EXPECT_EQ(Clicks, 1);
  }
}

// Only real changes click. Unchecked to unchecked and checked to checked fire nothing, while
// checked to grayed fires and leaves Checked false.
TEST_F(EcCheckBox, EveryRealChangeClicksOnce) {
  Box.SetChecked(false);
  EXPECT_EQ(Clicks, 0);
  Box.SetChecked(true);
  Box.SetChecked(true);
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(Box.Checked());
  Box.SetState(S::cbGrayed);
  EXPECT_FALSE(Box.Checked());
  EXPECT_EQ(Clicks, 2);
}

// Escape between key down and key up drops the pressed look and cancels the press, so the key up
// changes nothing. A later full press still works.
TEST_F(EcCheckBox, EscapeDisarmsTheSpaceBar) {
  Key(WM_KEYDOWN, VK_SPACE);
  EXPECT_TRUE(Box.ShowDown());
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_FALSE(Box.ShowDown());
  Key(WM_KEYUP, VK_SPACE);
  EXPECT_EQ(Box.State(), S::cbUnchecked);
  EXPECT_EQ(Clicks, 0);
  SpaceBar();
  EXPECT_EQ(Box.State(), S::cbChecked);
}

// A checked value pushed from a linked action sets the box but never fires OnClick.
TEST_F(EcCheckBox, ActionPushesCheckedWithoutClicking) {
  TAction action(nullptr);
  Box.SetAction(&action);
  action.SetChecked(true);
  EXPECT_TRUE(Box.Checked());
  EXPECT_EQ(Clicks, 0);
  // Detaching stops the box, which lives on in the fixture, from keeping a link to the local
  // action that is destroyed when the test ends.
  Box.SetAction(nullptr);
}

// A 117-pixel strip of nine cells gives 13 by 13 glyphs. The glyph sits at y 2, so the pixel at
// (6, 8) is the glyph's centre at (6, 6). Enabled unchecked must use cell 0, enabled grayed cell 2
// and disabled checked cell 7.
TEST_F(EcCheckBox, CustomStripCellsFollowStateAndEnabled) {
  auto strip = NineCellStrip(13);  // 117 pixels wide
  Box.SetCustomGlyphs(strip.get());
  EXPECT_TRUE(Box.UseCustomGlyphs());
  EXPECT_EQ(Box.GlyphWidth(), 13);
  EXPECT_EQ(Box.GlyphHeight(), 13);
  struct TCase {
    bool Enabled;
    S State;
    int Cell;
  };
  for (const TCase& c : {TCase{true, S::cbUnchecked, 0}, TCase{true, S::cbGrayed, 2}, TCase{false, S::cbChecked, 7}}) {
    Box.SetEnabled(c.Enabled);
    Box.SetState(c.State);
    TCanvas* canvas = PaintOn(Box, clWhite);
    EXPECT_EQ(canvas->Pixels(6, 8), ColorToRGB(CellColor(c.Cell))) << c.Cell;
  }
  // The strip is freed when the test ends, so the box is cleared of it first.
  Box.SetCustomGlyphs(nullptr);
  EXPECT_FALSE(Box.UseCustomGlyphs());
}

// A lime pixel in the strip is drawn in the window colour instead. The strip's (5, 5) lands at (5,
// 7) because the glyph starts at y 2, and its neighbour keeps cell 0's colour.
TEST_F(EcCheckBox, WinMaskColourOfTheStripShowsTheWindowColour) {
  auto strip = NineCellStrip(13);
  strip->Canvas()->SetPixels(5, 5, clLime);
  Box.SetCustomGlyphs(strip.get());
  TCanvas* canvas = PaintOn(Box, clWhite);
  EXPECT_EQ(canvas->Pixels(5, 2 + 5), ColorToRGB(clWindow));
  EXPECT_EQ(canvas->Pixels(6, 2 + 5), ColorToRGB(CellColor(0)));
}

// By default the glyph is the 13-pixel square at (0, 2), centred in the 17-pixel height.
// Left-justified text moves it to 120 - 13 = 107, with its check mark centre at 113. The caption
// ink must end before 107 - 4 + 1 = 104.
TEST_F(EcCheckBox, LeftJustifiedPutsTheGlyphAtTheRightEdge) {
  Box.SetChecked(true);
  EXPECT_EQ(Box.GetButtonRect(), Bounds(0, 2, 13, 13));
  TCanvas* canvas = PaintOn(Box, clWhite);
  EXPECT_EQ(canvas->Pixels(6, 8), ColorToRGB(clWindowText));  // the classic check mark
  Box.SetAlignment(TAlignment::taLeftJustify);
  EXPECT_EQ(Box.GetButtonRect(), Bounds(107, 2, 13, 13));
  canvas = PaintOn(Box, clWhite);
  EXPECT_EQ(canvas->Pixels(0, 7), ColorToRGB(clBtnFace)) << "no glyph frame at the left";
  EXPECT_NE(canvas->Pixels(107, 7), ColorToRGB(clBtnFace));
  EXPECT_EQ(canvas->Pixels(113, 8), ColorToRGB(clWindowText));
  // The caption stays left of the glyph.
  EXPECT_LT(Ink(canvas, Rect(0, 0, 107, 17), clWindowText).Right, 107 - 4 + 1);
}

// With hot tracking on, the box's frame is drawn in FrameColor at the glyph's left edge, and
// HighlightColor shows somewhere inside the glyph.
TEST_F(EcCheckBox, FlatLookUsesTheFrameAndHighlightColours) {
  Box.SetHotTrack(true);
  Box.SetFrameColor(clMaroon);
  Box.SetHighlightColor(clGreen);
  Box.SetChecked(true);
  TCanvas* canvas = PaintOn(Box, clWhite);
  EXPECT_EQ(canvas->Pixels(0, 8), ColorToRGB(clMaroon));
  EXPECT_GT(Count(canvas, Bounds(1, 3, 11, 11), clGreen), 0);
}

// With themes on, the checked glyph's centre is neither the button face nor olive, so the theme
// painted something there.
TEST_F(EcCheckBox, ThemedGlyphIsDrawnByTheTheme) {
  ThemeServices()->SetThemesEnabled(true);
  Box.SetChecked(true);
  TCanvas* canvas = PaintOn(Box, clWhite);
  EXPECT_NE(canvas->Pixels(6, 8), ColorToRGB(clBtnFace));
  EXPECT_NE(canvas->Pixels(6, 8), ColorToRGB(clOlive));
}

// A controller with a visible frame turns HotTrack on. With an empty notification set the box
// keeps its own frame colour, while a box left at default notifications takes the controller's
// navy.
TEST_F(EcCheckBox, VisibleFrameControllerSwitchesHotTrackOn) {
  TEcFrameController controller(nullptr);
  controller.SetFrameVisible(true);
  controller.SetFrameColor(clNavy);
  Box.SetFrameControllerNotifications({});
  Box.SetFrameController(&controller);
  EXPECT_TRUE(Box.HotTrack());
  EXPECT_EQ(Box.FrameColor(), clBtnShadow);
  TEcCheckBox taking(nullptr);
  taking.SetFrameController(&controller);
  EXPECT_EQ(taking.FrameColor(), clNavy);
  // Both boxes outlive the controller at the end of the test, so both are detached from it.
  Box.SetFrameController(nullptr);
  taking.SetFrameController(nullptr);
}

// Return leaves focus where it is until TabOnEnter is set, then moves it to the next box. The form
// owns both boxes and frees them.
TEST_F(EcCheckBox, EnterMovesOnWithTabOnEnter) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* first = new TEcCheckBox(&form);
  auto* second = new TEcCheckBox(&form);
  first->SetParent(&form);
  second->SetParent(&form);
  second->SetTop(30);
  form.Show();
  first->SetFocus();
  GuiTest::PressKey(VK_RETURN);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(first->Focused());
  first->SetTabOnEnter(true);
  GuiTest::PressKey(VK_RETURN);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(second->Focused());
}
