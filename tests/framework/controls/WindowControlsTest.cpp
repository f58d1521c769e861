// How the wrapped standard controls look and answer keys on a form: their
// colours, scroll bars built from a form's values, and the keys that move
// the focus or a position.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "support/GuiTestSupport.h"

namespace {

// A form whose components a test builds as the form's resource would.
class TBuiltForm : public TForm {
public:
  using TForm::TForm;
  using TForm::InitializeComponents;
};

struct WindowControls : ::testing::Test {
  std::unique_ptr<TBuiltForm> Form = std::make_unique<TBuiltForm>(nullptr);
  void SetUp() override { Form->SetClientSize({400, 300}); }
};

// Each maker adds one control at its own place on the form, so every control is checked on its own
// right after it is made and before the next one exists.
TEST_F(WindowControls, TextControlsShowTheWindowColourNotTheirForms) {
  const std::function<TWinControl*(TWinControl*)> makers[] = {
      [](TWinControl* form) { return AddTo<TEdit>(form, "Edit", Bounds(0, 0, 100, 21)); },
      [](TWinControl* form) { return AddTo<TMemo>(form, "Memo", Bounds(0, 30, 100, 60)); },
      [](TWinControl* form) { return AddTo<TListBox>(form, "List", Bounds(0, 100, 100, 60)); },
      [](TWinControl* form) { return AddTo<TComboBox>(form, "Combo", Bounds(0, 170, 100, 21)); },
  };
  for (const auto& make : makers) {
    TWinControl* control = make(Form.get());
    // ParentColor being false is what keeps the control from taking the form's colour, so it is
    // checked before the colour itself; the streamed name tells which control failed.
    EXPECT_FALSE(control->ParentColor()) << control->Name();
    Form->SetColor(clYellow);
    EXPECT_EQ(control->Color(), clWindow) << control->Name() << " keeps its colour when the form's changes";
    // Puts the form back to clBtnFace, so each later control is made on a form of that colour and
    // not on yellow.
    Form->SetColor(clBtnFace);
  }
}

TEST_F(WindowControls, AColourSetOnAShownTextControlIsPainted) {
  TWinControl* controls[] = {
      AddTo<TEdit>(Form.get(), "Edit", Bounds(0, 0, 100, 21)),
      AddTo<TMemo>(Form.get(), "Memo", Bounds(0, 30, 100, 60)),
      AddTo<TListBox>(Form.get(), "List", Bounds(0, 100, 100, 60)),
      AddTo<TComboBox>(Form.get(), "Combo", Bounds(0, 170, 100, 21)),
  };
  // The form is shown first, so each colour is set on a control that is already on the screen and
  // must be painted there, not only stored.
  Form->Show();
  for (TWinControl* control : controls) {
    control->SetColor(clYellow);
    TBitmap shot;
    GuiTest::Snapshot(control, shot);
    // The pixel six in from the left and halfway down lies inside the control, away from its
    // border; ColorToRGB gives clYellow as the RGB value the bitmap holds.
    EXPECT_EQ(shot.Canvas()->Pixels(6, shot.Height() / 2), ColorToRGB(clYellow)) << control->Name();
  }
}

TEST_F(WindowControls, AScrollBarBuiltFromAFormsValuesKeepsItsSize) {
  TScrollBar* vertical = nullptr;
  // The bar is built inside InitializeComponents, as a form's resource would build it: bounds of
  // 17 by 150 first, then the vertical kind, and that order must not swap the width and height.
  Form->InitializeComponents([&] {
    vertical = new TScrollBar(Form.get());
    vertical->SetParent(Form.get());
    vertical->SetBounds(10, 10, 17, 150);
    vertical->SetKind(TScrollBarKind::sbVertical);
  });
  EXPECT_EQ(vertical->BoundsRect(), Bounds(10, 10, 17, 150));
  // Once built, a change of kind by the program does swap them: 10, 10, 17, 150 becomes 10, 10,
  // 150, 17.
  vertical->SetKind(TScrollBarKind::sbHorizontal);
  EXPECT_EQ(vertical->BoundsRect(), Bounds(10, 10, 150, 17)) << "the program's change turns the bar";
}

TEST_F(WindowControls, ArrowKeysMoveAScrollBarTheirWay) {
  struct Case {
    TScrollBarKind Kind;
    int Key;
    int Expected;
  };
  const Case cases[] = {
      {TScrollBarKind::sbHorizontal, VK_RIGHT, 51}, {TScrollBarKind::sbHorizontal, VK_LEFT, 49},
      {TScrollBarKind::sbVertical, VK_DOWN, 51},    {TScrollBarKind::sbVertical, VK_UP, 49},
  };
  auto* bar = AddTo<TScrollBar>(Form.get(), "Bar", Bounds(10, 10, 150, 17));
  Form->Show();
  // Each case sets the kind, puts the position back to 50 and focuses the bar again, so no case
  // starts from where the one before it left off; one arrow press moves it by one, to 51 or 49.
  for (const Case& c : cases) {
    bar->SetKind(c.Kind);
    bar->SetPosition(50);
    bar->SetFocus();
    GuiTest::PressKey(c.Key);
    EXPECT_EQ(bar->Position(), c.Expected) << "key " << c.Key;
  }
}

TEST_F(WindowControls, ADisabledEditShowsGrayText) {
  auto* edit = AddTo<TEdit>(Form.get(), "Edit", Bounds(10, 10, 200, 24));
  edit->Font()->SetSize(14);
  // Wide letters in a large font give the text solid strokes to sample.
  edit->SetText("WWWWWWWW");
  Form->Show();
  // Finds the darkest pixel by the sum of red, green and blue, starting from white (765). It skips
  // six columns at each side and rows 0 to 4 and the last four rows, so the border never counts;
  // for a shot 24 high, rows 5 to 19 are read. On a tie the first pixel found stays.
  const auto darkestPixel = [&] {
    TBitmap shot;
    GuiTest::Snapshot(edit, shot);
    TColor darkest = clWhite;
    int darkestSum = 3 * 255;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 6; x < shot.Width() - 6; ++x) {
        const TColor pixel = shot.Canvas()->Pixels(x, y);
        const int sum = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
        if (y > 4 && y < shot.Height() - 4 && sum < darkestSum) darkestSum = sum, darkest = pixel;
      }
    return darkest;
  };
  EXPECT_EQ(darkestPixel(), ColorToRGB(clWindowText));
  edit->SetEnabled(false);
  EXPECT_EQ(darkestPixel(), ColorToRGB(clGrayText));
}

TEST_F(WindowControls, TabLeavesAMemoUnlessItWantsTabs) {
  auto* memo = AddTo<TMemo>(Form.get(), "Memo", Bounds(10, 10, 200, 100));
  auto* edit = AddTo<TEdit>(Form.get(), "Edit", Bounds(10, 120, 200, 21));
  Form->Show();
  memo->SetFocus();
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(edit->Focused());
  // Without WantTabs the Tab only moves the focus to the edit and puts nothing into the memo.
  EXPECT_EQ(memo->Text(), "");
  memo->SetWantTabs(true);
  memo->SetFocus();
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(memo->Focused());
  EXPECT_EQ(memo->Text(), "\t");
}

TEST_F(WindowControls, TabReachesARadioGroupAtItsCheckedButton) {
  auto* before = AddTo<TEdit>(Form.get(), "Before", Bounds(10, 10, 100, 21));
  auto* group = AddTo<TGroupBox>(Form.get(), "Group", Bounds(10, 40, 200, 100));
  auto* a = AddTo<TRadioButton>(group, "A", Bounds(8, 20, 100, 17));
  auto* b = AddTo<TRadioButton>(group, "B", Bounds(8, 40, 100, 17));
  auto* c = AddTo<TRadioButton>(group, "C", Bounds(8, 60, 100, 17));
  auto* after = AddTo<TEdit>(Form.get(), "After", Bounds(10, 150, 100, 21));
  b->SetChecked(true);
  Form->Show();
  before->SetFocus();
  GuiTest::PressKey(VK_TAB);
  // Tab from the edit lands on B, the checked button, even though A comes first in the group.
  EXPECT_TRUE(b->Focused()) << "the checked button, not the first";
  GuiTest::PressKey(VK_DOWN);
  EXPECT_TRUE(c->Checked()) << "an arrow moves within the group";
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(after->Focused()) << "Tab leaves the group";
  GuiTest::PressKey(VK_TAB, TShiftState{TShiftStateFlag::ssShift});
  EXPECT_TRUE(c->Focused()) << "and comes back to the button checked now";
  // A, which is not checked, is no tab stop; only the checked button in the group is reached by
  // Tab.
  EXPECT_FALSE(a->TabStop());
}

}  // namespace
