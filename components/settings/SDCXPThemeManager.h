#pragma once
// Re-applies the settings components' themed drawing when the desktop's
// theme changes. One global manager exists from start-up to the end of the
// process; it has no owner, so it hooks no window.

#include "components/settings/SDCWndProcComponent.h"

class TSDCXPThemeManager : public TSDCWndProcComponent {
public:
  using TSDCWndProcComponent::TSDCWndProcComponent;

protected:
  // WM_CREATE resets the themed drawing to the desktop's state; a theme
  // change turns it off and on again while it is on. Every message then goes
  // on to the owner, whose window would be dead otherwise.
  void WndProc(TMessage& Message) override;

private:
  // Turning the themed drawing off and on tells every form of the theme
  // change again, this manager's owner too: those notices are its own echo.
  bool FReapplying = false;
};

namespace SDCXPThemeManager {

// The global manager, made at start-up.
TSDCXPThemeManager* GlobalThemeManager();

}  // namespace SDCXPThemeManager
