// The office walk's reach into handlers that only a class's own inputs fire:
// the data-aware glow button's as its data set moves or as it asks before a
// delete, the pager's caption buttons', a docked toolbar's as it is put
// afloat, and the glow button's paint hooks a subclass overrides. Each handler frees the control or any of its holders while it
// fires, and nothing reads what was freed (the sanitizer build reports any
// read).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPager.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "tests/support/FreeingHandlers.h"

namespace {

using testing_support::Handler;
using testing_support::TFreeingCase;
using testing_support::TFreeingInput;

// A next button bound to an open set of three records, at the first; with
// drEvent, OnGetEnabled has the last word on its state.
void BindToRecords(TControl* Control) {
  auto* button = dynamic_cast<TDBOxGlowButton*>(Control);
  TCustomForm* form = GetParentForm(Control);
  auto* records = new TMemoryDataSet(form);
  records->Records() = {"a", "b", "c"};
  records->Open();
  auto* source = new TDataSource(form);
  source->SetDataSet(records);
  button->SetDBButtonType(TDBGlowButtonType::dbNext);
  TDBBDisableControls disabling = button->DisableControl();
  disabling.Include(TDBBDisableControl::drEvent);
  button->SetDisableControl(disabling);
  button->SetDataSource(source);
}

// The button's set goes to its last record, which disables the button, and
// back to the first. The set lives on the form, which a handler may free.
void MoveToTheEndAndBack(TControl* Control) {
  TDataSet* records = dynamic_cast<TDBOxGlowButton*>(Control)->DataSource()->DataSet();
  const TLiveGuard alive(records);
  records->Last();
  if (alive) records->First();
}

void ClickCaptionButton(TControl* Control, TCaptionButton Which) {
  GuiTest::Click(dynamic_cast<TOxToolBarPager*>(Control)->CaptionButton(Which));
}

// A glow button whose paint hooks, overridden as a subclass does, call out
// to handlers of their own.
class TGlowButtonWithPaintHooks : public TOxGlowButton {
public:
  using TOxGlowButton::TOxGlowButton;
  TNotifyEvent OnPrepareGlyph;
  TNotifyEvent OnPaintOverlay;

protected:
  void PrepareGlyph(TBitmap*) override {
    Fire(OnPrepareGlyph, this);
  }
  void PaintOverlay() override {
    Fire(OnPaintOverlay, this);
  }
};

std::vector<TFreeingCase> OwnHandlerCases() {
  return {
      {TDBOxGlowButton::StaticClass(),
       {Handler("OnEnabledChanged", &TDBOxGlowButton::OnEnabledChanged),
        Handler("OnGetEnabled", &TDBOxGlowButton::OnGetEnabled)},
       BindToRecords,
       {},
       {},
       {{"its data set moving to the end and back", MoveToTheEndAndBack}}},
      // A delete button that asks first: a click asks OnGetConfirm for the
      // question.
      {TDBOxGlowButton::StaticClass(),
       {Handler("OnGetConfirm", &TDBOxGlowButton::OnGetConfirm)},
       [](TControl* Control) {
         BindToRecords(Control);
         auto* button = dynamic_cast<TDBOxGlowButton*>(Control);
         button->SetDBButtonType(TDBGlowButtonType::dbDelete);
         button->SetConfirmAction(true);
       }},
      {TOxGlowButton::StaticClass(),
       {Handler("PrepareGlyph", &TGlowButtonWithPaintHooks::OnPrepareGlyph),
        Handler("PaintOverlay", &TGlowButtonWithPaintHooks::OnPaintOverlay)},
       {},
       [] { return new TGlowButtonWithPaintHooks(nullptr); }},
      {TOxToolBarPager::StaticClass(),
       {Handler("OnCloseButtonClick", &TOxToolBarPager::OnCloseButtonClick),
        Handler("OnMinButtonClick", &TOxToolBarPager::OnMinButtonClick),
        Handler("OnMaxButtonClick", &TOxToolBarPager::OnMaxButtonClick)},
       [](TControl* Pager) {
         dynamic_cast<TOxToolBarPager*>(Pager)->SetCaptionButtons(
             {TCaptionButton::cbMinimize, TCaptionButton::cbMaximize, TCaptionButton::cbClose});
       },
       {},
       {},
       {{"a click on its close button", [](TControl* P) { ClickCaptionButton(P, TCaptionButton::cbClose); }},
        {"a click on its minimize button", [](TControl* P) { ClickCaptionButton(P, TCaptionButton::cbMinimize); }},
        {"a click on its maximize button", [](TControl* P) { ClickCaptionButton(P, TCaptionButton::cbMaximize); }}}},
      {TOxToolBar::StaticClass(),
       {Handler("OnUnDocked", &TOxCustomToolBar::OnUnDocked)},
       {},
       {},
       [](TControl* Bar, TCustomForm* Form) {
         auto* panel = new TOxDockPanel(Form);
         panel->SetParent(Form);
         Bar->SetParent(panel);
       },
       {{"put afloat", [](TControl* Bar) { dynamic_cast<TOxToolBar*>(Bar)->FloatAt(100, 100, true); }}}},
  };
}

// One test per case, so that the rows run in parallel.
class OfficeOwnHandlersFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(OfficeOwnHandlersFreeingWalk, AHandlerOnlyTheClassFiresMayFreeTheControlOrAnyOfItsHolders) {
  const auto fired = testing_support::WalkFreeingHandlers({OwnHandlerCases()[GetParam()]});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
}

String OwnCaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + OwnHandlerCases()[Info.param].Class->ClassName();
}

INSTANTIATE_TEST_SUITE_P(EachCase, OfficeOwnHandlersFreeingWalk,
                         testing::Range<std::size_t>(0, OwnHandlerCases().size()), OwnCaseName);

// The same handlers under the same inputs, each setting its own event to
// another handler and then reading what it captured.
class OfficeOwnHandlersReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(OfficeOwnHandlersReplacingWalk, AHandlerOnlyTheClassFiresMaySetItsOwnEventWhileItRuns) {
  const auto fired = testing_support::WalkReplacingHandlers({OwnHandlerCases()[GetParam()]});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
}

INSTANTIATE_TEST_SUITE_P(EachCase, OfficeOwnHandlersReplacingWalk,
                         testing::Range<std::size_t>(0, OwnHandlerCases().size()), OwnCaseName);

}  // namespace
