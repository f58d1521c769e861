/*
 * Tests the enhanced list box on a shown form. Typed characters search the items until the search
 * timer's pause, and headings are the items that begin with the group prefix and are drawn in the
 * group look. The horizontal extent follows the widest item, an item too wide for the list shows
 * its whole text in a hint, and only the owner-draw styles call the draw handler. The fixture puts
 * a focused list on a form and counts its clicks. A subclass counts the beeps the list gives for
 * keys that find nothing.
 */
#include "components/controls/EcLstBox.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"

#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"

namespace {

class TBeepingListBox : public TEcListBox {
public:
  using TEcListBox::TEcListBox;
  int Beeps = 0;

protected:
  // Counts each call, then still runs the base behaviour, so the list handles the key exactly as
  // it would without the count.
  void InvalidKeyBeep() override {
    ++Beeps;
    TEcListBox::InvalidKeyBeep();
  }
};

class EcListBox : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    List = new TBeepingListBox(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(10, 10, 150, 120);
    List->SetTabStop(true);
    List->OnClick = [this](TObject*) { ++Clicks; };
    Form->Show();
    // The list is focused last, after the form is shown, so the keys the tests type go to it.
    List->SetFocus();
  }
  void Fill(std::initializer_list<const char*> Items) {
    for (const char* item : Items) List->Add(item);
  }
  // Types the keys; '|' stands for a pause as long as the search timeout.
  void Type(const String& Keys) {
    for (char key : Keys) {
      if (key == '|') {
        // The pause is made by calling the timer's handler directly, but only after checking that
        // the timer runs with the search interval. A search that never started the timer fails
        // here rather than passing by accident.
        ASSERT_TRUE(List->SearchTimer()->Enabled());
        EXPECT_EQ(List->SearchTimer()->Interval(), EcSearchInterval());
        List->SearchTimer()->OnTimer()(List->SearchTimer());
      } else if (key == '\b') {
        GuiTest::PressKey(VK_BACK);
      } else {
        GuiTest::TypeText(String(1, key), List);
      }
    }
  }

  std::unique_ptr<TForm> Form;
  TBeepingListBox* List = nullptr;
  int Clicks = 0;
};

}  // namespace

TEST_F(EcListBox, TypedCharactersSearchUntilAPause) {
  struct Case {
    const char* Keys;
    int Index;
    const char* Search;
    int Beeps;
  };
  // Traced on Alpha, Beta, Bravo: "br|b" selects Beta (1), then Bravo (2), then after the pause
  // starts over at Beta. "bx" finds no "bx", so it beeps and keeps Beta and "b". "q" finds nothing
  // from no selection, so the index stays -1 and the search stays empty. "BR" matches Bravo, and
  // the search keeps the case as typed.
  const Case cases[] = {
      {"b", 1, "b", 0},     {"br", 2, "br", 0},  {"br|b", 1, "b", 0},  // the pause starts a new search
      {"bx", 1, "b", 1},    // no item: a beep, selection and search text kept
      {"BR", 2, "BR", 0},   {"br\b", 1, "b", 0}, {"q", -1, "", 1},
  };
  Fill({"Alpha", "Beta", "Bravo"});
  for (const Case& c : cases) {
    // Each case starts with no selection and an Escape, so no search text from the case before
    // carries over into this one.
    List->SetItemIndex(-1);
    GuiTest::PressKey(VK_ESCAPE);  // a fresh search
    List->Beeps = 0;
    Type(c.Keys);
    EXPECT_EQ(List->ItemIndex(), c.Index) << c.Keys;
    EXPECT_EQ(List->SearchText(), c.Search) << c.Keys;
    EXPECT_EQ(List->Beeps, c.Beeps) << c.Keys;
  }
}

TEST_F(EcListBox, ABackspaceThatEmptiesTheSearchSelectsTheFirstItem) {
  Fill({"Alpha", "Beta", "Bravo"});
  Type("b");
  // Clicks are reset after the "b", so only the backspace is counted: emptying the search selects
  // item 0 and fires exactly one OnClick.
  Clicks = 0;
  Type("\b");
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(List->SearchText(), "");
  EXPECT_EQ(Clicks, 1);
}

TEST_F(EcListBox, NamesInAnyScriptAreFound) {
  Fill({"Ärger Cup", "Жигули", "Лада Classic"});
  // "л" finds "Лада Classic" (index 2), so the search matches letters case-blind beyond ASCII. The
  // two backspaces empty the search before "ä" finds "Ärger Cup".
  GuiTest::TypeText("л", List);
  EXPECT_EQ(List->ItemIndex(), 2);
  GuiTest::TypeText("а", List);
  EXPECT_EQ(List->ItemIndex(), 2);
  GuiTest::PressKey(VK_BACK);
  GuiTest::PressKey(VK_BACK);
  GuiTest::TypeText("ä", List);
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(List->SearchText(), "ä");
}

TEST_F(EcListBox, HeadingsAreTheItemsThatBeginWithThePrefix) {
  Fill({"//Open wheel", "F1 1979", "/Single", "//Touring", "DTM", "//Rally"});
  // With the prefix "//", "/Single" has one slash and is no heading. FindGroupOf gives the nearest
  // heading at or above the item: DTM (4) gives 3.
  const bool headings[] = {true, false, false, true, false, true};
  const int groups[] = {0, 0, 0, 3, 3, 5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(List->IsGroupItem(i), headings[i]) << i;
    EXPECT_EQ(List->FindGroupOf(i), groups[i]) << i;
  }
  // GroupOrdinal counts headings from zero: "//Rally" is the third, so 2. A plain item or -1 gives
  // -1.
  EXPECT_EQ(List->GroupOrdinal(5), 2);
  EXPECT_EQ(List->GroupOrdinal(4), -1);
  EXPECT_EQ(List->GroupOrdinal(-1), -1);
  EXPECT_FALSE(List->IsGroupItem(6));
  // Under "##" no item heads a group, so even item 5 has none.
  List->SetGroupPrefix("##");
  EXPECT_FALSE(List->IsGroupItem(0));
  EXPECT_FALSE(List->ItemHasGroup(5));
}

TEST_F(EcListBox, AHeadingIsDrawnInTheGroupLookWithoutItsPrefix) {
  List->Add("//Open wheel");
  List->Add("F1 1979");
  List->SetUseGradients(false);
  List->SetGroupColor(clYellow);
  List->GroupFont()->SetColor(clRed);
  List->Font()->SetColor(clBlue);
  List->SetItemIndex(-1);
  List->SetShowGroups(true);
  // Showing groups switches the list to owner-draw fixed, which the drawing checks below rely on.
  EXPECT_EQ(List->Style(), TListBoxStyle::lbOwnerDrawFixed);
  TBitmap shot;
  GuiTest::Snapshot(List, shot);
  // The middle rows of each item: the list's own border may shift them a little.
  auto middle = [&](int index) {
    const TRect r = List->ItemRect(index);
    const int centre = (r.Top + r.Bottom) / 2 + List->ClientOffset().Y;
    return Rect(0, centre - 3, List->Width(), centre + 3);
  };
  const TRect heading = middle(0);
  const TRect item = middle(1);
  TCanvas* c = shot.Canvas();
  // More than half of the heading's middle rows are the group colour, with the group font's red
  // text on it. The plain item has no yellow and draws in the list font's blue.
  EXPECT_GT(Count(c, heading, clYellow), heading.Width() * heading.Height() / 2);
  EXPECT_GT(Count(c, heading, clRed), 0);
  EXPECT_EQ(Count(c, item, clYellow), 0);
  EXPECT_GT(Count(c, item, clBlue), 0);
  // The title alone: the heading's text starts where an item's does.
  EXPECT_LE(Ink(c, heading, clRed).Left, Ink(c, item, clBlue).Left + 1);
}

TEST_F(EcListBox, TheHorizontalExtentFollowsTheWidestItem) {
  List->SetHorzScrollBar(true);
  List->Add("short");
  // Deleting the long item brings the extent back exactly to its value for "short", so it is
  // worked out again from the items that remain.
  const int before = List->HorzExtent();
  EXPECT_GT(before, 0);
  List->Add("a much, much longer item text than the first one");
  EXPECT_GT(List->HorzExtent(), before);
  List->Items()->Delete(1);
  EXPECT_EQ(List->HorzExtent(), before);
}

TEST_F(EcListBox, OnlyAnItemTooWideForTheListShowsItsWholeTextInAHint) {
  Fill({"F1 1979", "A mod name far too long to be shown whole in this narrow list box"});
  const TRect fits = List->ItemRect(0);
  GuiTest::MouseMove(List, Point(fits.Left + 5, fits.Top + 3));
  // The first item fits, so the hint window either was never made or stays hidden.
  EXPECT_TRUE(!List->ItemHintWindow() || !List->ItemHintWindow()->Visible());
  const TRect wide = List->ItemRect(1);
  GuiTest::MouseMove(List, Point(wide.Left + 5, wide.Top + 3));
  ASSERT_NE(List->ItemHintWindow(), nullptr);
  EXPECT_TRUE(List->ItemHintWindow()->Visible());
  EXPECT_GT(List->ItemHintWindow()->Width(), List->ClientWidth());
  // In screen coordinates, the hint's left edge sits one pixel left of the item rectangle, so it
  // lies over the item's own text.
  EXPECT_EQ(List->ItemHintWindow()->Left(), List->ClientToScreen(Point(wide.Left - 1, 0)).X);
  GuiTest::MouseMove(List, Point(fits.Left + 5, fits.Top + 3));
  EXPECT_FALSE(List->ItemHintWindow()->Visible());
}

// The owner's drawing and the item indent belong to the owner-draw styles: a
// standard list draws its texts from the item's left edge and never asks the
// owner; an owner-drawn one hands the owner the row past the indent, and the
// focus frame of the focused item stays out of the blank indent too.
TEST_F(EcListBox, OnlyOwnerDrawnListsAskTheOwnerAndIndentTheirItemsAndFocusFrame) {
  constexpr int kIndent = 20;
  List->SetColor(clWhite);
  List->SetOwnerDrawIndent(kIndent);
  int asked = 0;
  List->OnDrawItem = [&](TWinControl*, int, const TRect& R, TOwnerDrawState) {
    ++asked;
    List->Canvas()->Brush()->SetColor(clRed);
    List->Canvas()->FillRect(R);
  };
  Fill({"F1 1979", "DTM 2007"});
  List->SetItemIndex(0);
  List->SetFocus();
  TBitmap shot;
  GuiTest::Snapshot(List, shot);
  TCanvas* c = shot.Canvas();
  const TRect whole = Rect(0, 0, shot.Width(), shot.Height());
  // Standard: the selected item's highlight is the item's whole row.
  const TRect item = Ink(c, whole, clHighlight);
  ASSERT_FALSE(item.IsEmpty());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Count(c, whole, clRed), 0);
  // In the standard style OnDrawItem never runs and nothing is red. The highlight text starts
  // within 4 pixels of the highlight's left edge.
  EXPECT_LT(Ink(c, item, clHighlightText).Left, item.Left + 4) << "the text starts at the item's left edge";

  List->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  GuiTest::Snapshot(List, shot);
  c = shot.Canvas();
  EXPECT_GT(asked, 0);
  const TRect drawn = Ink(c, whole, clRed);
  // The handler's red rectangle starts kIndent (20) pixels right of the standard row's left edge,
  // at the same top: a row starting at 2 is red from 22.
  EXPECT_EQ(drawn.Left, item.Left + kIndent);
  EXPECT_EQ(drawn.Top, item.Top);
  const TRect indent{item.Left, drawn.Top, drawn.Left, drawn.Bottom};
  EXPECT_EQ(Count(c, indent, clWhite), indent.Width() * indent.Height()) << "nothing in the indent";
  const TRect frameSide{drawn.Left, drawn.Top, drawn.Left + 1, drawn.Bottom};
  // If the focus frame ran down the red area's left column, some of that column's pixels would not
  // be red. A fully red column means the frame is not there.
  EXPECT_LT(Count(c, frameSide, clRed), frameSide.Height()) << "the focus frame runs along the indented edge";
}
