// libFuzzer target: arbitrary bytes are read as an icon file, and an icon
// that loads is drawn at a small and a large size and saved. "Icon image is
// not valid" is the answer to damaged input; anything else (a crash, a hang,
// an unbounded allocation, a read outside a buffer) is a find.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Bitmaps.h"
#include "framework/core/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TIcon icon;
  TStringStream stream(String(reinterpret_cast<const char*>(Data), Size));
  try {
    icon.LoadFromStream(&stream);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TBitmap target;
  target.SetSize(48, 48);
  target.Canvas()->StretchDraw(Rect(0, 0, 16, 16), &icon);
  target.Canvas()->StretchDraw(Rect(0, 0, 48, 48), &icon);
  TMemoryStream saved;
  icon.SaveToStream(&saved);
  return 0;
}
