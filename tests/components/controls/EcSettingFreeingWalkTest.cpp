// Every published setting of every control class the set registers, set by
// the program while something that hears of the change frees the control or
// a holder of it (SettingFreeingWalk.h). A tab sheet is the middle of three
// pages, a status pane sits in a status bar.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "components/controls/EcClasses.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcStatus.h"
#include "framework/controls/Forms.h"
#include "tests/support/SettingFreeingWalk.h"

namespace {

void PlaceAmongPages(TEcTabSheet* Sheet, TWinControl* Parent, TCustomForm* Form) {
  auto* pages = new TEcPageControl(Form);
  pages->SetBounds(5, 5, 240, 150);
  pages->SetParent(Parent);
  TEcTabSheet* const each[] = {new TEcTabSheet(Form), Sheet, new TEcTabSheet(Form)};
  const char* const captions[] = {"Mods", "Showrooms", "Settings"};
  for (int i = 0; i < 3; ++i) {
    each[i]->SetCaption(captions[i]);
    each[i]->SetPageControl(pages);
  }
  pages->SetActivePage(Sheet);
}

bool PlaceInOwnHolder(TControl* Instance, TWinControl* Panel, TCustomForm* Form) {
  if (auto* sheet = dynamic_cast<TEcTabSheet*>(Instance)) {
    PlaceAmongPages(sheet, Panel, Form);
    return true;
  }
  if (!dynamic_cast<TEcCustomStatusPane*>(Instance)) return false;
  auto* bar = new TEcStatusBar(Form);
  bar->SetParent(Panel);
  Instance->SetBounds(10, 10, 140, 90);
  Instance->SetParent(bar);
  return true;
}

std::vector<const TMetaClass*> ControlClasses() { return testing_support::ControlClassesAmong(EcClasses()); }

class EcSettingFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(EcSettingFreeingWalk, ASettingEndsWithoutReadingWhatAHandlerOfItsChangeFreed) {
  EXPECT_GT(testing_support::WalkFreeingSettings(ControlClasses()[GetParam()], {}, PlaceInOwnHolder), 0)
      << "no setting reached a handler";
}

String ClassCaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + ControlClasses()[Info.param]->ClassName();
}

INSTANTIATE_TEST_SUITE_P(EachClass, EcSettingFreeingWalk, testing::Range<std::size_t>(0, ControlClasses().size()),
                         ClassCaseName);

}  // namespace
