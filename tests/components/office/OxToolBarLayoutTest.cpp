#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "components/office/OxDockPanel.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/Forms.h"

#include "tests/components/office/DockFixture.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "support/OneColour.h"
#include "support/XDriver.h"

namespace {

std::vector<int> LeftsOf(const TToolBarFixture& F) {
  std::vector<int> lefts;
  for (const auto& button : F.Buttons) lefts.push_back(button->Left());
  return lefts;
}

}  // namespace

TEST(OxToolBarLayout, ThreeButtonsGiveShownAndFullLength) {
  TToolBarFixture f;
  for (int i = 0; i < 3; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  // Grip offset 9, three buttons, the right-hand handle 14.
  EXPECT_EQ(bar->Width(), 89);
  EXPECT_EQ(bar->Height(), 26);
  EXPECT_EQ(bar->Constraints()->MinWidth(), 60);
  EXPECT_EQ(bar->Constraints()->MaxWidth(), 89);
  EXPECT_EQ(bar->FullLength(), 89);
  EXPECT_EQ(LeftsOf(f), (std::vector<int>{9, 31, 53}));
  EXPECT_EQ(f.Buttons[1]->Top(), 2);

  // Without a grip the controls start at 2; without the handle it takes 4.
  bar->CurrentStyler()->SetDragGripStyle(TDragGripStyle::dsNone);
  bar->SetShowRightHandle(false);
  EXPECT_EQ(LeftsOf(f), (std::vector<int>{2, 24, 46}));
  EXPECT_EQ(bar->Width(), 72);
}

TEST(OxToolBarLayout, ButtonsThatResizeOrHideMoveTheOthers) {
  TToolBarFixture f;
  for (int i = 0; i < 3; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  f.Buttons[0]->SetWidth(40);
  EXPECT_EQ(LeftsOf(f), (std::vector<int>{9, 49, 71}));
  EXPECT_EQ(bar->Width(), 107);
  f.Buttons[0]->SetHeight(30);
  EXPECT_EQ(bar->Height(), 34);

  f.Buttons[1]->SetVisible(false);
  EXPECT_EQ(f.Buttons[2]->Left(), 49);
  EXPECT_EQ(f.Buttons[1]->Top(), bar->Height() + 2);  // out of sight below
  EXPECT_EQ(bar->Width(), 85);
}

TEST(OxToolBarLayout, ControlsLetThemselvesBeMeasuredAgain) {
  TToolBarFixture f;
  auto* button = f.Buttons.emplace_back(std::make_unique<TTestToolButton>(nullptr, 22, 22)).get();
  button->Measured = 0;
  button->SetParent(f.ToolBar.get());
  EXPECT_EQ(button->OxToolBar(), f.ToolBar.get());
  EXPECT_EQ(button->Measured, 1);  // when added at run time
  TCustomImageList images(nullptr), others(nullptr);
  f.ToolBar->SetDisabledImages(&images);
  EXPECT_EQ(button->Measured, 2);
  f.ToolBar->SetImages(&images);
  EXPECT_EQ(button->Measured, 3);
  EXPECT_EQ(button->ShadedGlyphs, 0);
  // Replacing a list measures twice and rebuilds the shaded glyphs.
  f.ToolBar->SetImages(&others);
  EXPECT_EQ(button->Measured, 5);
  EXPECT_EQ(button->ShadedGlyphs, 1);
  f.ToolBar->SetImages(nullptr);
  f.ToolBar->SetDisabledImages(nullptr);

  button->SetParent(nullptr);
  EXPECT_EQ(button->OxToolBar(), nullptr);
  EXPECT_EQ(f.ToolBar->GetItemCount(), 0);
  EXPECT_EQ(f.ToolBar->Width(), 60);  // no controls: the minimum length
}

TEST(OxToolBarLayout, ControlsTakeTheirPlaceByPosition) {
  TToolBarFixture f;
  for (int i = 0; i < 3; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  // Left or Top 0 goes to the end, either way along the bar; otherwise a
  // control goes before the first control at its Left or beyond.
  const struct {
    int Left, Top, Index;
  } placements[] = {{0, 2, 3}, {20, 0, 3}, {0, 0, 3}, {20, 2, 1}};
  for (const auto& placement : placements) {
    SCOPED_TRACE(testing::Message() << "Left " << placement.Left << ", Top " << placement.Top);
    TTestToolButton added(nullptr, 22, 22);
    added.SetBounds(placement.Left, placement.Top, 22, 22);
    added.SetParent(bar);
    EXPECT_EQ(bar->IndexOfItem(&added), placement.Index);
    added.SetParent(nullptr);
  }
  auto atEnd = std::make_unique<TTestToolButton>(nullptr, 22, 22);
  atEnd->SetParent(bar);
  EXPECT_EQ(bar->IndexOfItem(atEnd.get()), 3);
  auto second = std::make_unique<TTestToolButton>(nullptr, 22, 22);
  second->SetBounds(20, 2, 22, 22);
  second->SetParent(bar);
  EXPECT_EQ(bar->IndexOfItem(second.get()), 1);
  EXPECT_EQ(bar->UsageList().Last(), second.get());  // new controls are the least used

  bar->MoveItem(2, 2);
  bar->MoveItem(-1, 0);
  bar->MoveItem(0, 9);
  EXPECT_EQ(bar->GetItem(1), second.get());
  bar->MoveItem(1, 4);
  EXPECT_EQ(bar->GetItem(4), second.get());
  EXPECT_EQ(second->Left(), 9 + 4 * 22);
  EXPECT_EQ(bar->UsageList().Last(), second.get());
  EXPECT_EQ(bar->GetItem(5), nullptr);
  EXPECT_EQ(bar->GetItem(-1), nullptr);
  atEnd->SetParent(nullptr);
  second->SetParent(nullptr);
}

TEST(OxToolBarLayout, ShrinkingOverflowsTheLeastRecentlyUsedButton) {
  TToolBarFixture f;
  for (int i = 0; i < 3; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  TTestToolButton *b1 = f.Buttons[0].get(), *b2 = f.Buttons[1].get(), *b3 = f.Buttons[2].get();
  bar->RestoreOverflowControl(b3);  // b3 used: b2 is now the least used
  EXPECT_EQ(bar->UsageList().First(), b3);

  bar->SetWidth(70);
  ASSERT_EQ(bar->OverflowList().Count(), 1);
  EXPECT_EQ(bar->OverflowList().First(), b2);
  EXPECT_EQ(b3->Left(), 31);
  EXPECT_EQ(b2->Top(), bar->Height() + 2);
  EXPECT_GT(bar->GetGrowRoom(), 0);
  bar->SetShowCaption(true);  // taller now: the hidden button stays below
  EXPECT_EQ(b2->Top(), bar->Height() + 2);
  bar->SetShowCaption(false);

  bar->SetWidth(89);
  EXPECT_EQ(bar->OverflowList().Count(), 0);
  EXPECT_EQ(LeftsOf(f), (std::vector<int>{9, 31, 53}));

  // Clicking an overflowed button brings it back and makes it the last
  // candidate for the next overflow.
  bar->SetWidth(70);
  bar->RestoreOverflowControl(b2);
  EXPECT_EQ(bar->UsageList().First(), b2);
  ASSERT_EQ(bar->OverflowList().Count(), 1);
  EXPECT_EQ(bar->OverflowList().First(), b1);
}

TEST(OxToolBarLayout, AGroupThatOverflowsTakesOneSeparatorWithIt) {
  TToolBarFixture f;
  TTestToolButton* b1 = f.Add();
  TTestToolButton* s1 = f.Add(true);
  TTestToolButton* b2 = f.Add();
  TTestToolButton* s2 = f.Add(true);
  TTestToolButton* b3 = f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  EXPECT_EQ(bar->Width(), 101);
  bar->RestoreOverflowControl(b3);
  bar->RestoreOverflowControl(b1);  // usage: b1 b3 s1 b2 s2

  bar->SetWidth(90);
  EXPECT_EQ(bar->OverflowList().Count(), 2);
  EXPECT_TRUE(bar->IsOverflowed(b2));
  EXPECT_TRUE(bar->IsOverflowed(s1));
  // The bar shows b1 | b3: one separator between the two groups.
  EXPECT_EQ(s2->Left(), 31);
  EXPECT_EQ(b3->Left(), 37);

  // Using b2 brings it back with its separator; now b3's group is the least
  // used and goes, with the separator before it.
  bar->RestoreOverflowControl(b2);
  EXPECT_FALSE(bar->IsOverflowed(b2));
  EXPECT_FALSE(bar->IsOverflowed(s1));
  EXPECT_TRUE(bar->IsOverflowed(b3));
  EXPECT_TRUE(bar->IsOverflowed(s2));
  EXPECT_EQ(b2->Left(), 37);

  bar->SetWidth(101);
  EXPECT_EQ(bar->OverflowList().Count(), 0);
}

TEST(OxToolBarLayout, AFullSizeToolBarNeverOverflows) {
  TToolBarFixture f;
  for (int i = 0; i < 3; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  bar->SetWidth(70);
  EXPECT_EQ(bar->OverflowList().Count(), 1);
  bar->SetFullSize(true);
  bar->ArrangeControls();
  EXPECT_EQ(bar->OverflowList().Count(), 0);
  bar->SetWidth(65);
  EXPECT_EQ(bar->OverflowList().Count(), 0);
}

TEST(OxToolBarLayout, TurningLaysTheControlsOutDownwards) {
  TToolBarFixture f;
  for (int i = 0; i < 3; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  bar->SetDockAlign(TDockAlign::daLeft);
  EXPECT_TRUE(bar->IsVertical());
  for (const auto& button : f.Buttons) EXPECT_EQ(button->Position(), TDockAlign::daLeft);
  EXPECT_EQ(bar->Width(), 26);
  EXPECT_EQ(bar->Height(), 89);
  EXPECT_EQ(bar->Constraints()->MinHeight(), 60);
  EXPECT_EQ(bar->Constraints()->MaxHeight(), 89);
  EXPECT_EQ(bar->Constraints()->MaxWidth(), 0);
  EXPECT_EQ(f.Buttons[2]->Top(), 53);
  EXPECT_EQ(f.Buttons[2]->Left(), 2);

  bar->SetHeight(70);
  EXPECT_EQ(bar->OverflowList().Count(), 1);
  f.Buttons[0]->SetVisible(false);
  EXPECT_EQ(f.Buttons[0]->Left(), bar->Width() + 2);  // out of sight to the right

  bar->SetDockAlign(TDockAlign::daTop);
  EXPECT_EQ(bar->Height(), 26);
  EXPECT_EQ(bar->Constraints()->MaxHeight(), 0);
}

TEST(OxToolBarLayout, FloatingRowsAreBoundByTheControls) {
  TToolBarFixture f;
  for (int i = 0; i < 6; ++i) f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  EXPECT_EQ(bar->GetMaxFloatingRows(), 3);
  int width = 0, height = 0;
  ASSERT_TRUE(bar->CalcFloatingSize(2, width, height));
  EXPECT_EQ(width, 70);
  EXPECT_EQ(height, 2 * 26 + 16);
  ASSERT_TRUE(bar->CalcFloatingSize(1, width, height));
  EXPECT_EQ(width, 140);  // widened in steps of 10 from 60 until one row takes all
  EXPECT_EQ(height, 26 + 16);
  EXPECT_FALSE(bar->CalcFloatingSize(0, width, height));
  EXPECT_FALSE(bar->CalcFloatingSize(4, width, height));

  for (const int count : {0, -3, 4, 1000000}) {
    bar->SetFloatingRows(count);
    EXPECT_EQ(bar->FloatingRows(), 1) << count;
  }
  bar->SetFloatingRows(3);
  EXPECT_EQ(bar->FloatingRows(), 3);
}

TEST(OxToolBarLayout, AutoSizeStaysOnInADock) {
  TToolBarFixture f;
  f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  // A new toolbar counts as docked but without a panel, so it can be freed.
  bar->SetAutoSize(false);
  EXPECT_FALSE(bar->AutoSize());
  EXPECT_EQ(bar->Constraints()->MinWidth(), 0);
  EXPECT_EQ(bar->Constraints()->MaxWidth(), 0);
  bar->SetAutoSize(true);
  bar->SetAutoPositionControls(false);
  EXPECT_FALSE(bar->AutoSize());  // switching positioning off switches sizing off
}

// Eight buttons wider than a form 200 pixels wide: each one either lies on
// the bar before its right-hand handle or is listed in the option selector,
// whether the form is loaded from its resource or the buttons come later.
TEST(OxToolBarLayout, ButtonsThatDoNotFitANarrowFormAreListedInTheOptionSelector) {
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "loaded" : "added at run time");
    TForm form(nullptr);
    form.SetBounds(100, 100, 200, 120);
    if (loaded) form.BeginLoading();
    auto* panel = new TOxDockPanel(&form);
    panel->SetParent(&form);
    auto* bar = new TOxToolBar(&form);
    PutInto(bar, panel);
    std::vector<TOxToolBarButton*> buttons;
    for (int i = 0; i < 8; ++i) {
      auto* button = new TOxToolBarButton(&form);
      button->SetLeft(10 + 30 * i);
      button->SetCaption("Btn" + IntToStr(i));
      button->SetShowCaption(true);
      PutInto(button, bar);
      buttons.push_back(button);
    }
    if (loaded) form.EndLoading();
    form.Show();
    bar->OptionClick();
    ASSERT_TRUE(bar->OptionSelectorVisible());
    const auto* selector = dynamic_cast<TControlSelectorPanel*>(bar->OptionSelectorWindow()->OptionsPanel());
    ASSERT_NE(selector, nullptr);
    int listed = 0;
    for (const TOxToolBarButton* button : buttons) {
      if (button->Parent() == selector) {
        ++listed;
        continue;
      }
      EXPECT_EQ(button->Parent(), bar) << button->Caption();
      EXPECT_LE(button->Left() + button->Width(), bar->Width() - ToolBarMetrics::HandleLength) << button->Caption();
    }
    EXPECT_GT(listed, 0);
    EXPECT_EQ(listed, selector->ListedCount());
    bar->HideOptionSelector();
  }
}

namespace {

// Toolbar buttons the screen tells apart by their colours.
using TColouredToolBarButton = TOneColour<TOxToolBarButton>;

// The buttons whose colours a screen rectangle shows, each in its whole
// width; a button shown in part counts as not shown, as a user cannot use it.
std::set<int> WholeButtonsIn(TXDriver& User, const TRect& ScreenRect,
                             const std::vector<TColouredToolBarButton*>& Buttons, const std::vector<int>& Widths) {
  const TXImage image = User.Grab(ScreenRect);
  std::set<int> shown;
  for (int y = 0; y < image.Height(); ++y) {
    std::vector<int> run(Buttons.size(), 0);
    for (int x = 0; x < image.Width(); ++x)
      for (size_t i = 0; i < Buttons.size(); ++i)
        if (image.Pixel(x, y) == Buttons[i]->Colour()) ++run[i];
    for (size_t i = 0; i < Buttons.size(); ++i)
      if (run[i] == Widths[i]) shown.insert(int(i));
  }
  return shown;
}

}  // namespace

// Eight buttons put at run time on a docked toolbar of a form 200 pixels
// wide, as the screen shows them: each button shows whole on the bar before
// its right-hand handle, or is listed in the option selector a click on the
// handle opens; none lies under the handle or past the toolbar's edge.
TEST(OxToolBarLayoutOnScreen, ButtonsThatDoNotFitShowInTheOptionSelector) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 200, 120);
  auto* panel = new TOxDockPanel(&form);
  panel->SetParent(&form);
  auto* bar = new TOxToolBar(&form);
  PutInto(bar, panel);
  const TColor colours[] = {RGB(220, 0, 0),   RGB(0, 170, 0),   RGB(0, 0, 220),   RGB(230, 160, 0),
                            RGB(200, 0, 200), RGB(0, 190, 190), RGB(120, 60, 0), RGB(90, 0, 140)};
  const char* const captions[] = {"Open", "Save all", "Cut", "Paste", "Find", "Replace", "Go", "Options"};
  std::vector<TColouredToolBarButton*> buttons;
  std::vector<int> widths;
  for (int i = 0; i < 8; ++i) {
    auto* button = new TColouredToolBarButton(&form, colours[i]);
    button->SetLeft(10 + 30 * i);
    button->SetCaption(captions[i]);
    button->SetShowCaption(true);
    PutInto(button, bar);
    buttons.push_back(button);
    widths.push_back(button->Width());
  }
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(&form));
    TRect barOnScreen;
    TPoint handle;
    User.Gui([&] {
      barOnScreen = Bounds(0, 0, bar->Width(), bar->Height());
      handle = {bar->Width() - ToolBarMetrics::HandleLength / 2, bar->Height() / 2};
    });
    const TPoint barOrigin = User.ScreenPoint(bar, {0, 0});
    const TRect beforeHandle = Bounds(barOrigin.X, barOrigin.Y, barOnScreen.Width() - ToolBarMetrics::HandleLength,
                                      barOnScreen.Height());
    // The bar and a little past its edge, where a button that does not fit
    // would lie.
    const TRect beyond = Bounds(barOrigin.X, barOrigin.Y, barOnScreen.Width() + 60, barOnScreen.Height());
    // What the screen shows once it stays the same from one look to the next.
    std::set<int> onBar, before;
    ASSERT_TRUE(User.WaitFor([&] {
      const std::set<int> now = WholeButtonsIn(User, beforeHandle, buttons, widths);
      const bool settled = !now.empty() && now == before;
      before = now;
      onBar = now;
      return settled;
    }));
    EXPECT_EQ(WholeButtonsIn(User, beyond, buttons, widths), onBar)
        << "no button shows under the handle or past the toolbar's edge";
    EXPECT_LT(onBar.size(), buttons.size()) << "eight buttons do not fit 200 pixels";

    User.ClickAt(bar, handle);
    ASSERT_TRUE(User.WaitForGui([&] { return bar->OptionSelectorVisible(); })) << "the click opens the selector";
    TControl* selector = nullptr;
    User.Gui([&] { selector = bar->OptionSelectorWindow(); });
    ASSERT_TRUE(User.WaitUntilShown(selector));
    const TPoint origin = User.ScreenPoint(selector, {0, 0});
    TRect selectorRect;
    User.Gui([&] {
      selectorRect = Bounds(origin.X, origin.Y, selector->Width(), selector->Height());
      for (size_t i = 0; i < buttons.size(); ++i) widths[i] = buttons[i]->Width();
    });
    std::set<int> listed;
    std::set<int> hidden;
    for (int i = 0; i < int(buttons.size()); ++i)
      if (!onBar.contains(i)) hidden.insert(i);
    User.WaitFor([&] {
      listed = WholeButtonsIn(User, selectorRect, buttons, widths);
      return listed == hidden;
    });
    EXPECT_EQ(listed, hidden) << "the selector lists exactly the buttons the bar does not show";
  });
}
