/*
 * Tests of TSDCCheckBox, with some cases shared with TSDCRadioButton and TSDCCollapseButton
 * through TSDCButtonControl. TProbeCheckBox adds press and key helpers and counts three kinds of
 * paint. The fixture shows it on a form beside an edit that holds the focus, so a test can see a
 * press move the focus. OnChange records each new State. The later tests check streaming, action
 * links, handlers that free their own control, and the shared button-hold walk.
 */
#include "components/settings/SDCCheckBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "SDCPaintProbe.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/Forms.h"
#include "components/settings/SDCCont.h"
#include "components/settings/SDCImageList.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "framework/controls/StdEdits.h"
#include "support/ButtonHoldWalk.h"
#include "support/StreamedText.h"

using namespace testing_support;

namespace {

class TProbeCheckBox : public TSDCCheckBox {
public:
  using TSDCCheckBox::TSDCCheckBox;
  using TSDCButtonControl::RebuildGlyphs;
  // A full left click at (3,3), near the box's top-left corner.
  void Press() {
    Perform(WM_LBUTTONDOWN, 0, PointToLParam({3, 3}));
    Perform(WM_LBUTTONUP, 0, PointToLParam({3, 3}));
  }
  // Sends only the key-down; no key-up follows.
  void Key(int VirtualKey) { Perform(WM_KEYDOWN, VirtualKey); }

  // What was painted: the whole content, its layout, or only the glyph.
  int ContentPaints = 0, Layouts = 0, GlyphPaints = 0;

protected:
  TRect PaintContent(TCanvas* Canvas, bool WithFocus) override {
    // Counts only paints made with the focus drawn.
    ContentPaints += WithFocus;
    return TSDCCheckBox::PaintContent(Canvas, WithFocus);
  }
  TRect LayoutAndDraw(TCanvas* Canvas, unsigned Flags, TCanvas* GlyphCanvas, const TRect& GlyphSource,
                      bool Transparent, const TRect& Target) override {
    ++Layouts;
    return TSDCCheckBox::LayoutAndDraw(Canvas, Flags, GlyphCanvas, GlyphSource, Transparent, Target);
  }
  void DrawGlyph(TCanvas* Canvas) override {
    ++GlyphPaints;
    TSDCCheckBox::DrawGlyph(Canvas);
  }
};

// A check box on a shown form, beside an edit that has the focus first.
class SDCCheckBoxes : public TSDCPaintTest {
protected:
  void SetUp() override {
    TSDCPaintTest::SetUp();
    // The form owns the edit and the box, so resetting FForm frees them all.
    FForm = std::make_unique<TForm>(nullptr);
    FEdit = new TEdit(FForm.get());
    FEdit->SetParent(FForm.get());
    FBox = new TProbeCheckBox(FForm.get());
    FBox->SetBounds(8, 40, 120, 17);
    FBox->SetCaption("&Verify");
    FBox->SetParent(FForm.get());
    FForm->Show();
    // The edit takes the focus first, so a press can be seen to move it to the box.
    FEdit->SetFocus();
    // Bound last, so nothing done while setting up is recorded.
    FBox->OnChange = [this](TObject*) { FStates.push_back(FBox->State()); };
  }
  void TearDown() override {
    // Frees the form and its controls before the base class tears down its painting.
    FForm.reset();
    TSDCPaintTest::TearDown();
  }

  std::unique_ptr<TForm> FForm;
  TEdit* FEdit = nullptr;
  TProbeCheckBox* FBox = nullptr;
  std::vector<TCheckBoxState> FStates;
};

using enum TCheckBoxState;

}  // namespace

TEST_F(SDCCheckBoxes, ClicksCycleThroughTheStates) {
  // Starting from the edit, one press both focuses the box and checks it.
  FBox->Press();
  EXPECT_TRUE(FBox->Focused());
  FBox->Press();
  EXPECT_EQ(FStates, (std::vector{cbChecked, cbUnchecked}));
  FStates.clear();
  FBox->SetAllowGrayed(true);
  for (int i = 0; i < 3; ++i) FBox->Press();
  // With AllowGrayed on, unchecked goes to grayed, then to checked, then back to unchecked.
  EXPECT_EQ(FStates, (std::vector{cbGrayed, cbChecked, cbUnchecked}));
}

TEST_F(SDCCheckBoxes, ReadOnlyBlocksMouseAndSpaceButNotTheAccelerator) {
  FBox->SetReadOnly(true);
  FBox->Press();
  EXPECT_TRUE(FBox->Focused());
  FBox->Key(VK_SPACE);
  EXPECT_TRUE(FStates.empty());
  // 'v' matches the &Verify accelerator and still changes the read-only box.
  FBox->Perform(CM_DIALOGCHAR, 'v');
  EXPECT_EQ(FStates, (std::vector{cbChecked}));
  FBox->SetReadOnly(false);
  FBox->Key(VK_SPACE);
  EXPECT_EQ(FStates, (std::vector{cbChecked, cbUnchecked}));
}

TEST_F(SDCCheckBoxes, APressThatDoesNotFocusChangesNothing) {
  // A disabled box cannot take the focus, and a press that leaves the focus elsewhere neither
  // checks it nor raises OnChange.
  FBox->SetEnabled(false);
  FBox->Perform(WM_LBUTTONDOWN, 0, PointToLParam({3, 3}));
  FBox->Perform(WM_LBUTTONUP, 0, PointToLParam({3, 3}));
  EXPECT_FALSE(FBox->Checked());
  EXPECT_TRUE(FStates.empty());
}

TEST_F(SDCCheckBoxes, AStateChangeRepaintsOnlyTheGlyph) {
  FBox->ContentPaints = FBox->Layouts = FBox->GlyphPaints = 0;
  // SetState repaints the glyph once and nothing else; a full paint afterwards runs one content
  // paint and one layout.
  FBox->SetState(cbGrayed);
  EXPECT_EQ(FBox->GlyphPaints, 1);
  EXPECT_EQ(FBox->ContentPaints + FBox->Layouts, 0);
  PaintOn(*FBox);
  EXPECT_EQ(FBox->ContentPaints, 1);
  EXPECT_EQ(FBox->Layouts, 1);
}

TEST_F(SDCCheckBoxes, CheckedOnAGrayedBox) {
  FBox->SetState(cbGrayed);
  FBox->SetChecked(false);  // grayed is not checked: nothing to change
  EXPECT_EQ(FBox->State(), cbGrayed);
  FBox->SetChecked(true);
  EXPECT_EQ(FBox->State(), cbChecked);
  EXPECT_EQ(FStates, (std::vector{cbGrayed, cbChecked}));
}

TEST_F(SDCCheckBoxes, BuiltStripAndCellIndexes) {
  FBox->RebuildGlyphs();
  ASSERT_NE(FBox->GlyphStrip(), nullptr);
  // Six cells of 13 pixels make 78; a flat box needs twelve cells, 156 pixels.
  EXPECT_EQ(FBox->GlyphStrip()->Width(), 6 * 13);
  EXPECT_EQ(FBox->CellWidth(), 13);
  FBox->SetFlat(true);
  FBox->RebuildGlyphs();
  EXPECT_EQ(FBox->GlyphStrip()->Width(), 12 * 13);
  FBox->SetFlat(false);
  FBox->SetState(cbChecked);
  FBox->SetEnabled(false);
  // Checked and disabled is cell 3; grayed and disabled is cell 5.
  EXPECT_EQ(FBox->GlyphIndex(), 3);
  FBox->SetState(cbGrayed);
  EXPECT_EQ(FBox->GlyphIndex(), 5);
  FBox->SetGlyphNumber(0);
  // A glyph number below 1 becomes 1.
  EXPECT_EQ(FBox->GlyphNumber(), 1);
}

TEST_F(SDCCheckBoxes, PaintsTheCheckedGlyphBesideTheCaption) {
  FBox->SetColor(clWhite);
  TCanvas* c = PaintOn(*FBox);
  const TRect glyph = FBox->LayoutRects().Glyph;
  EXPECT_EQ(glyph.Width(), 13);
  EXPECT_LT(glyph.Right, FBox->LayoutRects().Caption.Left);
  int unchecked = 0, checked = 0;
  for (int y = glyph.Top; y < glyph.Bottom; ++y)
    for (int x = glyph.Left; x < glyph.Right; ++x) unchecked += c->Pixels(x, y) == clBlack;
  FBox->SetState(cbChecked);
  c = PaintOn(*FBox);
  for (int y = glyph.Top; y < glyph.Bottom; ++y)
    for (int x = glyph.Left; x < glyph.Right; ++x) checked += c->Pixels(x, y) == clBlack;
  // The check mark adds black pixels inside the glyph rectangle, so the checked count must be
  // larger.
  EXPECT_GT(checked, unchecked);
  EXPECT_EQ(FBox->GlyphStrip(), nullptr);  // built for each paint only
}

TEST_F(SDCCheckBoxes, AutoSizeTakesTheMeasuredBlock) {
  FBox->SetCaption("A much longer caption that wraps within the width");
  FBox->SetAutoSize(true);
  // The caption wraps within the 120 pixels the box had, so the box grows taller instead of wider;
  // Left and the top-left alignment stay as they were.
  EXPECT_LE(FBox->Width(), 120);  // wrapped within the width it had
  EXPECT_GT(FBox->Height(), 2 * 13);
  EXPECT_EQ(FBox->Left(), 8);
  EXPECT_EQ(FBox->Alignment()->Alignment(), agTopLeft);
}

TEST_F(SDCCheckBoxes, ATwoStateImageListShowsCheckedForGrayed) {
  TSDCImageList list(nullptr);
  TSDCImageListItem* item = list.Item(list.AddItem());
  item->SetWidth(52);
  item->SetHeight(13);
  TBitmap strip(52, 13);
  item->AddImage(&strip, nullptr);
  FBox->SetImageList(&list);
  FBox->SetGlyphNumber(2);
  EXPECT_FALSE(FBox->NoValidImage());
  FBox->SetState(cbGrayed);
  // With only two glyphs the list has no grayed picture, so a grayed box uses the checked index,
  // 2.
  EXPECT_EQ(FBox->GlyphIndex(), 2);
  FBox->RebuildGlyphs();
  // 13 is a quarter of the 52-pixel picture.
  EXPECT_EQ(FBox->CellWidth(), 13);
}

TEST_F(SDCCheckBoxes, StreamsItsState) {
  FBox->SetName("Box");
  FBox->SetState(cbGrayed);
  FBox->SetFocusStyle(fcGlyph);
  FBox->Font3D()->SetStyle(tdShadow);
  const String text = WrittenText(FBox);
  EXPECT_NE(text.find("State = cbGrayed"), String::npos) << text;
  EXPECT_NE(text.find("FocusStyle = fcGlyph"), String::npos) << text;
  // Only State is written; Checked does not appear in the text.
  EXPECT_EQ(text.find("Checked"), String::npos) << text;
  TSDCCheckBox read(nullptr);
  ReadInto(WrittenBytes(FBox), &read);
  EXPECT_EQ(read.State(), cbGrayed);
  EXPECT_EQ(read.Font3D()->Style(), tdShadow);
}

// Check boxes and radio buttons refer to a default list by its signature
// and to any other list by name.
TEST(SDCButtonControls, StreamTheirImageList) {
  TSDCImageList own(nullptr);
  own.SetName("Pictures");
  struct Case {
    TSDCCustomImageList* list;
    const char* written;
    const char* absent;
  } cases[] = {{SDCCont::DefaultContainer()->ImageList(), "Internal = 'SDCIML30'", "ImageList ="},
               {&own, "ImageList = Pictures", "Internal"}};
  // Each list is set on a check box and then on a radio button. Each written text must hold the
  // expected entry and lack the other form.
  for (const Case& c : cases) {
    TSDCCheckBox box(nullptr);
    TSDCRadioButton radio(nullptr);
    for (TSDCButtonControl* control : std::initializer_list<TSDCButtonControl*>{&box, &radio}) {
      control->SetName("Control");
      control->SetImageList(c.list);
      const String text = WrittenText(control);
      EXPECT_NE(text.find(c.written), String::npos) << text;
      EXPECT_EQ(text.find(c.absent), String::npos) << text;
    }
  }
  TSDCCheckBox box(nullptr), read(nullptr);
  TSDCRadioButton radio(nullptr), readRadio(nullptr);
  box.SetImageList(SDCCont::DefaultContainer()->ImageList());
  radio.SetImageList(SDCCont::DefaultContainer()->ImageList());
  // Reading back resolves the signature to the default container's list for both kinds of control.
  EXPECT_EQ(ReadInto(WrittenBytes(&box), &read)->ImageList(), SDCCont::DefaultContainer()->ImageList());
  EXPECT_EQ(ReadInto(WrittenBytes(&radio), &readRadio)->ImageList(), SDCCont::DefaultContainer()->ImageList());
}

TEST(SDCButtonControls, CheckedFollowsTheAction) {
  TAction action(nullptr);
  action.SetChecked(true);
  TSDCCheckBox box(nullptr);
  int changes = 0;
  box.OnChange = [&](TObject*) { ++changes; };
  // Linking the action copies its checked state, which is the first change; unchecking the action
  // is the second.
  box.SetAction(&action);
  EXPECT_TRUE(box.Checked());
  action.SetChecked(false);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(changes, 2);
  // Grayed is not checked, so a grayed box still agrees with an unchecked
  // action and follows it.
  box.SetState(cbGrayed);
  action.SetChecked(true);
  EXPECT_EQ(box.State(), cbChecked);
}

// A handler may free its check control however the control changes: from
// code, from the focus coming, Space or its accelerator. Nothing of it is
// touched afterwards (the sanitizer build sees any such read).
TEST(SDCButtonControls, AHandlerMayFreeItsControlWhateverChangesIt) {
  enum TWay { Code, Focus, Space, Accelerator };
  using TBind = std::function<void(TSDCButtonControl*, TNotifyEvent)>;
  // Each binding puts the freeing handler on one event of the control.
  const TBind onChange = [](TSDCButtonControl* Control, TNotifyEvent Free) { Control->OnChange = std::move(Free); };
  const TBind onClick = [](TSDCButtonControl* Control, TNotifyEvent Free) { Control->OnClick = std::move(Free); };
  const TBind onEnter = [](TSDCButtonControl* Control, TNotifyEvent Free) { Control->OnEnter = std::move(Free); };
  const auto checkBox = [](TForm* Form) -> TSDCButtonControl* { return new TSDCCheckBox(Form); };
  const auto radio = [](TForm* Form) -> TSDCButtonControl* { return new TSDCRadioButton(Form); };
  const auto collapse = [](TForm* Form) -> TSDCButtonControl* { return new TSDCCollapseButton(Form); };
  const struct {
    const char* Name;
    std::function<TSDCButtonControl*(TForm*)> Make;
    TBind Bind;
    TWay Way;
  } cases[] = {
      {"check box OnChange, checked from code", checkBox, onChange, Code},
      {"check box OnChange, Space", checkBox, onChange, Space},
      {"check box OnChange, accelerator", checkBox, onChange, Accelerator},
      {"check box OnEnter, focus", checkBox, onEnter, Focus},
      {"radio button OnClick, checked from code", radio, onClick, Code},
      {"radio button OnClick, focus", radio, onClick, Focus},
      {"radio button OnClick, accelerator", radio, onClick, Accelerator},
      {"radio button OnEnter, focus", radio, onEnter, Focus},
      {"collapse button OnChange, checked from code", collapse, onChange, Code},
      {"collapse button OnChange, Space", collapse, onChange, Space},
  };
  for (const auto& c : cases) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    TSDCButtonControl* control = c.Make(&form);
    control->SetBounds(8, 40, 120, 17);
    control->SetCaption("&Pick");
    control->SetParent(&form);
    form.Show();
    edit->SetFocus();
    bool freed = false;
    c.Bind(control, [&freed](TObject* Sender) {
      // std::exchange returns the old flag, so a second call returns at once and the control is
      // deleted only once.
      if (std::exchange(freed, true)) return;
      delete Sender;
    });
    // Code sets Checked, Focus gives the control the focus, Space focuses it and sends the
    // key-down, and Accelerator sends 'p', which matches &Pick, to the form.
    switch (c.Way) {
      case Code: control->SetChecked(true); break;
      case Focus: control->SetFocus(); break;
      case Space:
        control->SetFocus();
        control->Perform(WM_KEYDOWN, VK_SPACE);
        break;
      case Accelerator: form.Perform(CM_DIALOGCHAR, 'p'); break;
    }
    EXPECT_TRUE(freed) << c.Name;
  }
}

namespace {

// Tells whether the mouse holds the button down, read through StateDown.
bool HeldByTheMouse(TWinControl* Control) { return static_cast<TSDCButtonControl*>(Control)->StateDown(); }

// A check box changes as Space goes down and shows pressed only while the
// mouse holds it; otherwise it takes Space and the mouse as every button does
// (the walk in ButtonHoldWalk.h). A radio button is checked as it takes the
// focus, before any key reaches it, and no later press changes it or clicks.
const TButtonHoldRow CheckBoxHoldRow{"a check box", MakeHeldButton<TSDCCheckBox>, HeldByTheMouse,
                                     TSpaceClicks::GoingDownBeforeKeyDownHandlers, false};

}  // namespace

// Runs the shared hold walk with the check box row.
TEST(SDCCheckBoxHold, SpaceAndTheMouseHoldItAsEveryButton) { WalkButtonHolds({CheckBoxHoldRow}); }

TEST(SDCCheckBoxHoldOnScreen, SpaceHeldOrPressedUnderTheMouseChangesItOnce) {
  // Runs the on-screen form of the walk with the same row.
  WalkButtonHoldsOnScreen({CheckBoxHoldRow});
}
