/*
 * Paints the pager without antialiasing, giving each look its own text colour, then scans the
 * snapshot's pixels to tell which look wrote which text. The fixture loads four pages, activates
 * the first, sets the tab text colours and shows the form. Paint takes a snapshot, and Ink, Count
 * and Written scan a rectangle of it for one exact colour. AddGroup gives tabs 1 and 2 a group
 * with a large bold header font and green tab text, to check that the header's font does not leak
 * into the tabs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Bitmaps.h"
#include "tests/components/office/PagerFixture.h"

namespace {

// The colour the tests expect a disabled caption to be written in.
constexpr TColor Grey = 0x808080;

// The pager's texts written without antialiasing, each in a colour of its
// own so that the pixels tell which look wrote them.
struct OxPagerText : PagerFixture {
  TBitmap Shot;
  TCustomTabAppearance* Tabs = nullptr;

  OxPagerText() {
    LoadPages({"Home", "Insert", "View", "Review"});
    // Without smoothing, glyph pixels are exactly the text colour; blended edges would escape the
    // exact-colour searches.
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
    group->SetDefaultAppearance(false);
    TGroupAppearance* look = group->GroupAppearance();
    look->SetTextColor(RGB(150, 0, 150));
    look->Font()->SetSize(16);
    look->Font()->SetStyle(TFontStyles{fsBold});
    look->TabAppearance()->SetTextColor(RGB(0, 150, 0));
    // Copying the pager's tab font keeps the group's tabs at the normal size, so only the header
    // is large and bold.
    look->TabAppearance()->Font()->Assign(Tabs->Font());
    // Widths and tab rectangles are refreshed here so that tests reading GetTabRect see the
    // group's layout.
    Pager->UpdateTabSettings();
    Pager->ArrangeTabs();
    return group;
  }

  void Paint() { GuiTest::Snapshot(Pager, Shot); }
  // Where tab Index writes its caption: inside its outline.
  TRect TabText(int Index) const {
    const TRect tab = Pager->GetTabRect(Index);
    // The 2- and 3-pixel insets keep the tab outline out of the scanned area.
    return {tab.Left + 2, tab.Top + 3, tab.Right - 2, tab.Bottom - 3};
  }
  // The right edge of the header of a group whose last tab is Last.
  int GroupRight(int Last) const { return Pager->GetTabRect(Last).Right + Pager->TabSettings()->Spacing() / 2; }
  // The box holding every pixel of Colour within R; empty when there is none.
  TRect Ink(const TRect& R, TColor Colour) {
    // The box starts inside out, so the first matching pixel sets all four sides. If nothing
    // matched, Right stays at or below Left and an empty rectangle is returned.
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
    // "Ag" has both an ascender and a descender, so the height covers the font's full line.
    return measure.Canvas()->TextHeight("Ag");
  }
};

// The box of the enabled caption on tab 3 is reused after disabling the page. An equal count of
// grey pixels there means the same glyphs were redrawn in grey.
TEST_F(OxPagerText, TabCaptionsTakeTheirTextColoursAndADisabledPageIsGrey) {
  Paint();
  EXPECT_TRUE(Written(TabText(0), Tabs->TextColorSelected())) << "the active tab";
  const TRect enabled = Ink(TabText(3), Tabs->TextColor());
  const int pixels = Count(enabled, Tabs->TextColor());
  ASSERT_GT(pixels, 0);
  Pager->GetPage(3)->SetEnabled(false);
  Paint();
  EXPECT_EQ(Count(enabled, Grey), pixels) << "the same caption, in grey";
  EXPECT_FALSE(Written(TabText(3), Tabs->TextColor()));
}

TEST_F(OxPagerText, GroupedTabsAreWrittenInTheirOwnFontNotTheHeaders) {
  TTabGroupItem* group = AddGroup();
  Paint();
  const TGroupAppearance* look = group->GroupAppearance();
  // From tab 1's left edge to the group's right edge, and from the pager's top down to the tops of
  // the tabs.
  const TRect header{Pager->GetTabRect(1).Left, 0, GroupRight(2), Pager->GetTabRect(1).Top};
  EXPECT_TRUE(Written(header, look->TextColor()));
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const TRect ink = Ink(TabText(i), look->TabAppearance()->TextColor());
    ASSERT_FALSE(ink.IsEmpty());
    // Glyphs no taller than the tab font show the tabs were not written in the 16-point header
    // font.
    EXPECT_LE(ink.Height(), FontHeight(look->TabAppearance()->Font()));
  }
  EXPECT_TRUE(Written(TabText(3), Tabs->TextColor())) << "after the group, the pager's own look";
}

TEST_F(OxPagerText, TheCaptionIsWrittenInItsColourGreyWhileThePagerIsDisabled) {
  Pager->Caption()->SetCaption("Vornaxis");
  TVistaTextBackground* look = Pager->CurrentStyler()->PagerCaption();
  look->SetTextColor(RGB(0, 120, 120));
  const TRect bar = Pager->GetCaptionRect();
  Paint();
  const TRect enabled = Ink(bar, look->TextColor());
  const int pixels = Count(enabled, look->TextColor());
  ASSERT_GT(pixels, 0);
  Pager->SetEnabled(false);
  Paint();
  EXPECT_EQ(Count(enabled, Grey), pixels) << "the same caption, in grey";
}

// A second group over tab 0 is added. Both an indent far past the headers and an indent of 0 must
// put the caption's first ink within 3 pixels after the rightmost header.
TEST_F(OxPagerText, WithTabGroupsTheCaptionStartsAfterTheRightmostHeaderWhateverTheIndent) {
  AddGroup();
  TTabGroupItem* first = Pager->TabGroups()->Add();
  first->SetTabIndexStart(0);
  first->SetTabIndexEnd(0);
  Pager->Caption()->SetCaption("Vornaxis");
  TVistaTextBackground* look = Pager->CurrentStyler()->PagerCaption();
  look->SetTextColor(RGB(0, 120, 120));
  const int groupRight = GroupRight(2);
  for (int indent : {groupRight + 150, 0}) {
    SCOPED_TRACE(indent);
    Pager->Caption()->SetIndent(indent);
    Paint();
    const TRect ink = Ink(Pager->GetCaptionRect(), look->TextColor());
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, groupRight);
    EXPECT_LE(ink.Left, groupRight + 3);
  }
}

}  // namespace
