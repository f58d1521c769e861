/*
 * Tests the button edit on a shown form that also holds a plain edit, which exists only to hold
 * the focus elsewhere. Handlers count the main and alternate button clicks. The tests check that
 * the button pair sits 2 pixels inside the edit's right edge and sets the text margin. They also
 * cover shortcut keys, glyphs for each button kind, read-only hiding, blocked key editing, growth
 * to the font height, and which glyph and flat-button settings get written to a component stream.
 */
#include "components/controls/EcBtnEdt.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Clipbrd.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/Streams.h"

namespace {

class EcButtonEdit : public ::testing::Test {
protected:
  // Edit and Other get the form as their owner and are never deleted here; only Form is held by
  // the unique_ptr.
  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 100);
    Edit = new TEcButtonEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 121, 21);
    Edit->SetTabStop(true);
    Edit->OnButtonClick = [this](TObject*) { ++MainClicks; };
    Edit->OnAltBtnClick = [this](TObject*) { ++AltClicks; };
    Other = new TEcEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 50, 60, 21);
    Other->SetTabStop(true);
    Form->Show();
  }
  // These map the index constants to the two buttons, so tests can read each button's geometry and
  // glyph.
  TEcControlButton* Main() const { return Edit->GetButton(TEcCustomButtonEdit::MainIndex); }
  TEcControlButton* Alt() const { return Edit->GetButton(TEcCustomButtonEdit::AltIndex); }

  std::unique_ptr<TForm> Form;
  TEcButtonEdit* Edit = nullptr;
  TEcEdit* Other = nullptr;
  int MainClicks = 0;
  int AltClicks = 0;
};

// Sizes are checked first, so bitmaps of different sizes return false without any pixel being
// read.
bool SamePixels(TBitmap* A, TBitmap* B) {
  if (A->Width() != B->Width() || A->Height() != B->Height()) return false;
  for (int x = 0; x < A->Width(); ++x)
    for (int y = 0; y < A->Height(); ++y)
      if (A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y)) return false;
  return true;
}

}  // namespace

TEST_F(EcButtonEdit, ANewEditShowsOneButtonAtItsRightThatF4Clicks) {
  TEcButtonPair* pair = Edit->ButtonPair();
  EXPECT_TRUE(Main()->Visible());
  EXPECT_FALSE(Alt()->Visible());
  EXPECT_EQ(Edit->GetButtonKind(TEcCustomButtonEdit::MainIndex), TButtonKind::bkLookup);
  EXPECT_EQ(pair->Width(), Main()->Width());
  // With the edit 121 wide, the pair's right edge lands at 119. The text margin then equals the
  // pair width plus those 2 pixels.
  EXPECT_EQ(pair->Left() + pair->Width(), Edit->Width() - 2);
  EXPECT_EQ(Edit->RightMargin(), pair->Width() + 2);
  Edit->SetFocus();
  GuiTest::PressKey(VK_F4);
  EXPECT_EQ(MainClicks, 1);
  // F4 clicks the main button without changing the text.
  EXPECT_EQ(Edit->Text(), "");

  Edit->SetButtonVisible(TEcCustomButtonEdit::AltIndex, true);
  EXPECT_EQ(pair->Width(), Main()->Width() + Alt()->Width());
  // Alt's Left is relative to the pair: the alternate button follows the main one. Together they
  // widen the pair to both widths.
  EXPECT_EQ(Alt()->Left(), Main()->Width());
  EXPECT_EQ(pair->Left() + pair->Width(), Edit->Width() - 2);
  EXPECT_EQ(Edit->RightMargin(), pair->Width() + 2);
  Edit->SetButtonShortCut(TEcCustomButtonEdit::AltIndex, ShortCut(VK_F4, TShiftState{TShiftStateFlag::ssShift}));
  GuiTest::PressKey(VK_F4, TShiftState{TShiftStateFlag::ssShift});
  EXPECT_EQ(AltClicks, 1);
  // Shift+F4 reaches only the alternate button; the main count stays 1.
  EXPECT_EQ(MainClicks, 1);
}

TEST_F(EcButtonEdit, ThePressedButtonTakesTheFocusToTheEditAndClicks) {
  Other->SetFocus();
  GuiTest::Click(Main());
  // Clicking the button moves the focus from Other to the edit before the click handler runs.
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(MainClicks, 1);
}

TEST_F(EcButtonEdit, TheAlternateButtonTurnsIntoAClearButton) {
  Edit->SetButtonKind(TEcCustomButtonEdit::MainIndex, TButtonKind::bkFolder);
  Edit->SetButtonKind(TEcCustomButtonEdit::AltIndex, TButtonKind::bkReject);
  Edit->SetButtonHint(TEcCustomButtonEdit::AltIndex, "Clear entry|Clear entry");
  Edit->SetButtonVisible(TEcCustomButtonEdit::AltIndex, true);
  TBitmap reject;
  reject.LoadFromResourceName("ECBTNEDT_REJECT");
  TBitmap folder;
  folder.LoadFromResourceName("ECBTNEDT_FOLDER");
  // The width check guards the loop below, which walks both glyphs over the reject bitmap's size.
  ASSERT_EQ(Alt()->Glyph()->Width(), reject.Width());
  for (int x = 0; x < reject.Width(); ++x)
    for (int y = 0; y < reject.Height(); ++y) {
      ASSERT_EQ(Alt()->Glyph()->Canvas()->Pixels(x, y), reject.Canvas()->Pixels(x, y));
      ASSERT_EQ(Main()->Glyph()->Canvas()->Pixels(x, y), folder.Canvas()->Pixels(x, y));
    }
  EXPECT_EQ(Alt()->NumGlyphs(), 2);
  // The short hint is the text before the bar.
  EXPECT_EQ(GetShortHint(Alt()->Hint()), "Clear entry");
  Edit->SetButtonKind(TEcCustomButtonEdit::AltIndex, TButtonKind::bkDropDown);
  // A drop-down kind carries no glyph; it changes the button style instead.
  EXPECT_TRUE(Alt()->Glyph()->Empty());
  EXPECT_EQ(Alt()->Style(), cbsDropDown);
  Edit->SetButtonGlyph(TEcCustomButtonEdit::MainIndex, &reject);
  // Setting an own glyph turns the kind into bkCustom.
  EXPECT_EQ(Edit->GetButtonKind(TEcCustomButtonEdit::MainIndex), TButtonKind::bkCustom);
}

TEST_F(EcButtonEdit, ReadOnlyHidesTheButtonsUnlessAskedToKeepThem) {
  Edit->SetReadOnly(true);
  EXPECT_FALSE(Edit->ButtonPair()->Visible());
  // While the buttons are hidden, no margin is reserved for them.
  EXPECT_EQ(Edit->RightMargin(), 0);
  Edit->SetHideButtonsOnReadOnly(false);
  EXPECT_TRUE(Edit->ButtonPair()->Visible());
  EXPECT_EQ(Edit->RightMargin(), Edit->ButtonPair()->Width() + 2);
}

TEST_F(EcButtonEdit, WithoutKeyEditingOnlyTheButtonsChangeTheText) {
  Edit->SetText("C:/rFactor");
  Edit->SetAllowKeyEdit(false);
  Edit->OnButtonClick = [this](TObject*) { Edit->SetText("D:/rFactor"); };
  Edit->SetFocus();
  Edit->SelectAll();
  GuiTest::TypeText("x", Edit);
  GuiTest::PressKey(VK_BACK);
  GuiTest::PressKey(VK_DELETE);
  Clipboard()->SetAsText("pasted");
  Edit->Perform(WM_PASTE);
  Edit->Perform(WM_CUT);
  // Typing, Backspace, Delete, paste and cut all leave the text unchanged.
  EXPECT_EQ(Edit->Text(), "C:/rFactor");
  GuiTest::PressKey(VK_F4);
  // F4 still runs OnButtonClick, which here is the only way the text changes.
  EXPECT_EQ(Edit->Text(), "D:/rFactor");
}

TEST_F(EcButtonEdit, AnEditLowerThanItsFontGrowsToIt) {
  Edit->SetHeight(6);
  // A height of 6 is raised to the font's line height. The pair stays 4 pixels lower than the
  // edit.
  EXPECT_EQ(Edit->Height(), FontLineHeight(Edit->Font()));
  EXPECT_EQ(Edit->ButtonPair()->Height(), Edit->Height() - 4);
}

TEST_F(EcButtonEdit, AnOwnGlyphReadsBackFromTheStreamAndAKindsGlyphFromItsKind) {
  RegisterClass(TEcButtonEdit::StaticClass());
  TBitmap own;
  own.LoadFromResourceName("ECBTNEDT_SEARCH");
  TBitmap folder;
  folder.LoadFromResourceName("ECBTNEDT_FOLDER");
  Edit->SetName("Field");
  Edit->SetButtonGlyph(TEcCustomButtonEdit::AltIndex, &own);
  Edit->SetButtonKind(TEcCustomButtonEdit::MainIndex, TButtonKind::bkFolder);
  TMemoryStream stream;
  stream.WriteComponent(Edit);
  // The stream is read as text so that property names can be searched for.
  const String written(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_NE(written.find("AltBtnGlyph"), String::npos);
  // Only the own glyph is written; the kind's glyph is rebuilt from the kind when read back.
  EXPECT_EQ(written.find("ButtonGlyph"), String::npos) << "a kind's glyph is not stored";

  // The stream is rewound so that reading starts at the component written above.
  stream.SetPosition(0);
  auto copy = std::make_unique<TEcButtonEdit>(nullptr);
  copy->SetParent(Form.get());
  stream.ReadComponent(copy.get());
  EXPECT_EQ(copy->GetButtonKind(TEcCustomButtonEdit::AltIndex), TButtonKind::bkCustom);
  EXPECT_TRUE(SamePixels(copy->GetButtonGlyph(TEcCustomButtonEdit::AltIndex), &own));
  EXPECT_EQ(copy->GetButtonKind(TEcCustomButtonEdit::MainIndex), TButtonKind::bkFolder);
  EXPECT_TRUE(SamePixels(copy->GetButtonGlyph(TEcCustomButtonEdit::MainIndex), &folder));
}

TEST_F(EcButtonEdit, FlatButtonsAreLeftOutOfTheStreamWhileTheFrameControllerSuppliesThem) {
  TEcFrameController controller(nullptr);
  controller.SetFlatButtons(true);
  Edit->SetFrameController(&controller);
  ASSERT_TRUE(Edit->FlatButtons());
  const auto written = [&] {
    TMemoryStream stream;
    stream.WriteComponent(Edit);
    return String(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  };
  EXPECT_EQ(written().find("FlatButtons"), String::npos);
  Edit->SetFrameControllerNotifications({fcpColor});
  // Once notifications are limited to colour, the controller no longer supplies the flat buttons,
  // so the edit's own value is written.
  EXPECT_NE(written().find("FlatButtons"), String::npos) << "the edit's own setting is stored";
  // The controller dies at the end of the test, before the form frees the edit, so the edit is
  // detached from it first.
  Edit->SetFrameController(nullptr);
}
