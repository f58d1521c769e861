/*
 * Tests the option selector that opens from a TOxToolBar's option handle. The selector is a
 * TOptionSelectorWindow holding a TControlSelectorPanel, which lays out the toolbar's overflowed
 * controls in lines above its Add or Remove Buttons and Options entries, and opens further popups
 * from those entries. The first fixture drives a panel and window directly, while
 * OxToolBarOptionsTest goes through the toolbar's OptionClick. The overflow fixtures narrow a
 * docked toolbar until buttons overflow, then check that choosing one in the selector runs it and
 * returns it to the toolbar. Fixtures whose names end in OnScreen run against a real window system
 * through TXDriver, where activation and on-screen menu positions are checked.
 */
#include "components/office/OxOptionSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowMenuButton.h"
#include "components/office/OxMenus.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Messages.h"
#include "tests/components/office/DockFixture.h"
#include "tests/components/office/PopupOnScreen.h"
#include "support/XDriver.h"

namespace {

// Members initialise in order: the form first, then the window owned by the form, then the panel
// owned by the window. Destroying the form frees all three.
struct OxOptionSelectorTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOptionSelectorWindow* window = new TOptionSelectorWindow(form.get());
  TControlSelectorPanel* panel = new TControlSelectorPanel(window);

  OxOptionSelectorTest() {
    panel->SetParent(window);
    // The panel must be parented to the window and set as its options panel before any test
    // arranges or shows it.
    window->SetOptionsPanel(panel);
  }

  // A toolbar on the form that the panel and window serve, shown with the
  // selector at (50, 60).
  TOxToolBar* ShowForToolBar(const std::function<void(TOxToolBar*)>& Prepare) {
    auto* toolBar = new TOxToolBar(form.get());
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    Prepare(toolBar);
    panel->SetOxToolBar(toolBar);
    window->SetOxToolBar(toolBar);
    panel->ArrangeControls();
    window->UpdateSize();
    form->Show();
    window->ShowAt({50, 60});
    return toolBar;
  }

  TOxToolBarButton* NewButton() {
    auto* button = new TOxToolBarButton(form.get());
    // AutoSize is off, so the 23 x 22 bounds hold and the layout numbers the tests expect stay
    // fixed.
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
  // AddControl returns the control's index in the list. Adding a control twice returns its first
  // index, and nullptr returns -1.
  EXPECT_EQ(panel->AddControl(first), 0);
  EXPECT_EQ(panel->AddControl(second), 1);
  EXPECT_EQ(panel->AddControl(first), 0) << "listed once";
  EXPECT_EQ(panel->AddControl(nullptr), -1);
  panel->ArrangeControls();
  EXPECT_EQ(first->Parent(), panel);
  // Each line starts at the 3 px margin and buttons sit side by side: 3 to 26, then 26 to 49.
  EXPECT_EQ(first->BoundsRect(), Rect(3, 3, 26, 25));
  EXPECT_EQ(second->BoundsRect(), Rect(26, 3, 49, 25));
  // The entry starts 8 px below the bottom of the line of controls.
  EXPECT_EQ(panel->AddRemoveEntry().ItemRect().Top, 25 + 8);
  // 3 + 22 + 8 + 20 + 3 = 56: the margin, one line of buttons, the gap, the entry and the margin.
  EXPECT_EQ(panel->Height(), 3 + 22 + 8 + 20 + 3);

  // Controls wider than the room left start a new line.
  for (int i = 0; i < 5; ++i) panel->AddControl(NewButton());
  panel->ArrangeControls();
  // Buttons 0 to 4 fill the first line in 23 px steps, with the fifth ending at 118.
  EXPECT_EQ(panel->ListedControl(4)->BoundsRect(), Rect(95, 3, 118, 25));
  EXPECT_EQ(panel->ListedControl(5)->BoundsRect(), Rect(3, 25, 26, 47)) << "130 - 118 is less than 23";
  EXPECT_EQ(panel->ListedControl(6)->BoundsRect(), Rect(26, 25, 49, 47));

  TPopupMenu menu(form.get());
  panel->SetOptionMenu(&menu);
  panel->ArrangeControls();
  // With an option menu set, an Options entry appears directly above Add or Remove Buttons.
  EXPECT_EQ(panel->OptionsEntry().ItemRect().Bottom, panel->AddRemoveEntry().ItemRect().Top);
  // Two lines of buttons (44 px), the gap, two entries of 20 px and both margins, giving 98.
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
  // The entry measures its caption in Tahoma at size 8 and adds 15. The caption must be longer
  // than the 130 px minimum for the test to mean anything.
  const int expected = measure.Canvas()->TextWidth(caption) + 15;
  ASSERT_GT(expected, 130);
  EXPECT_EQ(panel->AddRemoveEntry().Width(), expected);
  // Both entries get the same width.
  EXPECT_EQ(panel->OptionsEntry().Width(), expected);
}

TEST_F(OxOptionSelectorTest, APanelWithNothingToOfferIsEmpty) {
  EXPECT_FALSE(panel->IsEmpty()) << "Add or Remove Buttons is offered";
  // Without the automatic menu and without an option menu there is nothing left to offer, so the
  // panel is empty.
  panel->SetAutoOptionMenu(false);
  EXPECT_TRUE(panel->IsEmpty());
  TPopupMenu menu(form.get());
  panel->SetOptionMenu(&menu);
  EXPECT_FALSE(panel->IsEmpty());
}

TEST_F(OxOptionSelectorTest, SeparatorCopiesBelongToThePanelUntilItHides) {
  TOxToolBarSeparator separator(nullptr);
  separator.SetLineColor(clRed);
  // AddSeparator returns a copy parented to the panel that keeps the source's line colour; the
  // source stays where it was.
  TOxToolBarSeparator* copy = panel->AddSeparator(&separator);
  EXPECT_EQ(copy->LineColor(), clRed);
  EXPECT_EQ(copy->Parent(), panel);
  EXPECT_EQ(panel->ListedCount(), 1);
  window->Show();
  window->Hide();
  EXPECT_EQ(panel->ListedCount(), 0) << "hiding frees the copies";
}

TEST_F(OxOptionSelectorTest, HoveringAddOrRemoveButtonsOpensItsPopupBesideTheEntry) {
  auto* button = new TOxToolBarButton(form.get());
  button->SetCaption("Launch");
  ShowForToolBar([button](TOxToolBar* ToolBar) { button->SetParent(ToolBar); });
  const TRect entry = panel->AddRemoveEntry().ItemRect();
  // Moving the mouse over the entry is enough to open the popup; no click is needed.
  GuiTest::MouseMove(panel, {entry.Left + 5, entry.Top + 5});
  TATBPopupWindow* popup = panel->AddRemovePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(popup->Left(), panel->ClientToScreen({entry.Right, 0}).X);
  // The first sub-item of the popup's first item stands for the toolbar's button.
  EXPECT_EQ(popup->RootItem()->Items(0)->Items(0)->Control(), button);
  // While the popup is up, the selector does not hide when it loses activation; hiding the popup
  // restores that behaviour.
  EXPECT_FALSE(window->HideOnDeactivate());
  popup->Hide();
  EXPECT_TRUE(window->HideOnDeactivate());
}

TEST_F(OxOptionSelectorTest, WithACustomizerOptionsOffersTheCustomizeEntry) {
  auto* customizer = new TOxToolBarCustomizer(form.get());
  // With the automatic menu off, the customizer alone keeps the panel from being empty.
  panel->SetAutoOptionMenu(false);
  panel->SetCustomizer(customizer);
  EXPECT_FALSE(panel->IsEmpty());
  ShowForToolBar([customizer](TOxToolBar* ToolBar) {
    ToolBar->SetCaption("File");
    customizer->SetOxToolBar(ToolBar);
  });
  const TRect entry = panel->OptionsEntry().ItemRect();
  GuiTest::MouseMove(panel, {entry.Left + 5, entry.Top + 5});
  TOptionSelectorWindow* customize = panel->CustomizeWindow();
  ASSERT_NE(customize, nullptr);
  EXPECT_TRUE(customize->Visible());
  auto* option = dynamic_cast<TCustomizeOption*>(customize->OptionsPanel());
  ASSERT_NE(option, nullptr);
  // The customize entry's text is "Customize" followed by the toolbar's caption.
  EXPECT_EQ(option->Text(), "Customize File");
  // The customize window is sized to its one option.
  EXPECT_EQ(customize->Width(), option->Width());
  customize->Hide();
  EXPECT_FALSE(window->Visible()) << "leaving the customize entry closes the selector";
}

// --- the toolbar's side ---

struct OxToolBarOptionsTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());

  OxToolBarOptionsTest() {
    // The form is at (40, 30) and the toolbar at (10, 20) inside it, so client and screen points
    // differ.
    form->SetBounds(40, 30, 400, 200);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    toolBar->SetBounds(10, 20, 200, 26);
    form->Show();
  }
};

TEST_F(OxToolBarOptionsTest, AToolBarWithNothingToOfferOpensNoSelector) {
  // There is no automatic menu, no option menu and no overflow, so OptionClick opens nothing.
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
  // The reported point is in the form's client coordinates: 12 px left of the toolbar's right end
  // and 1 px below its bottom. BelowTheHandle builds the same point later.
  EXPECT_EQ(client, TPoint(10 + toolBar->Width() - 12, 20 + 26 + 1));
  EXPECT_EQ(screen, form->ClientToScreen(client));
  ASSERT_TRUE(toolBar->OptionSelectorVisible());
  // The selector's left edge lines up with the reported screen point.
  EXPECT_EQ(toolBar->OptionSelectorWindow()->Left(), screen.X);
  toolBar->HideOptionSelector();
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

TEST_F(OxToolBarOptionsTest, TheCaptionIndicatorOnlyTellsTheApplication) {
  int calls = 0;
  toolBar->OnOptionClick = [&](TObject*, TPoint, TPoint) { ++calls; };
  toolBar->SetAutoOptionMenu(true);
  // CaptionOptionClick fires OnOptionClick but never opens the selector.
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
  // A click on a toolbar button closes an open selector.
  button->Click();
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

// On a window system: the "Customize" entry comes up as a window of its own
// beside "Options", where a click on it acts.
struct OxToolBarOptionsOnScreen : OxToolBarOptionsTest {
  // Fails the test early if the form cannot be made active.
  OxToolBarOptionsOnScreen() { EXPECT_TRUE(TXDriver().ShowActive(form.get())); }
};

TEST_F(OxToolBarOptionsOnScreen, OptionsShowsTheCustomizeEntryBesideItAndClickingItCustomizes) {
  auto* customizer = new TOxToolBarCustomizer(form.get());
  toolBar->SetCaption("File");
  customizer->SetOxToolBar(toolBar);
  int asked = 0;
  // The handler counts calls and vetoes showing, so the click on Customize can be observed without
  // a customizer window opening.
  customizer->OnCanShow = [&](TObject*, int&, int&, bool& CanShow) {
    ++asked;
    CanShow = false;
  };
  TXDriver screen;
  // What the window system shows as having the activation, or without a
  // window manager, as shown over the rest.
  const auto hasActivation = [&](TControl* popup) {
    // Polls until the condition holds. With a window manager the popup must be the active window;
    // without one it only needs to be shown.
    return screen.WaitFor([&] {
      return screen.ManagerRuns() ? screen.ActiveWindow() == screen.WindowOf(popup) : screen.WaitUntilShown(popup);
    });
  };
  toolBar->OptionClick();
  ASSERT_TRUE(toolBar->OptionSelectorVisible());
  // Until the window manager has made the selector active, its activation
  // may still arrive after the entry's and close the selector.
  ASSERT_TRUE(hasActivation(toolBar->OptionSelectorWindow())) << "the selector takes the activation";
  auto* panel = dynamic_cast<TControlSelectorPanel*>(toolBar->OptionSelectorWindow()->OptionsPanel());
  ASSERT_NE(panel, nullptr);
  const TRect entry = panel->OptionsEntry().ItemRect();
  GuiTest::MouseMove(panel, {entry.Left + 5, entry.Top + 5});
  TOptionSelectorWindow* customize = panel->CustomizeWindow();
  ASSERT_NE(customize, nullptr);
  // At the entry's top-right corner.
  ExpectPopupOfItsOwn(customize, form.get(), panel->ClientToScreen({entry.Right, entry.Top}));
  EXPECT_TRUE(hasActivation(customize)) << "the entry takes the activation";
  EXPECT_TRUE(toolBar->OptionSelectorVisible()) << "the selector stays while the entry has the activation";
  auto* option = dynamic_cast<TCustomizeOption*>(customize->OptionsPanel());
  ASSERT_NE(option, nullptr);
  const TRect item = option->ItemRect();
  // Clicks the middle of the customize option's item.
  GuiTest::ClickAt(option, {(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2});
  EXPECT_EQ(asked, 1) << "the click opens the customizer";
  // The click closes both the customize window and the selector.
  EXPECT_FALSE(customize->Visible());
  EXPECT_FALSE(toolBar->OptionSelectorVisible());
}

// --- filled from a real overflow ---

// A docked toolbar narrowed until only two of its four buttons fit: the
// last two, one bound to an action and one with a click handler, overflow.
struct OxOptionSelectorOverflowTest : DockFixture {
  TOxToolBar* ToolBar = Bar("Main", 200, 20, 200);
  TAction* Action = new TAction(Form.get());
  TOxToolBarButton* Buttons[4]{};
  int Executed = 0, Clicked = 0;

  OxOptionSelectorOverflowTest() {
    ToolBar->SetAutoOptionMenu(true);
    for (TOxToolBarButton*& button : Buttons) {
      button = new TOxToolBarButton(Form.get());
      button->SetAutoSize(false);
      button->SetBounds(0, 0, 23, 22);
      button->SetParent(ToolBar);
    }
    Action->OnExecute = [this](TObject*) { ++Executed; };
    // Button 2 runs through the action and button 3 through OnClick, so both ways of running a
    // button are tried.
    Buttons[2]->SetAction(Action);
    Buttons[3]->OnClick = [this](TObject*) { ++Clicked; };
    // Four 23 px buttons need 92 px, but the toolbar may be at most 70 px wide; the test asserts
    // that two of them overflow.
    ToolBar->Constraints()->SetMaxWidth(70);
    Form->Show();
  }

  TControlSelectorPanel* Selector() const {
    return dynamic_cast<TControlSelectorPanel*>(ToolBar->OptionSelectorWindow()->OptionsPanel());
  }
  // Presses and releases the left button over Button, as a user chooses it.
  static void Choose(TControl* Button) {
    const LPARAM at = PointToLParam({5, 5});
    Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Button->Perform(WM_LBUTTONUP, 0, at);
  }
};

TEST_F(OxOptionSelectorOverflowTest, OverflowedButtonsAreShownInTheSelectorAndChoosingOneRunsIt) {
  ASSERT_EQ(ToolBar->OverflowList().Count(), 2);
  struct TCase {
    TOxToolBarButton* Button;
    int* Counter;
  };
  // Choosing a button hides the selector, so each case opens it again with OptionClick.
  for (const TCase& c : {TCase{Buttons[2], &Executed}, TCase{Buttons[3], &Clicked}}) {
    SCOPED_TRACE(c.Button == Buttons[2] ? "action" : "click");
    ASSERT_TRUE(ToolBar->IsOverflowed(c.Button));
    ToolBar->OptionClick();
    ASSERT_TRUE(ToolBar->OptionSelectorVisible());
    TControlSelectorPanel* selector = Selector();
    // Each overflowed control is listed in the selector and reparented to it while the selector
    // shows.
    ASSERT_EQ(selector->ListedCount(), ToolBar->OverflowList().Count());
    for (int i = 0; i < selector->ListedCount(); ++i) {
      TControl* listed = selector->ListedControl(i);
      EXPECT_TRUE(ToolBar->IsOverflowed(listed));
      EXPECT_EQ(listed->Parent(), selector);
      EXPECT_GE(listed->Top(), 3) << "in sight above the entries";
    }
    Choose(c.Button);
    EXPECT_EQ(*c.Counter, 1);
    EXPECT_FALSE(ToolBar->OptionSelectorVisible());
    // After a choice, the button goes back to the toolbar and is no longer counted as overflowed.
    EXPECT_EQ(c.Button->Parent(), ToolBar);
    EXPECT_FALSE(ToolBar->IsOverflowed(c.Button)) << "a used button comes back";
  }
  // Executed is still 1 after button 3 is clicked, so that click did not also run the action.
  EXPECT_EQ(Executed, 1) << "each choice runs only its own button";
}

// On a window system, with the selector up as a window of its own.
struct OxOptionSelectorOverflowOnScreen : OxOptionSelectorOverflowTest {};

TEST_F(OxOptionSelectorOverflowOnScreen, AButtonFreedInTheOpenSelectorLeavesItAndTheToolBar) {
  ToolBar->OptionClick();
  ASSERT_TRUE(ToolBar->OptionSelectorVisible());
  TControlSelectorPanel* selector = Selector();
  ASSERT_EQ(Buttons[3]->Parent(), selector);
  TControl* freed = Buttons[3];
  // Deleted while parented to the selector; both the selector and the toolbar are expected to drop
  // it from their lists.
  delete Buttons[3];
  // Checked, not asserted: a control still listed is read again below,
  // which the sanitizer build reports.
  EXPECT_EQ(selector->ListedCount(), 1);
  EXPECT_EQ(selector->ListedControl(0), Buttons[2]);
  EXPECT_FALSE(ToolBar->IsOverflowed(freed));
  // Three of the four items remain.
  EXPECT_EQ(ToolBar->GetItemCount(), 3);
  // Hiding the selector returns the remaining overflowed button to the toolbar.
  ToolBar->HideOptionSelector();
  EXPECT_EQ(Buttons[2]->Parent(), ToolBar);
  // Lifting the limit and widening to 200 lets the three remaining buttons fit, so nothing
  // overflows and the count stays at 3.
  ToolBar->Constraints()->SetMaxWidth(200);
  ToolBar->SetWidth(200);
  EXPECT_EQ(ToolBar->OverflowList().Count(), 0);
  EXPECT_EQ(ToolBar->GetItemCount(), 3);
}


// A toolbar of at most 70 px holding two buttons and, last, a Help button of
// class TButton with a one-item menu of class TMenu: Help is the one that
// overflows.
template <class TButton, class TMenu = TPopupMenu>
struct TOverflowingHelp : DockFixture {
  TOxToolBar* ToolBar = Bar("Main", 200, 20, 200);
  TButton* Help = new TButton(Form.get());
  TMenu* HelpMenu = new TMenu(Form.get());

  // MakeDropDown configures Help before its menu and bounds are set, so it can turn on drop-down
  // behaviour for whichever button class is in use.
  explicit TOverflowingHelp(const std::function<void(TButton*)>& MakeDropDown) {
    for (int i = 0; i < 2; ++i) {
      auto* button = new TOxToolBarButton(Form.get());
      button->SetAutoSize(false);
      button->SetBounds(0, 0, 23, 22);
      button->SetParent(ToolBar);
    }
    auto* item = new TMenuItem(HelpMenu);
    item->SetCaption("&Contents");
    HelpMenu->Items()->Add(item);
    MakeDropDown(Help);
    Help->SetDropDownMenu(HelpMenu);
    Help->SetBounds(0, 0, 60, 22);
    Help->SetParent(ToolBar);
    // The two plain buttons take 46 px, which leaves less than the 60 px Help needs within 70, so
    // Help is the button that overflows.
    ToolBar->Constraints()->SetMaxWidth(70);
  }
};

// The user opens the selector with the handle and presses the Help button's
// arrow there. The menu drops from the button the user sees in the selector,
// below its bottom-left corner.
struct OxOptionSelectorDropDownOnScreen : TOverflowingHelp<TOxGlowButton> {
  OxOptionSelectorDropDownOnScreen()
      : TOverflowingHelp([](TOxGlowButton* Help) {
          Help->SetCaption("Help");
          Help->SetDropDownButton(true);
        }) {}
};

TEST_F(OxOptionSelectorDropDownOnScreen, AnOverflowedButtonsMenuDropsFromWhereTheSelectorShowsIt) {
  // User.Gui and WaitForGui read widget state on the GUI side, while clicks and keys reach the
  // form as real input.
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    bool overflowed = false;
    int width = 0, height = 0;
    User.Gui([&] {
      overflowed = ToolBar->IsOverflowed(Help);
      width = ToolBar->Width();
      height = ToolBar->Height();
    });
    ASSERT_TRUE(overflowed);
    // A click 6 px from the toolbar's right end, halfway down, hits the option handle.
    User.ClickAt(ToolBar, {width - 6, height / 2});
    ASSERT_TRUE(User.WaitForGui([&] { return ToolBar->OptionSelectorVisible(); }));
    ASSERT_TRUE(User.WaitUntilShown(Help)) << "the Help button shows in the selector";
    TSize size;
    User.Gui([&] { size = {Help->Width(), Help->Height()}; });
    // The point below Help's bottom-left corner, taken while the button shows in the selector.
    const TPoint below = User.ScreenPoint(Help, {0, size.cy});
    // The click lands 5 px from Help's right edge, where its drop-down arrow is.
    User.ClickAt(Help, {size.cx - 5, size.cy / 2});
    TMenuWindow* menu = nullptr;
    ASSERT_TRUE(User.WaitForGui([&] { return (menu = ActiveMenuWindow()) != nullptr; }));
    ASSERT_TRUE(User.WaitUntilShown(menu));
    EXPECT_EQ(User.ScreenPoint(menu, {0, 0}), below);
    // Escape closes the menu, and the test waits until no menu window is left active.
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([] { return !ActiveMenuWindow(); }));
  });
}


// A Help menu button, overflowed out of its toolbar and parked out of sight
// there, its menu opened from the keyboard (its accelerator, Alt+H): the
// menu drops where the user sees the overflow, below the toolbar's handle,
// not below the place the button is parked at. The glow menu button and
// the toolbar's own button alike.
template <class TButton>
struct TOverflowedMenuButton : TOverflowingHelp<TButton, TOxPopupMenu> {
  TOverflowedMenuButton()
      : TOverflowingHelp<TButton, TOxPopupMenu>([](TButton* Help) { Help->SetCaption("&Help"); }) {}
  // The same point that OptionClick reports (12 px left of the right end, 1 px below the bottom),
  // converted from the fixture's Panel coordinates to screen coordinates.
  TPoint BelowTheHandle() const {
    TOxToolBar* bar = this->ToolBar;
    return this->Panel->ClientToScreen({bar->Left() + bar->Width() - 12, bar->Top() + bar->Height() + 1});
  }
};

// The two button classes open their menus through differently named methods; these overloads let
// one typed test call either class.
void OpenMenuOf(TOxGlowMenuButton* Button) { Button->DropDown(); }
void OpenMenuOf(TOxToolBarMenuButton* Button) { Button->OpenMenu(); }

// Where the menu Open opens lies on the screen; (-1, -1) when none opens.
TPoint WhereTheMenuOpens(const std::function<void()>& Open) {
  TPoint at{-1, -1};
  // The hook records where the first menu window starts and ends the menu at once, so Open returns
  // instead of waiting in the menu loop. Removing the hook afterwards lets later menus run
  // normally.
  SetMenuStartHook([&at](TMenuWindow* Window) {
    at = Window->BoundsRect().TopLeft();
    EndMenu();
  });
  Open();
  SetMenuStartHook(nullptr);
  return at;
}

template <class TButton>
struct OxOverflowedMenuButtons : TOverflowedMenuButton<TButton> {};
using TMenuButtonClasses = testing::Types<TOxGlowMenuButton, TOxToolBarMenuButton>;
// Each typed test below runs once with each button class.
TYPED_TEST_SUITE(OxOverflowedMenuButtons, TMenuButtonClasses);

// The menu opens where it opens when popped up below the handle.
TYPED_TEST(OxOverflowedMenuButtons, ItsMenuDropsBelowTheToolBarsHandle) {
  this->Form->Show();
  ASSERT_TRUE(this->ToolBar->IsOverflowed(this->Help));
  // Overflowed, but still a child of the toolbar, where it is out of sight.
  ASSERT_EQ(this->Help->Parent(), this->ToolBar) << "parked out of sight";
  const TPoint at = WhereTheMenuOpens([this] { OpenMenuOf(this->Help); });
  const TPoint below = this->BelowTheHandle();
  // The reference position comes from popping up the same menu at the handle point, so any
  // adjustment Popup makes to a point applies to both positions alike.
  const TPoint expected = WhereTheMenuOpens([&] { this->HelpMenu->Popup(below.X, below.Y); });
  // A reference of (-1, -1) would mean no menu opened, which would make the comparison
  // meaningless.
  EXPECT_NE(expected, (TPoint{-1, -1}));
  EXPECT_EQ(at, expected);
}

template <class TButton>
struct OxOverflowedMenuButtonsOnScreen : TOverflowedMenuButton<TButton> {};
TYPED_TEST_SUITE(OxOverflowedMenuButtonsOnScreen, TMenuButtonClasses);

TYPED_TEST(OxOverflowedMenuButtonsOnScreen, AltHDropsItsMenuBelowTheToolBarsHandle) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(this->Form.get()));
    TPoint expected;
    bool overflowed = false;
    User.Gui([&] {
      // Both conditions and the reference position are taken on the GUI side before any key is
      // sent.
      overflowed = this->ToolBar->IsOverflowed(this->Help) && this->Help->Parent() == this->ToolBar;
      const TPoint below = this->BelowTheHandle();
      expected = WhereTheMenuOpens([&] { this->HelpMenu->Popup(below.X, below.Y); });
    });
    ASSERT_TRUE(overflowed);
    // The "&Help" caption makes h the accelerator, so Alt+h opens the menu.
    User.Key("Alt+h");
    TMenuWindow* menu = nullptr;
    ASSERT_TRUE(User.WaitForGui([&] { return (menu = ActiveMenuWindow()) != nullptr; }));
    ASSERT_TRUE(User.WaitUntilShown(menu));
    const TPoint at = User.ScreenPoint(menu, {0, 0});
    EXPECT_EQ(at, expected);
    // Only when the variable names a folder, a PNG of the toolbar and the open menu, with 8 px
    // around both, is saved under a name taken from the button class.
    if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR")) {
      TRect shown;
      User.Gui([&] {
        const TPoint bar = this->ToolBar->ClientToScreen({0, 0});
        shown = Rect(bar.X - 8, bar.Y - 8, std::max(bar.X + this->ToolBar->Width(), at.X + menu->Width()) + 8,
                     at.Y + menu->Height() + 8);
      });
      const std::string name = std::is_same_v<TypeParam, TOxGlowMenuButton> ? "glow" : "toolbar";
      EXPECT_TRUE(User.Grab(shown).SavePng(std::string(folder) + "/overflowed-" + name + "-menu-button.png"));
    }
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([] { return !ActiveMenuWindow(); }));
  });
}

}  // namespace
