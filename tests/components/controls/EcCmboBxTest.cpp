#include "components/controls/EcCmboBx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Bitmaps.h"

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
