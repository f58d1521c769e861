// libFuzzer target: arbitrary bytes are read as a desktop settings daemon's
// block. An answer is an integer or none; anything else (a crash, a hang, a
// read outside the block) is a find. A block that answers for a name must
// answer the same with bytes added after it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/graphics/XSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string block(reinterpret_cast<const char*>(Data), Size);
  for (const char* name : {"Xft/Antialias", "Gtk/EnableAnimations", ""}) {
    const std::optional<int> value = XSettingsInteger(block, name);
    if (value && XSettingsInteger(block + std::string(16, '\xFF'), name) != value) {
      std::fprintf(stderr, "bytes after the block changed the answer for %s\n", name);
      std::abort();
    }
  }
  return 0;
}
