#pragma once
// What the system-information components ask of the display. It needs the
// GUI side of Qt, so it lives beside the canvas rather than with the other
// system queries.

#include "framework/graphics/GraphicsLayer.h"

// Bits per pixel of the primary screen; 32 while no GUI is up.
int DisplayColorDepth();
