// The simulator's labels and combo box under the standard inputs, with a
// handler that frees the control, or the form holding it, while it fires;
// and their links to other components, undone whichever end goes first.

#include <gtest/gtest.h>

#include "components/simfiles/NxClasses.h"
#include "components/simfiles/NxComboBox.h"
#include "components/simfiles/NxLabel.h"
#include "components/simfiles/NxURLLabel.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/FreeingHandlers.h"

namespace {

// How far this set's walks reach: wide once the set's mends for the wide
// walks land (tests/support/WalkReach.h).
constexpr auto kReach = testing_support::TWalkReach::Narrow;

using testing_support::Handler;
using testing_support::TFreeingCase;

std::vector<TFreeingCase> SimFilesFreeingCases() {
  return {
      {TNxLabel::StaticClass()},
      {TNxURLLabel::StaticClass()},
      {TNxComboBox::StaticClass(),
       {Handler("OnChange", &TCustomComboBox::OnChange), Handler("OnSelect", &TCustomComboBox::OnSelect)},
       [](TControl* Combo) { dynamic_cast<TNxComboBox*>(Combo)->Items()->SetText("Alpha\nBeta\nGamma\n"); }},
  };
}

}  // namespace

TEST(NxFreeingHandlers, EveryControlClassOfTheSetHasACase) {
  testing_support::ExpectEveryControlClassHasAFreeingCase(SimFilesClasses(), SimFilesFreeingCases());
}

TEST(NxFreeingHandlers, AHandlerMayFreeTheControlThatFiresItOrItsForm) {
  const auto fired = testing_support::WalkFreeingHandlers(SimFilesFreeingCases(), kReach);
  EXPECT_TRUE(fired.at("TNxLabel").count("OnClick"));
  EXPECT_TRUE(fired.at("TNxComboBox").count("OnKeyDown"));
}

TEST(NxComponentLinks, ALinkIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(testing_support::WalkComponentLinks(SimFilesClasses(), kReach), std::set<String>{});
}
