/*
 * Exercises TSDCRadioButton grouping, clicks, focus, glyph strips and the panel's background
 * painting. Grouping is by parent: checking a radio unchecks only radios sharing its parent, so
 * the panel's checked radio is unaffected. Clicks are recorded through OnClick into FClicked. The
 * tests compare FClicked to learn which radios fired their handler.
 */
#include "components/settings/SDCRadioButton.h"

#include <gtest/gtest.h>

#include "SDCPaintProbe.h"
#include "components/settings/SDCCustomPanel.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdEdits.h"

namespace {

// TProbeRadio makes the protected RebuildGlyphs public, so a test can force the glyph strip to be
// built.
class TProbeRadio : public TSDCRadioButton {
public:
  using TSDCRadioButton::TSDCRadioButton;
  using TSDCButtonControl::RebuildGlyphs;
};

// Three radio buttons on a form and one on a panel, an edit focused first.
class SDCRadioButtons : public TSDCPaintTest {
protected:
  void SetUp() override {
    TSDCPaintTest::SetUp();
    FForm = std::make_unique<TForm>(nullptr);
    FEdit = new TEdit(FForm.get());
    FEdit->SetParent(FForm.get());
    for (int i = 0; i < 3; ++i) FRadios[i] = Add(FForm.get(), 30 + 20 * i);
    auto* panel = new TSDCCustomPanel(FForm.get());
    panel->SetBounds(150, 0, 120, 60);
    panel->SetParent(FForm.get());
    FOther = Add(panel, 4);
    FOther->SetChecked(true);
    FForm->Show();
    FEdit->SetFocus();
    // The handlers are attached last, so the setup's SetChecked on the panel radio and the initial
    // focus never reach FClicked. Only the three form radios are hooked.
    for (TProbeRadio* radio : FRadios) radio->OnClick = [this](TObject* Sender) { FClicked.push_back(Sender); };
  }
  void TearDown() override {
    // The form owns every radio, the edit and the panel, so resetting it frees them all before the
    // base fixture tears down.
    FForm.reset();
    TSDCPaintTest::TearDown();
  }
  TProbeRadio* Add(TWinControl* Parent, int Top) {
    // The form is the owner whatever the parent is, so the panel's radio is freed with the form
    // too.
    auto* radio = new TProbeRadio(FForm.get());
    radio->SetBounds(8, Top, 100, 17);
    radio->SetCaption("&Radio");
    radio->SetParent(Parent);
    return radio;
  }

  std::unique_ptr<TForm> FForm;
  TEdit* FEdit = nullptr;
  TProbeRadio* FRadios[3] = {};
  TProbeRadio* FOther = nullptr;
  std::vector<TObject*> FClicked;
};

}  // namespace

TEST_F(SDCRadioButtons, CheckingOneUnchecksItsSiblingsOnly) {
  // Checking radio 1 unchecks radio 0 without firing radio 0's handler again. Only radios becoming
  // checked appear in FClicked.
  FRadios[0]->SetChecked(true);
  FRadios[1]->SetChecked(true);
  EXPECT_FALSE(FRadios[0]->Checked());
  EXPECT_TRUE(FRadios[1]->Checked());
  EXPECT_FALSE(FRadios[2]->Checked());
  EXPECT_TRUE(FOther->Checked());
  EXPECT_EQ(FClicked, (std::vector<TObject*>{FRadios[0], FRadios[1]}));
}

TEST_F(SDCRadioButtons, AClickChecksOnceAndFocusingChecks) {
  // A press followed by a release must check the radio and fire OnClick exactly once.
  FRadios[2]->Perform(WM_LBUTTONDOWN, 0, PointToLParam({3, 3}));
  FRadios[2]->Perform(WM_LBUTTONUP, 0, PointToLParam({3, 3}));
  EXPECT_TRUE(FRadios[2]->Checked());
  EXPECT_EQ(FClicked, (std::vector<TObject*>{FRadios[2]}));
  FRadios[0]->SetFocus();
  EXPECT_TRUE(FRadios[0]->Checked());
  // Focus checks a radio, but not when it is read-only.
  FRadios[1]->SetReadOnly(true);
  FRadios[1]->SetFocus();
  EXPECT_FALSE(FRadios[1]->Checked());
}

TEST_F(SDCRadioButtons, UncheckingTheFocusedButtonClearsTheActiveControl) {
  FRadios[0]->SetFocus();
  ASSERT_EQ(FForm->ActiveControl(), FRadios[0]);
  FRadios[0]->SetChecked(false);
  EXPECT_EQ(FForm->ActiveControl(), nullptr);
}

TEST_F(SDCRadioButtons, StripsAndCells) {
  FRadios[0]->RebuildGlyphs();
  ASSERT_NE(FRadios[0]->GlyphStrip(), nullptr);
  // The strip is 52 by 13, and making the radio flat doubles its width to 104.
  EXPECT_EQ(FRadios[0]->GlyphStrip()->Width(), 52);
  EXPECT_EQ(FRadios[0]->GlyphStrip()->Height(), 13);
  FRadios[0]->SetFlat(true);
  FRadios[0]->RebuildGlyphs();
  EXPECT_EQ(FRadios[0]->GlyphStrip()->Width(), 104);
  FRadios[1]->SetChecked(true);
  FRadios[1]->SetEnabled(false);
  // A checked, disabled radio uses cell 3, while the overload with argument 1 gives cell 1.
  EXPECT_EQ(FRadios[1]->GlyphIndex(), 3);
  EXPECT_EQ(FRadios[1]->GlyphIndex(1), 1);
}

TEST_F(SDCRadioButtons, APanelWithoutProviderPaintsNoBackground) {
  TSDCCustomPanel panel(nullptr);
  TBitmap target(10, 10);
  // With no background provider, PaintBackgroundTo reports false.
  EXPECT_FALSE(panel.PaintBackgroundTo(target.Canvas(), Rect(0, 0, 10, 10), TPoint{}));
}
