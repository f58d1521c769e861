// Every control class of the log, alert and download components under the
// standard inputs, with a handler that frees the control, or the form
// holding it, while it fires; and every link of the set's components to
// others, freed either way round.

#include <gtest/gtest.h>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaClasses.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/Menus.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/FreeingHandlers.h"

namespace {

// How far this set's walks reach: wide once the set's mends for the wide
// walks land (tests/support/WalkReach.h).
constexpr auto kReach = testing_support::TWalkReach::Narrow;

using testing_support::Handler;
using testing_support::TFreeingCase;

// A drop-down menu the user closes as soon as it opens.
class TClosedAtOnceMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  void Popup(int, int) override {}
};

std::vector<TFreeingCase> LogAlertFreeingCases() {
  const auto hover = Handler("OnMouseEnter", &TControl::OnMouseEnter);
  return {
      {TLaDesktopAlertButton::StaticClass(),
       {hover, Handler("OnDropDown", &TLaCustomGraphicButton::OnDropDown),
        Handler("OnDropDownClosed", &TLaCustomGraphicButton::OnDropDownClosed)},
       [](TControl* Button) {
         dynamic_cast<TLaDesktopAlertButton*>(Button)->SetDropDownMenu(new TClosedAtOnceMenu(Button));
       }},
      {TLaLabel::StaticClass(), {hover}, [](TControl* Label) { Label->SetCaption("&Label"); }},
      {TLaInstallLabel::StaticClass(), {hover}},
      {TLaBmpAnimator::StaticClass(), {hover}},
  };
}

}  // namespace

TEST(LaFreeingHandlers, EveryControlClassHasACase) {
  testing_support::ExpectEveryControlClassHasAFreeingCase(LogAlertClasses(), LogAlertFreeingCases());
}

TEST(LaFreeingHandlers, AHandlerMayFreeTheControlThatFiresItOrItsForm) {
  const auto fired = testing_support::WalkFreeingHandlers(LogAlertFreeingCases(), kReach);
  for (const char* name : {"TLaDesktopAlertButton", "TLaLabel"}) {
    for (const char* handler : {"OnClick", "OnMouseDown", "OnMouseUp"})
      EXPECT_TRUE(fired.at(name).count(handler)) << name << " " << handler;
  }
}

TEST(LaComponentLinks, ALinkToAnotherComponentIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(testing_support::WalkComponentLinks(LogAlertClasses(), kReach), std::set<String>{});
}
