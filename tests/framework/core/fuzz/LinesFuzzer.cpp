// libFuzzer target: arbitrary bytes are read as a text file line by line, as
// the mod scan reads an RFM file, with a short and a long line limit. The
// lines given must be the file's lines split at CR LF, LF or CR, without
// those longer than the limit, in their order; anything else (a crash, a
// hang, a read outside a buffer, a line that differs) is a find.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/core/FileSystem.h"
#include "framework/core/Streams.h"
#include "support/FuzzInputFile.h"

namespace {

// The lines as a plain reading of the whole text splits them.
std::vector<String> ExpectedLines(const String& Text, std::size_t MaxLength) {
  std::vector<String> lines;
  String line;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    if (line.size() <= MaxLength) lines.push_back(line);
    line.clear();
  }
  if (!line.empty() && line.size() <= MaxLength) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const fuzz_support::TInputFile file("input.rfm");
  const String name = file.Write(Data, Size);
  const String text(reinterpret_cast<const char*>(Data), Size);
  for (const std::size_t limit : {std::size_t(8), std::size_t(64 * 1024)}) {
    TFileStream stream(name, fmOpenRead);
    std::vector<String> lines;
    ReadFileLines(stream, limit, [&](const String& Line) {
      lines.push_back(Line);
      return true;
    });
    if (lines != ExpectedLines(text, limit)) {
      std::fprintf(stderr, "the lines differ from the text's with a limit of %zu\n", limit);
      std::abort();
    }
  }
  return 0;
}
