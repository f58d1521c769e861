#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCombo.h"
#include "framework/core/Encoding.h"
#include "support/GuiTestSupport.h"

namespace {

// A combo box that logs what its edit part receives and can refuse it.
class TWatchedCombo : public TComboBox {
public:
  using TComboBox::TComboBox;
  std::vector<String> Seen;
  unsigned Refused = 0;  // a message the edit part does not get
  char32_t RefusedChar = 0;
  std::vector<TDeleteItemStruct> Deleted;

protected:
  void EditWndProc(TMessage& Message) override {
    if (Message.Msg == WM_CHAR) Seen.push_back("char " + CharToUtf8(static_cast<char32_t>(Message.WParam)));
    if (Message.Msg == WM_LBUTTONDOWN) Seen.push_back(Format("down %d,%d", {LoWord(Message.LParam), HiWord(Message.LParam)}));
    if (Message.Msg == WM_LBUTTONUP) Seen.push_back("up");
    if (Message.Msg == Refused || (Message.Msg == WM_CHAR && Message.WParam == RefusedChar)) return;
    TComboBox::EditWndProc(Message);
  }
  void WMDeleteItem(TMessage& Message) override {
    Deleted.push_back(*reinterpret_cast<TDeleteItemStruct*>(Message.LParam));
    TComboBox::WMDeleteItem(Message);
  }
};

struct ComboPartsFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TWatchedCombo* Combo = nullptr;

  void SetUp() override {
    Form->SetClientSize({300, 200});
    Combo = new TWatchedCombo(Form.get());
    Combo->SetBoundsRect(Bounds(10, 10, 150, 24));
    Combo->SetParent(Form.get());
    Combo->SetAutoComplete(false);
    Form->Show();
  }
};

using ComboParts = ComboPartsFixture;

}  // namespace

// The edit part's characters pass its hook before the key events; what the
// hook keeps never reaches the text. A drop-down list has no edit part.
TEST_F(ComboParts, TheEditPartsKeysPassItsHookFirst) {
  std::vector<String> pressed;
  Combo->OnKeyPress = [&](TObject*, char32_t& key) { pressed.push_back(CharToUtf8(key)); };
  Combo->RefusedChar = U'q';
  Combo->SetFocus();
  GuiTest::TypeText("aqb");
  EXPECT_EQ(Combo->Text(), "ab");
  EXPECT_EQ(Combo->Seen, (std::vector<String>{"char a", "char q", "char b"}));
  EXPECT_EQ(pressed, (std::vector<String>{"a", "b"}));

  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Combo->Seen.clear();
  Combo->SetFocus();
  GuiTest::TypeText("x");
  EXPECT_TRUE(Combo->Seen.empty());
  EXPECT_EQ(pressed.back(), "x");
}

// A click in the edit part reaches the hook in the combo box's coordinates
// and then the part, whose caret it moves, unless the hook keeps it.
TEST_F(ComboParts, TheEditPartsClicksPassItsHookFirst) {
  int downs = 0;
  Combo->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  Combo->SetText("hello");
  Combo->SetFocus();
  Combo->SetSelStart(5);
  Combo->Refused = WM_LBUTTONDOWN;
  GuiTest::ClickPartAt(Combo, {4, 12});
  EXPECT_EQ(Combo->Seen, (std::vector<String>{"down 4,12", "up"}));
  EXPECT_EQ(Combo->SelStart(), 5) << "the refused press left the caret";
  EXPECT_EQ(downs, 0);

  Combo->Refused = 0;
  GuiTest::ClickPartAt(Combo, {4, 12});
  EXPECT_EQ(Combo->SelStart(), 0);
  EXPECT_EQ(downs, 1);
}

// Only items that carry data announce their deletion, while they still hold it.
TEST_F(ComboParts, DeletingItemsWithDataSendsWmDeleteItem) {
  TObject first, third;
  Combo->AddItem("First", &first);
  Combo->AddItem("Second", nullptr);
  Combo->AddItem("Third", &third);
  Combo->Items()->Delete(1);
  EXPECT_TRUE(Combo->Deleted.empty());
  Combo->Items()->Delete(1);
  ASSERT_EQ(Combo->Deleted.size(), 1u);
  EXPECT_EQ(Combo->Deleted[0].itemID, 1);
  EXPECT_EQ(Combo->Deleted[0].itemData, reinterpret_cast<std::uintptr_t>(&third));
  EXPECT_EQ(Combo->Deleted[0].CtlType, ODT_COMBOBOX);
  Combo->Items()->Clear();
  ASSERT_EQ(Combo->Deleted.size(), 2u);
  EXPECT_EQ(Combo->Deleted[1].itemData, reinterpret_cast<std::uintptr_t>(&first));
}
