/*
 * Tests the numeric edit. Keys are filtered down to digits, one leading sign and one decimal
 * separator. Leaving the edit snaps the value into Min..Max unless OnRangeError keeps it. The
 * value is parsed from formatted text, blanks are allowed when set, the limits push each other,
 * and streaming writes the value, not the text. Enter types into the edit and then focuses a
 * second edit, because leaving is what runs the range check.
 */
#include "components/controls/EcNumEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/StreamedText.h"

namespace {

class EcNumericEdit : public ::testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 200, 100);
    Edit = new TEcNumericEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetTabStop(true);
    Other = new TEcEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(0, 40, 60, 21);
    Other->SetTabStop(true);
    Form->Show();
  }
  // Types into the edit as the user would and then leaves it.
  void Enter(const String& Text) {
    Edit->SetFocus();
    Edit->SelectAll();
    GuiTest::TypeText(Text, Edit);
    Other->SetFocus();
  }

  std::unique_ptr<TForm> Form;
  TEcNumericEdit* Edit = nullptr;
  TEcEdit* Other = nullptr;
};

}  // namespace

TEST_F(EcNumericEdit, OnlyTheKeysOfANumberGetThrough) {
  struct Case {
    const char* Text;
    int SelStart, SelLength;
    const char* Typed;
    bool IntegersOnly;
    const char* Expected;
  };
  // A typed key replaces the selection. In {"-12",0,2,"+"} the selection "-1" holds the sign, so
  // "+" is allowed and gives "+2". In {"-12",1,0,"5"} the digit goes after the sign and gives
  // "-512".
  const Case cases[] = {
      {"12", 2, 0, "3", true, "123"},       {"12", 2, 0, "a", true, "12"},
      {"12", 2, 0, "-", true, "12"},        // a sign after digits
      {"12", 0, 0, "-", true, "-12"},       {"-12", 0, 0, "5", true, "-12"},  // nothing in front of the sign
      {"-12", 1, 0, "5", true, "-512"},     {"-12", 0, 0, "+", true, "-12"},  // a second sign
      {"-12", 0, 3, "+", true, "+"},        // the whole text is replaced
      {"-12", 0, 2, "+", true, "+2"},       // the selection holds the sign
      {"12", 1, 0, ".", true, "12"},        // integers only
      {"12", 1, 0, ".", false, "1.2"},      {"1.2", 3, 0, ".", false, "1.2"},  // a second separator
      {"1.2", 1, 1, ".", false, "1.2"},     // the selection holds the one there is
      {"1.2", 0, 2, ".", false, ".2"},
  };
  for (const Case& c : cases) {
    Edit->SetIntegersOnly(c.IntegersOnly);
    Edit->SetFocus();
    Edit->SetText(c.Text);
    Edit->SetSelStart(c.SelStart);
    Edit->SetSelLength(c.SelLength);
    GuiTest::TypeText(c.Typed, Edit);
    EXPECT_EQ(Edit->Text(), c.Expected) << c.Text << " at " << c.SelStart << "+" << c.SelLength << " typed " << c.Typed;
  }
}

TEST_F(EcNumericEdit, LeavingSnapsTheValueIntoTheRangeUnlessTheHandlerKeepsIt) {
  EXPECT_EQ(Edit->Text(), "0");
  // The format "0;(0)" shows positive values plainly and negative ones in parentheses.
  Edit->SetDisplayFormat("0;(0)");
  Edit->SetMin(34);
  Edit->SetMax(180);
  std::vector<std::pair<double, double>> errors;
  bool correct = true;
  Edit->OnRangeError = [&](TObject*, double entered, double adjusted, bool& autoCorrect) {
    errors.emplace_back(entered, adjusted);
    // The handler decides: true snaps 20 to 34 and 200 to 180. False keeps "20" and leaves the
    // focus in the edit.
    autoCorrect = correct;
  };
  Enter("20");
  EXPECT_EQ(Edit->Text(), "34");
  Enter("200");
  EXPECT_EQ(Edit->Text(), "180");
  Enter("90");
  EXPECT_EQ(Edit->Text(), "90");
  EXPECT_EQ(errors, (std::vector<std::pair<double, double>>{{20, 34}, {200, 180}}));
  correct = false;
  Enter("20");
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->Text(), "20");
}

TEST_F(EcNumericEdit, WithoutARangeNothingIsChecked) {
  int errors = 0;
  Edit->OnRangeError = [&](TObject*, double, double, bool&) { ++errors; };
  Enter("-5000");
  // Without the range check, -5000 is kept as typed. Turning the check on with the default limits
  // makes 7 become 0 and gives one error call.
  EXPECT_EQ(Edit->Text(), "(5,000)");
  EXPECT_EQ(errors, 0);
  Edit->SetCheckRange(true);
  Enter("7");
  EXPECT_EQ(Edit->Text(), "0");
  EXPECT_EQ(errors, 1);
}

TEST_F(EcNumericEdit, TheValueIsReadFromWhateverTheTextHolds) {
  Edit->SetValue(-1234);
  EXPECT_EQ(Edit->Text(), "(1,234)");
  EXPECT_EQ(Edit->Value(), -1234);
  Edit->SetIntegersOnly(false);
  Edit->SetText("(1,234.5)");
  EXPECT_EQ(Edit->Value(), -1234.5);
  // -1234.5 lies halfway between -1234 and -1235, and IntValue gives the even one, -1234.
  EXPECT_EQ(Edit->IntValue(), -1234);  // halves go to the even neighbour
  Edit->SetText("12a3");
  // The value is built from the digits alone, so "12a3" reads 123. A text with no digits reads 0.
  EXPECT_EQ(Edit->Value(), 123);
  Edit->SetText("abc");
  EXPECT_EQ(Edit->Value(), 0);
  Edit->SetMin(5);
  Edit->SetText("");
  EXPECT_EQ(Edit->Value(), 5);  // an empty text shows the minimum
  EXPECT_EQ(Edit->Text(), "5");
}

TEST_F(EcNumericEdit, ABlankTextIsAValueWhenAllowed) {
  Edit->SetAllowBlank(true);
  Edit->SetBlankValue(-1);
  Edit->SetMin(1);
  Edit->SetMax(9);
  Edit->SetText("");
  // With AllowBlank, the empty text gives BlankValue (-1) even though it is outside 1..9, and
  // leaving the edit does not snap it.
  EXPECT_EQ(Edit->Value(), -1);
  Edit->SetFocus();
  Other->SetFocus();
  EXPECT_EQ(Edit->Text(), "");
}

TEST_F(EcNumericEdit, SettingTheValueItShowsChangesNothing) {
  Edit->SetText("034");  // as typed: it holds 34 already
  int changes = 0;
  Edit->OnChange = [&](TObject*) { ++changes; };
  // "034" already holds 34, so the text stays and OnChange does not fire. Setting 35 fires it
  // once.
  Edit->SetValue(34);
  EXPECT_EQ(Edit->Text(), "034");
  EXPECT_EQ(changes, 0);
  Edit->SetValue(35);
  EXPECT_EQ(changes, 1);
}

TEST_F(EcNumericEdit, TheLimitsNeverCross) {
  Edit->SetMax(10);
  // A Min above Max pulls Max up to it, and a Max below Min pulls Min down.
  Edit->SetMin(20);
  EXPECT_EQ(Edit->Max(), 20);
  Edit->SetMax(5);
  EXPECT_EQ(Edit->Min(), 5);
}

TEST(EcNumericEditStreaming, TheFormResourceHoldsTheValueNotTheText) {
  TEcNumericEdit edit(nullptr);
  edit.SetName("FieldOfView");
  edit.SetDisplayFormat("0;(0)");
  edit.SetMin(34);
  edit.SetMax(180);
  edit.SetValue(90);
  const String text = testing_support::WrittenText(&edit);
  EXPECT_NE(text.find("Value = 90"), String::npos) << text;
  EXPECT_EQ(text.find("Text ="), String::npos) << text;
  TEcNumericEdit copy(nullptr);
  // The copy gets its "90" from the streamed Value alone, since no Text was written.
  testing_support::ReadInto(testing_support::WrittenBytes(&edit), &copy);
  EXPECT_EQ(copy.Text(), "90");
  EXPECT_EQ(copy.Min(), 34);
  EXPECT_EQ(copy.Max(), 180);
}
