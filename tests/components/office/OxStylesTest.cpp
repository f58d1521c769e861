/*
 * Checks three parts of the Office style code. The first is the table that maps each toolbar
 * colour scheme to a menu scheme, or to none. The second is the colour scheme read from the theme
 * services, and the third is a notifier window that passes on only theme-change messages.
 */
#include "components/office/OxStyles.h"

#include <gtest/gtest.h>

#include "framework/controls/Messages.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/Themes.h"

TEST(OxStyles, EachToolBarSchemeMapsToItsMenuScheme) {
  using B = TToolBarStyle;
  using O = TOfficeStyle;
  // Classic, Windows XP and Whidbey toolbars share the Office XP menu look, while bsCustom and
  // bsOfficeXP map to no menu scheme at all.
  const std::pair<B, std::optional<O>> cases[] = {
      {B::bsOffice2003Blue, O::osOffice2003Blue},     {B::bsOffice2003Silver, O::osOffice2003Silver},
      {B::bsOffice2003Olive, O::osOffice2003Olive},   {B::bsOffice2003Classic, O::osOfficeXP},
      {B::bsOffice2007Luna, O::osOffice2007Luna},     {B::bsOffice2007Obsidian, O::osOffice2007Obsidian},
      {B::bsWindowsXP, O::osOfficeXP},                {B::bsWhidbeyStyle, O::osOfficeXP},
      {B::bsCustom, std::nullopt},                    {B::bsOffice2007Silver, O::osOffice2007Silver},
      {B::bsOfficeXP, std::nullopt}};
  for (const auto& [toolBar, menu] : cases) EXPECT_EQ(MenuStyleOf(toolBar), menu) << static_cast<int>(toolBar);
}

TEST(OxStyles, ThemeColorSchemeIsBlueWithThemesOnAndNoneWithThemesOff) {
  const bool wasEnabled = ThemeServices()->ThemesEnabled();
  // Restores the theme switch on every exit from the test, so later tests see the setting they
  // started with.
  const TScopeExit restore([&] { ThemeServices()->SetThemesEnabled(wasEnabled); });
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(DetectThemeColorScheme(), 1);
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(DetectThemeColorScheme(), 0);
}

TEST(OxStyles, NotifierWindowReportsThemeChangesOnly) {
  TNotifierWindow window(nullptr);
  int told = 0;
  window.SetOnThemeChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, &window);
    ++told;
  });
  window.Perform(WM_SIZE);
  EXPECT_EQ(told, 0);
  window.Perform(WM_THEMECHANGED);
  EXPECT_EQ(told, 1);
}
