#include "components/office/OxOptionSelector.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/office/OxToolBarButton.h"
#include "framework/controls/GuiTest.h"

namespace {

struct OxOptionSelectorTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOptionSelectorWindow* window = new TOptionSelectorWindow(form.get());
  TControlSelectorPanel* panel = new TControlSelectorPanel(window);

  OxOptionSelectorTest() {
    panel->SetParent(window);
    window->SetOptionsPanel(panel);
  }

  TOxToolBarButton* NewButton() {
    auto* button = new TOxToolBarButton(form.get());
    button->SetAutoSize(false);
    button->SetBounds(0, 0, 23, 22);
    return button;
  }
};

TEST_F(OxOptionSelectorTest, ControlsGoInLinesAboveTheEntries) {
  panel->ArrangeControls();
  EXPECT_EQ(panel->Width(), 136) << "3 + 130 + 3";
  EXPECT_EQ(panel->Height(), 26) << "3 + 20 + 3";
  EXPECT_EQ(panel->AddRemoveEntry().ItemRect(), Rect(3, 3, 133, 23));

  TOxToolBarButton* first = NewButton();
  TOxToolBarButton* second = NewButton();
  EXPECT_EQ(panel->AddControl(first), 0);
  EXPECT_EQ(panel->AddControl(second), 1);
  EXPECT_EQ(panel->AddControl(first), 0) << "listed once";
  EXPECT_EQ(panel->AddControl(nullptr), -1);
  panel->ArrangeControls();
  EXPECT_EQ(first->Parent(), panel);
  EXPECT_EQ(first->BoundsRect(), Rect(3, 3, 26, 25));
  EXPECT_EQ(second->BoundsRect(), Rect(26, 3, 49, 25));
  EXPECT_EQ(panel->AddRemoveEntry().ItemRect().Top, 25 + 8);
  EXPECT_EQ(panel->Height(), 3 + 22 + 8 + 20 + 3);

  // Controls wider than the room left start a new line.
  for (int i = 0; i < 5; ++i) panel->AddControl(NewButton());
  panel->ArrangeControls();
  EXPECT_EQ(panel->ListedControl(4)->BoundsRect(), Rect(95, 3, 118, 25));
  EXPECT_EQ(panel->ListedControl(5)->BoundsRect(), Rect(3, 25, 26, 47)) << "130 - 118 is less than 23";
  EXPECT_EQ(panel->ListedControl(6)->BoundsRect(), Rect(26, 25, 49, 47));

  TPopupMenu menu(form.get());
  panel->SetOptionMenu(&menu);
  panel->ArrangeControls();
  EXPECT_EQ(panel->OptionsEntry().ItemRect().Bottom, panel->AddRemoveEntry().ItemRect().Top);
  EXPECT_EQ(panel->Height(), 3 + 44 + 8 + 20 + 20 + 3);
}

TEST_F(OxOptionSelectorTest, ALongCaptionWidensBothEntries) {
  TPopupMenu menu(form.get());
  panel->SetOptionMenu(&menu);
  const String caption = "Add or Remove Buttons from this very long toolbar";
  panel->SetTextAutoOptionMenu(caption);
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->SetName("Tahoma");
  measure.Canvas()->Font()->SetSize(8);
  const int expected = measure.Canvas()->TextWidth(caption) + 15;
  ASSERT_GT(expected, 130);
  EXPECT_EQ(panel->AddRemoveEntry().Width(), expected);
  EXPECT_EQ(panel->OptionsEntry().Width(), expected);
}

TEST_F(OxOptionSelectorTest, APanelWithNothingToOfferIsEmpty) {
  EXPECT_FALSE(panel->IsEmpty()) << "Add or Remove Buttons is offered";
  panel->SetAutoOptionMenu(false);
  EXPECT_TRUE(panel->IsEmpty());
  TPopupMenu menu(form.get());
  panel->SetOptionMenu(&menu);
  EXPECT_FALSE(panel->IsEmpty());
}

TEST_F(OxOptionSelectorTest, SeparatorCopiesBelongToThePanelUntilItHides) {
  TOxToolBarSeparator separator(nullptr);
  separator.SetLineColor(clRed);
  TOxToolBarSeparator* copy = panel->AddSeparator(&separator);
  EXPECT_EQ(copy->LineColor(), clRed);
  EXPECT_EQ(copy->Parent(), panel);
  EXPECT_EQ(panel->ListedCount(), 1);
  window->Show();
  window->Hide();
  EXPECT_EQ(panel->ListedCount(), 0) << "hiding frees the copies";
}

TEST_F(OxOptionSelectorTest, HoveringAddOrRemoveButtonsOpensItsPopupBesideTheEntry) {
  auto* toolBar = new TOxToolBar(form.get());
  static_cast<TControl*>(toolBar)->SetParent(form.get());
  auto* button = new TOxToolBarButton(form.get());
  button->SetCaption("Launch");
  button->SetParent(toolBar);
  panel->SetOxToolBar(toolBar);
  window->SetOxToolBar(toolBar);
  panel->ArrangeControls();
  window->UpdateSize();
  form->Show();
  window->ShowAt({50, 60});
  const TRect entry = panel->AddRemoveEntry().ItemRect();
  GuiTest::MouseMove(panel, {entry.Left + 5, entry.Top + 5});
  TATBPopupWindow* popup = panel->AddRemovePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(popup->Left(), panel->ClientToScreen({entry.Right, 0}).X);
  EXPECT_EQ(popup->RootItem()->Items(0)->Items(0)->Control(), button);
  EXPECT_FALSE(window->HideOnDeactivate());
  popup->Hide();
  EXPECT_TRUE(window->HideOnDeactivate());
}

// --- the toolbar's side ---

struct OxToolBarOptionsTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());

  OxToolBarOptionsTest() {
    form->SetBounds(40, 30, 400, 200);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    toolBar->SetBounds(10, 20, 200, 26);
    form->Show();
  }
};

TEST_F(OxToolBarOptionsTest, AToolBarWithNothingToOfferOpensNoSelector) {
  toolBar->OptionClick();
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

TEST_F(OxToolBarOptionsTest, TheOptionButtonTellsTheApplicationWhereItIsAndOpensTheSelector) {
  TPoint client, screen;
  int calls = 0;
  toolBar->OnOptionClick = [&](TObject*, TPoint C, TPoint S) {
    client = C;
    screen = S;
    ++calls;
  };
  toolBar->SetAutoOptionMenu(true);
  toolBar->OptionClick();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client, TPoint(10 + toolBar->Width() - 12, 20 + 26 + 1));
  EXPECT_EQ(screen, form->ClientToScreen(client));
  ASSERT_TRUE(toolBar->OptionSelectorVisible());
  EXPECT_EQ(toolBar->OptionSelectorWindow()->Left(), screen.X);
  toolBar->HideOptionSelector();
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

TEST_F(OxToolBarOptionsTest, TheCaptionIndicatorOnlyTellsTheApplication) {
  int calls = 0;
  toolBar->OnOptionClick = [&](TObject*, TPoint, TPoint) { ++calls; };
  toolBar->SetAutoOptionMenu(true);
  toolBar->CaptionOptionClick();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

TEST_F(OxToolBarOptionsTest, ClickingAButtonHidesTheSelector) {
  auto* button = new TOxToolBarButton(form.get());
  button->SetParent(toolBar);
  toolBar->SetAutoOptionMenu(true);
  toolBar->OptionClick();
  ASSERT_TRUE(toolBar->OptionSelectorVisible());
  button->Click();
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

}  // namespace
