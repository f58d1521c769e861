// Image conversion through the framework's FreeImage service.

#include "app/Datamodule.h"

bool TDMod::ConvertImage(const String&, const String&, int, int) { return false; }
