// libFuzzer target: arbitrary bytes are read as a Windows program's version
// resource. Finding none is an answer; a crash, a hang, an unbounded
// allocation or a read outside the file is a find. Whatever was read must
// answer its queries, and reading the same bytes again must give the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/core/FileVersionInfo.h"

namespace {

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "%s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const String bytes(reinterpret_cast<const char*>(Data), Size);
  TFileVersionResource first, second;
  TStringStream a(bytes), b(bytes);
  const bool read = first.LoadFromStream(&a);
  Check(second.LoadFromStream(&b) == read, "the same bytes read differently");
  if (!read) {
    Check(first.Translations().empty() && !first.FixedFileInfo(), "a refused file left something behind");
    return 0;
  }
  for (const TVersionTranslation& t : first.Translations()) {
    const String table = Format("%.4x%.4x", {static_cast<int>(t.Language), static_cast<int>(t.CodePage)});
    Check(first.StringValue(table, "FileVersion") == second.StringValue(table, "FileVersion"),
          "a value reads differently");
  }
  return 0;
}
