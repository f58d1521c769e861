#pragma once
// Switches the visual themes on or off for one test and back on (the
// default) when it ends, even when the test fails half-way.

#include "framework/graphics/Themes.h"

class TScopedThemes {
public:
  explicit TScopedThemes(bool Enabled) { ThemeServices()->SetThemesEnabled(Enabled); }
  ~TScopedThemes() { ThemeServices()->SetThemesEnabled(true); }
  TScopedThemes(const TScopedThemes&) = delete;
  TScopedThemes& operator=(const TScopedThemes&) = delete;
};
