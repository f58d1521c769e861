/*
 * Sends the theme notice down the window tree, each parent before its children. Each step is
 * guarded, so a handler that frees a control ends the walk below that control.
 */
#include "framework/controls/ThemeChanges.h"

#include "framework/controls/Forms.h"

void NotifyThemeChangedBelow(TWinControl* Parent) {
  // The children are copied first, because a handler may add or remove controls while they are
  // walked.
  std::vector<TWinControl*> children;
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i))) children.push_back(child);
  ForEachLiving(children, [](TWinControl* child) {
    const TLiveGuard alive(child);
    if (child->HandleAllocated()) child->Perform(WM_THEMECHANGED);
    // A child without a window is still walked, and each of its descendants is checked for a
    // window of its own.
    if (alive) NotifyThemeChangedBelow(child);
  });
}

void BroadcastThemeChanged() {
  std::vector<TCustomForm*> forms;
  for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
  ForEachLiving(forms, [](TCustomForm* form) {
    // A form without a window is skipped together with all its controls.
    if (!form->HandleAllocated()) return;
    const TLiveGuard alive(form);
    form->Perform(WM_THEMECHANGED);
    if (alive) NotifyThemeChangedBelow(form);
  });
}
