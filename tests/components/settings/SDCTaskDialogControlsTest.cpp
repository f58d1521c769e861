/*
 * Tests for the task dialog's own controls: the command link button, the collapse button, the
 * progress bar and the link label. Each test places a control on a form with AddTo, then drives it
 * by messages, by GuiTest's mouse and key events or by snapshots, and checks its state, picture
 * index, caption or pixels. The SDCCommandLink fixture shares one form and one link whose OnClick
 * counts clicks. The Space and mouse hold checks are handed to the walks in ButtonHoldWalk.h,
 * which also run the set's push button for comparison.
 */
#include "components/settings/SDCTaskDialogControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/settings/SDCButton.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdCtrls.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"
#include "support/ButtonHoldWalk.h"
#include "support/GuiTestSupport.h"

namespace {

// Integer midpoint, so a rect from 10,0 to 30,13 gives 20,6.
TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Form is declared before Link because Link's initializer uses &Form, and members are initialized
// in declaration order.
struct SDCCommandLink : ::testing::Test {
  TForm Form{nullptr};
  TSDCCommandLinkButton* Link = AddTo<TSDCCommandLinkButton>(&Form, "Link", Bounds(10, 10, 300, 45));
  int Clicks = 0;
  void SetUp() override {
    Link->SetCaption("&Save");
    Link->OnClick = [this](TObject*) { ++Clicks; };
  }
};

}  // namespace

// Only a link the user can choose: not a disabled one, nor one hidden with
// a page the dialog left.
TEST_F(SDCCommandLink, ItsAcceleratorClicksItAndGivesTheFormItsResult) {
  Form.Show();
  Link->SetResultValue(201);
  // 'X' is not the accelerator of "&Save", so the link answers 0 and no click is counted.
  EXPECT_EQ(Link->Perform(CM_DIALOGCHAR, 'X'), 0);
  EXPECT_EQ(Clicks, 0);
  // Of the four combinations only enabled and visible answers 1, so Clicks ends at 1 and the form
  // takes the 201 set above.
  for (const bool enabled : {false, true})
    for (const bool visible : {false, true}) {
      Link->SetEnabled(enabled);
      Link->SetVisible(visible);
      EXPECT_EQ(Link->Perform(CM_DIALOGCHAR, 's'), enabled && visible ? 1 : 0) << enabled << visible;
    }
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Form.ModalResult(), 201);
  // The form's result is reset first, so a leftover 201 cannot hide what the negative result does.
  Form.SetModalResult(0);
  Link->SetResultValue(-1);
  Link->Click();
  EXPECT_EQ(Form.ModalResult(), 0) << "a negative result gives none";
}

TEST_F(SDCCommandLink, ThePictureFollowsHotDisabledAndShield) {
  EXPECT_EQ(Link->Height(), TSDCCommandLinkButton::DesignHeight);
  EXPECT_EQ(Link->PictureIndex(), TSDCCommandLinkButton::ArrowNormal);
  Form.Show();
  GuiTest::MouseMove(Link, {20, 20});
  EXPECT_TRUE(Link->Hot());
  EXPECT_EQ(Link->PictureIndex(), TSDCCommandLinkButton::ArrowHot);
  GuiTest::MouseDown(Link, {20, 20});
  EXPECT_TRUE(Link->Pressed());
  // While the button is held under the mouse, the normal arrow shows even though the link is still
  // hot.
  EXPECT_EQ(Link->PictureIndex(), TSDCCommandLinkButton::ArrowNormal) << "hot and pressed";
  GuiTest::MouseUp(Link, {20, 20});
  EXPECT_FALSE(Link->Pressed());
  EXPECT_EQ(Clicks, 1);
  Link->SetShield(true);
  EXPECT_EQ(Link->PictureIndex(), TSDCCommandLinkButton::ArrowShield);
  Link->SetShield(false);
  // The mouse leaves before the link is disabled, so the next check sees the disabled picture
  // without hot state mixed in.
  GuiTest::MouseLeaveAll();
  Link->SetEnabled(false);
  EXPECT_EQ(Link->PictureIndex(), TSDCCommandLinkButton::ArrowDisabled);
  // The shield picture outranks the disabled one as well as the normal one.
  Link->SetShield(true);
  EXPECT_EQ(Link->PictureIndex(), TSDCCommandLinkButton::ArrowShield);
  Link->SetShield(false);
  GuiTest::Click(Link);
  EXPECT_EQ(Clicks, 1) << "disabled";
}

// The erase fills the device context the message hands it (during a paint,
// the one the paint draws on) in the window colour; painting the link prints
// no warnings of a second painter.
TEST_F(SDCCommandLink, ItsBackgroundIsErasedIntoTheGivenDeviceContext) {
  // The bitmap is filled black first, so any pixel the erase leaves alone shows up as wrong.
  TBitmap dc(300, 45);
  dc.Canvas()->Brush()->SetColor(clBlack);
  dc.Canvas()->FillRect(Rect(0, 0, 300, 45));
  EXPECT_EQ(Link->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Canvas())), 1);
  EXPECT_EQ(dc.Canvas()->Pixels(150, 40), ColorToRGB(clWindow));
  Form.Show();
  // Stderr is captured only around the snapshot, so only warnings printed while painting the link
  // are checked.
  testing::internal::CaptureStderr();
  TBitmap shot;
  GuiTest::Snapshot(Link, shot);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("QPainter"), std::string::npos) << printed;
  EXPECT_EQ(shot.Canvas()->Pixels(150, 40), ColorToRGB(clWindow));
}

// The set's buttons take Space and the mouse as a push button does (the
// walk in ButtonHoldWalk.h).
TEST(SDCCommandLinkKeys, SpaceAndTheMouseHoldTheLinkAsAPushButton) {
  // Each row gives a name, a maker and a reader of the pressed state: Pressed() for the link, and
  // BST_PUSHED from BM_GETSTATE for the push button.
  WalkButtonHolds({
      {"a command link", MakeHeldButton<TSDCCommandLinkButton>,
       [](TWinControl* Button) { return static_cast<TSDCCommandLinkButton*>(Button)->Pressed(); }},
      {"the set's push button", MakeHeldButton<TSDCButton>,
       [](TWinControl* Button) { return (Button->Perform(BM_GETSTATE) & BST_PUSHED) != 0; }},
  });
}

TEST(SDCCollapseButton, ItsStateShowsTheMatchingCaptionAndPicture) {
  TForm form(nullptr);
  auto* button = AddTo<TSDCCollapseButton>(&form, "Expand", Bounds(10, 10, 150, 19));
  button->SetCollapsedCaption("More");
  button->SetExpandedCaption("Less");
  // Unchecked means collapsed. Per these checks, picture indices from 3 up belong to the collapsed
  // state and those below 3 to the expanded one.
  button->SetChecked(false);
  EXPECT_EQ(button->Caption(), "More");
  EXPECT_EQ(button->PictureIndex(), 3);
  form.Show();
  GuiTest::Click(button);
  EXPECT_TRUE(button->Checked());
  EXPECT_EQ(button->Caption(), "Less");
  EXPECT_LT(button->PictureIndex(), 3);
  // The shown caption changes only when the state does, so the new collapsed text waits for the
  // next click.
  button->SetCollapsedCaption("Show");
  EXPECT_EQ(button->Caption(), "Less") << "until the state changes";
  GuiTest::Click(button);
  EXPECT_EQ(button->Caption(), "Show");
  EXPECT_GE(button->PictureIndex(), 3);
}

// The caption's accelerator is underlined, not drawn as an ampersand: the
// button with "&" in its caption looks as it does without it but for the
// underline below the marked letter, with themes off and on.
TEST(SDCCollapseButton, ItsCaptionShowsItsAcceleratorUnderlined) {
  // BeforeLetter is the plain text up to the marked letter and ToLetter runs through it. Their
  // widths bound the letter's columns.
  const struct {
    const char* Marked;
    const char* Plain;
    const char* BeforeLetter;
    const char* ToLetter;
  } cases[] = {
      {"&More", "More", "", "M"},
      {"Sho&w details", "Show details", "Sho", "Show"},
  };
  for (const bool themed : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Marked) + (themed ? " themed" : " classic"));
      ThemeServices()->SetThemesEnabled(themed);
      TForm form(nullptr);
      auto* button = AddTo<TSDCCollapseButton>(&form, "Expand", Bounds(10, 10, 150, 19));
      form.Show();
      const auto shot = [&](const char* Caption) {
        button->SetCollapsedCaption(Caption);
        // Checking and then unchecking re-applies the collapsed caption, because a new caption
        // shows only on a change of state.
        button->SetChecked(true);
        button->SetChecked(false);
        auto bitmap = std::make_unique<TBitmap>();
        GuiTest::Snapshot(button, *bitmap);
        return bitmap;
      };
      const auto plain = shot(c.Plain);
      const auto marked = shot(c.Marked);
      form.Canvas()->Font()->Assign(button->Font());
      // The caption starts after the picture and the gap. For "Sho&w details", the band runs from
      // start + width("Sho") - 1 to start + width("Show") + 1, one pixel wider on each side.
      const int start = TSDCCollapseButton::PictureSize + TSDCCollapseButton::CaptionGap;
      const int letterLeft = start + form.Canvas()->TextWidth(c.BeforeLetter) - 1;
      const int letterRight = start + form.Canvas()->TextWidth(c.ToLetter) + 1;
      int underline = 0, elsewhere = 0;
      for (int y = 0; y < button->Height(); ++y)
        for (int x = 0; x < button->Width(); ++x)
          if (plain->Canvas()->Pixels(x, y) != marked->Canvas()->Pixels(x, y))
            ++(x >= letterLeft && x < letterRight ? underline : elsewhere);
      EXPECT_GT(underline, 0);
      EXPECT_EQ(elsewhere, 0);
    }
  ThemeServices()->SetThemesEnabled(true);
}

TEST(SDCProgressBar, TheMarqueeRunsAtItsSpeedWhileSwitchedOn) {
  TForm form(nullptr);
  auto* bar = AddTo<TSDCProgressBar>(&form, "Bar", Bounds(10, 10, 200, 16));
  // The default speed is 60, and while the marquee runs its interval follows the speed.
  EXPECT_EQ(bar->MarqueeSpeed(), 60u);
  bar->SetMarquee(true);
  EXPECT_TRUE(bar->MarqueeRunning());
  EXPECT_EQ(bar->Style(), TProgressBarStyle::pbstMarquee);
  EXPECT_EQ(bar->MarqueeInterval(), 60);
  bar->SetMarqueeSpeed(25);
  EXPECT_EQ(bar->MarqueeInterval(), 25);
  bar->SetMarquee(false);
  EXPECT_FALSE(bar->MarqueeRunning());
}

TEST(SDCTaskLinkLabel, LinksShowTheirTextAndAClickReportsTheTarget) {
  TForm form(nullptr);
  form.SetClientWidth(400);
  auto* label = AddTo<TSDCTaskLinkLabel>(&form, "Text", Bounds(10, 10, 120, 13));
  label->SetAutoSize(true);
  label->SetCaption("Read <a href=\"one\">the first note</a> and then <a href=\"two\">the second</a>.");
  // With links off, the markup yields no link places.
  EXPECT_TRUE(label->LinkPlaces().empty()) << "links off";
  label->SetLinksEnabled(true);
  std::vector<String> clicked;
  label->OnLinkClick = [&](TObject*, const String& Href) { clicked.push_back(Href); };
  // This is an ASSERT so that back() below has an element.
  ASSERT_GE(label->LinkPlaces().size(), 2u);
  EXPECT_GT(label->Height(), 13) << "wrapped onto more lines";
  form.Show();
  GuiTest::ClickAt(label, Centre(label->LinkPlaces().back().Bounds));
  // The point 1,1 lies on "Read", not on a link, so only "two" is recorded.
  GuiTest::ClickAt(label, {1, 1});
  EXPECT_EQ(clicked, std::vector<String>{"two"});
}

TEST(SDCCommandLinkKeysOnScreen, SpaceHeldOrPressedUnderTheMouseClicksTheLinkOnce) {
  // This is the on-screen variant of the walk, with the command link row alone.
  WalkButtonHoldsOnScreen({{"a command link", MakeHeldButton<TSDCCommandLinkButton>,
                            [](TWinControl* Button) { return static_cast<TSDCCommandLinkButton*>(Button)->Pressed(); }}});
}
