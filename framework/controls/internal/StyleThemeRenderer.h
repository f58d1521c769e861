#pragma once
// Framework-internal: theme parts painted and measured by the platform's
// widget style. The controls layer installs it for the theme services.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"
#include "framework/graphics/internal/ThemeRenderer.h"

TThemePartRenderer* StyleThemeRenderer();
