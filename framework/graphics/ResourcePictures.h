#pragma once
// Framework-internal: the program's own pictures, drawn by code, registered
// as resources under the names the components look them up by.

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GraphicsLayer.h"

void RegisterProgramPictures();
// Paints a stock icon (IDI_*) of Size x Size on clFuchsia; false for an
// unknown id.
bool PaintStockIcon(TBitmap& Picture, int Id, int Size);
