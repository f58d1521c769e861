// Every control class of the settings set under the standard inputs, with a
// handler that frees the control, or the form holding it, while it fires;
// and every link between the set's components, freed either way round.

#include <gtest/gtest.h>

#include "components/settings/SDCButton.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCClasses.h"
#include "components/settings/SDCCustomControl.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "framework/controls/GuiTest.h"
#include "support/ComponentLinks.h"
#include "support/FreeingHandlers.h"

namespace {

using testing_support::Handler;
using testing_support::TFreeingCase;

void Caption(TControl* Control) { Control->SetCaption("&Pick"); }

// The base of the set's controls, flat and a tab stop, so that the focus
// and the pointer coming and going draw its frames.
void FlatTabStop(TControl* Control) {
  auto* control = dynamic_cast<TSDCCustomControl*>(Control);
  control->SetFlat(true);
  control->SetTabStop(true);
}

// The focus comes to the control and leaves it by Tab, and the pointer
// passes over it, the notices each posts handled in turn.
std::vector<testing_support::TFreeingInput> FocusAndPointerInputs() {
  return {{"the focus coming and going",
           [](TControl* Control) {
             const TLiveGuard alive(Control);
             dynamic_cast<TWinControl*>(Control)->SetFocus();
             GuiTest::ProcessEvents();
             if (alive) GuiTest::PressKey(VK_TAB);
             GuiTest::ProcessEvents();
           }},
          {"the pointer passing over it", [](TControl* Control) {
             const TLiveGuard alive(Control);
             GuiTest::MouseMove(Control, {Control->Width() / 2, Control->Height() / 2});
             GuiTest::ProcessEvents();
             if (alive) GuiTest::MouseMove(Control, {Control->Width() + 300, Control->Height() + 80});
             GuiTest::MouseLeaveAll();
             GuiTest::ProcessEvents();
           }}};
}

std::vector<TFreeingCase> SettingsFreeingCases() {
  const auto change = Handler("OnChange", &TSDCButtonControl::OnChange);
  return {
      {TSDCButton::StaticClass(), {}, Caption},
      {TSDCCheckBox::StaticClass(), {change}, Caption},
      {TSDCRadioButton::StaticClass(), {}, Caption},
      {TSDCProgressBar::StaticClass()},
      // The base class, not registered: made directly.
      {nullptr,
       {Handler("OnMouseEnter", &TSDCCustomControl::OnMouseEnter), Handler("OnMouseExit", &TSDCCustomControl::OnMouseExit),
        Handler("OnFocusGained", &TSDCCustomControl::OnFocusGained),
        Handler("OnFocusLost", &TSDCCustomControl::OnFocusLost)},
       FlatTabStop, [] { return static_cast<TControl*>(new TSDCCustomControl(nullptr)); }, {},
       FocusAndPointerInputs()},
      // Made only by the task dialog, so not registered; made directly.
      {nullptr, {}, Caption, [] { return static_cast<TControl*>(new TSDCCommandLinkButton(nullptr)); }},
      {nullptr, {change}, Caption, [] { return static_cast<TControl*>(new TSDCCollapseButton(nullptr)); }},
      {nullptr,
       {Handler("OnLinkClick", &TSDCTaskLinkLabel::OnLinkClick)},
       [](TControl* Label) {
         auto* links = dynamic_cast<TSDCTaskLinkLabel*>(Label);
         links->SetLinksEnabled(true);
         links->SetCaption("<a href=\"file:///tmp/trace.txt\">The log of the last run of the simulator</a>");
       },
       [] { return static_cast<TControl*>(new TSDCTaskLinkLabel(nullptr)); }},
  };
}

}  // namespace

TEST(SDCFreeingHandlers, EverySettingsControlClassHasACase) {
  testing_support::ExpectEveryControlClassHasAFreeingCase(SettingsClasses(), SettingsFreeingCases());
}

// The handlers of the ordinary paths the walk must reach, per class.
std::set<String> OrdinaryReach(const String& ClassName) {
  std::set<String> reach;
  if (ClassName != "TSDCProgressBar" && ClassName != "TSDCCollapseButton" && ClassName != "TSDCTaskLinkLabel")
    reach.insert("OnClick");
  if (ClassName == "TSDCCheckBox" || ClassName == "TSDCRadioButton" || ClassName == "TSDCCollapseButton")
    reach.insert({"OnEnter", "OnExit", "OnKeyDown"});
  return reach;
}

// One test per case, so that the walk's rows run in parallel.
class SDCFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(SDCFreeingWalk, AHandlerMayFreeTheSettingsControlThatFiresItOrAnyOfItsHolders) {
  const auto fired = testing_support::WalkFreeingHandlers({SettingsFreeingCases()[GetParam()]});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired)
    for (const String& handler : OrdinaryReach(className))
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
}

String CaseName(const testing::TestParamInfo<std::size_t>& Info) {
  const TMetaClass* cls = SettingsFreeingCases()[Info.param].Class;
  return std::to_string(Info.param) + (cls ? "_" + cls->ClassName() : "");
}

INSTANTIATE_TEST_SUITE_P(EachCase, SDCFreeingWalk, testing::Range<std::size_t>(0, SettingsFreeingCases().size()),
                         CaseName);

// The same classes and inputs, with a handler that sets its own event to
// another handler, freeing what it captured, and then reads its captures:
// the event must be fired from a copy that lives through the call.
class SDCReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(SDCReplacingWalk, AHandlerMaySetItsOwnEventWhileItRuns) {
  const auto fired = testing_support::WalkReplacingHandlers({SettingsFreeingCases()[GetParam()]});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired)
    for (const String& handler : OrdinaryReach(className))
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
}

INSTANTIATE_TEST_SUITE_P(EachCase, SDCReplacingWalk, testing::Range<std::size_t>(0, SettingsFreeingCases().size()),
                         CaseName);

TEST(SDCComponentLinks, ALinkToASettingsComponentIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(testing_support::WalkComponentLinks(SettingsClasses()), std::set<String>{});
}
