/*
 * Tests the Office-style quick access toolbar strip that sits on a pager. They check how it lines
 * up and sizes its controls, moves the rightmost ones into an overflow list behind a chevron as
 * the pager narrows, and shows them in an option selector. Fixtures build on PagerFixture through
 * StripFixture, which loads one page, parents the strip to the pager and adds controls.
 * ResizePager changes the form width and then makes the strip recompute. Tests named OnScreen
 * drive a real window system through TXDriver; the rest call GuiTest helpers directly. Later tests
 * cover focus around parked controls, key tips, toolbar-button styling, and streaming of the
 * strip's settings.
 */
#include "components/office/OxQuickAccessToolBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PagerFixture.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowMenuButton.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxVistaButtons.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdEdits.h"
#include "framework/graphics/ImgList.h"
#include "tests/components/office/OxPublishedProbe.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "tests/components/office/PopupOnScreen.h"
#include "support/OneColour.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"

namespace {

// A control of a fixed size.
class TFixedControl : public TGraphicControl {
public:
  // 22 wide and 18 high: RoomFor, OverflowLast's widths, the vertical-centring check and the
  // on-screen run widths all rely on these two numbers.
  explicit TFixedControl(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 22, 18); }
};

// A quick access toolbar on the fixture's pager holding Count controls of
// kind T, in that order.
template <class T>
struct StripFixture : PagerFixture {
  // Built during member initialisation, before LoadPages runs; it is parented to the pager only in
  // the constructor body, once the page exists. The form owns it and frees it.
  TOxQuickAccessToolBar* bar = new TOxQuickAccessToolBar(Form.get());
  // Kept in creation order, which matches the left-to-right order on the strip because of the
  // rising Left values set below. Tests name controls to overflow by index.
  std::vector<T*> controls;

  explicit StripFixture(int Count) {
    LoadPages({"Home"});
    bar->SetParent(Pager);
    for (int i = 0; i < Count; ++i) {
      auto* control = new T(Form.get());
      // Distinct, rising Left values make the strip line the controls up in creation order. With
      // equal Left they come out last first, as OxQuickAccessToolBarOrder shows.
      control->SetLeft(100 * i);
      // The cast makes the call use TControl's SetParent rather than any SetParent that T itself
      // declares.
      static_cast<TControl*>(control)->SetParent(bar);
      controls.push_back(control);
    }
  }

  // Gives the pager a width and lets the strip follow as the pager makes it.
  void ResizePager(int Width) {
    // The pager's width follows the form's client width.
    Form->SetClientWidth(Width);
    // Lets the strip recompute its width and overflow at once, so the checks that follow see the
    // new layout.
    bar->PagerResized();
  }
  // Narrows the pager until the last Count controls overflow.
  void OverflowLast(int Count) {
    int spare = 0;
    for (std::size_t i = controls.size() - Count; i < controls.size(); ++i) spare += controls[i]->Width();
    ResizePager(Pager->GetQuickAccessToolBarRect().Left + bar->RequiredWidth() - spare + 150);
  }
  void PressChevron() {
    GuiTest::MouseDown(bar->OverflowButton(), {5, 5});
    GuiTest::MouseUp(bar->OverflowButton(), {5, 5});
  }
};

// Four 22-pixel controls.
struct OxQuickAccessToolBarTest : StripFixture<TFixedControl> {
  OxQuickAccessToolBarTest() : StripFixture(4) { Form->Show(); }
  // The room for the first Items of the four controls. Example: RoomFor(2) is RequiredWidth() -
  // 44, leaving out the last two 22-pixel controls.
  int RoomFor(int Items) const { return bar->RequiredWidth() - (4 - Items) * 22; }
};

TEST_F(OxQuickAccessToolBarTest, OnlyAPagerCanHoldTheStrip) {
  TOxQuickAccessToolBar loose(nullptr);
  // Any parent but a pager raises Exception; clearing the parent with null does not raise.
  EXPECT_THROW(loose.SetParent(Form.get()), Exception);
  EXPECT_NO_THROW(loose.SetParent(nullptr));
}

TEST_F(OxQuickAccessToolBarTest, TheStripLinesItsControlsUpAndSizesItselfToThem) {
  ASSERT_EQ(bar->ItemList().Count(), 4);
  const TRect items = bar->ItemsRect();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(controls[i]->Left(), items.Left + 22 * i);
    // Each control is centred in the items rectangle. For a rectangle 26 high, an 18-high control
    // sits (26 - 18) / 2 = 4 below its top.
    EXPECT_EQ(controls[i]->Top(), items.Top + (items.Height() - 18) / 2);
  }
  EXPECT_EQ(bar->Width(), bar->RequiredWidth());
  EXPECT_EQ(bar->Left(), Pager->GetQuickAccessToolBarRect().Left);
  // Freeing a control takes it off the strip. The pointers in controls are not used after this.
  for (TControl* control : controls) delete control;
  EXPECT_EQ(bar->ItemList().Count(), 0);
  // With no items the strip does not shrink to nothing but stays at MinWidth.
  EXPECT_EQ(bar->Width(), TOxCustomQuickAccessToolBar::MinWidth) << "an empty strip keeps its least width";
}

// Controls a program puts on the strip one after another, all at Left 0:
// each goes before those already lined up (the first with a greater Left),
// so four come out last first, side by side.
struct OxQuickAccessToolBarOrder : StripFixture<TFixedControl> {
  OxQuickAccessToolBarOrder() : StripFixture(0) { Form->Show(); }
};

TEST_F(OxQuickAccessToolBarOrder, ControlsPutAtOneLeftLineUpLastFirstSideBySide) {
  std::vector<TFixedControl*> added;
  for (const char* name : {"A", "B", "C", "D"}) {
    auto* control = new TFixedControl(Form.get());
    control->SetName(name);
    // TFixedControl's SetBounds leaves every one at Left 0, so each new one ties with those
    // already placed.
    static_cast<TControl*>(control)->SetParent(bar);
    added.push_back(control);
  }
  std::vector<String> order;
  for (TControl* item : bar->ItemList()) order.push_back(item->Name());
  EXPECT_EQ(order, (std::vector<String>{"D", "C", "B", "A"}));
  std::vector<TFixedControl*> byLeft = added;
  // Sorting by Left gives the order the controls appear in, which is then compared with the list
  // order.
  std::sort(byLeft.begin(), byLeft.end(), [](const TControl* X, const TControl* Y) { return X->Left() < Y->Left(); });
  for (std::size_t i = 0; i < byLeft.size(); ++i) {
    EXPECT_EQ(byLeft[i]->Name(), order[i]) << "shown in the order of the list";
    if (i > 0) {
      // Each control starts exactly where the previous one ends, with no gap or overlap.
      EXPECT_EQ(byLeft[i]->Left(), byLeft[i - 1]->Left() + byLeft[i - 1]->Width()) << byLeft[i]->Name();
    }
  }
}

// The same as the user sees it: each control painted in a colour of its
// own, and the order and widths read from what the screen shows along the
// strip's middle.
using TColouredControl = TOneColour<TFixedControl>;

struct OxQuickAccessToolBarOrderOnScreen : StripFixture<TFixedControl> {
  // No Form->Show here: the test shows the form through TXDriver::ShowActive instead.
  OxQuickAccessToolBarOrderOnScreen() : StripFixture(0) {}
};

TEST_F(OxQuickAccessToolBarOrderOnScreen, ControlsPutAtOneLeftShowLastFirstSideBySide) {
  const std::vector<std::pair<String, TColor>> colours = {
      {"A", RGB(220, 0, 0)}, {"B", RGB(0, 170, 0)}, {"C", RGB(0, 0, 220)}, {"D", RGB(230, 160, 0)}};
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    int middleY = 0;
    // The controls are made inside User.Gui, while the screen is read outside it. middleY is
    // written here and read by the grab loop.
    User.Gui([&] {
      for (const auto& [name, colour] : colours) {
        auto* control = new TColouredControl(Form.get(), colour);
        control->SetName(name);
        static_cast<TControl*>(control)->SetParent(bar);
        // All four are 18 high and centred alike, so the last control's middle row serves for
        // every one.
        middleY = control->Top() + control->Height() / 2;
      }
    });
    // The runs of the controls' colours along the strip's middle (and
    // past its end), left to right, and each run's width.
    std::vector<String> shown;
    std::vector<int> widths;
    // Retried until every colour is seen, since the strip may not be painted on the first grab.
    ASSERT_TRUE(User.WaitFor([&] {
      const TPoint middle = User.ScreenPoint(bar, {0, middleY});
      // A row 300 wide and 1 high from the strip's left edge. It reaches past the four controls'
      // 88 pixels, so anything drawn beyond them would show too.
      const TXImage row = User.Grab(Bounds(middle.X, middle.Y, 300, 1));
      // Cleared on each try, so a retry does not add to the runs found by an earlier one.
      shown.clear();
      widths.clear();
      String last;
      for (int x = 0; x < row.Width(); ++x) {
        const auto it = std::find_if(colours.begin(), colours.end(),
                                     [&](const auto& Entry) { return Entry.second == row.Pixel(x, 0); });
        // A pixel of no known colour gives an empty name. It ends the current run, so the same
        // colour seen again later starts a new entry.
        const String name = it == colours.end() ? "" : it->first;
        // Run-length counting: 22 consecutive pixels of A's colour give one "A" with width 22.
        if (!name.empty() && name == last) ++widths.back();
        else if (!name.empty()) {
          shown.push_back(name);
          widths.push_back(1);
        }
        last = name;
      }
      return shown.size() == colours.size();
    })) << "every control shows";
    EXPECT_EQ(shown, (std::vector<String>{"D", "C", "B", "A"}));
    EXPECT_EQ(widths, (std::vector<int>(colours.size(), 22))) << "side by side, none under another";
  });
}

TEST_F(OxQuickAccessToolBarTest, WithTheCaptionHiddenTheStripStaysWhereItIs) {
  const TRect before = bar->BoundsRect();
  // Hiding the caption and resizing must not move the strip, checked by comparing bounds before
  // and after.
  Pager->Caption()->SetVisible(false);
  ResizePager(300);
  EXPECT_EQ(bar->BoundsRect(), before);
}

TEST_F(OxQuickAccessToolBarTest, TheRightmostItemsOverflowFirstAndComeBackOneByOne) {
  // With the customize option on, the customize button shows at the end until something overflows.
  bar->SetShowCustomizeOption(true);
  ASSERT_NE(bar->CustomizeButton(), nullptr);
  EXPECT_TRUE(bar->CustomizeButton()->Visible());
  EXPECT_TRUE(!bar->OverflowButton() || !bar->OverflowButton()->Visible()) << "nothing overflows yet";
  const int full = bar->RequiredWidth();
  const int start = Pager->GetQuickAccessToolBarRect().Left;
  // 44 pixels short of full room, so exactly the last two 22-pixel controls do not fit.
  ResizePager(start + full - 22 * 2 + 150);
  ASSERT_EQ(bar->OverflowList().Count(), 2);
  // Overflow takes the rightmost controls first, in their strip order.
  EXPECT_EQ(bar->OverflowList().Items(0), controls[2]);
  EXPECT_EQ(bar->OverflowList().Items(1), controls[3]);
  EXPECT_EQ(bar->ItemList().Count(), 2);
  ASSERT_NE(bar->OverflowButton(), nullptr);
  EXPECT_TRUE(bar->OverflowButton()->Visible()) << "the chevron takes the customize button's place";
  EXPECT_FALSE(bar->CustomizeButton()->Visible());

  // Opening the selector moves the overflowed controls into its panel as their parent.
  bar->ShowOptionSelector();
  ASSERT_NE(bar->SelectorPanel(), nullptr);
  EXPECT_EQ(bar->SelectorPanel()->ListedCount(), 3) << "the two items and the customize button";
  EXPECT_EQ(controls[2]->Parent(), bar->SelectorPanel());
  bar->HideOptionSelector();

  // Now only 22 short: controls[2] fits again and controls[3] still overflows.
  ResizePager(start + full - 22 + 150);
  EXPECT_EQ(bar->OverflowList().Count(), 1) << "one comes back while the other does not fit";
  EXPECT_EQ(controls[2]->Parent(), bar);
  ResizePager(start + full + 150);
  EXPECT_EQ(bar->OverflowList().Count(), 0);
  EXPECT_EQ(bar->ItemList().Count(), 4);
  EXPECT_FALSE(bar->OverflowButton()->Visible());
  EXPECT_EQ(bar->CustomizeButton()->Parent(), bar);
  EXPECT_TRUE(bar->CustomizeButton()->Visible()) << "the customize button is back at the end";
}

TEST_F(OxQuickAccessToolBarTest, HeldUpdatesLeaveTheStripUnarrangedAndUnpaintedUntilTheLastEnds) {
  TBitmap surface;
  // Paints the strip onto white and counts the non-white pixels; zero means nothing was drawn.
  const auto painted = [&] {
    PaintOnWhite(bar, surface);
    int pixels = 0;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) pixels += surface.Canvas()->Pixels(x, y) != clWhite;
    return pixels;
  };
  bar->BeginUpdate();
  // Updates nest: two begins need two ends before the strip acts again.
  bar->BeginUpdate();
  auto* late = new TFixedControl(Form.get());
  // Left 2000 would place it after the others, so if it still reads 2000 the strip has not
  // arranged it.
  late->SetLeft(2000);
  late->SetParent(bar);
  EXPECT_EQ(late->Left(), 2000) << "not arranged";
  EXPECT_EQ(painted(), 0) << "not painted";
  bar->EndUpdate();
  EXPECT_EQ(late->Left(), 2000) << "an update is still held";
  bar->EndUpdate();
  // The last EndUpdate arranges it: placed right after controls[3], 22 further on.
  EXPECT_EQ(late->Left(), controls[3]->Left() + 22) << "placed after the others";
  EXPECT_GT(painted(), 0);
}

// A tab group under the narrowed strip: its header shows nowhere through
// the strip, so the chevron reads as it does without the group.
TEST_F(OxQuickAccessToolBarTest, AChevronOverATabGroupShowsAsItDoesWithoutTheGroup) {
  // A long caption widens the first tab so that a group over it reaches under the strip.
  Pager->GetPage(0)->SetCaption("Garage and paddock");
  // All four overflow, leaving the strip at its narrowest with the chevron showing.
  OverflowLast(4);
  ASSERT_TRUE(bar->OverflowButton()->Visible());
  TBitmap alone, grouped;
  // Snapshot without the group, for the pixel-by-pixel comparison below.
  GuiTest::Snapshot(bar, alone);
  TTabGroupItem* group = Pager->TabGroups()->Add();
  group->SetCaption("Garage and paddock and pits");
  group->SetTabIndexStart(0);
  group->SetTabIndexEnd(0);
  ASSERT_LT(Pager->GetTabRect(0).Left, bar->Left() + bar->Width()) << "the group lies under the strip";
  GuiTest::Snapshot(bar, grouped);
  for (int y = 0; y < alone.Height(); ++y)
    for (int x = 0; x < alone.Width(); ++x)
      ASSERT_EQ(grouped.Canvas()->Pixels(x, y), alone.Canvas()->Pixels(x, y)) << x << "," << y;
}

// On a window system: the selector comes up as a window of its own below
// the strip, and the controls that overflowed are reached in it.
struct OxQuickAccessToolBarOnScreen : OxQuickAccessToolBarTest {
  // EXPECT rather than ASSERT: gtest's fatal assertions need a void function and cannot be used in
  // a constructor.
  OxQuickAccessToolBarOnScreen() { EXPECT_TRUE(TXDriver().ShowActive(Form.get())); }
};

TEST_F(OxQuickAccessToolBarOnScreen, TheChevronShowsTheOverflowBelowTheStripWhereItsButtonsAreClicked) {
  auto* save = new TOxGlowButton(Form.get());
  // Left 1000 places it after the four fixed controls, so it is among the first to overflow.
  save->SetBounds(1000, 0, 22, 18);
  save->SetParent(bar);
  int saved = 0;
  save->OnClick = [&](TObject*) { ++saved; };
  // Two overflow: controls[3] and then save, the rightmost.
  ResizePager(Pager->GetQuickAccessToolBarRect().Left + bar->RequiredWidth() - 22 * 2 + 150);
  ASSERT_EQ(bar->OverflowList().Count(), 2);
  ASSERT_EQ(bar->OverflowList().Items(1), save);
  GuiTest::MouseDown(bar->OverflowButton(), {5, 5});
  GuiTest::MouseUp(bar->OverflowButton(), {5, 5});
  TOptionSelectorWindow* selector = bar->SelectorWindow();
  ASSERT_NE(selector, nullptr);
  ExpectPopupOfItsOwn(selector, Form.get(),
                      Pager->ClientToScreen({bar->Left() + bar->Width() - 12, bar->Top() + bar->Height() + 1}));
  ASSERT_EQ(save->Parent(), bar->SelectorPanel());
  // The click reaches the button where it now sits, inside the selector panel.
  GuiTest::Click(save);
  EXPECT_EQ(saved, 1);
}

// Six glow buttons on the strip, the pager narrowed so that the last three
// overflow. A test frees one of them at some moment of the selector's life.
struct QuickAccessFreedOverflowOnScreen : StripFixture<TOxGlowButton>, testing::WithParamInterface<int> {
  // Values 0, 1 and 2, which index MomentName's table.
  enum TMoment { NeverShown, ShownAndClosed, WhileShown };
  std::vector<TOxGlowButton*>& buttons = controls;
  // The room all six need, taken before any overflow so the test can later give it all back.
  int full = 0;

  QuickAccessFreedOverflowOnScreen() : StripFixture(6) {
    // Keeps each button's Left of 100 * i but sets its top to 0 and its size to 22 by 18.
    for (TOxGlowButton* button : buttons) button->SetBounds(button->Left(), 0, 22, 18);
    EXPECT_TRUE(TXDriver().ShowActive(Form.get()));
    full = bar->RequiredWidth();
    // Overflows buttons 3, 4 and 5; buttons[4] is the one a test frees.
    OverflowLast(3);
  }
  // True only if the selector panel exists and lists Control; with no panel it is false.
  bool Listed(const TControl* Control) const {
    TControlSelectorPanel* panel = bar->SelectorPanel();
    for (int i = 0; panel && i < panel->ListedCount(); ++i)
      if (panel->ListedControl(i) == Control) return true;
    return false;
  }
};

TEST_P(QuickAccessFreedOverflowOnScreen, AFreedOverflowedButtonLeavesTheStripAndTheSelector) {
  ASSERT_EQ(bar->OverflowList().Count(), 3);
  // In NeverShown the selector is never opened before the free; the other moments open it first.
  if (GetParam() != NeverShown) {
    PressChevron();
    ASSERT_TRUE(bar->SelectorWindow() && bar->SelectorWindow()->Visible());
    ASSERT_EQ(buttons[4]->Parent(), bar->SelectorPanel());
  }
  if (GetParam() == ShownAndClosed) bar->HideOptionSelector();
  const TControl* freed = buttons[4];
  delete buttons[4];
  // A negative IndexOf means the freed button is gone from the overflow list.
  EXPECT_LT(bar->OverflowList().IndexOf(const_cast<TControl*>(freed)), 0);
  EXPECT_FALSE(Listed(freed));
  if (GetParam() == WhileShown) {
    // Only buttons 3 and 5 stay listed.
    EXPECT_EQ(bar->SelectorPanel()->ListedCount(), 2);
    EXPECT_EQ(buttons[5]->Left(), buttons[3]->Left() + buttons[3]->Width()) << "the others close up";
    bar->HideOptionSelector();
  }
  // Reopening builds the list afresh, and the freed button must not come back into it.
  PressChevron();
  EXPECT_FALSE(Listed(freed));
  EXPECT_TRUE(Listed(buttons[3]) && Listed(buttons[5]));
  bar->HideOptionSelector();

  // full was measured with six buttons; with five left, all fit and nothing overflows.
  ResizePager(Pager->GetQuickAccessToolBarRect().Left + full + 150);
  EXPECT_EQ(bar->OverflowList().Count(), 0);
  EXPECT_EQ(bar->ItemList().Count(), 5);
  EXPECT_EQ(buttons[5]->Parent(), bar);
  EXPECT_FALSE(bar->OverflowButton()->Visible());
}

// On a window system: a page of two toolbars of glow buttons, the strip
// holding a glow button and an edit, all tab stops, and an edit below. The
// user clicks the page's first button, then narrows the window until the
// strip's two overflow and wait parked out of sight above it: the focus
// leaving the clicked button goes on to a control the user can see, and Tab
// passes the parked ones over. The parked button never takes the focus (it
// may have it as it is parked, and gives it up); the parked edit, which
// knows nothing of parking, hands it straight on.
struct QuickAccessParkedFocusOnScreen : StripFixture<TWinControl> {
  TOxGlowButton* clicked = nullptr;
  TOxGlowButton* parkedButton = nullptr;
  // Counts focus entries that happen while the strip parks the button; Parks returns a bool, which
  // adds 1 or 0.
  int parkedButtonEntered = 0;  // while parked

  QuickAccessParkedFocusOnScreen() : StripFixture(0) {
    TOxPage* home = Pager->GetPage(0);
    Pager->SetActivePage(home);
    for (const char* name : {"A", "B"}) {
      auto* toolBar = new TOxToolBar(Form.get());
      toolBar->SetName(name);
      // The toolbar is parented to the page between BeginLoading and EndLoading.
      toolBar->BeginLoading();
      toolBar->SetParent(home);
      toolBar->EndLoading();
      for (int i = 0; i < 2; ++i) {
        auto* button = new TOxGlowButton(Form.get());
        button->SetCaption("Open");
        button->SetParent(toolBar);
        button->SetTabStop(true);
        // The first glow button made, the first on toolbar A, is the one the tests click.
        if (!clicked) clicked = button;
      }
    }
    // Lays out both toolbars on the page after all their buttons are added.
    home->ArrangeToolBars();
    parkedButton = new TOxGlowButton(Form.get());
    parkedButton->SetCaption("Save");
    parkedButton->SetTabStop(true);
    parkedButton->OnEnter = [this](TObject*) { parkedButtonEntered += bar->Parks(parkedButton); };
    auto* parkedEdit = new TEdit(Form.get());
    parkedEdit->SetBounds(100, 0, 60, 18);
    for (TWinControl* member : std::initializer_list<TWinControl*>{parkedButton, parkedEdit}) {
      member->SetParent(bar);
      controls.push_back(member);
    }
    // A plain edit on the form, out of the strip, that the focus can go to.
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    edit->SetBounds(10, 240, 100, 22);
  }
  bool Parked(const TWinControl* Control) const {
    // Parked means overflowed yet still parented to the strip, not moved into a selector panel. A
    // null Control is never parked.
    for (TControl* member : bar->OverflowList())
      if (member->Parent() == bar && Control && member == Control) return true;
    return false;
  }
};

TEST_F(QuickAccessParkedFocusOnScreen, TheFocusNeverRestsOnAControlParkedOutOfSight) {
  TXDriver user;
  ASSERT_TRUE(user.ShowActive(Form.get()));
  user.Click(clicked);
  ASSERT_TRUE(user.WaitForGui([this] { return clicked->Focused(); }));
  // This width makes both strip controls overflow.
  Form->SetClientWidth(260);
  // Waits for both the overflow and the clicked button losing focus, since both follow the resize.
  ASSERT_TRUE(user.WaitForGui([this] { return bar->OverflowList().Count() == 2 && !clicked->Focused(); }));
  GuiTest::ProcessEvents();
  for (TWinControl* member : controls) {
    ASSERT_EQ(member->Parent(), bar);
    // Parked controls are moved to a negative top, above the strip's visible area.
    ASSERT_LT(member->Top(), 0) << "parked above the strip";
  }
  EXPECT_FALSE(Parked(FocusedControl())) << "the focus went to a parked control";
  // Twelve presses each way go round the tab order, so every tab stop is reached.
  for (const char* key : {"Tab", "Shift+Tab"})
    for (int i = 0; i < 12; ++i) {
      user.Key(key);
      GuiTest::ProcessEvents();
      EXPECT_FALSE(Parked(FocusedControl())) << key << " " << i << " left the focus on a parked control";
    }
  EXPECT_EQ(parkedButtonEntered, 0) << "the parked button took the focus";
}

// The strip's edit has the focus, the user's click put it there, when the
// window narrows and parks it: the focus leaves it for a control in sight.
TEST_F(QuickAccessParkedFocusOnScreen, AControlParkedWithTheFocusGivesItUp) {
  TXDriver user;
  ASSERT_TRUE(user.ShowActive(Form.get()));
  // The parked edit, per the order set in the fixture.
  TWinControl* parkedEdit = controls[1];
  user.Click(parkedEdit);
  ASSERT_TRUE(user.WaitForGui([parkedEdit] { return parkedEdit->Focused(); }));
  Form->SetClientWidth(260);
  ASSERT_TRUE(user.WaitForGui([this] { return bar->OverflowList().Count() == 2; }));
  GuiTest::ProcessEvents();
  ASSERT_LT(parkedEdit->Top(), 0) << "parked above the strip";
  EXPECT_FALSE(Parked(FocusedControl())) << "the focus stayed on a parked control";
}

std::string MomentName(const testing::TestParamInfo<int>& Info) {
  static const char* const names[] = {"NeverShown", "ShownAndClosed", "WhileShown"};
  // Indexed by the parameter, so it must be 0, 1 or 2, matching TMoment.
  return names[Info.param];
}

INSTANTIATE_TEST_SUITE_P(Moments, QuickAccessFreedOverflowOnScreen,
                         testing::Values(QuickAccessFreedOverflowOnScreen::NeverShown,
                                         QuickAccessFreedOverflowOnScreen::ShownAndClosed,
                                         QuickAccessFreedOverflowOnScreen::WhileShown),
                         MomentName);

// A menu button overflowed off the strip, parked out of sight on it, whose
// menu a program drops: the menu comes down where the overflow opens, below
// the strip's overflow button, not below the parked place.
struct QuickAccessOverflowedMenuButton : StripFixture<TOxGlowMenuButton> {
  QuickAccessOverflowedMenuButton() : StripFixture(3) {
    auto* menu = new TPopupMenu(Form.get());
    auto* item = new TMenuItem(menu);
    item->SetCaption("&Contents");
    menu->Items()->Add(item);
    // Only the last button gets a menu; OverflowLast(1) overflows just that one.
    controls.back()->SetDropDownMenu(menu);
    Form->Show();
    OverflowLast(1);
  }
};

TEST_F(QuickAccessOverflowedMenuButton, ItsMenuDropsBelowTheOverflowButton) {
  TOxGlowMenuButton* help = controls.back();
  // The button overflowed but stays parked on the strip, not in a selector.
  ASSERT_TRUE(bar->Parks(help));
  TPoint at{-1, -1};
  // The hook records where the menu window opens and ends the menu at once, so DropDown returns
  // without user input.
  SetMenuStartHook([&at](TMenuWindow* Window) {
    at = Window->BoundsRect().TopLeft();
    EndMenu();
  });
  help->DropDown();
  // Cleared so later menus in the process are not ended by this hook.
  SetMenuStartHook(nullptr);
  const TPoint expected = Pager->ClientToScreen({bar->Left() + bar->Width() - 12, bar->Top() + bar->Height() + 1});
  EXPECT_EQ(at, expected);
}

TEST_F(OxQuickAccessToolBarTest, KeyTipsClickTheMatchingGlowButton) {
  auto* copy = new TOxGlowButton(Form.get());
  // Copy's hint C is also the first letter of cut's hint CT.
  copy->SetShortCutHint("C");
  copy->SetLeft(1000);
  copy->SetParent(bar);
  auto* cut = new TOxGlowButton(Form.get());
  cut->SetShortCutHint("CT");
  cut->SetLeft(1100);
  cut->SetParent(bar);
  int clicks = 0;
  copy->OnClick = [&](TObject*) { ++clicks; };
  int candidates = 0;
  bar->ShowShortCutHints();
  // A key matching no hint gives false and leaves no candidates.
  EXPECT_FALSE(bar->MatchShortCutHint("X", candidates));
  EXPECT_EQ(candidates, 0);
  // The hints are shown again before the next match.
  bar->ShowShortCutHints();
  // The lowercase c still matches copy's one-letter hint C and clicks copy once, even though CT
  // shares the letter.
  EXPECT_TRUE(bar->MatchShortCutHint("c", candidates));
  EXPECT_EQ(clicks, 1);
}

// A toolbar button that shows which styler it paints with.
class TProbeButton : public TOxToolBarButton {
public:
  using TOxToolBarButton::TOxToolBarButton;
  using TOxCustomToolBarButton::ToolBarStyler;
};

TEST_F(OxQuickAccessToolBarTest, AToolBarButtonOnTheStripTakesItsImagesThePagersStylerAndAOnePixelMargin) {
  TOxToolBarOfficeStyler styler(nullptr);
  Pager->SetToolBarStyler(&styler);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  // Images set on the strip are the ones its toolbar buttons report through CurrentImages.
  bar->SetImages(&images);
  auto* button = new TProbeButton(Form.get());
  button->SetImageIndex(0);
  static_cast<TControl*>(button)->SetParent(bar);
  EXPECT_EQ(button->QuickAccessToolBar(), bar);
  int index = -1;
  EXPECT_EQ(button->CurrentImages(index), &images);
  EXPECT_EQ(button->ToolBarStyler(), &styler);
  EXPECT_EQ(button->ContentMargin(), 1);
  // 16 + 2 * 2 * 1 = 20: the 16-pixel image plus twice the 1-pixel margin on each side.
  EXPECT_EQ(button->Width(), 16 + 2 * 2 * 1) << "the image with twice the margin at each side";

  static_cast<TControl*>(button)->SetParent(Form.get());
  EXPECT_EQ(button->QuickAccessToolBar(), nullptr);
  // Off the strip the button has no strip, a margin of 4 and no images.
  EXPECT_EQ(button->ContentMargin(), 4);
  EXPECT_EQ(button->CurrentImages(index), nullptr);
  // The image list and styler are locals freed at the end of the test, before the fixture's form,
  // so the strip and pager are cleared of them first.
  bar->SetImages(nullptr);
  Pager->SetToolBarStyler(nullptr);
}

// Four toolbar buttons on the strip, the pager narrowed so that the last
// two overflow; the first and the last form radio group 1.
struct QuickAccessToolBarButtonsOnScreen : StripFixture<TOxToolBarButton> {
  std::vector<TOxToolBarButton*>& buttons = controls;

  QuickAccessToolBarButtonsOnScreen() : StripFixture(4) {
    // Buttons 0 and 3 form radio group 1; button 0 starts down.
    for (TOxToolBarButton* button : {buttons[0], buttons[3]}) button->SetGroupIndex(1);
    buttons[0]->SetDown(true);
    EXPECT_TRUE(TXDriver().ShowActive(Form.get()));
    // Overflows buttons 2 and 3, so group 1 has one member on the strip and one behind the
    // chevron.
    OverflowLast(2);
  }
};

TEST_F(QuickAccessToolBarButtonsOnScreen, AButtonOnTheStripTurnsHotUnderThePointerAndColdAfterIt) {
  TOxToolBarButton* button = buttons[1];
  // buttons[1] stays on the strip after the overflow.
  GuiTest::MouseMove(button, {3, 3});
  EXPECT_TRUE(button->GetHotState());
  // The pointer moves to the pager's bottom-right corner, away from the strip.
  GuiTest::MouseMove(Pager, {Pager->Width() - 5, Pager->Height() - 5});
  EXPECT_TRUE(testing_support::ProcessUntil([&] { return !button->GetHotState(); })) << "the hover timer takes it back";
  // Setting the hot state directly also takes effect on the strip.
  button->SetHotState(true);
  EXPECT_TRUE(button->GetHotState()) << "the strip lets it be highlighted";
  button->SetHotState(false);
}

TEST_F(QuickAccessToolBarButtonsOnScreen, AClickInTheSelectorClosesItAndReleasesTheGroupOnTheStrip) {
  ASSERT_EQ(bar->OverflowList().Count(), 2);
  int clicks = 0;
  buttons[3]->OnClick = [&](TObject*) { ++clicks; };
  PressChevron();
  ASSERT_TRUE(bar->SelectorWindow()->Visible());
  ASSERT_EQ(buttons[3]->Parent(), bar->SelectorPanel());
  // The click reaches buttons[3] inside the selector panel.
  GuiTest::Click(buttons[3]);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(bar->SelectorWindow()->Visible());
  EXPECT_TRUE(buttons[3]->Down());
  EXPECT_FALSE(buttons[0]->Down()) << "one button of a group is down";

  // Clicking the group's member on the strip releases buttons[3], which is back in the closed
  // selector.
  GuiTest::Click(buttons[0]);
  EXPECT_TRUE(buttons[0]->Down());
  EXPECT_FALSE(buttons[3]->Down()) << "the button in the closed selector hears it too";
}

// A module holding the image lists and menus a strip names; only the strip
// is streamed.
class TStripModule : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TStripModule(TComponent* AOwner) : TComponent(AOwner) {
    SetName("Module");
    // Two image lists and two menus, owned by the module, for the strip to refer to by name.
    for (const char* name : {"Colour", "Grey"}) (new TImageList(this))->SetName(name);
    for (const char* name : {"CustomizeMenu", "StripMenu"}) (new TPopupMenu(this))->SetName(name);
  }

protected:
  // Only strips are given to Proc as children, so only the strip is streamed and its lists and
  // menus are written as name references.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    (void)Root;
    for (int i = 0; i < ComponentCount(); ++i)
      if (dynamic_cast<TOxQuickAccessToolBar*>(Components(i))) Proc(Components(i));
  }
};

TEST(OxQuickAccessToolBarSettings, EverySettingRoundTrips) {
  office_testing::ExpectEverySettingRoundTrips([] { return new TOxQuickAccessToolBar(nullptr); },
                                               {"ShowCustomizeOption"},
                                               {"Name", "ShowHint", "ShowCustomizeOption"});
}

TEST(OxQuickAccessToolBarSettings, TheStripWritesItsSettingsInTheirPublishedOrderAndNamesItsListsAndMenus) {
  TStripModule written(nullptr);
  auto* strip = new TOxQuickAccessToolBar(&written);
  strip->SetName("Strip");
  strip->SetImages(dynamic_cast<TCustomImageList*>(written.FindComponent("Colour")));
  strip->SetDisabledImages(dynamic_cast<TCustomImageList*>(written.FindComponent("Grey")));
  strip->SetDropDownPopupMenu(dynamic_cast<TPopupMenu*>(written.FindComponent("CustomizeMenu")));
  strip->SetPopupMenu(dynamic_cast<TPopupMenu*>(written.FindComponent("StripMenu")));
  strip->SetShowCustomizeOption(true);
  strip->SetCustomizeHint("Customize");
  // The module written as text, so the order of the settings can be searched for.
  const String text = testing_support::WrittenText(&written);
  std::vector<size_t> places;
  for (const char* name :
       {"CustomizeHint", "DisabledImages", "Images", "ShowCustomizeOption", "DropDownPopupMenu", "PopupMenu"}) {
    // Each setting is looked for at the start of a line indented four spaces, followed by " = ".
    places.push_back(text.find(String("\n    ") + name + " = "));
    // npos means the setting was not written.
    EXPECT_NE(places.back(), String::npos) << name << " is not written\n" << text;
  }
  // Sorted positions mean the settings appear in the order listed above.
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "the settings out of their published order\n" << text;
  TStripModule read(nullptr);
  // Read back into a fresh module, whose own lists and menus the names are matched against.
  testing_support::ReadInto(testing_support::WrittenBytes(&written), &read);
  auto* readStrip = dynamic_cast<TOxQuickAccessToolBar*>(read.FindComponent("Strip"));
  ASSERT_TRUE(readStrip);
  EXPECT_EQ(readStrip->Images(), read.FindComponent("Colour"));
  EXPECT_EQ(readStrip->DisabledImages(), read.FindComponent("Grey"));
  EXPECT_EQ(readStrip->DropDownPopupMenu(), read.FindComponent("CustomizeMenu"));
  EXPECT_EQ(readStrip->PopupMenu(), read.FindComponent("StripMenu"));
  EXPECT_TRUE(readStrip->ShowCustomizeOption()) << "its own buttons are not written, the setting is";
}

// The menu may belong to another form: freed first, it is let go of.
TEST(OxQuickAccessToolBarSettings, AFreedDropDownMenuOfAnotherOwnerIsForgotten) {
  TOxQuickAccessToolBar strip(nullptr);
  auto* menu = new TPopupMenu(nullptr);
  // The menu has no owner; the strip holds it only by pointer.
  strip.SetDropDownPopupMenu(menu);
  delete menu;
  EXPECT_EQ(strip.DropDownPopupMenu(), nullptr);
}

}  // namespace

// Returns one function-local static meta class, built on the first call, that declares
// TStripModule as derived from TComponent.
const TMetaClass* TStripModule::StaticClass() {
  static const TMetaClass Class = DeclareClass<TStripModule, TComponent>();
  return &Class;
}
