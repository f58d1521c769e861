/*
 * Tests toolbars placed on a pager page by the OxToolBarOnPage fixture, both compacted into a
 * single compact button with a drop-down compact window and driven from the keyboard. Compacting
 * holds only on a loaded page. While compacted, the compact window shows a copy whose StandsFor
 * points at the original, and changes to menus, stylers and compact images must reach that copy
 * and survive expanding. Keyboard tests cover key tips and arrow-key focus that wraps across the
 * page's toolbars; the OnScreen fixture sends real keys through TXDriver. The last test re-enters
 * SetCompacted from OnResize.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "tests/components/office/ToolBarOnPageFixture.h"

namespace {

TEST_F(OxToolBarOnPage, CompactingDoesNothingOffAPageOrBeforeLoading) {
  auto* loose = new TOxToolBar(Form.get());
  loose->SetParent(Form.get());
  loose->SetCompacted(true);
  EXPECT_FALSE(loose->GetCompacted());
  // Off a page the request is ignored, and the compact width is just the toolbar's width.
  EXPECT_EQ(loose->GetCompactWidth(), loose->Width());
  auto* unloaded = new TOxToolBar(Form.get());
  unloaded->SetParent(Page);
  unloaded->SetCompacted(true);
  EXPECT_FALSE(unloaded->GetCompacted());
  // On a page but not yet loaded, compacting is refused too, and the compact width reads 45.
  EXPECT_EQ(unloaded->GetCompactWidth(), 45);
}

// A main menu of Form with top-level items of the given captions.
TMainMenu* MenuOf(TForm* Form, std::initializer_list<const char*> Captions) {
  // Each menu is owned by Form, so it is freed with the form unless a case deletes it first.
  auto* menu = new TMainMenu(Form);
  for (const char* caption : Captions) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  return menu;
}

std::vector<String> ItemCaptions(const TOxCustomToolBar* Bar) {
  std::vector<String> captions;
  for (int i = 0; i < Bar->GetItemCount(); ++i) captions.push_back(Bar->GetItem(i)->Caption());
  return captions;
}

// The compact window shows each menu button of a compacted toolbar once,
// and a menu set, taken away or freed meanwhile is the one whose buttons
// the compact window and then the expanded toolbar show.
TEST_F(OxToolBarOnPage, TheMenuOfACompactedToolBarShowsOnceAndItsChangesReachWhatComesBack) {
  using Captions = std::vector<String>;
  // Ignores the menu it is handed and gives the toolbar a fresh one holding just "New".
  const auto setOther = [this](TOxToolBar* Bar, TMainMenu*) { Bar->SetMenu(MenuOf(Form.get(), {"New"})); };
  const struct {
    const char* Change;
    bool MenuBefore;
    std::function<void(TOxToolBar*, TMainMenu*)> Make;
    Captions After;
  } cases[] = {
      {"none", true, [](TOxToolBar*, TMainMenu*) {}, {"File", "Edit"}},
      {"another menu set", true, setOther, {"New"}},
      {"a menu set where there was none", false, setOther, {"New"}},
      {"the menu taken away", true, [](TOxToolBar* Bar, TMainMenu*) { Bar->SetMenu(nullptr); }, {}},
      {"the menu freed", true, [](TOxToolBar*, TMainMenu* Menu) { delete Menu; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change);
    TOxToolBar* bar = Bar("Bar");
    TMainMenu* menu = MenuOf(Form.get(), {"File", "Edit"});
    // Cases without a menu beforehand compact a toolbar that has no menu buttons at all.
    if (c.MenuBefore) bar->SetMenu(menu);
    bar->SetCompacted(true);
    ASSERT_TRUE(bar->GetCompacted());
    // The copy is read once and checked again after the change, so the change must update this
    // same copy.
    const TOxCustomToolBar* copy = bar->CompactWindow()->OxToolBar();
    EXPECT_EQ(ItemCaptions(copy), c.MenuBefore ? Captions({"File", "Edit"}) : Captions());
    c.Make(bar, menu);
    EXPECT_EQ(ItemCaptions(copy), c.After) << "in the compact window";
    bar->SetCompacted(false);
    EXPECT_EQ(ItemCaptions(bar), c.After) << "expanded";
    // Each case deletes its toolbar, so the next one starts from a fresh, uncompacted toolbar.
    delete bar;
  }
}

// The disabled colours are ones no style preset rewrites.
TEST_F(OxToolBarOnPage, GlowButtonsWearTheStylersLookAndTheCompactButtonTheCompactLook) {
  TOxToolBarOfficeStyler styler(nullptr);
  styler.GlowButtonAppearance()->SetColorDisabled(clRed);
  styler.CompactGlowButtonAppearance()->SetColorDisabled(clLime);
  Pager->SetToolBarStyler(&styler);
  TOxToolBar* bar = Bar("Bar");
  TOxGlowButton* button = Button(bar, "");
  EXPECT_EQ(button->Appearance()->ColorDisabled(), clRed) << "on joining the toolbar";
  styler.GlowButtonAppearance()->SetColorDisabled(clBlue);
  // The setter is followed by Changed(), after which the button already on the toolbar shows the
  // new colour.
  styler.GlowButtonAppearance()->Changed();
  EXPECT_EQ(button->Appearance()->ColorDisabled(), clBlue) << "after the styler changed";

  bar->SetCompacted(true);
  ASSERT_NE(bar->CompactButton(), nullptr);
  EXPECT_EQ(bar->CompactButton()->Appearance()->ColorDisabled(), clLime);
  styler.CompactGlowButtonAppearance()->SetColorDisabled(clYellow);
  styler.CompactGlowButtonAppearance()->Changed();
  EXPECT_EQ(bar->CompactButton()->Appearance()->ColorDisabled(), clYellow);
  bar->SetCompacted(false);
  // The styler is a local, so the pager is detached from it before the test ends.
  Pager->SetToolBarStyler(nullptr);
}

TEST_F(OxToolBarOnPage, TypedKeyTipsKeepTheCandidatesAndClickTheFullMatch) {
  TOxToolBar* bar = Bar("Bar");
  TOxGlowButton* fp = Button(bar, "FP");
  Button(bar, "FO");
  TOxGlowButton* other = Button(bar, "X");
  int clicks = 0;
  fp->OnClick = [&](TObject*) { ++clicks; };
  bar->ShowShortCutHints();
  int count = 0;
  EXPECT_FALSE(bar->MatchShortCutHint("f", count));
  // The lower-case "f" is a prefix of FP and FO, so two tips remain and nothing is clicked yet.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(other->ShortCutHintWindow(), nullptr) << "a tip that cannot match any more goes";
  count = 0;
  // count is reset before the call, and the full match "FP" both returns true and clicks that
  // button.
  EXPECT_TRUE(bar->MatchShortCutHint("FP", count));
  EXPECT_EQ(clicks, 1);
}

TEST_F(OxToolBarOnPage, ArrowsMoveTheFocusAcrossTheToolBarsOfThePageWrapping) {
  TOxToolBar* left = Bar("Left");
  TOxToolBar* right = Bar("Right");
  TOxGlowButton* a = Button(left, "");
  TOxGlowButton* b = Button(left, "");
  TOxGlowButton* c = Button(right, "");
  Press(a, VK_RIGHT);
  EXPECT_TRUE(b->Focused());
  Press(b, VK_RIGHT);
  EXPECT_TRUE(c->Focused()) << "on to the next toolbar";
  Press(c, VK_RIGHT);
  // Right from the last control of the rightmost toolbar wraps to the first of the leftmost, and
  // Left from there wraps back.
  EXPECT_TRUE(a->Focused()) << "from the rightmost toolbar back to the leftmost";
  Press(a, VK_LEFT);
  EXPECT_TRUE(c->Focused());
  Press(c, VK_UP);
  EXPECT_TRUE(Pager->Focused()) << "Up gives the focus back to the pager";
}

// Derives unchanged, so the tests that need real input on a screen run under their own suite name.
struct OxToolBarOnPageOnScreen : OxToolBarOnPage {};

// The arrow keys pressed on the keyboard reach the toolbars' own moves,
// before the form's dialog keys would move among a toolbar's buttons.
TEST_F(OxToolBarOnPageOnScreen, ArrowKeysMoveTheFocusAcrossTheToolBarsAndUpToThePager) {
  TOxToolBar* left = Bar("Left");
  TOxToolBar* right = Bar("Right");
  TOxGlowButton* fp = Button(left, "FP");
  TOxGlowButton* fo = Button(left, "FO");
  TOxGlowButton* a = Button(right, "A");
  TOxGlowButton* b = Button(right, "B");
  // The form is hidden so that the driver can show and activate it itself before any key is sent.
  Form->Hide();
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    // The focus is set on the GUI side of the driver before the first key.
    User.Gui([&] { fp->SetFocus(); });
    const struct {
      const char* Key;
      TWinControl* Focus;
      const char* Name;
    } steps[] = {{"Right", fo, "FO"}, {"Right", a, "A"}, {"Right", b, "B"},  {"Right", fp, "FP"},
                 {"Left", b, "B"},    {"Left", a, "A"},  {"Left", fo, "FO"}, {"Up", Pager, "the pager"}};
    for (const auto& step : steps) {
      User.Key(step.Key);
      // Each step waits on the GUI side until the expected control holds the focus.
      EXPECT_TRUE(User.WaitForGui([&] { return step.Focus->Focused(); })) << step.Key << " gives " << step.Name;
    }
  });
}

// The compact button drops the toolbar's controls down in a window of
// their own, where they are seen and take clicks.
TEST_F(OxToolBarOnPageOnScreen, TheCompactButtonDropsTheToolBarsControlsDown) {
  TOxToolBar* bar = Bar("Bar");
  TOxGlowButton* first = Button(bar, "");
  first->SetBounds(10, 4, 40, 30);
  int clicks = 0;
  first->OnClick = [&](TObject*) { ++clicks; };
  bar->SetCompacted(true);
  GuiTest::Click(bar->CompactButton());
  TCompactWindow* window = bar->CompactWindow();
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return window->Visible(); }));
  EXPECT_TRUE(GuiTest::WindowKind(window).Window);
  // The point (20, 15) inside the first button is mapped through screen coordinates into the
  // compact window, where the button now shows.
  const TPoint inWindow = window->ScreenToClient(first->ClientToScreen(TPoint{20, 15}));
  GuiTest::ClickPartAt(window, inWindow);
  // The click arrives through the event loop, so the count is polled rather than read at once.
  EXPECT_TRUE(testing_support::ProcessUntil([&] { return clicks == 1; }));
  bar->SetCompacted(false);
}

// The expanded copy stands for the compacted toolbar: Escape and Up lead
// back to the pager, Left, Right and Down into the copy's first control.
TEST_F(OxToolBarOnPage, KeysInTheCompactWindowLeadBackToThePagerOrIntoTheCopy) {
  TOxToolBar* bar = Bar("Bar");
  TOxGlowButton* first = Button(bar, "");
  Button(bar, "");
  bar->SetCompacted(true);
  ASSERT_NE(bar->CompactButton(), nullptr);
  TOxCustomToolBar* copy = bar->CompactWindow()->OxToolBar();
  ASSERT_NE(copy, nullptr);
  // Only the copy stands for another toolbar; the original stands for none.
  EXPECT_EQ(copy->StandsFor(), bar);
  EXPECT_EQ(bar->StandsFor(), nullptr);
  const struct {
    int Key;
    TWinControl* Focus;
  } cases[] = {{VK_DOWN, first}, {VK_ESCAPE, Pager}, {VK_LEFT, first}, {VK_UP, Pager}, {VK_RIGHT, first}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    // If an earlier key closed the window, the compact button drops it down again.
    if (!bar->CompactWindow()->Visible()) bar->CompactButton()->Click();
    copy->SetFocus();
    ASSERT_TRUE(copy->Focused()) << "in the compact window the copy keeps the focus given to it";
    // The key is sent straight to the copy's message handling rather than through the form.
    copy->Perform(WM_KEYDOWN, static_cast<WPARAM>(c.Key), 0);
    EXPECT_TRUE(c.Focus->Focused());
  }
  bar->SetCompacted(false);
}

TEST_F(OxToolBarOnPage, AKeyOnAToolBarEndsThePagesKeyTipMode) {
  TOxToolBar* bar = Bar("Bar");
  Button(bar, "B");
  Page->ShowShortCutHints();
  ASSERT_TRUE(Page->KeyTipMode());
  bar->Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(Page->KeyTipMode());
}

TEST_F(OxToolBarOnPage, AToolBarHoldingTheFocusIsDrawnHot) {
  TOxToolBarOfficeStyler styler(nullptr);
  styler.SetBorderColor(clRed);
  styler.SetBorderColorHot(clLime);
  Pager->SetToolBarStyler(&styler);
  TOxToolBar* bar = Bar("Bar");
  TOxToolBar* other = Bar("Other");
  TOxGlowButton* button = Button(bar, "");
  TOxGlowButton* elsewhere = Button(other, "");
  elsewhere->SetFocus();
  // The focus starts on the other toolbar, so the first paint shows this one cold.
  EXPECT_FALSE(bar->ContainsFocus());
  TBitmap cold, hot;
  PaintOnWhite(bar, cold);
  bar->SetFocus();
  EXPECT_TRUE(button->Focused()) << "the focus given to the toolbar goes on to its first control";
  EXPECT_TRUE(bar->ContainsFocus());
  PaintOnWhite(bar, hot);
  int differing = 0;
  for (int y = 0; y < bar->Height(); ++y)
    for (int x = 0; x < bar->Width(); ++x) differing += cold.Canvas()->Pixels(x, y) != hot.Canvas()->Pixels(x, y);
  // More pixels differ than one row holds, so the change reaches the body and not only the border.
  EXPECT_GT(differing, bar->Width()) << "the body takes its hot colours";
  // The top edge at the middle takes the styler's hot border colour, clLime rather than clRed.
  EXPECT_EQ(hot.Canvas()->Pixels(bar->Width() / 2, 0), clLime) << "and the border its hot colour";
  elsewhere->SetFocus();
  EXPECT_FALSE(bar->ContainsFocus());
  Pager->SetToolBarStyler(nullptr);
}

TEST_F(OxToolBarOnPage, KeysReportedOnAPageInKeyTipModeClickTheMatchingButton) {
  TOxToolBar* bar = Bar("Bar");
  TOxGlowButton* button = Button(bar, "B");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  Page->ShowShortCutHints();
  Press(button, 'B');
  EXPECT_EQ(clicks, 1);
  // In key tip mode the typed key clicks the button captioned B, and the mode ends.
  EXPECT_FALSE(Page->KeyTipMode());
}

// A 16 x 16 image list of one image: a square in Color on a transparent
// (white) ground.
template <class TList>
std::unique_ptr<TList> ListOfASquare(TColor Color) {
  // The pixel size goes to the constructor; the white ground is the mask colour, so only the
  // square from 4 to 12 is drawn.
  auto list = std::make_unique<TList>(nullptr, 16, 16);
  TBitmap image;
  image.SetSize(16, 16);
  image.Canvas()->Brush()->SetColor(clWhite);
  image.Canvas()->FillRect(TRect{0, 0, 16, 16});
  image.Canvas()->Brush()->SetColor(Color);
  image.Canvas()->FillRect(TRect{4, 4, 12, 12});
  list->AddMasked(&image, clWhite);
  return list;
}

// Only an image list proper is lent to the compact button; any other list
// is drawn into its picture, from the disabled images when the toolbar is
// disabled and has them.
TEST_F(OxToolBarOnPage, TheCompactButtonShowsTheCompactImage) {
  const auto images = ListOfASquare<TImageList>(clRed);
  const auto other = ListOfASquare<TCustomImageList>(clRed);
  const auto disabled = ListOfASquare<TCustomImageList>(clBlue);
  struct TCase {
    TCustomImageList* Images;
    TCustomImageList* DisabledImages;
    bool Enabled;
    TColor Pictured;  // clNone: no picture, the list is lent
  };
  // A TImageList is lent; any other list is drawn red when enabled, blue from the disabled list
  // when disabled, and red again when disabled with no disabled images.
  const TCase cases[] = {{images.get(), nullptr, true, clNone},
                         {other.get(), disabled.get(), true, clRed},
                         {other.get(), disabled.get(), false, clBlue},
                         {other.get(), nullptr, false, clRed}};
  for (const TCase& c : cases) {
    // The trace shows, in order, whether the list is the image list proper, whether the toolbar is
    // enabled, and whether disabled images exist.
    SCOPED_TRACE(testing::Message() << (c.Images == images.get()) << c.Enabled << (c.DisabledImages != nullptr));
    TOxToolBar* bar = Bar("Bar");
    Button(bar, "");
    bar->SetImages(c.Images);
    bar->SetDisabledImages(c.DisabledImages);
    bar->SetCompactImageIndex(0);
    bar->SetEnabled(c.Enabled);
    bar->SetCompacted(true);
    TOxGlowButton* button = bar->CompactButton();
    ASSERT_NE(button, nullptr);
    // clNone marks a lent list: the button uses the list and index 0 and keeps no picture.
    if (c.Pictured == clNone) {
      EXPECT_EQ(button->Images(), c.Images);
      EXPECT_EQ(button->ImageIndex(), 0);
      EXPECT_TRUE(button->Picture()->Empty());
    } else {
      EXPECT_EQ(button->Images(), nullptr);
      EXPECT_EQ(button->ImageIndex(), -1);
      ASSERT_FALSE(button->Picture()->Empty());
      TBitmap drawn;
      drawn.SetSize(16, 16);
      drawn.Canvas()->Draw(0, 0, button->Picture());
      // Pixel (8, 8) lies inside the square, so it shows the colour the picture was drawn from.
      EXPECT_EQ(drawn.Canvas()->Pixels(8, 8), c.Pictured);
    }
    bar->SetCompacted(false);
    delete bar;
  }
}

// The picture the compact button shows, drawn onto white.
TColor CompactButtonPictured(TOxCustomToolBar* Bar) {
  TBitmap drawn;
  drawn.SetSize(8, 8);
  drawn.Canvas()->Brush()->SetColor(clWhite);
  drawn.Canvas()->FillRect(TRect{0, 0, 8, 8});
  drawn.Canvas()->Draw(0, 0, Bar->CompactButton()->Picture());
  return drawn.Canvas()->Pixels(4, 4);
}

TEST_F(OxToolBarOnPage, ACompactPictureSetOrChangedWhileCompactedReachesTheCompactButton) {
  TOxToolBar* bar = Bar("Bar");
  Button(bar, "");
  LoadSquare(bar->CompactPicture(), clRed);
  bar->SetCompacted(true);
  ASSERT_NE(bar->CompactButton(), nullptr);
  EXPECT_EQ(CompactButtonPictured(bar), clRed);
  TGDIPPicture lime;
  LoadSquare(&lime, clLime);
  bar->SetCompactPicture(&lime);
  EXPECT_EQ(CompactButtonPictured(bar), clLime) << "assigned";
  // Loading into the toolbar's own picture, with no setter called, still updates the compact
  // button.
  LoadSquare(bar->CompactPicture(), clBlue);
  EXPECT_EQ(CompactButtonPictured(bar), clBlue) << "loaded in place";
  bar->SetCompacted(false);
}

}  // namespace

namespace {

// The glow buttons the toolbar holds itself.
int GlowButtonsOn(const TOxToolBar* Bar) {
  int count = 0;
  // Counts only the toolbar's direct children that are glow buttons, so a compact button counts
  // while it sits there.
  for (int i = 0; i < Bar->ControlCount(); ++i) count += dynamic_cast<TOxGlowButton*>(Bar->Controls(i)) != nullptr;
  return count;
}

// The toolbar's OnResize asks for compacting or expanding while one of them
// runs: the run in progress ends as the last wish says, with one compact
// button at most, and the toolbar's own settings come back on expanding.
TEST_F(OxToolBarOnPage, CompactingOrExpandingAskedAgainFromOnResizeEndsAsTheLastWishSays) {
  const struct {
    const char* Name;
    bool Compacting;  // the run the handler interrupts
    bool Asks;
  } cases[] = {{"compacting, asked to compact", true, true},
               {"compacting, asked to expand", true, false},
               {"expanding, asked to compact", false, true},
               {"expanding, asked to expand", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TOxToolBar* bar = Bar("Bar");
    Button(bar, "");
    Button(bar, "");
    bar->SetAutoPositionControls(true);
    bar->SetAutoSize(true);
    bar->SetAutoArrangeButtons(true);
    // The expanding cases compact first, so the SetCompacted(false) below runs a real expand.
    if (!c.Compacting) bar->SetCompacted(true);
    bool asked = false;
    bar->OnResize = [&](TObject*) {
      // The flag lets the handler act only on its first call, so its own SetCompacted cannot bring
      // it back again.
      if (asked) return;
      asked = true;
      bar->SetCompacted(c.Asks);
    };
    bar->SetCompacted(c.Compacting);
    ASSERT_TRUE(asked) << "the handler came";
    EXPECT_EQ(bar->GetCompacted(), c.Asks);
    EXPECT_EQ(bar->CompactButton() != nullptr, c.Asks);
    EXPECT_EQ(GlowButtonsOn(bar), c.Asks ? 1 : 2) << "one compact button, or the toolbar's own buttons";
    bar->OnResize = nullptr;
    bar->SetCompacted(false);
    EXPECT_EQ(GlowButtonsOn(bar), 2) << "expanded, the toolbar holds its own buttons and no compact button";
    EXPECT_EQ(bar->CompactWindow(), nullptr);
    // The auto-position, auto-size and auto-arrange settings made before compacting all come back
    // after expanding.
    EXPECT_TRUE(bar->AutoPositionControls());
    EXPECT_TRUE(bar->AutoSize());
    EXPECT_TRUE(bar->AutoArrangeButtons());
    delete bar;
  }
}

}  // namespace
