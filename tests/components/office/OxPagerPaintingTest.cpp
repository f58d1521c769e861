/*
 * Checks by pixel what the pager paints: the fixture loads four tabs, turns antialiasing off and
 * gives plain and selected tab text colours of their own, so that Ink and Count can find where one
 * colour landed in a snapshot. The tests paint, read pixels from the tab, caption and group
 * rectangles the pager reports, and compare them against those colours. AddGroup and ShowCaption
 * set up a group with its own looks and a coloured caption for the tests that need them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"
#include "tests/components/office/PagerFixture.h"

namespace {

constexpr TColor Grey = 0x808080;

// A pager of four tabs written without antialiasing, its texts each in a
// colour of their own so that the pixels tell which look wrote them.
struct OxPagerPainting : PagerFixture {
  TBitmap Shot;
  TCustomTabAppearance* Tabs = nullptr;

  OxPagerPainting() {
    LoadPages({"Home", "Insert", "View", "Review"});
    // Without antialiasing each text pixel is exactly its colour, so the exact matches in Ink and
    // Count find it; blended edges would be missed.
    Pager->SetAntiAlias(TAntiAlias::aaNone);
    Pager->SetActivePage(Pager->GetPage(0));
    Tabs = Pager->CurrentStyler()->TabAppearance();
    Tabs->SetTextColor(RGB(200, 0, 0));
    Tabs->SetTextColorSelected(RGB(0, 0, 200));
    Form->Show();
  }

  // A group over tabs 1 and 2 with looks of its own: a big header font and
  // tabs in green.
  TTabGroupItem* AddGroup() {
    TTabGroupItem* group = Pager->TabGroups()->Add();
    group->SetCaption("Tools");
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(2);
    // Without this the group would use the pager's looks and the colours set below would not show.
    group->SetDefaultAppearance(false);
    TGroupAppearance* look = group->GroupAppearance();
    look->SetTextColor(RGB(150, 0, 150));
    look->Font()->SetSize(16);
    look->Font()->SetStyle(TFontStyles{fsBold});
    look->TabAppearance()->SetTextColor(RGB(0, 150, 0));
    // The grouped tabs share the pager's tab font, so the big header font is the only thing that
    // could make them taller.
    look->TabAppearance()->Font()->Assign(Tabs->Font());
    // Tab settings are updated and the tabs arranged again so GetTabRect reflects the new group
    // before anyone paints.
    Pager->UpdateTabSettings();
    Pager->ArrangeTabs();
    return group;
  }

  void Paint() { GuiTest::Snapshot(Pager, Shot); }
  // The caption "Vornaxis" in a colour of its own, which it answers.
  TColor ShowCaption() {
    Pager->Caption()->SetCaption("Vornaxis");
    Pager->CurrentStyler()->PagerCaption()->SetTextColor(RGB(0, 120, 120));
    return RGB(0, 120, 120);
  }
  // Where the caption's text begins; fails the test without one.
  int CaptionTextLeft() {
    Paint();
    // Searches only the caption rectangle, for the caption's current text colour.
    const TRect ink = Ink(Pager->GetCaptionRect(), Pager->CurrentStyler()->PagerCaption()->TextColor());
    EXPECT_FALSE(ink.IsEmpty());
    return ink.Left;
  }
  // Where tab Index writes its caption: inside its outline.
  TRect TabText(int Index) const {
    const TRect tab = Pager->GetTabRect(Index);
    // Inset 2 across and 3 down to stay clear of the outline and catch only text.
    return {tab.Left + 2, tab.Top + 3, tab.Right - 2, tab.Bottom - 3};
  }
  // The right edge of the header of a group whose last tab is Last.
  int GroupRight(int Last) const { return Pager->GetTabRect(Last).Right + Pager->TabSettings()->Spacing() / 2; }
  // The box holding every pixel of Colour within R; empty when there is none.
  TRect Ink(const TRect& R, TColor Colour) {
    // The box starts inside out, so the first match sets every edge through min and max; with no
    // match Right never passes Left and an empty rect comes back. One match at (5, 7) yields {5,
    // 7, 6, 8}.
    TRect box{R.Right, R.Bottom, R.Left, R.Top};
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Shot.Canvas()->Pixels(x, y) == Colour)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box.Right > box.Left ? box : TRect{};
  }
  int Count(const TRect& R, TColor Colour) {
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) count += Shot.Canvas()->Pixels(x, y) == Colour;
    return count;
  }
  bool Written(const TRect& R, TColor Colour) { return Count(R, Colour) > 0; }
  int FontHeight(const TFont* Font) {
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Font);
    // The height of "Ag" is taken as the tallest the tab text may be.
    return measure.Canvas()->TextHeight("Ag");
  }
};

TEST_F(OxPagerPainting, TabCaptionsTakeTheirTextColoursAndADisabledPageIsGrey) {
  Paint();
  EXPECT_TRUE(Written(TabText(0), Tabs->TextColorSelected())) << "the active tab";
  // The enabled caption's box and pixel count are kept, so after disabling the same box must hold
  // just as many grey pixels: the same glyphs in another colour.
  const TRect enabled = Ink(TabText(3), Tabs->TextColor());
  const int pixels = Count(enabled, Tabs->TextColor());
  ASSERT_GT(pixels, 0);
  Pager->GetPage(3)->SetEnabled(false);
  Paint();
  EXPECT_EQ(Count(enabled, Grey), pixels) << "the same caption, in grey";
  EXPECT_FALSE(Written(TabText(3), Tabs->TextColor()));
}

TEST_F(OxPagerPainting, GroupedTabsAreWrittenInTheirOwnFontNotTheHeaders) {
  TTabGroupItem* group = AddGroup();
  Paint();
  const TGroupAppearance* look = group->GroupAppearance();
  // The header band lies above the tab row, from tab 1's left to the group's right edge.
  const TRect header{Pager->GetTabRect(1).Left, 0, GroupRight(2), Pager->GetTabRect(1).Top};
  EXPECT_TRUE(Written(header, look->TextColor()));
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const TRect ink = Ink(TabText(i), look->TabAppearance()->TextColor());
    ASSERT_FALSE(ink.IsEmpty());
    // A caption drawn in the 16-point bold header font would be taller than this.
    EXPECT_LE(ink.Height(), FontHeight(look->TabAppearance()->Font()));
  }
  EXPECT_TRUE(Written(TabText(3), Tabs->TextColor())) << "after the group, the pager's own look";
}

TEST_F(OxPagerPainting, TheCaptionIsWrittenInItsColourGreyWhileThePagerIsDisabled) {
  const TColor colour = ShowCaption();
  const TRect bar = Pager->GetCaptionRect();
  Paint();
  const TRect enabled = Ink(bar, colour);
  const int pixels = Count(enabled, colour);
  ASSERT_GT(pixels, 0);
  Pager->SetEnabled(false);
  Paint();
  EXPECT_EQ(Count(enabled, Grey), pixels) << "the same caption, in grey";
}

TEST_F(OxPagerPainting, WithTabGroupsTheCaptionStartsAfterTheRightmostHeaderWhateverTheIndent) {
  AddGroup();
  TTabGroupItem* first = Pager->TabGroups()->Add();
  first->SetTabIndexStart(0);
  first->SetTabIndexEnd(0);
  ShowCaption();
  const int groupRight = GroupRight(2);
  // An indent well past the group and one of zero must both put the caption within 3 pixels after
  // the rightmost header.
  for (int indent : {groupRight + 150, 0}) {
    SCOPED_TRACE(indent);
    Pager->Caption()->SetIndent(indent);
    const int left = CaptionTextLeft();
    EXPECT_GE(left, groupRight);
    EXPECT_LE(left, groupRight + 3);
  }
}

TEST_F(OxPagerPainting, WithTabGroupsTheCaptionStillStartsAfterALongerQuickAccessToolBar) {
  AddGroup();
  auto* strip = new TOxQuickAccessToolBar(Form.get());
  strip->SetParent(Pager);
  // Buttons set 100 apart make the strip wider than the group headers; the ASSERT below checks
  // that this holds before the caption is judged.
  for (int i = 0; i < 8; ++i) {
    auto* button = new TOxGlowButton(Form.get());
    button->SetBounds(100 * i, 0, 22, 18);
    button->SetParent(strip);
  }
  const int stripEnd = Pager->GetQuickAccessToolBarRect().Left + strip->Width();
  ASSERT_GT(stripEnd, GroupRight(2));
  ShowCaption();
  const int left = CaptionTextLeft();
  EXPECT_GE(left, stripEnd);
  EXPECT_LE(left, stripEnd + 3);
}

TEST_F(OxPagerPainting, ACentredGroupHeaderCentresItsImageAndCaptionInTheWholeBand) {
  constexpr TColor Orange = RGB(255, 128, 0);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  TBitmap image(16, 16);
  image.Canvas()->Brush()->SetColor(Orange);
  image.Canvas()->FillRect(TRect{0, 0, 16, 16});
  images.AddMasked(&image, clWhite);
  Pager->SetImages(&images);
  TTabGroupItem* group = Pager->TabGroups()->Add();
  group->SetCaption("T");
  group->SetTabIndexStart(1);
  group->SetTabIndexEnd(2);
  group->SetImageIndex(0);
  group->SetCaptionAlignment(TAlignment::taCenter);
  Paint();
  const int rowTop = Pager->GetTabRect(1).Top;
  // The band runs from half the spacing before tab 1 to GroupRight(2), from 8 down to the top of
  // the tab row.
  const TRect band{Pager->GetTabRect(1).Left - Pager->TabSettings()->Spacing() / 2, 8, GroupRight(2), rowTop};
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(Pager->CurrentStyler()->GroupAppearance()->Font());
  const int textWidth = measure.Canvas()->TextWidth("T") + 1;
  // Room is what is left after the 16-wide image, a gap of 3 and the text: a band of 100 with text
  // 9 wide leaves 72, so the image should start 36 in.
  const int room = band.Width() - 16 - 3 - textWidth;
  ASSERT_GT(room, 10);
  EXPECT_EQ(Ink(band, Orange).Left, band.Left + room / 2);
  // Detaches the local image list before it goes out of scope.
  Pager->SetImages(nullptr);
}

TEST_F(OxPagerPainting, AtTheLeastSpacingTabsInAGroupAreSeparatedInThePagersTabColour) {
  // At the least spacing the separator takes the pager's selected border colour, red, not the
  // group's blue, so red must beat blue by over 100.
  Pager->TabSettings()->SetSpacing(TATBTabSettings::MinSpacing);
  Tabs->SetBorderColorSelected(clRed);
  AddGroup()->GroupAppearance()->TabAppearance()->SetBorderColorSelected(clBlue);
  Paint();
  const TRect tab = Pager->GetTabRect(2);
  // Halfway down the separator's gradient towards that colour.
  const TColor separator = Shot.Canvas()->Pixels(tab.Left - 2, tab.Top + tab.Height() / 2);
  EXPECT_GT(GetRValue(separator), GetBValue(separator) + 100);
}

}  // namespace
