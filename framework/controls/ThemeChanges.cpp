#include "framework/controls/ThemeChanges.h"

#include "framework/controls/Forms.h"

namespace {

void NotifyWindowTree(TWinControl* Control) {
  if (!Control->HandleAllocated()) return;
  Control->Perform(WM_THEMECHANGED);
  for (int i = 0; i < Control->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(Control->Controls(i))) NotifyWindowTree(child);
}

}  // namespace

void BroadcastThemeChanged() {
  for (int i = 0; i < Screen->FormCount(); ++i) NotifyWindowTree(Screen->Forms(i));
}
