// Every published setting of every control class of the framework, set by
// the program while something that hears of the change frees the control or
// a holder of it (SettingFreeingWalk.h).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/controls/ControlClasses.h"
#include "framework/controls/Controls.h"
#include "tests/support/SettingFreeingWalk.h"

namespace {

std::vector<const TMetaClass*> ControlClasses() { return testing_support::ControlClassesAmong(FrameworkControlClasses()); }

class FrameworkSettingFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(FrameworkSettingFreeingWalk, ASettingEndsWithoutReadingWhatAHandlerOfItsChangeFreed) {
  EXPECT_GT(testing_support::WalkFreeingSettings(ControlClasses()[GetParam()], {}), 0)
      << "no setting reached a handler";
}

String ClassCaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + ControlClasses()[Info.param]->ClassName();
}

INSTANTIATE_TEST_SUITE_P(EachClass, FrameworkSettingFreeingWalk, testing::Range<std::size_t>(0, ControlClasses().size()),
                         ClassCaseName);

}  // namespace
