// Every control class of the settings set under the standard inputs, with a
// handler that frees the control, or the form holding it, while it fires;
// and every link between the set's components, freed either way round.

#include <gtest/gtest.h>

#include "components/settings/SDCButton.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCClasses.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "support/ComponentLinks.h"
#include "support/FreeingHandlers.h"

namespace {

// How far this set's walks reach: wide once the set's mends for the wide
// walks land (tests/support/WalkReach.h).
constexpr auto kReach = testing_support::TWalkReach::Narrow;

using testing_support::Handler;
using testing_support::TFreeingCase;

void Caption(TControl* Control) { Control->SetCaption("&Pick"); }

std::vector<TFreeingCase> SettingsFreeingCases() {
  const auto change = Handler("OnChange", &TSDCButtonControl::OnChange);
  return {
      {TSDCButton::StaticClass(), {}, Caption},
      {TSDCCheckBox::StaticClass(), {change}, Caption},
      {TSDCRadioButton::StaticClass(), {}, Caption},
      {TSDCProgressBar::StaticClass()},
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

TEST(SDCFreeingHandlers, AHandlerMayFreeTheSettingsControlThatFiresItOrItsForm) {
  const auto fired = testing_support::WalkFreeingHandlers(SettingsFreeingCases(), kReach);
  // The walk reaches the handlers of the ordinary paths.
  for (const char* name : {"TSDCButton", "TSDCCheckBox", "TSDCRadioButton", "TSDCCommandLinkButton"})
    EXPECT_TRUE(fired.at(name).count("OnClick")) << name;
  for (const char* name : {"TSDCCheckBox", "TSDCRadioButton", "TSDCCollapseButton"}) {
    for (const char* handler : {"OnEnter", "OnExit", "OnKeyDown"})
      EXPECT_TRUE(fired.at(name).count(handler)) << name << " " << handler;
  }
}

TEST(SDCComponentLinks, ALinkToASettingsComponentIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(testing_support::WalkComponentLinks(SettingsClasses(), kReach), std::set<String>{});
}
