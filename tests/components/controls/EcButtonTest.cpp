/*
 * Tests the enhanced push button and bitmap button: mouse and Space presses, grouped down states,
 * Return and Escape routing, kind presets, painting in three looks, and form streaming. The
 * fixture puts every button on one form with Add, counts clicks through Counted, and uses Show to
 * size, show and settle the form before any input is simulated. Painting is checked through the
 * PaintOn and Count helpers on known pixels. Streaming is checked through the written-text and
 * byte helpers, with a copy read back.
 */
#include "components/controls/EcButton.h"
#include "components/controls/EcRadChk.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"
#include "support/ButtonHoldWalk.h"
#include "support/StreamedText.h"

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/ImgList.h"

namespace {

class EcButtons : public TEcPaintTest {
protected:
  // Creates a T with the form as owner and parent, then sets its bounds and caption; T defaults to
  // TEcButton, and tests pass TEcBitBtn or a subclass to get that type back.
  template <class T = TEcButton>
  T* Add(const TRect& R, const String& Caption = "Save Notes") {
    auto* control = new T(Form.get());
    control->SetBoundsRect(R);
    control->SetCaption(Caption);
    control->SetParent(Form.get());
    return control;
  }
  // The lambda holds Clicks by reference, so the counter must outlive every click the button still
  // receives.
  void Counted(TEcButton* Button, int& Clicks) {
    Button->OnClick = [&Clicks](TObject*) { ++Clicks; };
  }
  // Processing pending events after showing lets later simulated input and focus changes reach a
  // laid-out, visible form.
  void Show() {
    Form->SetBounds(0, 0, 300, 200);
    Form->Show();
    GuiTest::ProcessEvents();
  }
  // Perform hands the key message straight to the control, whether or not it has the focus.
  static void Space(TWinControl* Control, unsigned Msg) { Control->Perform(Msg, VK_SPACE); }

  // Created without an owner; the unique_ptr destroys the form, and the buttons it parents, after
  // each test.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

}  // namespace

TEST_F(EcButtons, ReleaseOutsideTheButtonCancelsThePress) {
  TEcButton* button = Add(Bounds(10, 10, 75, 25));
  int clicks = 0;
  Counted(button, clicks);
  Show();
  GuiTest::MouseDown(button, Point(10, 10));
  EXPECT_TRUE(button->ShowDown());
  // Dragging outside the bounds must lift the drawn press while the mouse is still held.
  GuiTest::MouseMove(button, Point(120, 10));
  EXPECT_FALSE(button->ShowDown());
  GuiTest::MouseUp(button, Point(120, 10));
  EXPECT_EQ(clicks, 0);
  GuiTest::MouseDown(button, Point(10, 10));
  // Leaving and coming back before the release restores the press, so this release counts as the
  // single click.
  GuiTest::MouseMove(button, Point(120, 10));
  GuiTest::MouseMove(button, Point(20, 12));
  EXPECT_TRUE(button->ShowDown());
  GuiTest::MouseUp(button, Point(20, 12));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->ShowDown());
}

TEST_F(EcButtons, SpaceBarClicksOnceAndLosingTheFocusCancelsIt) {
  TEcButton* button = Add(Bounds(10, 10, 75, 25));
  TEcButton* other = Add(Bounds(10, 50, 75, 25), "Other");
  int clicks = 0;
  Counted(button, clicks);
  Show();
  button->SetFocus();
  // Key down only draws the press; the click comes on key up.
  Space(button, WM_KEYDOWN);
  EXPECT_TRUE(button->ShowDown());
  Space(button, WM_KEYUP);
  EXPECT_EQ(clicks, 1);
  Space(button, WM_KEYDOWN);
  // Moving the focus between key down and key up must drop the press, so the later key up clicks
  // nothing.
  other->SetFocus();
  EXPECT_FALSE(button->ShowDown());
  Space(button, WM_KEYUP);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EcButtons, OneButtonOfAGroupIsDown) {
  TEcButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = Add(Bounds(10, 10 + 30 * i, 75, 25), "Group");
    // Sharing group index 1 makes the three buttons behave like radio buttons.
    buttons[i]->SetGroupIndex(1);
  }
  Show();
  GuiTest::Click(buttons[0]);
  EXPECT_TRUE(buttons[0]->Down());
  GuiTest::Click(buttons[1]);
  EXPECT_FALSE(buttons[0]->Down());
  EXPECT_TRUE(buttons[1]->Down());
  GuiTest::Click(buttons[1]);
  // Clicking the down button again leaves it down while AllowAllUp is off.
  EXPECT_TRUE(buttons[1]->Down()) << "all up is not allowed";
  // AllowAllUp set on one member spreads to the whole group, so button 1 can now be clicked up.
  buttons[2]->SetAllowAllUp(true);
  EXPECT_TRUE(buttons[0]->AllowAllUp()) << "the group follows";
  GuiTest::Click(buttons[1]);
  EXPECT_FALSE(buttons[1]->Down());
  // This button keeps the default group index, and SetDown(true) on it is ignored.
  TEcButton* single = Add(Bounds(100, 10, 75, 25));
  single->SetDown(true);
  EXPECT_FALSE(single->Down());
}

TEST_F(EcButtons, ReturnPressesTheActiveButtonAndEscapeTheCancelOne) {
  TEcButton* ok = Add(Bounds(10, 10, 75, 25), "OK");
  TEcButton* cancel = Add(Bounds(10, 40, 75, 25), "Cancel");
  TEcButton* notes = Add(Bounds(10, 70, 75, 25), "Notes");
  auto* box = new TEcCheckBox(Form.get());
  box->SetBounds(100, 10, 100, 17);
  box->SetParent(Form.get());
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  int okClicks = 0, cancelClicks = 0, notesClicks = 0;
  Counted(ok, okClicks);
  Counted(cancel, cancelClicks);
  Counted(notes, notesClicks);
  Show();
  notes->SetFocus();
  EXPECT_TRUE(notes->Active());
  EXPECT_FALSE(ok->Active());
  // Return clicks the focused push button, not the default one.
  GuiTest::PressKey(VK_RETURN);
  EXPECT_EQ(notesClicks, 1);
  EXPECT_EQ(okClicks, 0);
  GuiTest::PressKey(VK_ESCAPE);
  EXPECT_EQ(cancelClicks, 1);
  // With focus on a check box, the default button becomes active and takes Return, which also sets
  // the form's ModalResult from its own.
  box->SetFocus();
  EXPECT_TRUE(ok->Active()) << "no push button has the focus";
  GuiTest::PressKey(VK_RETURN);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(Form->ModalResult(), mrOk);
}

TEST_F(EcButtons, KindsBringCaptionResultRoleAndGlyph) {
  TCustomImageList images(nullptr, 16, 16);
  TBitmap red(16, 16);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images.Add(&red, nullptr);
  // Starts with a custom caption and an image-list glyph, which paints red pixels.
  TEcBitBtn* button = Add<TEcBitBtn>(Bounds(0, 0, 100, 25), "Cancel");
  button->SetImages(&images);
  button->SetImageIndex(0);
  TCanvas* canvas = PaintOn(*button, clBtnFace);
  EXPECT_GT(Count(canvas, button->ClientRect(), clRed), 0);
  // Choosing a kind sets caption, modal result, default, cancel and a two-cell glyph, which
  // replaces the image-list drawing (no red, some green).
  button->SetKind(bkOK);
  EXPECT_EQ(button->Caption(), "OK");
  EXPECT_EQ(button->ModalResult(), mrOk);
  EXPECT_TRUE(button->Default());
  EXPECT_FALSE(button->Cancel());
  EXPECT_EQ(button->NumGlyphs(), 2);
  EXPECT_EQ(button->Kind(), bkOK);
  canvas = PaintOn(*button, clBtnFace);
  EXPECT_EQ(Count(canvas, button->ClientRect(), clRed), 0);
  EXPECT_GT(Count(canvas, button->ClientRect(), clGreen), 0) << "the OK glyph";
  // Moving a property away from the kind's preset turns the kind back to custom.
  button->SetModalResult(mrNone);
  EXPECT_EQ(button->Kind(), bkCustom);
}

TEST_F(EcButtons, ASetGlyphMakesTheKindCustomAndCountsItsCells) {
  TEcBitBtn* button = Add<TEcBitBtn>(Bounds(0, 0, 100, 25));
  button->SetKind(bkCancel);
  EXPECT_EQ(button->Kind(), bkCancel);
  EXPECT_TRUE(button->Cancel());
  TBitmap strip(64, 16);
  // A 64 by 16 strip gives 64 / 16 = 4 square cells; at 80 by 16 the count falls to 1, not 5.
  button->SetGlyph(&strip);
  EXPECT_EQ(button->Kind(), bkCustom);
  EXPECT_EQ(button->NumGlyphs(), 4);
  strip.SetSize(80, 16);
  button->SetGlyph(&strip);
  EXPECT_EQ(button->NumGlyphs(), 1);
}

TEST_F(EcButtons, ClassicLookFramesTheActiveButton) {
  TEcButton* button = Add(Bounds(0, 0, 75, 25));
  TCanvas* canvas = PaintOn(*button, clWhite);
  // On a white background the classic look's left edge is the highlight colour; once default and
  // active it becomes the window-frame colour.
  EXPECT_EQ(canvas->Pixels(0, 10), ColorToRGB(clBtnHighlight));
  button->SetDefault(true);
  Show();
  EXPECT_TRUE(button->Active());
  canvas = PaintOn(*button, clWhite);
  EXPECT_EQ(canvas->Pixels(0, 10), ColorToRGB(clWindowFrame));
}

TEST_F(EcButtons, HotTrackLookHasAFrameInsideARoundedEdge) {
  TEcButton* button = Add(Bounds(0, 0, 75, 25));
  button->SetHotTrack(true);
  button->SetFrameColor(clNavy);
  // Hot tracking makes the button transparent.
  EXPECT_TRUE(button->Transparent());
  TCanvas* canvas = PaintOn(*button, clWhite);
  // Column 0 is the darker left edge, column 74 the lighter right edge, and column 1 the navy
  // frame inside them.
  EXPECT_EQ(canvas->Pixels(0, 10), ColorToRGB(DarkerColor(clBtnFace, 20)));
  EXPECT_EQ(canvas->Pixels(74, 10), ColorToRGB(LighterColor(clBtnFace, 20)));
  EXPECT_EQ(canvas->Pixels(1, 10), ColorToRGB(clNavy));
  EXPECT_EQ(canvas->Pixels(1, 1), ColorToRGB(DarkerColor(clBtnFace, 20))) << "the rounded corner";
  // The two rows above the bottom edge shade the button colour by 20 and then 30.
  EXPECT_EQ(canvas->Pixels(10, 21), ColorToRGB(DarkerColor(button->Color(), 20)));
  EXPECT_EQ(canvas->Pixels(10, 22), ColorToRGB(DarkerColor(button->Color(), 30)));
}

TEST_F(EcButtons, ThemedLookIsDrawnByTheTheme) {
  // With themes on, the top-middle pixel is expected to be the theme's border colour, not one the
  // button draws itself.
  ThemeServices()->SetThemesEnabled(true);
  TEcButton* button = Add(Bounds(0, 0, 75, 25));
  TCanvas* canvas = PaintOn(*button, clWhite);
  EXPECT_EQ(canvas->Pixels(37, 0), RGB(0, 60, 116)) << "the theme's border";
}

TEST_F(EcButtons, AKindButtonStoresItsKindOnly) {
  TEcBitBtn button(nullptr);
  button.SetKind(bkOK);
  // A preset kind writes only Kind; the properties it implies are left out, until one, such as
  // Caption here, is changed from the preset.
  String text = testing_support::WrittenText(&button);
  EXPECT_NE(text.find("Kind = bkOK"), String::npos) << text;
  for (const char* kept : {"Caption", "Default", "ModalResult", "Glyph", "NumGlyphs"})
    EXPECT_EQ(text.find(kept), String::npos) << kept;
  button.SetCaption("Download");
  text = testing_support::WrittenText(&button);
  EXPECT_NE(text.find("Caption = 'Download'"), String::npos) << text;
}

namespace {

// Records whether each of its clicks came from Enter or Escape.
class TKeyAwareButton : public TEcButton {
public:
  using TEcButton::TEcButton;
  // One entry per click, in order; true when ClickedByKeyboard reported Enter or Escape.
  std::vector<bool> ByKeyboard;
  void Click() override {
    // Read before calling the base Click, while the click is still being handled.
    ByKeyboard.push_back(ClickedByKeyboard());
    TEcButton::Click();
  }
};

}  // namespace

TEST_F(EcButtons, AClickByEnterIsMarkedWhenEnterDoesNotDropDown) {
  auto* button = Add<TKeyAwareButton>(Bounds(10, 10, 75, 25), "OK");
  button->SetCancel(true);
  Show();
  button->SetFocus();
  // Expected flags: Enter while it still drops down (false), Escape after that is turned off
  // (true), and a click from the program (false).
  GuiTest::PressKey(VK_RETURN);  // drops down on Enter: not marked
  button->SetDropDownOnEnter(false);
  GuiTest::PressKey(VK_ESCAPE);
  button->Click();  // from the program
  EXPECT_EQ(button->ByKeyboard, (std::vector<bool>{false, true, false}));
}

TEST_F(EcButtons, AnOwnGlyphAndItsCellCountComeBackFromTheFormResource) {
  struct Case {
    int Width;
    int Cells;
  };
  // Three square cells, and a two-cell strip that was asked to show as one.
  for (const Case c : {Case{48, 3}, Case{32, 1}}) {
    TEcBitBtn button(nullptr);
    TBitmap glyph(c.Width, 16);
    glyph.Canvas()->Brush()->SetColor(clTeal);
    glyph.Canvas()->FillRect(Rect(0, 0, c.Width, 16));
    // One red pixel next to teal ones shows the bitmap comes back pixel for pixel.
    glyph.Canvas()->SetPixels(5, 7, clRed);
    button.SetGlyph(&glyph);
    button.SetNumGlyphs(c.Cells);
    const String text = testing_support::WrittenText(&button);
    EXPECT_NE(text.find("Glyph.Data = {"), String::npos) << text;

    TEcBitBtn copy(nullptr);
    testing_support::ReadInto(testing_support::WrittenBytes(&button), &copy);
    ASSERT_EQ(copy.Glyph()->Width(), c.Width);
    EXPECT_EQ(copy.Glyph()->Canvas()->Pixels(5, 7), ColorToRGB(clRed));
    EXPECT_EQ(copy.Glyph()->Canvas()->Pixels(6, 7), ColorToRGB(clTeal));
    EXPECT_EQ(copy.NumGlyphs(), c.Cells);
    EXPECT_EQ(copy.Kind(), bkCustom);
  }
}

TEST_F(EcButtons, EveryKindBringsTwoSixteenPixelCells) {
  // Covers every kind from bkOK through bkAll.
  for (int kind = bkOK; kind <= bkAll; ++kind) {
    TEcBitBtn button(nullptr);
    button.SetKind(static_cast<TBitBtnKind>(kind));
    TBitmap* glyph = button.Glyph();
    ASSERT_EQ(glyph->Width(), 32) << kind;
    ASSERT_EQ(glyph->Height(), 16) << kind;
    EXPECT_EQ(button.NumGlyphs(), 2);
    TCanvas* canvas = glyph->Canvas();
    EXPECT_EQ(canvas->Pixels(0, 15), ColorToRGB(clFuchsia)) << "the transparent colour, where the rule looks for it";
    // 16 * 16 - 8 = 248, so fewer fuchsia pixels than that means at least 9 pixels belong to the
    // glyph.
    EXPECT_LT(Count(canvas, Rect(0, 0, 16, 16), clFuchsia), 16 * 16 - 8) << kind << ": the normal cell has a glyph";
    EXPECT_GT(Count(canvas, Rect(16, 0, 32, 16), clGray), 8) << kind << ": the disabled cell is embossed";
  }
}

// The set's buttons and check boxes take Space and the mouse as a push
// button does (the walk in ButtonHoldWalk.h).
TEST(EcButtonHold, SpaceAndTheMouseHoldEveryButtonAlike) {
  // The cast requires every control built below to derive from TEcCustomButton.
  const auto drawnDown = [](TWinControl* Button) { return static_cast<TEcCustomButton*>(Button)->ShowDown(); };
  // The two push buttons pass LetGoBeforeKeyUpHandler, and the check box takes the walk's default.
  WalkButtonHolds({
      {"a button", MakeHeldButton<TEcButton>, drawnDown, TSpaceClicks::LetGoBeforeKeyUpHandler},
      {"a bitmap button", MakeHeldButton<TEcBitBtn>, drawnDown, TSpaceClicks::LetGoBeforeKeyUpHandler},
      {"a check box", MakeHeldButton<TEcCheckBox>, drawnDown},
  });
}

// The on-screen walk runs only for the check box, checked through the same drawn-down test.
TEST(EcButtonHoldOnScreen, SpaceHeldOrPressedUnderTheMouseClicksACheckBoxOnce) {
  WalkButtonHoldsOnScreen({{"a check box", MakeHeldButton<TEcCheckBox>,
                            [](TWinControl* Box) { return static_cast<TEcCustomButton*>(Box)->ShowDown(); }}});
}
