#pragma once
// What a window asks of the window manager through _MOTIF_WM_HINTS, read
// from the X server of the virtual display as a window manager reads it.
// Kept apart from the tests, as the X headers' macros clash with the test
// framework's names.

#include <optional>
#include <string>

struct TMotifHints {
  unsigned long Functions = 0;    // MWM_FUNC_* the window allows
  unsigned long Decorations = 0;  // MWM_DECOR_* it asks to be drawn
  bool MinimizeButton() const { return (Decorations & 32) != 0; }
  bool MaximizeButton() const { return (Decorations & 64) != 0; }
  bool MayMinimize() const { return (Functions & 8) != 0; }
  bool MayMaximize() const { return (Functions & 16) != 0; }
  bool MayClose() const { return (Functions & 32) != 0; }
};

// The hints of the viewable top-level window titled Title; nothing when no
// such window, or no hints, are there.
std::optional<TMotifHints> MotifHintsOfWindow(const std::string& Title);
