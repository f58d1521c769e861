/*
 * Tests the two-level toolbar popup and the placement helper for popups. The fixture builds a
 * shown toolbar and fills the popup's first level with one item for that toolbar. Hovering that
 * item opens a second level with one entry per button. The tests check what the entries show and
 * that clicking them toggles their buttons. They also remove entries while the second level is up
 * or hidden, and the same test body then draws and hovers what is left. The last test checks the
 * pure placement function against work areas on several screen layouts.
 */
#include "components/office/OxATBPopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/Streams.h"

namespace {

// Integer midpoint: for a rect of {0, 0, 10, 5} it gives {5, 2}.
TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// A shown toolbar of three buttons (the middle one hidden) and two separators.
struct OxATBPopupTest : testing::Test {
  // Declared first so that it exists before the members below use form.get() as their owner, and
  // is destroyed after them.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());
  TImageList* images = new TImageList(form.get());
  // Zeroed until the constructor makes each button.
  TOxToolBarButton* buttons[3] = {};
  TATBPopupWindow* popup = new TATBPopupWindow(form.get());

  OxATBPopupTest() {
    form->SetBounds(100, 100, 300, 100);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    toolBar->SetCaption("Standard");
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap image(16, 16);
    // The blank image becomes index 0, which every button below takes; clWhite is the mask colour.
    images->AddMasked(&image, clWhite);
    toolBar->SetImages(images);
    const char* captions[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      // Separators go only before B and C, giving A | B | C; the second level must skip both.
      if (i > 0) (new TOxToolBarSeparator(form.get()))->SetParent(toolBar);
      buttons[i] = new TOxToolBarButton(form.get());
      buttons[i]->SetCaption(captions[i]);
      buttons[i]->SetImageIndex(0);
      buttons[i]->SetParent(toolBar);
    }
    // B starts hidden, so its entry must start unchecked.
    buttons[1]->SetVisible(false);
    form->Show();
    popup->SetOxToolBar(toolBar);
    // Fills the popup's root with the toolbar's item; it has to run after the buttons exist, or
    // their entries would be missing.
    ListToolBarControls(popup, toolBar);
    // The first level must be up before OpenSecondLevel hovers it.
    popup->ShowAt({120, 150});
  }

  // Hovers the toolbar's item: its second level opens.
  TATBPopupWindow* OpenSecondLevel() {
    TATBPopupPanel* panel = popup->PopupPanel();
    // Hovering the middle of the root's only item is what opens the second level; the result may
    // be null, which each test asserts against.
    GuiTest::MouseMove(panel, Middle(panel->RootItem()->Items(0)->ItemRect()));
    return panel->SubLevel();
  }
};

TEST_F(OxATBPopupTest, TheSecondLevelListsTheToolBarsButtonsWithTheirVisibility) {
  TATBMenuItem* root = popup->RootItem();
  ASSERT_EQ(root->Count(), 1);
  EXPECT_EQ(root->Items(0)->Caption(), "Standard");
  const TATBMenuItem* bar = root->Items(0);
  ASSERT_EQ(bar->Count(), 3) << "separators are not listed";
  EXPECT_EQ(bar->Items(1)->Caption(), "B");
  EXPECT_TRUE(bar->Items(0)->Checked());
  EXPECT_FALSE(bar->Items(1)->Checked());
  // An entry points back at its own control, which is what a click toggles.
  EXPECT_EQ(bar->Items(2)->Control(), buttons[2]);
}

TEST_F(OxATBPopupTest, HoveringTheToolBarItemOpensANarrowSecondLevelBesideIt) {
  TATBPopupWindow* second = OpenSecondLevel();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Visible());
  EXPECT_EQ(second->Width(), 70 + 4) << "short captions, icon bar and image column stay below 70";
  EXPECT_EQ(second->Height(), 2 + 3 * 26);
  const TRect item = popup->PopupPanel()->RootItem()->Items(0)->ItemRect();
  // The second level opens 2 pixels right of the hovered item, converted to screen coordinates.
  EXPECT_EQ(second->Left(), popup->PopupPanel()->ClientToScreen({item.Right + 2, 0}).X);
  EXPECT_FALSE(popup->HideOnDeactivate()) << "the first level stays while the second is open";
  TATBPopupPanel* panel = popup->PopupPanel();
  // A move of 3 pixels that stays inside the same item must not reopen or replace the second
  // level.
  GuiTest::MouseMove(panel, TPoint{Middle(item).X + 3, Middle(item).Y});
  EXPECT_EQ(panel->SubLevel(), second);
  EXPECT_TRUE(second->Visible()) << "hovering the open item again changes nothing";
}

TEST_F(OxATBPopupTest, ClickingAnEntryShowsOrHidesItsControlAndChecksIt) {
  TATBPopupWindow* second = OpenSecondLevel();
  ASSERT_NE(second, nullptr);
  TATBPopupPanel* panel = second->PopupPanel();
  const TATBMenuItem* hidden = panel->RootItem()->Items(1);
  // B was hidden, so this click shows it and checks its entry; the click on A below does the
  // reverse.
  GuiTest::ClickAt(panel, Middle(hidden->ItemRect()));
  EXPECT_TRUE(buttons[1]->Visible());
  EXPECT_TRUE(hidden->Checked());
  GuiTest::ClickAt(panel, Middle(panel->RootItem()->Items(0)->ItemRect()));
  EXPECT_FALSE(buttons[0]->Visible());
  EXPECT_FALSE(panel->RootItem()->Items(0)->Checked());
  EXPECT_TRUE(second->Visible()) << "the popup stays open";
}

// On a window system, with both levels up as windows of their own.
struct OxATBPopupOnScreen : OxATBPopupTest {};

TEST_F(OxATBPopupOnScreen, AControlFreedWhileListedLeavesBothLevels) {
  TATBPopupWindow* second = OpenSecondLevel();
  ASSERT_NE(second, nullptr);
  TATBPopupPanel* panel = second->PopupPanel();
  const int height = second->Height();
  // A is freed while still listed: its entry must go, leaving B and C.
  delete buttons[0];
  // Checked, not asserted: a control still listed is read again below,
  // which the sanitizer build reports.
  EXPECT_EQ(panel->RootItem()->Count(), 2);
  EXPECT_EQ(panel->RootItem()->Items(0)->Control(), buttons[1]);
  EXPECT_EQ(panel->RootItem()->Items(1)->ItemRect().Top, panel->RootItem()->Items(0)->ItemRect().Bottom + 2)
      << "the others close up";
  // The window shrinks by exactly one row: an item height plus the spacing between items.
  EXPECT_EQ(second->Height(), height - TATBPopupPanel::ItemHeight - TATBPopupPanel::ItemSpacing);
  TBitmap shot;
  // Painting after the removal must draw only the entries left.
  GuiTest::Snapshot(panel, shot);
  // The first entry is now B, which is hidden, so the click must show it.
  GuiTest::ClickAt(panel, Middle(panel->RootItem()->Items(0)->ItemRect()));
  EXPECT_TRUE(buttons[1]->Visible());
}

// The second level's entries go while it is up or hidden: the toolbar is
// listed again, as the option selector does each time it opens the popup.
// The second level reads nothing of what went (the sanitizer build reports
// any read), and what it shows afterwards is drawn and hovered.
struct TSecondLevelCase {
  const char* Name;
  std::function<void(OxATBPopupTest& T, TATBPopupWindow* Second)> Run;
};

const TSecondLevelCase SecondLevelCases[] = {
    {"ListedAgainWhileHiddenThenAControlFreed",
     [](OxATBPopupTest& T, TATBPopupWindow*) {
       // Hiding, relisting and showing again follows what the option selector does when it reopens
       // the popup; C is then freed behind the rebuilt second level.
       T.popup->HidePopup();
       ListToolBarControls(T.popup, T.toolBar);
       T.popup->ShowAt({120, 150});
       delete T.buttons[2];
     }},
    {"ListedAgainWhileShownThenClicked",
     [](OxATBPopupTest& T, TATBPopupWindow* Second) {
       ListToolBarControls(T.popup, T.toolBar);
       TATBPopupPanel* panel = Second->PopupPanel();
       // Clicks at the panel's horizontal middle, half an item height plus 2 pixels down, so the
       // click falls on the first row of the relisted entries.
       GuiTest::ClickAt(panel, {panel->Width() / 2, TATBPopupPanel::ItemHeight / 2 + 2});
     }},
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const TSecondLevelCase& Case, std::ostream* Out) { *Out << Case.Name; }

struct SecondLevelLosesItsEntries : OxATBPopupTest, testing::WithParamInterface<TSecondLevelCase> {};

TEST_P(SecondLevelLosesItsEntries, AndReadsNothingOfThem) {
  TATBPopupWindow* second = OpenSecondLevel();
  ASSERT_NE(second, nullptr);
  GetParam().Run(*this, second);
  // Lets any queued repaint run before the explicit draw and hover below.
  GuiTest::ProcessEvents();
  TBitmap shot;
  GuiTest::Snapshot(second->PopupPanel(), shot);
  TATBPopupPanel* panel = second->PopupPanel();
  GuiTest::MouseMove(panel, {panel->Width() / 2, panel->Height() / 2});
}

// Names each instance after its case, so every Name must be unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(Cases, SecondLevelLosesItsEntries, testing::ValuesIn(SecondLevelCases),
                         [](const testing::TestParamInfo<TSecondLevelCase>& Info) { return Info.param.Name; });

// Fills the bitmap with one colour but for its bottom-left pixel, which a
// picture leaves transparent.
void FillSolid(TBitmap& Bitmap, TColor Colour) {
  Bitmap.Canvas()->Brush()->SetColor(Colour);
  Bitmap.Canvas()->FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
  Bitmap.Canvas()->SetPixels(0, Bitmap.Height() - 1, clWhite);
}

TEST_F(OxATBPopupTest, AGlowButtonIsListedByItsTextWithItsImageOrElseItsPicture) {
  constexpr TColor Orange = RGB(255, 128, 0), Green = RGB(0, 160, 0);
  TBitmap orange(16, 16), green(16, 16);
  FillSolid(orange, Orange);
  FillSolid(green, Green);
  // Orange becomes image index 1, since index 0 is the blank image; the save button takes it.
  images->AddMasked(&orange, clWhite);
  auto* save = new TOxGlowButton(form.get());
  save->SetName("SaveButton");
  save->SetCaption("Save file");
  save->SetImageIndex(1);
  save->SetParent(toolBar);
  auto* open = new TOxGlowButton(form.get());
  open->SetName("OpenButton");
  open->SetCaption("Open file");
  // The green bitmap reaches the open button as bytes loaded into its Picture, not as an
  // image-list index.
  TMemoryStream bytes;
  green.SaveToStream(&bytes);
  open->Picture()->LoadFromStream(&bytes);
  open->SetParent(toolBar);
  // Relisting is needed for the two new buttons to appear, after A, B and C, as entries 3 and 4.
  ListToolBarControls(popup, toolBar);
  TATBPopupWindow* second = OpenSecondLevel();
  ASSERT_NE(second, nullptr);
  TATBPopupPanel* panel = second->PopupPanel();
  ASSERT_EQ(panel->RootItem()->Count(), 5);
  const TATBMenuItem* saveItem = panel->RootItem()->Items(3);
  const TATBMenuItem* openItem = panel->RootItem()->Items(4);
  EXPECT_EQ(saveItem->Caption(), "Save file");
  EXPECT_EQ(openItem->Caption(), "Open file");
  TBitmap shot;
  GuiTest::Snapshot(panel, shot);
  // Counts the pixels of the snapshot inside an entry's rect that match the colour exactly.
  const auto count = [&](const TATBMenuItem* Item, TColor Colour) {
    int n = 0;
    const TRect r = Item->ItemRect();
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += shot.Canvas()->Pixels(x, y) == Colour;
    return n;
  };
  // A 16 by 16 fill minus its one transparent pixel gives 255 matching pixels, so the bound of 225
  // leaves some slack.
  EXPECT_GE(count(saveItem, Orange), 15 * 15) << "the toolbar's image at the button's index";
  EXPECT_GE(count(openItem, Green), 15 * 15) << "the picture";
}

TEST_F(OxATBPopupTest, ClosingTheFirstLevelClosesTheSecond) {
  TATBPopupWindow* second = OpenSecondLevel();
  ASSERT_NE(second, nullptr);
  // Hiding the first level must also hide the second and switch its own hide-on-deactivate back
  // on.
  popup->HidePopup();
  EXPECT_FALSE(second->Visible());
  EXPECT_TRUE(popup->HideOnDeactivate());
}

TEST(OxPopupPlacement, APopupStaysInsideTheWorkAreaOfItsOwnScreen) {
  struct Case {
    const char* Name;
    TPoint At;
    TRect Work;
    TPoint Expected;
  };
  const TSize size{100, 80};
  // Each expected Y that differs from At is Work.Bottom minus the height minus 2: 1000 + 80 passes
  // 1040, so Y is 1040 - 80 - 2 = 958. The expected X of -1 in the right-edge cases equals the
  // last argument passed below.
  const Case cases[] = {
      {"room enough", {100, 100}, Rect(0, 0, 1920, 1040), {100, 100}},
      {"crossing the bottom", {100, 1000}, Rect(0, 0, 1920, 1040), {100, 958}},
      {"crossing the right edge", {1850, 100}, Rect(0, 0, 1920, 1040), {-1, 100}},
      {"second screen right of the first", {2000, 100}, Rect(1920, 0, 3200, 1024), {2000, 100}},
      {"second screen, its right edge", {3150, 990}, Rect(1920, 0, 3200, 1024), {-1, 942}},
      {"second screen left of the first", {-1000, 100}, Rect(-1280, 0, 0, 1024), {-1000, 100}},
      {"second screen above the first", {50, -300}, Rect(0, -1024, 1280, -40), {50, -300}},
      {"above the first, crossing its bottom", {50, -100}, Rect(0, -1024, 1280, -40), {50, -122}},
  };
  for (const auto& c : cases) {
    const TPoint p = KeepPopupInWorkArea(c.At, size, c.Work, -1);
    EXPECT_EQ(p.X, c.Expected.X) << c.Name;
    EXPECT_EQ(p.Y, c.Expected.Y) << c.Name;
  }
}

}  // namespace
