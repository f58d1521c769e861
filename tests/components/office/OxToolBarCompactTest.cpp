#include <gtest/gtest.h>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "tests/components/office/PagerFixture.h"

namespace {

// Two toolbars side by side on the active page, each with glow buttons.
struct OxToolBarOnPage : PagerFixture {
  TOxPage* Page = nullptr;

  OxToolBarOnPage() {
    Page = AddPage("Home");
    Pager->SetActivePage(Page);
    Form->Show();
  }
  TOxToolBar* Bar(const String& Name) {
    auto* bar = new TOxToolBar(Form.get());
    bar->SetName(Name);
    bar->BeginLoading();
    bar->SetParent(Page);
    bar->EndLoading();
    return bar;
  }
  TOxGlowButton* Button(TOxToolBar* Bar, const String& Hint) {
    auto* button = new TOxGlowButton(Form.get());
    button->SetParent(Bar);
    button->SetShortCutHint(Hint);
    button->SetTabStop(true);
    return button;
  }
  // A key-down as a focused glow button reports it to its toolbar.
  void Press(TOxGlowButton* Button, int Key) {
    Button->SetFocus();
    Button->OnToolBarKeyDown(Button, Key, {});
  }
};

TEST_F(OxToolBarOnPage, CompactingDoesNothingOffAPageOrBeforeLoading) {
  auto* loose = new TOxToolBar(Form.get());
  loose->SetParent(Form.get());
  loose->SetCompacted(true);
  EXPECT_FALSE(loose->GetCompacted());
  EXPECT_EQ(loose->GetCompactWidth(), loose->Width());
  auto* unloaded = new TOxToolBar(Form.get());
  unloaded->SetParent(Page);
  unloaded->SetCompacted(true);
  EXPECT_FALSE(unloaded->GetCompacted());
  EXPECT_EQ(unloaded->GetCompactWidth(), 45);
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
  EXPECT_EQ(count, 2);
  EXPECT_EQ(other->ShortCutHintWindow(), nullptr) << "a tip that cannot match any more goes";
  count = 0;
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
  EXPECT_TRUE(a->Focused()) << "from the rightmost toolbar back to the leftmost";
  Press(a, VK_LEFT);
  EXPECT_TRUE(c->Focused());
  Press(c, VK_UP);
  EXPECT_TRUE(Pager->Focused()) << "Up gives the focus back to the pager";
}

TEST_F(OxToolBarOnPage, KeysReportedOnAPageInKeyTipModeClickTheMatchingButton) {
  TOxToolBar* bar = Bar("Bar");
  TOxGlowButton* button = Button(bar, "B");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  Page->ShowShortCutHints();
  Press(button, 'B');
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Page->KeyTipMode());
}

}  // namespace
