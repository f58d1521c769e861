// libFuzzer target: arbitrary bytes are read as a BMP file. A bitmap that
// loads is saved, read back and saved again, which must give the same bytes.
// "Bitmap image is not valid" is the answer to damaged input; anything else
// (a crash, a hang, an unbounded allocation, a read outside a buffer, a second
// save that differs) is a find.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/graphics/Bitmaps.h"
#include "framework/core/Streams.h"

namespace {

// Larger bitmaps are not saved, so that each run stays short.
constexpr std::int64_t kMaxSavedPixels = 1 << 20;

String Saved(const TBitmap& Bitmap) {
  TMemoryStream stream;
  Bitmap.SaveToStream(&stream);
  return String(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

void Load(TBitmap& Bitmap, const String& Bytes) {
  TStringStream stream(Bytes);
  Bitmap.LoadFromStream(&stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TBitmap bitmap;
  try {
    Load(bitmap, String(reinterpret_cast<const char*>(Data), Size));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (bitmap.Empty() || std::int64_t{bitmap.Width()} * bitmap.Height() > kMaxSavedPixels) return 0;
  const String saved = Saved(bitmap);
  TBitmap copy;
  Load(copy, saved);
  if (Saved(copy) != saved) {
    std::fprintf(stderr, "a saved bitmap reads back differently\n");
    std::abort();
  }
  return 0;
}
