/*
 * Builds the stage a freeing handler works on. The constructor fixes the form, the instance and
 * the chain of holders; Free hands out a handler that deletes one holder at most once; the
 * destructor disarms, lets pending events run, and then deletes whatever form is left.
 */
#include "support/FreeingStage.h"

#include "framework/controls/GuiTest.h"

namespace testing_support {

TFreeingStage::TFreeingStage(TCustomForm* OwnForm, const std::function<TControl*(TCustomForm* Form)>& PlaceOnForm) {
  if (OwnForm) {
    FForm = OwnForm;
    FInstance = OwnForm;
    FForm->SetBounds(40, 40, 320, 200);
  } else {
    FForm = new TForm(nullptr);
    FForm->SetBounds(40, 40, 320, 200);
    FInstance = PlaceOnForm(FForm);
  }
  // Climbs Parent() from the instance, so index 0 is the instance and the top ancestor (the form)
  // is last; a form instance gives a single holder.
  for (TControl* holder = FInstance; holder; holder = holder->Parent()) FHolders.push_back(holder);
}

TFreeingStage::~TFreeingStage() {
  FArmed = false;
  GuiTest::ProcessEvents();
  delete FForm;  // with the instance, when the handler did not free it
  GuiTest::ProcessEvents();
}

void TFreeingStage::Show() {
  FForm->Show();
  GuiTest::ProcessEvents();
}

std::function<void()> TFreeingStage::Free(int Target) {
  return [this, Target] {
    if (!FArmed || FFired) return;
    FFired = true;
    TControl* holder = FHolders[Target];
    // Clearing FForm when the form itself is freed keeps the destructor from deleting it a second
    // time.
    if (holder == FForm) FForm = nullptr;
    delete holder;
  };
}

}  // namespace testing_support
