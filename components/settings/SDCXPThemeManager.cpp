#include "components/settings/SDCXPThemeManager.h"

#include <memory>

#include "components/settings/SDCApplication.h"
#include "framework/controls/Messages.h"
#include "framework/core/ScopeGuard.h"

// Re-applying tells every form of the change, and what their windows do
// with it may free this manager.
void TSDCXPThemeManager::WndProc(TMessage& Message) {
  const TLiveGuard alive(this);
  if (Message.Msg == WM_CREATE) {
    SDCApplication()->ResetThemedDrawing();
  } else if (Message.Msg == WM_THEMECHANGED && !FReapplying && SDCApplication()->ThemedDrawing()) {
    const TScopeExit done([this, &alive] {
      if (alive) FReapplying = false;
    });
    FReapplying = true;
    SDCApplication()->SetThemedDrawing(false);
    SDCApplication()->SetThemedDrawing(true);
  }
  if (alive) TSDCWndProcComponent::WndProc(Message);
}

namespace SDCXPThemeManager {

namespace {

const std::unique_ptr<TSDCXPThemeManager> GlobalManager = std::make_unique<TSDCXPThemeManager>(nullptr);

}  // namespace

TSDCXPThemeManager* GlobalThemeManager() { return GlobalManager.get(); }

}  // namespace SDCXPThemeManager
