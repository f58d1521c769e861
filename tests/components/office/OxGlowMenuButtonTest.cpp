/*
 * Tests a glow menu button in two ways: its defaults when it is made without an owner, and which
 * presses and accelerator keys raise OnDropDown instead of OnClick. For the second, the button
 * sits on a shown form with an empty popup menu attached. The fixture counts both events, so each
 * case can check that exactly one of them fired.
 */
#include "components/office/OxGlowMenuButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Messages.h"

namespace {

struct OxGlowMenuButtonTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxGlowMenuButton* button = new TOxGlowMenuButton(form.get());
  // A menu without items returns at once from its popup.
  TPopupMenu* menu = new TPopupMenu(form.get());
  // Raised by the OnClick and OnDropDown handlers set in the constructor; a test that checks
  // several cases must reset them itself.
  int clicks = 0, dropDowns = 0;

  OxGlowMenuButtonTest() {
    form->SetBounds(100, 100, 300, 120);
    button->SetParent(form.get());
    button->SetBounds(10, 10, 60, 40);
    button->SetCaption("&File");
    button->SetDropDownMenu(menu);
    button->OnClick = [this](TObject*) { ++clicks; };
    button->OnDropDown = [this](TObject*) { ++dropDowns; };
    // The form is shown before any test runs, so GuiTest::ClickAt can press the button.
    form->Show();
  }
};

TEST(OxGlowMenuButtonDefaults, AMenuButtonHasADropDownPartAndIsNarrow) {
  TOxGlowMenuButton button(nullptr);
  EXPECT_TRUE(button.DropDownButton());
  EXPECT_EQ(button.Width(), 32);
  EXPECT_TRUE(button.IsMenuButton());
}

// The button is 60 pixels wide. With the drop-down part on, x = 55 falls in the split part and
// opens the menu, while x = 10 on the main face only clicks. With the part off, both points open
// the menu.
TEST_F(OxGlowMenuButtonTest, WithoutItsDropDownPartAnyPressOpensTheMenu) {
  struct Case {
    bool DropDownPart;
    int X;
    bool Opens;
  } cases[] = {
      {true, 55, true},    // the split drop-down part
      {true, 10, false},   // the main part of a split button clicks
      {false, 10, true},   // no drop-down part: the whole face opens the menu
      {false, 55, true},
  };
  for (const Case& c : cases) {
    button->SetDropDownButton(c.DropDownPart);
    // Reset on each case because the fixture's counters carry over between iterations of the loop.
    clicks = dropDowns = 0;
    GuiTest::ClickAt(button, Point(c.X, 20));
    EXPECT_EQ(dropDowns, c.Opens ? 1 : 0) << c.DropDownPart << " at " << c.X;
    EXPECT_EQ(clicks, c.Opens ? 0 : 1) << c.DropDownPart << " at " << c.X;
  }
}

TEST_F(OxGlowMenuButtonTest, ItsAcceleratorOpensTheMenu) {
  // 'f' matches the '&F' accelerator of the caption "&File". Perform returns 1 when the character
  // is handled.
  EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'f'), 1);
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(clicks, 0);
  // With the menu detached, the same accelerator must fall back to OnClick.
  button->SetDropDownMenu(nullptr);
  EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'f'), 1);
  EXPECT_EQ(clicks, 1) << "without a menu the accelerator clicks";
}

}  // namespace
