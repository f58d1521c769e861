/*
 * Drives toolbar buttons and separators on a shown form through simulated mouse input and direct
 * calls. The fixture gives the form ownership of the toolbar and a two-image list, and AddButton
 * parents each new button to that toolbar. Tests cover auto-sizing, hot and pressed states, group
 * and check behaviour, the drop-down arrow and part, action links, the Office hint, and moving a
 * control between toolbars. TAnsweringToolBar overrides ShowButtonMenu to count and script the
 * toolbar's reply.
 */
#include "components/office/OxToolBarButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/office/OxGlowButton.h"
#include "components/office/OxMenus.h"
#include "components/office/OxOfficeHint.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

// A shown form holding a toolbar with a 16 x 16 image list.
struct OxToolBarButtonTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());
  TImageList* images = new TImageList(form.get());

  OxToolBarButtonTest() {
    form->SetBounds(100, 100, 400, 120);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    toolBar->SetBounds(0, 0, 300, 26);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap image(16, 16);
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect(Rect(2, 2, 14, 14));
    // The same red square goes in twice, so image indexes 0 and 1 both exist.
    images->AddMasked(&image, clWhite);
    images->AddMasked(&image, clWhite);
    toolBar->SetImages(images);
    form->Show();
  }

  TOxToolBarButton* AddButton(int Left = 0) {
    auto* button = new TOxToolBarButton(form.get());
    button->SetParent(toolBar);
    button->SetLeft(Left);
    return button;
  }
};

TEST_F(OxToolBarButtonTest, AButtonOnAToolBarBelongsToItAndSizesItselfToItsContent) {
  TOxToolBarButton* button = AddButton();
  EXPECT_EQ(button->OxToolBar(), toolBar);
  // 15 is the empty content size; an image brings 24 (16 plus 8 of margin), and the drop-down part
  // adds 12 more for 36.
  EXPECT_EQ(button->Width(), 15) << "nothing to show";
  button->SetImageIndex(0);
  EXPECT_EQ(button->Width(), 24);
  EXPECT_EQ(button->Height(), 24) << "raised to the toolbar's height less 4 at most";
  button->SetDropDownButton(true);
  EXPECT_EQ(button->Width(), 36);
  button->SetShowCaption(true);
  button->SetCaption("Launch");
  EXPECT_GT(button->Width(), 36 + 4);
  button->SetAutoSize(false);
  button->SetWidth(30);
  button->SetCaption("Longer caption");
  EXPECT_EQ(button->Width(), 30) << "only an auto-sized button follows its content";
}

TEST_F(OxToolBarButtonTest, TheMouseMakesAButtonHotAndPressedAndItsReleaseRunsTheAction) {
  TOxToolBarButton* button = AddButton();
  button->SetImageIndex(0);
  TAction action(form.get());
  int runs = 0;
  action.OnExecute = [&](TObject*) { ++runs; };
  button->SetAction(&action);
  const TPoint centre{button->Width() / 2, button->Height() / 2};
  GuiTest::MouseMove(button, centre);
  EXPECT_TRUE(button->GetHotState());
  GuiTest::MouseDown(button, centre);
  EXPECT_EQ(button->DrawState(), TButtonDrawState::dsPressed);
  GuiTest::MouseUp(button, centre);
  EXPECT_EQ(button->DrawState(), TButtonDrawState::dsUp);
  EXPECT_EQ(runs, 1);
  // Released outside: no action.
  GuiTest::MouseDown(button, centre);
  // Released 20 pixels past the right edge, the press does not count as a click.
  GuiTest::MouseUp(button, {button->Width() + 20, centre.Y});
  EXPECT_EQ(runs, 1);
  GuiTest::MouseLeaveAll();
  // Processing events lets the leave arrive before the hot state is read.
  GuiTest::ProcessEvents();
  EXPECT_FALSE(button->GetHotState());
}

TEST_F(OxToolBarButtonTest, AToolBarHasAtMostOneHotButton) {
  TOxToolBarButton* first = AddButton(0);
  TOxToolBarButton* second = AddButton(40);
  first->SetHotState(true);
  // Only one button per toolbar may be hot, so making the second hot clears the first.
  second->SetHotState(true);
  EXPECT_FALSE(first->GetHotState());
  EXPECT_TRUE(second->GetHotState());
  TOxToolBarButton loose(nullptr);
  loose.SetHotState(true);
  EXPECT_FALSE(loose.GetHotState()) << "a button on no toolbar never keeps it";
}

TEST_F(OxToolBarButtonTest, ButtonsOfAGroupReleaseEachOther) {
  TOxToolBarButton* first = AddButton(0);
  TOxToolBarButton* second = AddButton(40);
  first->SetGroupIndex(1);
  second->SetGroupIndex(1);
  GuiTest::Click(first);
  EXPECT_TRUE(first->Down());
  GuiTest::Click(second);
  EXPECT_TRUE(second->Down());
  EXPECT_FALSE(first->Down());
  GuiTest::Click(second);
  EXPECT_TRUE(second->Down()) << "without AllowAllUp the down button stays down";
  // AllowAllUp set on one member spreads to the others of group 1, which is why the second button
  // can then be clicked up.
  first->SetAllowAllUp(true);
  EXPECT_TRUE(second->AllowAllUp()) << "the group follows";
  GuiTest::Click(second);
  EXPECT_FALSE(second->Down());

  TOxToolBarButton plain(nullptr);
  plain.SetDown(true);
  EXPECT_FALSE(plain.Down()) << "a push button outside a group never stays down";
}

// Buttons of other classes in the same group tell of their press with the
// same message; neither kind can read the other as one of its own, so each
// keeps its state.
TEST_F(OxToolBarButtonTest, AButtonOfAnotherClassInTheGroupLeavesItAsItIs) {
  auto* button = new TOxToolBarButton(form.get());
  auto* speed = new TSpeedButton(form.get());
  auto* glow = new TOxGlowButton(form.get());
  int left = 0;
  for (TControl* each : std::initializer_list<TControl*>{button, speed, glow}) {
    each->SetParent(form.get());
    each->SetBounds(left, 40, 60, 24);
    left += 70;
  }
  button->SetGroupIndex(1);
  speed->SetGroupIndex(1);
  glow->SetGroupIndex(1);
  // Only the glow button allows all up; the checks below show that this setting and each press
  // stay within the button's own class.
  glow->SetAllowAllUp(true);
  GuiTest::Click(button);
  GuiTest::Click(speed);
  EXPECT_TRUE(button->Down());
  EXPECT_FALSE(button->AllowAllUp());
  GuiTest::Click(glow);
  EXPECT_TRUE(glow->Down());
  EXPECT_TRUE(button->Down());
  EXPECT_FALSE(button->AllowAllUp());
  EXPECT_TRUE(speed->Down());
  EXPECT_FALSE(speed->AllowAllUp());
}

TEST_F(OxToolBarButtonTest, ACheckButtonTogglesOnEveryReleaseButClicksOnlyInside) {
  TOxToolBarButton* button = AddButton();
  button->SetStyle(TOxToolButtonStyle::tasCheck);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  GuiTest::Click(button);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(clicks, 1);
  GuiTest::MouseDown(button, {2, 2});
  // Releasing outside still toggles a check button back up, but OnClick does not fire.
  GuiTest::MouseUp(button, {-30, 2});
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(clicks, 1);
  button->SetDropDownButton(true);
  // A check button refuses a drop-down part, and switching a button to check style drops the part
  // it had.
  EXPECT_FALSE(button->DropDownButton());
  button->SetStyle(TOxToolButtonStyle::tasButton);
  button->SetDropDownButton(true);
  button->SetStyle(TOxToolButtonStyle::tasCheck);
  EXPECT_FALSE(button->DropDownButton()) << "a check button has no drop-down part";
}

TEST_F(OxToolBarButtonTest, TheDropDownArrowPointsDownOnAHorizontalToolBarAndLeftOnAVerticalOne) {
  TOxToolBarButton* button = AddButton();
  button->SetDropDownButton(true);
  struct {
    TDockAlign Side;
    TSize Bar;
    const char* Points;
  } cases[] = {{TDockAlign::daTop, {300, 26}, "down"}, {TDockAlign::daLeft, {26, 300}, "left"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Points);
    toolBar->SetDockAlign(c.Side);
    toolBar->SetBounds(0, 0, c.Bar.cx, c.Bar.cy);
    TBitmap shot;
    PaintOnWhite(button, shot);
    // The arrow's lines of 5, 3 and 1 black pixels, counted across its
    // direction: the longest line stands at the arrow's back.
    std::vector<int> lines;
    const bool vertical = c.Side == TDockAlign::daLeft;
    const int along = vertical ? shot.Width() : shot.Height();
    const int across = vertical ? shot.Height() : shot.Width();
    for (int i = 0; i < along; ++i) {
      int black = 0;
      // Only the trailing 12 pixels across the button are scanned, where the drop-down part and
      // its arrow lie.
      for (int k = across - 12; k < across; ++k)
        black += (vertical ? shot.Canvas()->Pixels(i, k) : shot.Canvas()->Pixels(k, i)) == clBlack;
      if (black > 0) lines.push_back(black);
    }
    // Lines of 5, 3, 1 from the top put the tip at the bottom, pointing down; 1, 3, 5 from the
    // left put the back on the right, pointing left.
    EXPECT_EQ(lines, (vertical ? std::vector<int>{1, 3, 5} : std::vector<int>{5, 3, 1}));
  }
}

TEST_F(OxToolBarButtonTest, TheIndexOnTheToolBarFollowsTheLayoutOrder) {
  TOxToolBarButton* a = AddButton();
  TOxToolBarButton* b = AddButton();
  TOxToolBarButton* c = AddButton();
  // Moving the item at index 2 to the front gives the layout order c, a, b.
  toolBar->MoveItem(2, 0);
  EXPECT_EQ(c->GetIndexOnToolBar(), 0);
  EXPECT_EQ(a->GetIndexOnToolBar(), 1);
  EXPECT_EQ(b->GetIndexOnToolBar(), 2);
  TOxToolBarButton loose(nullptr);
  EXPECT_EQ(loose.GetIndexOnToolBar(), -1);
}

// A toolbar that answers every request for a button's menu as told.
class TAnsweringToolBar : public TOxToolBar {
public:
  using TOxToolBar::TOxToolBar;
  // Counts each request and answers with Answer, so the test can script the toolbar's reply.
  bool ShowButtonMenu(TOxCustomToolBarControl*) override {
    ++Asked;
    return Answer;
  }
  bool Answer = false;
  int Asked = 0;
};

TEST_F(OxToolBarButtonTest, TryingTheDropDownMenuAnswersWhatTheToolBarAnswers) {
  auto* bar = new TAnsweringToolBar(form.get());
  static_cast<TControl*>(bar)->SetParent(form.get());
  auto* button = new TOxToolBarButton(form.get());
  button->SetParent(bar);
  auto* menu = new TOxPopupMenu(form.get());
  button->SetDropDownMenu(menu);
  for (bool answer : {false, true}) {
    bar->Answer = answer;
    EXPECT_EQ(button->TryDropDownMenu(), answer);
  }
  EXPECT_EQ(bar->Asked, 2);
  menu->SetAutoPopup(false);
  EXPECT_FALSE(button->TryDropDownMenu()) << "a menu that does not pop up by itself is not asked for";
  EXPECT_EQ(bar->Asked, 2);
}

TEST_F(OxToolBarButtonTest, TheDropDownPartFiresOnDropDownAndTheButtonPartClicks) {
  TOxToolBarButton* button = AddButton();
  button->SetImageIndex(0);
  button->SetDropDownButton(true);
  int dropDowns = 0;
  int clicks = 0;
  button->OnDropDown = [&](TObject*) { ++dropDowns; };
  button->OnClick = [&](TObject*) { ++clicks; };
  // Four pixels in from the right edge lands in the 12-pixel drop-down part, which fires
  // OnDropDown and not OnClick.
  GuiTest::ClickAt(button, {button->Width() - 4, 5});
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(clicks, 0);
  GuiTest::ClickAt(button, {4, 5});
  EXPECT_EQ(clicks, 1);
  button->SetDropDownSplit(false);
  GuiTest::ClickAt(button, {4, 5});
  EXPECT_EQ(dropDowns, 2) << "an unsplit button opens its menu from anywhere";
}

TEST_F(OxToolBarButtonTest, ACheckedActionFollowsItsButtonsGroupAndDownState) {
  TActionList list(form.get());
  TAction first(form.get());
  first.SetActionList(&list);
  first.SetGroupIndex(3);
  first.SetImageIndex(1);
  TOxToolBarButton* button = AddButton();
  button->SetAction(&first);
  // The linked action hands its group index and image index to the button.
  EXPECT_EQ(button->GroupIndex(), 3);
  EXPECT_EQ(button->ImageIndex(), 1);
  first.SetChecked(true);
  EXPECT_TRUE(button->Down());
}

TEST_F(OxToolBarButtonTest, LosingTheImageListForgetsTheImageIndex) {
  TOxToolBarButton* button = AddButton();
  button->SetImageIndex(1);
  // Deleting the image list resets the button's index to -1.
  delete images;
  EXPECT_EQ(button->ImageIndex(), -1);
}

TEST_F(OxToolBarButtonTest, TheOfficeHintShowsTheButtonsOwnHint) {
  auto* hint = new TOxOfficeHint(form.get());
  TOxToolBarButton* button = AddButton();
  button->SetHint("Launch");
  button->OfficeHint()->SetTitle("Launch rFactor");
  THintInfo info;
  info.HintControl = button;
  String text = "Launch";
  bool canShow = true;
  hint->HandleShowHint(text, canShow, info);
  EXPECT_TRUE(canShow);
  // The handler replaces the text with "*" for a hint drawn in the Office layout and still allows
  // it to show.
  EXPECT_EQ(text, "*") << "drawn in the Office layout";
}

TEST_F(OxToolBarButtonTest, TheVersionIsFixed) {
  TOxToolBarButton* button = AddButton();
  button->SetVersion("9.9");
  // The setter ignores the value passed, and the fixed version remains.
  EXPECT_EQ(button->Version(), "2.7.0.4");
}

TEST_F(OxToolBarButtonTest, SeparatorsTakeTheToolBarsThicknessLessFour) {
  auto* separator = new TOxToolBarSeparator(form.get());
  separator->SetParent(toolBar);
  EXPECT_EQ(separator->OxToolBar(), toolBar);
  EXPECT_EQ(separator->Width(), 10);
  // On the 26-pixel-high horizontal toolbar, a separator is 10 wide and 26 - 4 = 22 high; docked
  // left, the two swap and the width follows the toolbar's.
  EXPECT_EQ(separator->Height(), 22);
  toolBar->SetDockAlign(TDockAlign::daLeft);
  EXPECT_EQ(separator->Position(), TDockAlign::daLeft);
  EXPECT_EQ(separator->Width(), toolBar->Width() - 4);
  EXPECT_EQ(separator->Height(), 10);
}

TEST_F(OxToolBarButtonTest, ASeparatorCopiesStyleAndLineColourOnly) {
  TOxToolBarSeparator a(nullptr);
  TOxToolBarSeparator b(nullptr);
  a.SetSeparatorStyle(TOxSeparatorStyle::ssBlank);
  a.SetLineColor(clRed);
  b.Assign(&a);
  EXPECT_EQ(b.SeparatorStyle(), TOxSeparatorStyle::ssBlank);
  EXPECT_EQ(b.LineColor(), clRed);
  TOxToolBarButton button(nullptr);
  // Assign accepts only another separator; passing a button throws.
  EXPECT_ANY_THROW(b.Assign(&button));
}

TEST_F(OxToolBarButtonTest, AControlMovedToAnotherToolBarLeavesTheFirst) {
  TOxToolBarButton* button = AddButton();
  auto* other = new TOxToolBar(form.get());
  static_cast<TControl*>(other)->SetParent(form.get());
  MoveToToolBar(button, other);
  EXPECT_EQ(button->OxToolBar(), other);
  // The button is no longer among the first toolbar's items.
  EXPECT_EQ(toolBar->IndexOfItem(button), -1);
}

}  // namespace
