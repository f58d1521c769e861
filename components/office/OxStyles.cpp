/*
 * Maps toolbar schemes to menu schemes, reads the active Windows XP colour scheme, and passes
 * theme-change messages on to an owner's handler before the window's own handling.
 */
#include "components/office/OxStyles.h"

#include "framework/controls/Messages.h"
#include "framework/graphics/Themes.h"

// The Classic, Windows XP and Whidbey toolbar schemes all share the Office XP menu scheme. The
// return after the switch covers a value outside the listed enumerators.
std::optional<TOfficeStyle> MenuStyleOf(TToolBarStyle Style) {
  switch (Style) {
    case TToolBarStyle::bsOffice2003Blue: return TOfficeStyle::osOffice2003Blue;
    case TToolBarStyle::bsOffice2003Silver: return TOfficeStyle::osOffice2003Silver;
    case TToolBarStyle::bsOffice2003Olive: return TOfficeStyle::osOffice2003Olive;
    case TToolBarStyle::bsOffice2003Classic:
    case TToolBarStyle::bsWindowsXP:
    case TToolBarStyle::bsWhidbeyStyle: return TOfficeStyle::osOfficeXP;
    case TToolBarStyle::bsOffice2007Luna: return TOfficeStyle::osOffice2007Luna;
    case TToolBarStyle::bsOffice2007Obsidian: return TOfficeStyle::osOffice2007Obsidian;
    case TToolBarStyle::bsOffice2007Silver: return TOfficeStyle::osOffice2007Silver;
    case TToolBarStyle::bsCustom:
    case TToolBarStyle::bsOfficeXP: return std::nullopt;
  }
  return std::nullopt;
}

int DetectThemeColorScheme() {
  if (!IsThemeActive()) return 0;
  const String name = ThemeServices()->ColorSchemeName();
  if (name == "NormalColor") return 1;
  if (name == "HomeStead") return 2;
  if (name == "Metallic") return 3;
  return 0;
}

// The guard records whether the theme handler freed this window. The message goes on to the base
// handling only while the window is still alive, so the owner hears of WM_THEMECHANGED before
// default processing runs.
void TNotifierWindow::WndProc(TMessage& Message) {
  const TLiveGuard alive(this);
  if (Message.Msg == WM_THEMECHANGED) DoThemeChange();
  if (alive) TWinControl::WndProc(Message);
}

void TNotifierWindow::DoThemeChange() {
  Fire(FOnThemeChange, this);
}
