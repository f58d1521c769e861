// Header-only conversions; this unit makes sure the header compiles on its own.
#include "framework/core/internal/QtBridge.h"
