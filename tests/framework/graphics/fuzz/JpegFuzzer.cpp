// libFuzzer target: arbitrary bytes are read as a JPEG picture and decoded at
// full size, and at an eighth in grayscale. EJPEG is the answer to damaged
// input; anything else (a crash, a hang, an unbounded allocation, a read or
// write outside a buffer) is a find.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Jpeg.h"
#include "framework/core/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TJPEGImage jpeg;
  TStringStream stream(String(reinterpret_cast<const char*>(Data), Size));
  try {
    jpeg.LoadFromStream(&stream);
    jpeg.DIBNeeded();
    jpeg.SetScale(jsEighth);
    jpeg.SetGrayscale(true);
    jpeg.DIBNeeded();
  } catch (const EJPEG&) {
  }
  return 0;
}
