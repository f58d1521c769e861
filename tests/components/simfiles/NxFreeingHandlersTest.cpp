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

// The handler of the ordinary path the walk must reach, per class.
String OrdinaryReach(const String& ClassName) { return ClassName == "TNxComboBox" ? "OnKeyDown" : "OnClick"; }

// One test per case, so that the walk's rows run in parallel.
class NxFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(NxFreeingWalk, AHandlerMayFreeTheControlThatFiresItOrAnyOfItsHolders) {
  const auto fired = testing_support::WalkFreeingHandlers({SimFilesFreeingCases()[GetParam()]});
  ASSERT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired) EXPECT_TRUE(handlers.count(OrdinaryReach(className))) << className;
}

INSTANTIATE_TEST_SUITE_P(EachCase, NxFreeingWalk, testing::Range<std::size_t>(0, SimFilesFreeingCases().size()),
                         [](const testing::TestParamInfo<std::size_t>& Info) {
                           return std::to_string(Info.param) + "_" + SimFilesFreeingCases()[Info.param].Class->ClassName();
                         });

// The same classes and inputs, with a handler that sets its own event to
// another handler, freeing what it captured, and then reads its captures:
// the event must be fired from a copy that lives through the call.
class NxReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(NxReplacingWalk, AHandlerMaySetItsOwnEventWhileItRuns) {
  const auto fired = testing_support::WalkReplacingHandlers({SimFilesFreeingCases()[GetParam()]});
  ASSERT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired) EXPECT_TRUE(handlers.count(OrdinaryReach(className))) << className;
}

INSTANTIATE_TEST_SUITE_P(EachCase, NxReplacingWalk, testing::Range<std::size_t>(0, SimFilesFreeingCases().size()),
                         [](const testing::TestParamInfo<std::size_t>& Info) {
                           return std::to_string(Info.param) + "_" + SimFilesFreeingCases()[Info.param].Class->ClassName();
                         });

TEST(NxComponentLinks, ALinkIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(testing_support::WalkComponentLinks(SimFilesClasses()), std::set<String>{});
}
