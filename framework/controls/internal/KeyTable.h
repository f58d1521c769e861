#pragma once
// Internal to the framework: the one table between Qt's keys and the
// framework's virtual-key codes.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

// The virtual-key code of a Qt key (Qt::Key), 0 when there is none.
int VirtualKeyFromQtKey(int QtKey);
// The Qt key of a virtual-key code, 0 when there is none.
int QtKeyFromVirtualKey(int VirtualKey);
