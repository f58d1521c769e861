#include "components/controls/EcCmboBx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "framework/graphics/Bitmaps.h"
#include "support/XDriver.h"

namespace {

class TBeepingComboBox : public TEcComboBox {
public:
  using TEcComboBox::TEcComboBox;
  int Beeps = 0;

protected:
  void InvalidKeyBeep() override {
    ++Beeps;
    TEcComboBox::InvalidKeyBeep();
  }
};

class EcComboBox : public ::testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Combo = new TBeepingComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetBounds(10, 10, 150, 21);
    Combo->SetTabStop(true);
    Combo->OnClick = [this](TObject*) { Events.push_back("click"); };
    Combo->OnChange = [this](TObject*) { Events.push_back("change"); };
    Other = new TEcComboBox(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 50, 150, 21);
    Other->SetTabStop(true);
    Form->Show();
  }
  void Fill(std::initializer_list<const char*> Items) {
    for (const char* item : Items) Combo->Items()->Add(item);
  }
  // Types the keys; '|' stands for a pause as long as the search timeout.
  void Type(const String& Keys) {
    for (size_t at = 0; at < Keys.size();) {
      size_t next = at + 1;
      while (next < Keys.size() && (static_cast<unsigned char>(Keys[next]) & 0xC0) == 0x80) ++next;
      const String key = Keys.substr(at, next - at);
      if (key == "|") Combo->SearchTimer()->OnTimer()(Combo->SearchTimer());
      else if (key == "\b") GuiTest::PressKey(VK_BACK);
      else GuiTest::TypeText(key, Combo);
      at = next;
    }
  }
  String Selected() const { return Combo->SelText(); }

  std::unique_ptr<TForm> Form;
  TBeepingComboBox* Combo = nullptr;
  TEcComboBox* Other = nullptr;
  std::vector<String> Events;
};

}  // namespace

TEST_F(EcComboBox, ADropDownListSelectsByTypedCharactersUntilAPause) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Fill({"Low", "Medium", "High", "Full"});
  Combo->SetFocus();
  Type("h");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Events, (std::vector<String>{"click", "change"}));
  Type("f");  // searches "hf": nothing
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Beeps, 1);
  EXPECT_EQ(Combo->SearchText(), "h");
  Type("|f");
  EXPECT_EQ(Combo->ItemIndex(), 3);
  Type("\b");  // the search emptied: the first item
  EXPECT_EQ(Combo->ItemIndex(), 0);
}

TEST_F(EcComboBox, TypedTextIsCompletedToTheFirstItemItBegins) {
  struct Case {
    const char* Keys;
    bool KeepCase;
    const char* Text;
    const char* Selected;
  };
  const Case cases[] = {
      {"a", false, "Apple", "pple"},     {"apr", false, "Apricot", "icot"},
      {"APR", true, "APRicot", "icot"},  {"apr\b", false, "Apple", "ple"},
      {"ax", false, "ax", ""},           // AllowEdit: the text may be no item
      {"ж", false, "Жигули", "игули"},  // names in any script
  };
  Fill({"Apple", "Apricot", "Жигули"});
  for (const Case& c : cases) {
    Combo->SetKeepSearchCase(c.KeepCase);
    Combo->SetFocus();
    Combo->SetTextNoComplete("");
    GuiTest::PressKey(VK_ESCAPE);
    Type(c.Keys);
    EXPECT_EQ(Combo->Text(), c.Text) << c.Keys;
    EXPECT_EQ(Selected(), c.Selected) << c.Keys;
  }
}

TEST_F(EcComboBox, WithoutAllowEditACharacterMatchingNoItemIsRefused) {
  Fill({"Apple", "Apricot"});
  Combo->SetAllowEdit(false);
  Combo->SetFocus();
  Type("ax");
  EXPECT_EQ(Combo->Text(), "Apple");
  EXPECT_EQ(Combo->Beeps, 1);
}

TEST_F(EcComboBox, LeavingWithATextThatIsNoItemReportsItOnce) {
  Fill({"Apple", "Apricot"});
  int notInList = 0;
  Combo->OnNotInList = [&](TObject*) { ++notInList; };
  Combo->SetFocus();
  Type("kiwi");
  Other->SetFocus();
  EXPECT_EQ(notInList, 1);
  Combo->SetFocus();
  Combo->SetTextNoComplete("APPLE");
  Other->SetFocus();
  EXPECT_EQ(notInList, 1);
  EXPECT_EQ(Combo->IndexOf("aPpLe"), 0);
}

TEST_F(EcComboBox, TheWheelStepsThroughAClosedList) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Fill({"Low", "Medium", "High"});
  struct Case {
    int From, Delta, To;
    size_t Events;
  };
  const Case cases[] = {{-1, -120, 0, 2}, {0, -120, 1, 2}, {2, -120, 2, 0},
                        {2, 120, 1, 2},   {0, 120, 0, 0},  {-1, 120, 0, 0}};
  for (const Case& c : cases) {
    Combo->SetItemIndex(c.From);
    Events.clear();
    GuiTest::Wheel(Combo, c.Delta);
    EXPECT_EQ(Combo->ItemIndex(), c.To) << c.From << " " << c.Delta;
    EXPECT_EQ(Events.size(), c.Events) << c.From << " " << c.Delta;
  }
}

TEST_F(EcComboBox, AnItemsValueIsItsTextUnlessItHasOne) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Fill({"One", "Two", "Three"});
  Combo->Values()->Add("1");
  Combo->Values()->Add("");
  Combo->Values()->Add("3");
  Combo->SetFocus();
  Type("t");
  EXPECT_EQ(Combo->Value(), "Two");
  Type("|o");
  EXPECT_EQ(Combo->Value(), "1");
  Combo->SetValue("3");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  Combo->SetValue("none");
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(EcComboBox, AReadOnlyComboIgnoresKeysAndTheWheel) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Fill({"Low", "Medium", "High"});
  Combo->SetItemIndex(1);
  Combo->SetReadOnly(true);
  EXPECT_EQ(Combo->Color(), clInfoBk);
  Combo->SetFocus();
  Type("h");
  GuiTest::PressKey(VK_DOWN);
  GuiTest::Wheel(Combo, -120);
  EXPECT_EQ(Combo->ItemIndex(), 1);
}

TEST_F(EcComboBox, AFocusedOwnerDrawnComboFramesItsItemWithDots) {
  Combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  Combo->SetColor(clWhite);
  Fill({"Low", "High"});
  Combo->SetItemIndex(1);
  Combo->SetFocus();
  TBitmap shot;
  GuiTest::Snapshot(Combo, shot);
  TCanvas* canvas = shot.Canvas();
  // The item's rectangle is where the highlight is; its corner is not dotted.
  TRect item{Combo->Width(), Combo->Height(), 0, 0};
  for (int y = 0; y < Combo->Height(); ++y)
    for (int x = 0; x < Combo->Width(); ++x)
      if (canvas->Pixels(x, y) == ColorToRGB(clHighlight)) {
        item.Left = std::min(item.Left, x);
        item.Top = std::min(item.Top, y);
      }
  ASSERT_LT(item.Left, Combo->Width()) << "no highlighted item";
  const TColor dot = ColorToRGB(clHighlight) ^ 0xFFFFFF;
  EXPECT_EQ(canvas->Pixels(item.Left, item.Top + 1), dot);
  EXPECT_EQ(canvas->Pixels(item.Left + 1, item.Top), dot);
  EXPECT_EQ(canvas->Pixels(item.Left, item.Top + 2), ColorToRGB(clHighlight));

  // Without an item only the frame shows, over the combo's colour.
  Combo->SetItemIndex(-1);
  GuiTest::Snapshot(Combo, shot);
  canvas = shot.Canvas();
  EXPECT_EQ(canvas->Pixels(item.Left, item.Top + 1), ColorToRGB(clBlack));
  EXPECT_EQ(canvas->Pixels(item.Left, item.Top + 2), ColorToRGB(clWhite));
}

TEST_F(EcComboBox, OnlyOwnerDrawnItemsTakeAHeightOfTheirOwn) {
  const int standard = Combo->ItemHeight();
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Combo->SetItemHeight(standard + 10);
  EXPECT_EQ(Combo->ItemHeight(), standard);
  Combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  Combo->SetItemHeight(standard + 10);
  EXPECT_EQ(Combo->ItemHeight(), standard + 10);
  TMeasureItemStruct measure;
  measure.CtlType = ODT_COMBOBOX;
  measure.itemID = 0;
  Combo->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  EXPECT_EQ(measure.itemHeight, standard + 10);
}


// Lets the search timeout pass: the next letter starts a new search.
void PauseSearch(TEcComboBox* Combo) { Combo->SearchTimer()->OnTimer()(Combo->SearchTimer()); }

// A drop-down list (and an editable combo box's list) chosen from by typing,
// by keys, by the wheel and by the mouse, as the user does at the screen:
// closed, the typed letters search from the list's start (a repeated letter
// after a pause finds the same item again); open, they move the list's
// highlight and Return chooses. Only a choice of another item fires the
// click, the select and the change, so that a handler reloading what the
// item names keeps what the user did meanwhile. The editable styles show the
// chosen item's text before the choice is handed on, and that is no choice
// of another item of its own; the framework's combo box leaves the wheel to
// the toolkit, where the control set's steps through the items itself.
TEST(EcComboBoxOnScreen, ATypedChoiceFiresTheSelectionEventsOnlyForAnotherItem) {
  struct TCase {
    const char* Name;
    int From;
    bool Dropped;
    // Letters are typed; '|': a pause as long as the search timeout; '<' and
    // '>': Up and Down; '(' and ')': the wheel up and down; '^': the list
    // dropped by its arrow; '#' and a digit: that item of the open list
    // clicked; '!': the events so far are not counted; '\t' and '\r': Tab
    // (to the next control) and Return; '$': the program sets the text Custom.
    const char* Keys;
    int To;
    std::vector<String> Events;
    TComboBoxStyle Style = TComboBoxStyle::csDropDownList;
    bool Framework = false;  // the framework's combo box rather than the control set's
    TEditCharCase Case = TEditCharCase::ecNormal;
    const char* Shown = nullptr;  // the text shown at the end, when it matters
  };
  constexpr TComboBoxStyle editable = TComboBoxStyle::csDropDown;
  constexpr TComboBoxStyle list = TComboBoxStyle::csDropDownList;
  constexpr TEditCharCase upper = TEditCharCase::ecUpperCase;
  const std::vector<String> none;
  const std::vector<String> toHigh{"click 3", "select 3", "change 3"};
  const std::vector<String> downAndUp{"click 2", "select 2", "change 2", "click 1", "select 1", "change 1"};
  const TCase cases[] = {
      {"a letter picking another item", 1, false, "h", 3, toHigh},
      {"a letter picking the current item", 3, false, "h", 3, none},
      {"a repeated letter after a pause", 0, false, "m|m", 2, {"click 2", "select 2", "change 2"}},
      {"a repeated letter without a pause", 0, false, "mm", 2, {"click 2", "select 2", "change 2"}},
      {"an open list, a letter picking another item", 1, true, "h", 3, toHigh},
      {"an open list, a letter picking the current item", 3, true, "h", 3, none},
      {"editable, an open list, a letter picking another item", 1, true, "h", 3, toHigh, editable},
      {"editable, an open list, a letter picking the current item", 3, true, "h", 3, none, editable},
      {"editable, an open list, the shown item clicked", 2, true, "#2", 2, none, editable},
      {"editable, an open list, another item clicked", 1, true, "#3", 3, toHigh, editable},
      {"editable, Down and Up", 1, false, "><", 1, downAndUp, editable},
      {"editable, Down on the last item", 4, false, ">", 4, none, editable},
      {"editable, the wheel down and up", 1, false, ")(", 1, downAndUp, editable},
      {"editable upper case, another item clicked", 1, true, "#3", 3, toHigh, editable, false, upper, "HIGH"},
      {"the framework's list, the wheel down and up", 1, false, ")(", 1, downAndUp, list, true},
      {"the framework's list, the shown item clicked", 2, true, "#2", 2, none, list, true},
      {"the framework's editable box, the shown item clicked", 2, true, "#2", 2, none, editable, true},
      {"the framework's editable box, another item clicked", 1, true, "#3", 3, toHigh, editable, true},
      {"the framework's editable box, Down and Up", 1, false, "><", 1, downAndUp, editable, true},
      {"the framework's editable box, Up on the first item", 0, false, "<", 0, none, editable, true},
      {"the framework's editable box, the wheel down and up", 1, false, ")(", 1, downAndUp, editable, true},
      {"the framework's editable box, the wheel down on the last item", 4, false, ")", 4, none, editable, true},
      {"the framework's editable box, an item's text typed, then that item clicked", 1, false, "high!^#3", 3, none,
       editable, true},
      {"the framework's editable box, an item's text typed, then Down", 0, false, "high!>", 4,
       {"click 4", "select 4", "change 4"}, editable, true},
      // Up steps to no item from a text of no item: what was typed stays, caret and all.
      {"the framework's editable box, a text of no item typed, Up, then more typed", 0, false, "zy<!x", -1,
       {"change -1"}, editable, true, TEditCharCase::ecNormal, "zyx"},
      {"the framework's editable box, a text of no item typed, then Down", 2, false, "zy!>", 0,
       {"click 0", "select 0", "change 0"}, editable, true},
      {"the framework's editable box in upper case, the wheel down", 1, false, ")", 2, {"click 2", "select 2", "change 2"},
       editable, true, upper, "MEDIUM"},
      {"the framework's editable box in upper case, the shown item clicked", 3, true, "#3", 3, none, editable, true,
       upper, "HIGH"},
      // Down steps nowhere from the last item: the completed rest stays selected, so typing on replaces it.
      {"the framework's editable box, a completed item typed on after Down on it", 1, false, "ma!>y", -1,
       {"change -1"}, editable, true, TEditCharCase::ecNormal, "May"},
      {"the framework's editable box, an item typed, then Tab", 1, false, "h!\t", 3, none, editable, true},
      {"the framework's editable box, an item typed, then Return", 1, false, "h!\r", 3, none, editable, true},
      {"the framework's editable box, a text set by the program, then the item shown before clicked", 2, false,
       "$^#2", 2, {"click 2", "select 2", "change 2"}, editable, true, TEditCharCase::ecNormal, "Medium"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    TCustomComboBox* combo = c.Framework ? static_cast<TCustomComboBox*>(new TComboBox(&form)) : new TEcComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(10, 10, 150, 21);
    auto* next = new TEdit(&form);  // where Tab goes
    next->SetParent(&form);
    next->SetBounds(10, 50, 150, 21);
    combo->SetStyle(c.Style);
    combo->SetCharCase(c.Case);
    for (const char* item : {"Off", "Low", "Medium", "High", "Max"}) combo->Items()->Add(item);
    combo->SetItemIndex(c.From);
    std::vector<String> events;
    const auto record = [&](const char* Event) {
      return [&events, combo, Event](TObject*) { events.push_back(Event + (" " + std::to_string(combo->ItemIndex()))); };
    };
    combo->OnClick = record("click");
    combo->OnSelect = record("select");
    combo->OnChange = record("change");
    int closeUps = 0, chars = 0, steps = 0, wheels = 0;
    combo->OnCloseUp = [&](TObject*) { ++closeUps; };
    const TWndMethod inherited = combo->WindowProc;
    combo->WindowProc = [&, inherited](TMessage& Message) {
      inherited(Message);
      chars += Message.Msg == WM_CHAR;
      steps += Message.Msg == WM_KEYDOWN && (Message.WParam == VK_UP || Message.WParam == VK_DOWN);
      wheels += Message.Msg == WM_MOUSEWHEEL;
    };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(&form));
      User.Gui([&] { combo->SetFocus(); });
      int drops = 0;
      const auto open = [&] {
        bool dropped = false;
        User.Gui([&] { dropped = combo->DroppedDown(); });
        return dropped;
      };
      const auto drop = [&] {
        User.ClickAt(combo, {combo->Width() - 6, combo->Height() / 2});
        ++drops;
        ASSERT_TRUE(User.WaitForGui([&] { return combo->DroppedDown(); }));
        User.WaitFor([] { return false; }, 300);  // the list takes the keyboard
      };
      if (c.Dropped) drop();
      int typed = 0, stepped = 0, turned = 0;
      for (const char* key = c.Keys; *key && !::testing::Test::HasFatalFailure(); ++key) {
        switch (*key) {
          case '|': User.Gui([&] { PauseSearch(static_cast<TEcComboBox*>(combo)); }); continue;
          case '!': User.Gui([&] { events.clear(); }); continue;
          case '$': User.Gui([&] { combo->SetText("Custom"); }); continue;
          case '\t':
            User.Key("Tab");
            ASSERT_TRUE(User.WaitForGui([&] { return next->Focused(); })) << "Tab left the combo box";
            continue;
          case '\r':
            User.Key("Return");
            ++typed;  // it reaches the box as a character too
            break;
          case '^': drop(); continue;
          case '#': {
            TRect dropped;
            User.Gui([&] { combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)); });
            const int item = *++key - '0';
            User.Click({dropped.Left + 20, dropped.Top + dropped.Height() * (2 * item + 1) / 10});
            continue;
          }
          case '<':
          case '>':
            User.Key(*key == '<' ? "Up" : "Down");
            ++stepped;
            break;
          case '(':
          case ')':
            User.MoveTo(combo, {combo->Width() / 3, combo->Height() / 2});
            User.Wheel(*key == '(' ? 1 : -1);
            ++turned;
            break;
          default:
            User.Type(std::string(1, *key));
            ++typed;
            break;
        }
        if (open()) continue;  // the open list takes the input
        ASSERT_TRUE(User.WaitForGui([&] { return chars == typed && steps == stepped && wheels == turned; }))
            << "the combo box took the input";
      }
      if (open()) {
        User.WaitFor([] { return false; }, 300);
        User.Key("Return");
      }
      ASSERT_TRUE(User.WaitForGui([&] { return closeUps == drops; })) << "the list closed";
      User.Gui([&] {
        EXPECT_EQ(combo->ItemIndex(), c.To);
        EXPECT_EQ(events, c.Events);
        if (c.Shown) {
          EXPECT_EQ(combo->Text(), c.Shown);
        }
      });
    });
  }
}
