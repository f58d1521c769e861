/*
 * Tests for the edit, mask edit and memo controls, driven through a shown form that holds one edit
 * and one memo. The fixture wires the edit's OnChange to a counter, and each test sets focus
 * before sending keys through GuiTest, since typed keys go to the focused control. The edit tests
 * cover the order of key events and how OnKeyDown and OnKeyPress can change or swallow keys,
 * OnChange and Modified, the clipboard, length and case limits, and state set before the window
 * exists. TGuardedEdit intercepts WM_PASTE in WndProc so pastes can be counted or refused. The
 * memo tests check that Lines, Text, caret queries and scrolling agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Clipbrd.h"
#include "framework/controls/Forms.h"
#include "framework/core/Encoding.h"
#include "framework/core/Streams.h"
#include "framework/controls/StdEdits.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"

namespace {

// An edit that can refuse pastes, as a descendant does through the message.
class TGuardedEdit : public TEdit {
public:
  using TEdit::TEdit;
  // When true, WndProc drops WM_PASTE before the default handling sees it, so the text stays as it
  // was.
  bool RefusePaste = false;
  // Counts every WM_PASTE that arrives, whether refused or passed on.
  int Pastes = 0;

protected:
  // The count is taken before the refusal check, so refused pastes are counted too; any other
  // message goes straight to TEdit.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PASTE) {
      ++Pastes;
      if (RefusePaste) return;
    }
    TEdit::WndProc(Message);
  }
};

// Each test gets a new 400 by 300 form with an edit above a memo; the controls are created with
// the form as owner and kept only as raw pointers.
struct EditFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TGuardedEdit* Edit = nullptr;
  TMemo* Memo = nullptr;
  // Counts OnChange of the edit only; the memo has no handler.
  int Changes = 0;

  void SetUp() override {
    Form->SetClientSize({400, 300});
    Edit = new TGuardedEdit(Form.get());
    Edit->SetName("Edit");
    Edit->SetBoundsRect(Bounds(10, 10, 200, 21));
    Edit->SetParent(Form.get());
    Edit->OnChange = [this](TObject*) { ++Changes; };
    Memo = new TMemo(Form.get());
    Memo->SetName("Memo");
    Memo->SetBoundsRect(Bounds(10, 40, 300, 200));
    Memo->SetParent(Form.get());
    Form->Show();
  }
};

using EditTest = EditFixture;
using MemoTest = EditFixture;

// Typing "axb": 'a' becomes 'A' in KeyPress, 'x' is cleared there, and 'b' passes, giving "Ab".
// The expected log shows OnKeyDown with virtual key codes (65, 88, 66, 8) and OnKeyPress still
// reporting '\b' after KeyDown cleared Backspace, yet the text keeps its 'b'.
TEST_F(EditTest, KeysReachKeyDownAndKeyPressBeforeTheEditor) {
  Edit->SetFocus();
  std::vector<String> seen;
  Edit->OnKeyDown = [&](TObject*, int& key, TShiftState) {
    seen.push_back("down " + IntToStr(key));
    if (key == VK_BACK) key = 0;
  };
  Edit->OnKeyPress = [&](TObject*, char32_t& key) {
    seen.push_back("press " + CharToUtf8(key));
    if (key == 'x') key = 0;
    if (key == 'a') key = 'A';
  };
  GuiTest::TypeText("axb");
  GuiTest::PressKey(VK_BACK);
  EXPECT_EQ(Edit->Text(), "Ab") << "x swallowed, a changed to A, Backspace swallowed";
  EXPECT_EQ(seen, (std::vector<String>{"down 65", "press a", "down 88", "press x", "down 66", "press b", "down 8", "press \b"}));
  // Two changes, the insertion of 'A' and of 'b'; the swallowed keys change nothing.
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(Edit->Modified());
}

// Characters of any script, also outside the basic plane, pass KeyPress; a
// replacement of any script is what the editor types.
TEST_F(EditTest, KeyPressSeesAndReplacesCharactersOfAnyScript) {
  Edit->SetFocus();
  String seen;
  Edit->OnKeyPress = [&](TObject*, char32_t& key) {
    seen += CharToUtf8(key);
    if (key == U'ж') key = U'Ж';
  };
  // "😀" lies outside the basic plane, so this also checks that a character needing two UTF-16
  // units reaches KeyPress as one char32_t.
  GuiTest::TypeText("éж字😀");
  EXPECT_EQ(seen, "éж字😀");
  EXPECT_EQ(Edit->Text(), "éЖ字😀");
}

// Text set by the program fires OnChange but leaves Modified false, and setting an identical text
// fires nothing.
TEST_F(EditTest, TextSetByTheProgramReachesTheEditorAndFiresOnChange) {
  Edit->SetText("hello");
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(Edit->Modified());
  Edit->SetText("hello");
  EXPECT_EQ(Changes, 1) << "the same text is no change";
  Edit->SetFocus();
  // Position 5 is just after "hello", so the typed '!' is appended.
  Edit->SetSelStart(5);
  GuiTest::TypeText("!");
  EXPECT_EQ(Edit->Text(), "hello!");
  EXPECT_EQ(Changes, 2);
}

TEST_F(EditTest, AnExceptionFromOnChangeWhileTypingGoesToTheApplication) {
  std::vector<String> caught;
  // Application is shared by every test, so the handler is cleared again after typing.
  Application->OnException = [&](TObject*, const Exception& E) { caught.push_back(E.Message()); };
  Edit->OnChange = [](TObject*) { throw EConvertError("not a number"); };
  Edit->SetFocus();
  GuiTest::TypeText("a");
  Application->OnException = nullptr;
  EXPECT_EQ(caught, (std::vector<String>{"not a number"}));
  // The text is "a" even though OnChange threw.
  EXPECT_EQ(Edit->Text(), "a");
}

namespace {

// Exposes the protected CreateParams and ValidateError so the test can call them directly.
class TValidatingEdit : public TMaskEdit {
public:
  using TMaskEdit::TMaskEdit;
  using TMaskEdit::CreateParams;
  using TMaskEdit::ValidateError;
};

}  // namespace

// A refused text beeps and raises the edit error with the framework's text;
// the OEM-conversion switch becomes the window style.
TEST(MaskEdit, ValidationErrorsAndTheOemConversionStyle) {
  // An edit with no owner or parent, living on the stack; nothing here needs a window.
  TValidatingEdit edit(nullptr);
  try {
    edit.ValidateError();
    FAIL() << "no exception";
  } catch (const EDBEditError& error) {
    EXPECT_EQ(error.Message(), "Invalid input value.  Use escape key to abandon changes");
  }
  // The same params are filled twice, so the second check sees the style the switch produces.
  TCreateParams params;
  edit.CreateParams(params);
  EXPECT_EQ(params.Style & ES_OEMCONVERT, 0u);
  edit.SetOEMConvert(true);
  edit.CreateParams(params);
  EXPECT_NE(params.Style & ES_OEMCONVERT, 0u);
}

// In "one two three", start 4 and length 3 select "two"; cutting leaves two spaces, "one  three",
// of length 10. Pasting at 0 gives "twoone  three", Undo takes back only the paste, and replacing
// the whole selection with "new" leaves the caret at 3.
TEST_F(EditTest, SelectionSelTextAndTheClipboard) {
  Edit->SetText("one two three");
  Edit->SetSelStart(4);
  Edit->SetSelLength(3);
  EXPECT_EQ(Edit->SelText(), "two");
  Edit->CutToClipboard();
  EXPECT_EQ(Edit->Text(), "one  three");
  Edit->SetSelStart(0);
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "twoone  three");
  EXPECT_TRUE(Edit->CanUndo());
  Edit->Undo();
  EXPECT_EQ(Edit->Text(), "one  three");
  Edit->SelectAll();
  EXPECT_EQ(Edit->SelLength(), 10);
  Edit->SetSelText("new");
  EXPECT_EQ(Edit->Text(), "new");
  EXPECT_EQ(Edit->SelStart(), 3);
}

TEST_F(EditTest, APasteByKeyGoesThroughTheMessageAndCanBeRefused) {
  Edit->SetText("abc");
  Edit->SelectAll();
  Edit->CopyToClipboard();
  Edit->SetFocus();
  Edit->SetSelStart(3);
  Edit->RefusePaste = true;
  // Ctrl+V and Shift+Insert both reach the edit as WM_PASTE, hence Pastes is 2 though only the
  // second one changed the text.
  GuiTest::PressKey('V', {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(Edit->Text(), "abc");
  Edit->RefusePaste = false;
  GuiTest::PressKey(VK_INSERT, {TShiftStateFlag::ssShift});
  EXPECT_EQ(Edit->Text(), "abcabc");
  EXPECT_EQ(Edit->Pastes, 2);
}

// A one-line edit takes of a pasted text its first line, whatever breaks
// it (CR LF, LF or CR), over the selection; a memo takes every line.
TEST_F(EditTest, AOneLineEditTakesThePastedTextUpToItsFirstLineBreak) {
  struct Case {
    const char* Pasted;
    // MemoLines is the line count after pasting the same text into an empty memo.
    const char* Edit;  // "ab" with "b" selected, then pasted into
    int MemoLines;
  };
  // For "\r\ntwo" the first line is empty, so the selected "b" is replaced by nothing, leaving
  // "a".
  const Case cases[] = {
      {"one\r\ntwo", "aone", 2}, {"one\ntwo\nthree", "aone", 3}, {"one\rtwo", "aone", 2},
      {"\r\ntwo", "a", 2},       {"one", "aone", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pasted);
    Clipboard()->SetAsText(c.Pasted);
    Edit->SetText("ab");
    Edit->SetSelStart(1);
    Edit->SetSelLength(1);
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), c.Edit);
    Memo->SetText("");
    Memo->PasteFromClipboard();
    EXPECT_EQ(Memo->Lines()->Count(), c.MemoLines);
  }
}

TEST_F(EditTest, CharCaseMaxLengthAndReadOnlyShapeWhatIsTyped) {
  Edit->SetFocus();
  // Upper case and a limit of 4 turn "abcdef" into "ABCD"; read-only then blocks further typing.
  Edit->SetCharCase(TEditCharCase::ecUpperCase);
  Edit->SetMaxLength(4);
  GuiTest::TypeText("abcdef");
  EXPECT_EQ(Edit->Text(), "ABCD");
  Edit->SetReadOnly(true);
  GuiTest::TypeText("x");
  EXPECT_EQ(Edit->Text(), "ABCD");
}

// The length limit is the user's: what is typed stops at it and a paste is
// cut to fit, while a text the program sets is kept whole, and typing can
// shorten it but not lengthen it.
TEST_F(EditTest, TheLengthLimitCutsWhatIsTypedNotWhatTheProgramSets) {
  Edit->SetFocus();
  Edit->SetMaxLength(3);
  // A program-set text of 7 characters is kept in full under a limit of 3; typing at position 2
  // inserts nothing because the text is already past the limit, while Backspace shortens it to 6.
  Edit->SetText("1000000");
  EXPECT_EQ(Edit->Text(), "1000000");
  Edit->SetSelStart(2);
  GuiTest::TypeText("5");
  EXPECT_EQ(Edit->Text(), "1000000");
  GuiTest::PressKey(VK_BACK);
  EXPECT_EQ(Edit->Text(), "100000");

  Edit->SetText("");
  GuiTest::TypeText("12345");
  EXPECT_EQ(Edit->Text(), "123");
  Edit->SetText("abcdef");
  Edit->SelectAll();
  Edit->CopyToClipboard();
  Edit->SetText("1");
  Edit->SetSelStart(0);
  // "abcdef" pasted at 0 into "1" has room for 2 characters, so "ab" goes in and the caret ends
  // after it at 2.
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "ab1");
  EXPECT_EQ(Edit->SelStart(), 2);
}

TEST_F(EditTest, PropertiesSetBeforeTheWindowExistsApplyWhenItIsMade) {
  // Without a parent the edit has no window, yet selection and margin set now must be held and
  // then applied once SetParent creates it.
  auto* edit = new TEdit(Form.get());
  edit->SetText("abcdef");
  edit->SetSelStart(2);
  edit->SetSelLength(2);
  edit->SetLeftMargin(12);
  EXPECT_EQ(edit->SelText(), "cd");
  edit->SetParent(Form.get());
  ASSERT_TRUE(edit->HandleAllocated());
  EXPECT_EQ(edit->SelText(), "cd");
  // EM_GETMARGINS gives the left margin in its low word.
  EXPECT_EQ(LoWord(edit->Perform(EM_GETMARGINS)), 12);
}

TEST_F(MemoTest, LinesStayInStepWithTheText) {
  Memo->Lines()->Add("first");
  Memo->Lines()->Add("second");
  // Memo Text has no break after its last line, while Lines()->Text ends every line with one.
  EXPECT_EQ(Memo->Text(), "first\r\nsecond");
  Memo->Lines()->Insert(1, "middle");
  Memo->Lines()->Delete(0);
  EXPECT_EQ(Memo->Lines()->Text(), "middle\r\nsecond\r\n");
  // A lone LF is taken as a line break too, and Text gives every break back as CR LF.
  Memo->SetText("a\nb\r\nc\r\n");
  EXPECT_EQ(Memo->Lines()->Count(), 3) << "the last line break starts no line";
  EXPECT_EQ(Memo->Text(), "a\r\nb\r\nc\r\n");
  Memo->Lines()->Add("");
  EXPECT_EQ(Memo->Lines()->Count(), 4) << "an empty last line is kept";
  Memo->Lines()->Delete(3);

  Memo->SetFocus();
  Memo->SetCaretPos({1, 1});
  GuiTest::TypeText("x");
  GuiTest::PressKey(VK_RETURN);
  EXPECT_EQ(Memo->Lines()->Strings(1), "bx");
  EXPECT_EQ(Memo->Lines()->Strings(2), "");
  EXPECT_EQ(Memo->Lines()->Count(), 4);
  EXPECT_EQ(Memo->Lines()->Text(), "a\r\nbx\r\n\r\nc\r\n");
  Memo->Lines()->SetLineBreak("\n");
  EXPECT_EQ(Memo->Lines()->Text(), "a\nbx\n\nc\n") << "each line followed by the list's line break";
}

TEST_F(MemoTest, TypingKeepsTheOtherCharactersAsTheyAre) {
  Memo->SetText("a\u00A0b\tc\r\nd");
  Memo->SetFocus();
  Memo->SetCaretPos({0, 1});
  GuiTest::TypeText("x");
  EXPECT_EQ(Memo->Text(), "a\u00A0b\tc\r\nxd") << "a no-break space stays one";
}

TEST_F(MemoTest, LinesRoundTripAFileWithItsEmptyLines) {
  testing_support::TempDir dir;
  // Five lines: "[profile]", "name=x", "", "last", "". The final CR LF ends the empty fifth line,
  // and the save must give back the same bytes.
  const std::string bytes = "[profile]\r\nname=x\r\n\r\nlast\r\n\r\n";
  Memo->Lines()->LoadFromFile(dir.Write("player.plr", bytes), ReadBound::Text);
  EXPECT_EQ(Memo->Lines()->Count(), 5);
  Memo->Lines()->SaveToFile(dir.File("copy.plr"));
  EXPECT_EQ(dir.Read("copy.plr"), bytes);
}

TEST_F(MemoTest, CaretLineColumnAndLineQueries) {
  Memo->Lines()->SetText("alpha\r\nbe\r\ngamma");
  Memo->SetFocus();
  Memo->SetCaretPos({3, 2});
  EXPECT_EQ(Memo->CaretPos(), (TPoint{3, 2}));
  EXPECT_EQ(Memo->SelStart(), 14) << "a line break counts as CR LF";
  EXPECT_EQ(Memo->LineIndex(1), 7);
  EXPECT_EQ(Memo->LineLength(1), 2);
  EXPECT_EQ(Memo->LineFromChar(8), 1);
  EXPECT_EQ(Memo->Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 2);
  EXPECT_EQ(Memo->Perform(EM_GETLINECOUNT), 3);

  Memo->SetCaretPos({9, 1});
  EXPECT_EQ(Memo->CaretPos(), (TPoint{2, 1})) << "a column past the end stops at the end";
  GuiTest::PressKey(VK_DOWN);
  EXPECT_EQ(Memo->CaretPos().Y, 2);

  const LRESULT at = Memo->Perform(EM_POSFROMCHAR, 8);
  int line = -1;
  EXPECT_EQ(Memo->CharFromPos({GetXLParam(at) + 1, GetYLParam(at) + 2}, &line), 8);
  EXPECT_EQ(line, 1);

  // The caret's own point leads back to its line and column.
  Memo->SetCaretPos({2, 2});
  TPoint caret;
  ASSERT_TRUE(GetCaretPos(caret));
  // EM_CHARFROMPOS returns the line in the high word and the character offset in the low word;
  // subtracting the line's start gives the column.
  const LRESULT under = Memo->Perform(EM_CHARFROMPOS, 0, PointToLParam({caret.X, caret.Y + 2}));
  EXPECT_EQ(HiWord(under), 2);
  EXPECT_EQ(LoWord(under) - Memo->LineIndex(2), 2);
}

TEST_F(MemoTest, ScrollingByLinesMovesTheFirstVisibleLine) {
  for (int i = 0; i < 60; ++i) Memo->Lines()->Add("line " + IntToStr(i));
  EXPECT_EQ(Memo->FirstVisibleLine(), 0);
  Memo->ScrollLines(5);
  EXPECT_EQ(Memo->FirstVisibleLine(), 5);
  // EM_SCROLL reports in its low word how many lines it moved, one here, from 5 back to 4.
  const LRESULT answer = Memo->Perform(EM_SCROLL, SB_LINEUP);
  EXPECT_EQ(LoWord(answer), 1);
  EXPECT_EQ(Memo->FirstVisibleLine(), 4);
  Memo->Perform(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(GetScrollPos(Memo->Handle(), SB_VERT), 5);
  TScrollInfo info;
  info.fMask = SIF_POS;
  // A position set straight on the scroll bar must move the first visible line as well.
  SetScrollInfo(Memo->Handle(), SB_VERT, info, true);
  EXPECT_EQ(Memo->FirstVisibleLine(), 0);
}

TEST_F(MemoTest, WantReturnsAndWantTabsDecideWhereTheKeysGo) {
  Memo->SetFocus();
  // With WantReturns off, Return inserts nothing, so the text stays "a".
  Memo->SetWantReturns(false);
  GuiTest::TypeText("a");
  GuiTest::PressKey(VK_RETURN);
  EXPECT_EQ(Memo->Text(), "a");
  Memo->SetWantTabs(true);
  GuiTest::PressKey(VK_TAB);
  EXPECT_EQ(Memo->Text(), "a\t");
  EXPECT_TRUE(Memo->Focused());
  Memo->SetWantTabs(false);
  GuiTest::PressKey(VK_TAB);
  // Tab with WantTabs off leaves the memo and lands on the edit, the form's other control.
  EXPECT_TRUE(Edit->Focused()) << "without WantTabs Tab moves the focus on";
}

}  // namespace
