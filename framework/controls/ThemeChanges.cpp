#include "framework/controls/ThemeChanges.h"

#include "framework/controls/Forms.h"

void NotifyThemeChangedBelow(TWinControl* Parent) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i))) children.push_back(child);
  const std::vector<TLiveGuard> present = GuardsOf(children);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (present[i] && children[i]->HandleAllocated()) children[i]->Perform(WM_THEMECHANGED);
    if (present[i]) NotifyThemeChangedBelow(children[i]);
  }
}

void BroadcastThemeChanged() {
  std::vector<TCustomForm*> forms;
  for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
  const std::vector<TLiveGuard> present = GuardsOf(forms);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (!present[i] || !forms[i]->HandleAllocated()) continue;
    forms[i]->Perform(WM_THEMECHANGED);
    if (present[i]) NotifyThemeChangedBelow(forms[i]);
  }
}
