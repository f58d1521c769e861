#pragma once
// The theme-change notice: when the visual style is switched, every window
// hears of it (WM_THEMECHANGED), so controls that keep colours or pictures of
// the old look rebuild them.

#include "framework/controls/ControlsLayer.h"

class TWinControl;

// Sends WM_THEMECHANGED to every form and every windowed control of it whose
// window exists, each parent before its children. The screen does so after
// every change of the theme services' switch.
void BroadcastThemeChanged();
// Sends WM_THEMECHANGED to every windowed descendant of Parent whose window
// exists, each parent before its children. What a window does with the
// notice may free others: those are skipped, and the rest still hear it.
void NotifyThemeChangedBelow(TWinControl* Parent);
