/*
 * Tests for the list box and combo box controls, each on a freshly shown form. TWatchedList
 * records the index the list returns for every LB_ADDSTRING, and the list fixture counts OnClick
 * and can find the centre of an item for clicks and pixel checks. The list tests cover owner
 * drawing, hit testing, prefix search, keyboard and mouse selection with its OnClick counts,
 * extended selection, virtual and sorted lists, and variable item heights. The combo fixture logs
 * every drop-down, close-up, click, select and change event in the order it fires, and the combo
 * tests compare that log with what each user action or program call should produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Forms.h"
#include "framework/core/Encoding.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/StdScroll.h"
#include "support/GuiTestSupport.h"

namespace {

// A list that records the item changes it sees after the default handling.
class TWatchedList : public TListBox {
public:
  using TListBox::TListBox;
  // Holds, in order, the position each LB_ADDSTRING placed its string at.
  std::vector<int> Added;

protected:
  // The default handling runs first so that Message.Result already holds the index the list chose.
  void WndProc(TMessage& Message) override {
    TListBox::WndProc(Message);
    if (Message.Msg == LB_ADDSTRING) Added.push_back(static_cast<int>(Message.Result));
  }
};

// A 300 by 300 form with one 200 by 150 list; Clicks counts OnClick, which the tests use to tell
// user selections from program ones.
struct ListFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TWatchedList* List = nullptr;
  int Clicks = 0;

  void SetUp() override {
    Form->SetClientSize({300, 300});
    List = new TWatchedList(Form.get());
    List->SetName("List");
    List->SetBoundsRect(Bounds(10, 10, 200, 150));
    List->SetParent(Form.get());
    List->OnClick = [this](TObject*) { ++Clicks; };
    Form->Show();
  }

  // Adds the texts in the given order; on a sorted list their final order may differ.
  void Fill(std::initializer_list<const char*> Texts) {
    for (const char* text : Texts) List->Items()->Add(text);
  }
  // Midpoint of the item's rectangle in list client coordinates, rounded down; an item from Top 20
  // to Bottom 40 gives Y 30.
  TPoint CentreOf(int Index) const {
    const TRect r = List->ItemRect(Index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

using ListBoxTest = ListFixture;

TEST_F(ListBoxTest, AnOwnerDrawnListPaintsEveryItemThroughItsHandler) {
  List->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  List->SetItemHeight(20);
  Fill({"red", "green", "blue"});
  const TColor colours[] = {clRed, clLime, clBlue};
  std::vector<std::pair<int, TOwnerDrawState>> drawn;
  // The selected item is filled black and every other item in its own colour, so a pixel at each
  // centre tells which state it was drawn in; colours covers indices 0 to 2 only.
  List->OnDrawItem = [&](TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* canvas = static_cast<TListBox*>(Control)->Canvas();
    drawn.emplace_back(Index, State);
    canvas->Brush()->SetColor(State.Contains(TOwnerDrawStateFlag::odSelected) ? clBlack : colours[Index]);
    canvas->FillRect(Rect);
  };
  List->SetFocus();
  List->SetItemIndex(1);
  EXPECT_EQ(List->ItemRect(1).Height(), 20);

  TBitmap shot;
  GuiTest::Snapshot(List, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(CentreOf(0).X, CentreOf(0).Y), clRed);
  EXPECT_EQ(shot.Canvas()->Pixels(CentreOf(1).X, CentreOf(1).Y), clBlack) << "the selected item";
  EXPECT_EQ(shot.Canvas()->Pixels(CentreOf(2).X, CentreOf(2).Y), clBlue);
  // Repainting may draw an item more than once, so each recorded call is checked, not just the
  // last three.
  ASSERT_GE(drawn.size(), 3u);
  for (const auto& [index, state] : drawn) {
    EXPECT_EQ(state.Contains(TOwnerDrawStateFlag::odSelected), index == 1);
    EXPECT_EQ(state.Contains(TOwnerDrawStateFlag::odFocused), index == 1) << "the caret item of the focused list";
  }
}

TEST_F(ListBoxTest, ItemsAtPointsAndTheirRectangles) {
  Fill({"a", "b", "c"});
  const TRect second = List->ItemRect(1);
  EXPECT_EQ(second.Top, List->ItemRect(0).Bottom);
  EXPECT_EQ(second.Height(), List->ItemHeight());
  EXPECT_EQ(List->ItemAtPos(CentreOf(1), true), 1);
  const TPoint below{CentreOf(2).X, List->ItemRect(2).Bottom + 5};
  // With the existing-only flag a point below the last item gives -1; without it the answer is the
  // item count, 3.
  EXPECT_EQ(List->ItemAtPos(below, true), -1);
  EXPECT_EQ(List->ItemAtPos(below, false), 3);
}

TEST_F(ListBoxTest, PrefixSearchIgnoresCaseAndWrapsRound) {
  Fill({"Alpha", "beta", "Bravo", "charlie"});
  auto find = [&](unsigned Msg, int Start, const char* Text) {
    return static_cast<int>(List->Perform(Msg, Start, reinterpret_cast<LPARAM>(Text)));
  };
  // A start of -1 searches from the top, so "B" first matches "beta" at 1 regardless of case.
  EXPECT_EQ(find(LB_FINDSTRING, -1, "B"), 1);
  // The search begins after the start item, so from 1 it reaches "Bravo" at 2, and from 2 it wraps
  // to "beta".
  EXPECT_EQ(find(LB_FINDSTRING, 1, "b"), 2);
  EXPECT_EQ(find(LB_FINDSTRING, 2, "b"), 1) << "past the end the search starts again at the top";
  EXPECT_EQ(find(LB_FINDSTRING, -1, "BR"), 2);
  EXPECT_EQ(find(LB_FINDSTRING, -1, "x"), -1);
  EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "BRAVO"), 2);
  EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "Brav"), -1);
  EXPECT_EQ(List->Items()->IndexOf("CHARLIE"), 3);

  List->SetFocus();
  // Typing 'b' goes to the next item starting with b: "beta" first, then "Bravo". Both selections
  // come from the user and so fire OnClick.
  GuiTest::TypeText("b");
  EXPECT_EQ(List->ItemIndex(), 1);
  GuiTest::TypeText("b");
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_EQ(Clicks, 2) << "a typed selection is the user's";
}

TEST_F(ListBoxTest, KeysAndClicksSelectAndFireOnClickButTheProgramDoesNot) {
  for (int i = 0; i < 30; ++i) List->Items()->Add("item " + IntToStr(i));
  // Selecting by program fires no OnClick, so Clicks starts at 0.
  List->SetItemIndex(3);
  EXPECT_EQ(Clicks, 0);
  List->SetFocus();
  const struct {
    int Key;
    int Expected;
  } cases[] = {{VK_DOWN, 4}, {VK_UP, 3}, {VK_END, 29}, {VK_HOME, 0}, {VK_UP, 0}, {VK_NEXT, 0 + List->ClientHeight() / 13 - 1}};
  for (const auto& c : cases) {
    GuiTest::PressKey(c.Key);
    EXPECT_EQ(List->ItemIndex(), c.Expected) << "key " << c.Key;
  }
  // Down, Up, End, Home and Page Down each move the selection; Up at item 0 does not, so 5 of the
  // 6 keys click.
  EXPECT_EQ(Clicks, 5) << "Up on the first item changes nothing";
  GuiTest::PressKey(VK_END);
  EXPECT_GT(List->TopIndex(), 0) << "the caret item is scrolled into view";
  EXPECT_EQ(List->ItemAtPos(CentreOf(29), true), 29);
  const int top = List->TopIndex();
  // Scrolling one line up moves the top item and the scroll bar thumb together.
  List->Perform(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(List->TopIndex(), top - 1);
  EXPECT_EQ(GetScrollPos(List->Handle(), SB_VERT), top - 1);

  List->SetTopIndex(0);
  int doubleClicks = 0;
  List->OnDblClick = [&](TObject*) { ++doubleClicks; };
  GuiTest::ClickAt(List, CentreOf(2));
  EXPECT_EQ(List->ItemIndex(), 2);
  // The End key above made the sixth click and the mouse click on item 2 the seventh; SetTopIndex
  // fired none.
  EXPECT_EQ(Clicks, 7);
  GuiTest::DoubleClickAt(List, CentreOf(2));
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndCtrl) {
  Fill({"a", "b", "c", "d", "e"});
  List->SetMultiSelect(true);
  // Sends the button messages directly, with MK_SHIFT or MK_CONTROL in WParam standing for the
  // held key.
  auto click = [&](int Index, int Keys) {
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, PointToLParam(CentreOf(Index)));
    List->Perform(WM_LBUTTONUP, Keys, PointToLParam(CentreOf(Index)));
  };
  GuiTest::ClickAt(List, CentreOf(1));
  click(3, MK_SHIFT);
  // A click on 1 then a Shift click on 3 selects the range 1 to 3.
  EXPECT_EQ(List->SelCount(), 3);
  click(2, MK_CONTROL);
  EXPECT_FALSE(List->Selected(2));
  EXPECT_TRUE(List->Selected(1));
  EXPECT_TRUE(List->Selected(3));
  // The plain click, the Shift click and the Ctrl click each fire OnClick once.
  EXPECT_EQ(Clicks, 3);
  click(4, 0);
  EXPECT_EQ(List->SelCount(), 1) << "a plain click selects one item";
  List->SelectAll();
  EXPECT_EQ(List->SelCount(), 5);
  List->DeleteSelected();
  EXPECT_EQ(List->Items()->Count(), 0);
  // Once the list is empty, asking about item 0 throws instead of answering false.
  EXPECT_THROW(List->Selected(0), EListError);
}

TEST_F(ListBoxTest, AVirtualListAsksForItsTexts) {
  List->SetStyle(TListBoxStyle::lbVirtual);
  std::vector<int> asked;
  // A virtual list stores no strings; each text comes from OnData when it is needed, and the
  // indexes asked for are recorded.
  List->OnData = [&](TWinControl*, int Index, String& Data) {
    asked.push_back(Index);
    Data = "row " + IntToStr(Index);
  };
  // Searches are answered by OnDataFind; only "row 500" is known here.
  List->OnDataFind = [](TWinControl*, const String& Text) { return Text == "row 500" ? 500 : -1; };
  List->SetCount(1000);
  EXPECT_EQ(List->Items()->Count(), 1000);
  EXPECT_EQ(List->Items()->Strings(42), "row 42");
  EXPECT_EQ(List->Perform(LB_FINDSTRING, -1, reinterpret_cast<LPARAM>("row 500")), 500);
  TBitmap shot;
  GuiTest::Snapshot(List, shot);
  EXPECT_LT(asked.size(), 100u) << "only the visible rows are asked for when painting";
  // A virtual list takes no added strings, so LB_ADDSTRING fails.
  EXPECT_EQ(List->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
}

TEST_F(ListBoxTest, SortedListsAndObjectsAndWatchedChanges) {
  TObject tagB, tagA;
  List->SetSorted(true);
  List->Items()->AddObject("b", &tagB);
  List->Items()->AddObject("A", &tagA);
  List->Items()->Add("C");
  EXPECT_EQ(List->Items()->CommaText(), "A,b,C");
  EXPECT_EQ(List->Items()->Objects(0), &tagA);
  // The sorted list puts "b" at 0, then "A" before it at 0, then "C" after both at 2, giving the
  // added indexes 0, 0, 2.
  EXPECT_EQ(List->Added, (std::vector<int>{0, 0, 2}));
  List->SetItemIndex(1);
  // Item 1 is "b"; deleting "A" above it moves "b" to 0, and the selection must go with it.
  List->Items()->Delete(0);
  EXPECT_EQ(List->ItemIndex(), 0) << "the selection follows its item";
  List->Items()->SetStrings(0, "z");
  // Replacing a string keeps the object stored at that index.
  EXPECT_EQ(List->Items()->Objects(0), &tagB);
  EXPECT_THROW(List->Items()->Strings(5), EStringListError);

  TStringList many;
  for (int i = 0; i < 500; ++i) many.Add("line " + IntToStr(1000 + i));
  // Assigning 500 strings at once must still leave the view showing them, so hit testing finds
  // item 1 at its centre.
  List->Items()->Assign(&many);
  EXPECT_EQ(List->Items()->Count(), 500);
  EXPECT_EQ(List->ItemAtPos(CentreOf(1), true), 1) << "the view shows the whole run of changes";
}

TEST_F(ListBoxTest, VariableHeightsAndTheHorizontalExtent) {
  List->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
  // Heights grow by index: 10, 20, 30. A point 25 below the top of item 2 therefore still lies
  // inside it.
  List->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 + 10 * Index; };
  Fill({"a", "b", "c"});
  EXPECT_EQ(List->ItemRect(0).Height(), 10);
  EXPECT_EQ(List->ItemRect(2).Height(), 30);
  EXPECT_EQ(List->ItemAtPos({5, List->ItemRect(2).Top + 25}, true), 2);
  List->SetScrollWidth(600);
  EXPECT_EQ(List->Perform(LB_GETHORIZONTALEXTENT), 600);
  // A scroll width of 600 sets the horizontal extent, and item rectangles span at least that
  // width.
  EXPECT_GE(List->ItemRect(0).Width(), 600);
}

}  // namespace

// ---------------------------------------------------------------------------
// Combo boxes

#include "framework/controls/StdCombo.h"

namespace {

// A 300 by 200 form with one combo holding "Low", "Medium", "High", "Full"; every event handler
// appends to Events, and a change entry also records the text at that moment.
struct ComboFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TComboBox* Combo = nullptr;
  std::vector<String> Events;

  void SetUp() override {
    Form->SetClientSize({300, 200});
    Combo = new TComboBox(Form.get());
    Combo->SetName("Combo");
    Combo->SetBoundsRect(Bounds(10, 10, 150, 24));
    Combo->SetParent(Form.get());
    for (const char* text : {"Low", "Medium", "High", "Full"}) Combo->Items()->Add(text);
    Combo->OnChange = [this](TObject*) { Events.push_back("change " + Combo->Text()); };
    Combo->OnSelect = [this](TObject*) { Events.push_back("select"); };
    Combo->OnClick = [this](TObject*) { Events.push_back("click"); };
    Combo->OnDropDown = [this](TObject*) { Events.push_back("drop down"); };
    Combo->OnCloseUp = [this](TObject*) { Events.push_back("close up"); };
    Form->Show();
  }
};

using ComboBoxTest = ComboFixture;

TEST_F(ComboBoxTest, TheDropDownListAndTheSelectionEvents) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Combo->SetItemIndex(1);
  EXPECT_EQ(Combo->Text(), "Medium");
  // Setting the item index by program must log nothing.
  EXPECT_TRUE(Events.empty()) << "the program's choice fires nothing";

  Combo->SetFocus();
  Combo->SetDroppedDown(true);
  EXPECT_TRUE(Combo->DroppedDown());
  Combo->SetDroppedDown(false);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Events, (std::vector<String>{"drop down", "close up"}));

  Events.clear();
  GuiTest::PressKey(VK_DOWN);
  EXPECT_EQ(Combo->ItemIndex(), 2);
  // One Down key from "Medium" logs click, then select, then the change showing "High".
  EXPECT_EQ(Events, (std::vector<String>{"click", "select", "change High"}));

  Combo->SetItemIndex(-1);
  EXPECT_EQ(Combo->Text(), "") << "no item, no text in a drop-down list";
  // The text matches "Full" regardless of case, selects it and takes the item's own spelling.
  Combo->SetText("full");
  EXPECT_EQ(Combo->ItemIndex(), 3) << "a text selects its item";
  EXPECT_EQ(Combo->Text(), "Full");
}

// The user drops the list with Space and ends it: a choice from the list
// ends it as chosen, anything else gives it up; the close-up comes last,
// and the box is dropped down only while its list shows.
TEST_F(ComboBoxTest, ADropDownEndsWithTheChoiceOrItsCancelAndThenTheCloseUp) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  const TWndMethod inherited = Combo->WindowProc;
  // The previous WindowProc is captured and called after logging, so the box keeps its normal
  // handling. The end of a drop-down arrives as CN_COMMAND, with CBN_SELENDOK or CBN_SELENDCANCEL
  // in the high word of WParam.
  Combo->WindowProc = [this, inherited](TMessage& Message) {
    if (Message.Msg == CN_COMMAND && HiWord(Message.WParam) == CBN_SELENDOK) Events.push_back("chosen");
    if (Message.Msg == CN_COMMAND && HiWord(Message.WParam) == CBN_SELENDCANCEL) Events.push_back("given up");
    inherited(Message);
  };
  // The centre of an item of the four the dropped list shows.
  const auto itemPoint = [this](int Index) {
    TRect list;
    Combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    // The dropped rectangle is taken as four equal rows, so item i's centre lies (2i + 1)/8 of the
    // way down: item 2 at 5/8. Index 8 gives 17/8, below the list, which is how the "click
    // outside" case misses it.
    return TPoint{list.Left + 10, list.Top + list.Height() * (2 * Index + 1) / 8};
  };
  // What every ending without a choice must log.
  const std::vector<String> givenUp{"drop down", "given up", "close up"};
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;
    std::function<void()> End;
    std::vector<String> Expected;
    int Index;
  };
  const TCase cases[] = {
      {"an item clicked", {}, [&] { GuiTest::ClickInPopup(itemPoint(2)); },
       {"drop down", "chosen", "click", "select", "change High", "close up"}, 2},
      {"Down, then Enter",
       {},
       [] {
         GuiTest::PressKeyInPopup(VK_DOWN);
         GuiTest::PressKeyInPopup(VK_RETURN);
       },
       {"drop down", "chosen", "click", "select", "change High", "close up"}, 2},
      // The selected item chosen again changes nothing: no selection events.
      {"Enter", {}, [] { GuiTest::PressKeyInPopup(VK_RETURN); }, {"drop down", "chosen", "close up"}, 1},
      {"the selected item clicked", {}, [&] { GuiTest::ClickInPopup(itemPoint(1)); },
       {"drop down", "chosen", "close up"}, 1},
      {"Escape", {}, [] { GuiTest::PressKeyInPopup(VK_ESCAPE); }, givenUp, 1},
      {"a click outside the list", {}, [&] { GuiTest::ClickInPopup(itemPoint(8)); }, givenUp, 1},
      {"the program", {}, [&] { Combo->SetDroppedDown(false); }, givenUp, 1},
      {"an item clicked, the close-up dropping the list again",
       [&] {
         Combo->OnCloseUp = [&](TObject*) {
           Events.push_back("close up");
           Combo->OnCloseUp = [&](TObject*) { Events.push_back("close up"); };
           Combo->SetDroppedDown(true);
         };
       },
       [&] {
         // Choosing "Full" makes the close-up handler drop the list again; processing events lets
         // that happen, and the program then closes it, which is a give-up.
         GuiTest::ClickInPopup(itemPoint(3));
         GuiTest::ProcessEvents();
         Combo->SetDroppedDown(false);
       },
       {"drop down", "chosen", "click", "select", "change Full", "close up", "drop down", "given up", "close up"}, 3},
      {"an empty list", [&] { Combo->Items()->Clear(); }, [] {}, givenUp, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from the same four items with "Medium" selected; Prepare runs before the
    // log is cleared, so its own actions are not logged.
    Combo->Items()->SetText("Low\nMedium\nHigh\nFull\n");
    Combo->SetItemIndex(1);
    if (c.Prepare) c.Prepare();
    Events.clear();
    // Space drops the list; End then ends it by mouse, key or program.
    GuiTest::PressKey(VK_SPACE, {}, Combo);
    c.End();
    GuiTest::ProcessEvents();
    EXPECT_EQ(Events, c.Expected);
    EXPECT_EQ(Combo->ItemIndex(), c.Index);
    EXPECT_FALSE(Combo->DroppedDown());
    // After each ending the box must not claim every key, so that Escape and Enter go on to the
    // form.
    EXPECT_EQ(Combo->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0) << "Escape and Enter reach the form's buttons";
  }
}

TEST_F(ComboBoxTest, AutoDropDownOpensTheListWhenTheUserTypes) {
  Combo->SetAutoComplete(false);
  Combo->SetAutoDropDown(true);
  Combo->SetFocus();
  GuiTest::TypeText("x");
  EXPECT_TRUE(Combo->DroppedDown());
  // The drop-down is logged before the change, so the list is opened before the typed 'x' lands in
  // the edit part.
  EXPECT_EQ(Events, (std::vector<String>{"drop down", "change x"})) << "the list opens before the key reaches the edit part";
  Combo->SetDroppedDown(false);
}

TEST_F(ComboBoxTest, PrefixAndExactSearchIgnoreCase) {
  EXPECT_EQ(Combo->FindString("m"), 1);
  // Searching after item 3, the last one, wraps to the top and comes round to "Full" at 3 again.
  EXPECT_EQ(Combo->FindString("F", 3), 3) << "the search wraps round to the start";
  EXPECT_EQ(Combo->FindString("x"), -1);
  EXPECT_EQ(Combo->FindStringExact("HIGH"), 2);
  EXPECT_EQ(Combo->FindStringExact("Hig"), -1);
  EXPECT_EQ(Combo->Items()->IndexOf("low"), 0);
}

TEST_F(ComboBoxTest, TypingIntoTheEditPartGoesThroughTheKeyEvents) {
  Combo->SetAutoComplete(false);
  Combo->SetFocus();
  std::vector<String> keys;
  Combo->OnKeyPress = [&](TObject*, char32_t& key) {
    keys.push_back(CharToUtf8(key));
    if (key == 'q') key = 0;
  };
  // 'q' is cleared in OnKeyPress, so only "H" and "i" reach the text, each firing one change; "Hi"
  // matches no item, so no item is selected.
  GuiTest::TypeText("Hqi");
  EXPECT_EQ(Combo->Text(), "Hi");
  EXPECT_EQ(keys, (std::vector<String>{"H", "q", "i"}));
  EXPECT_EQ(Events, (std::vector<String>{"change H", "change Hi"}));
  EXPECT_EQ(Combo->ItemIndex(), -1);
  Combo->SelectAll();
  EXPECT_EQ(Combo->SelLength(), 2);
  Combo->SetSelStart(1);
  EXPECT_EQ(Combo->SelStart(), 1);
}

TEST_F(ComboBoxTest, AutoCompleteFinishesATypedPrefix) {
  Combo->SetFocus();
  // "me" is completed to "Medium" and the added "dium" stays selected, so more typing replaces it.
  GuiTest::TypeText("me");
  EXPECT_EQ(Combo->Text(), "Medium");
  EXPECT_EQ(Combo->SelText(), "dium") << "the completed part is selected";
  EXPECT_EQ(Combo->ItemIndex(), 1);
  // Backspace removes the selected completion, leaving "Me", which matches no item exactly.
  GuiTest::PressKey(VK_BACK);
  EXPECT_EQ(Combo->Text(), "Me") << "deleting completes nothing";
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

// The list is made when first dropped down: what was set before shows then,
// and the box reports its items and selection all along.
TEST_F(ComboBoxTest, AListFirstDroppedKeepsWhatWasSetBefore) {
  Combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  Combo->SetDroppedWidth(260);
  Combo->SetItemIndex(2);
  std::vector<int> listed;
  // Only draws of list items are recorded; draws of the edit part carry odComboBoxEdit and are
  // skipped.
  Combo->OnDrawItem = [&](TWinControl*, int Index, const TRect&, TOwnerDrawState State) {
    if (!State.Contains(TOwnerDrawStateFlag::odComboBoxEdit)) listed.push_back(Index);
  };
  EXPECT_EQ(Combo->Text(), "High");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Items()->Count(), 4);

  Combo->SetFocus();
  Combo->SetDroppedDown(true);
  GuiTest::ProcessEvents();
  TRect list;
  Combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  EXPECT_GE(list.Width(), 260);
  // Items may be drawn more than once, so the indexes are sorted and made unique before comparing.
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 3})) << "the items are drawn by the program";
  Combo->SetDroppedDown(false);
  GuiTest::PressKey(VK_DOWN);
  EXPECT_EQ(Combo->ItemIndex(), 3);
  // SetItemIndex(2) logged nothing; the program's drop-down and close-up are logged, then Down
  // from "High" gives the three selection events for "Full".
  EXPECT_EQ(Events, (std::vector<String>{"drop down", "close up", "click", "select", "change Full"}));
}

TEST_F(ComboBoxTest, AnOwnerDrawnComboPaintsItsEditPart) {
  Combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  Combo->SetItemIndex(0);
  std::vector<std::pair<int, TOwnerDrawState>> drawn;
  Combo->OnDrawItem = [&](TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State) {
    drawn.emplace_back(Index, State);
    TCanvas* canvas = static_cast<TComboBox*>(Control)->Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(Rect);
  };
  Combo->SetFocus();
  TBitmap shot;
  GuiTest::Snapshot(Combo, shot);
  ASSERT_FALSE(drawn.empty());
  // The last draw is the edit part showing item 0, focused because the combo has focus.
  EXPECT_EQ(drawn.back().first, 0);
  EXPECT_TRUE(drawn.back().second.Contains(TOwnerDrawStateFlag::odComboBoxEdit));
  EXPECT_TRUE(drawn.back().second.Contains(TOwnerDrawStateFlag::odFocused));
  // A pixel 10 in at mid-height lies in the edit part, which the handler filled red.
  EXPECT_EQ(shot.Canvas()->Pixels(10, Combo->Height() / 2), clRed);
}

}  // namespace
