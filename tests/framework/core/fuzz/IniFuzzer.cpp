// libFuzzer target: arbitrary bytes are read as an INI file. The in-memory
// and the on-disk reader must see the same sections and values, the file
// written back must read the same again, and a key written into each section
// must read back. EIniFileException (for a name the text form cannot hold) is
// an answer; anything else (a crash, a hang, a read outside a buffer, a value
// that differs) is a find.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/core/IniFiles.h"
#include "framework/core/Strings.h"
#include "support/FuzzInputFile.h"

namespace {

using TContents = std::vector<std::pair<String, std::vector<String>>>;

// Every section with its "Key=Value" lines, as the reader answers them.
TContents ContentsOf(const TCustomIniFile& Ini) {
  TContents contents;
  TStringList sections;
  Ini.ReadSections(&sections);
  for (int i = 0; i < sections.Count(); ++i) {
    TStringList values;
    Ini.ReadSectionValues(sections[i], &values);
    std::vector<String> lines;
    for (int j = 0; j < values.Count(); ++j) lines.push_back(values[j]);
    contents.emplace_back(sections[i], std::move(lines));
  }
  return contents;
}

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "%s\n", What);
  std::abort();
}

// Each key of each section reads as its line says, and as a number, a flag
// and a float without failing.
void CheckEveryValueReads(const TMemIniFile& Ini, const TContents& Contents) {
  for (const auto& [section, lines] : Contents) {
    TStringList keys;
    Ini.ReadSection(section, &keys);
    Check(static_cast<std::size_t>(keys.Count()) == lines.size(), "the keys differ from the values' lines");
    for (int i = 0; i < keys.Count(); ++i) {
      const String value = Ini.ReadString(section, keys[i], "\x01");
      Check(keys[i] + "=" + value == lines[static_cast<std::size_t>(i)], "a value reads differently");
      Ini.ReadInteger(section, keys[i], 0);
      Ini.ReadBool(section, keys[i], false);
      Ini.ReadFloat(section, keys[i], 0);
    }
  }
}

void CheckWrittenKeysReadBack(TMemIniFile& Ini, const TContents& Contents) {
  for (const auto& entry : Contents) {
    try {
      Ini.WriteString(entry.first, "fuzz key", "fuzz value");
    } catch (const EIniFileException&) {
      continue;
    }
    Check(Ini.ReadString(entry.first, "fuzz key", String()) == "fuzz value", "a written key does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const fuzz_support::TInputFile file("input.ini");
  const String name = file.Write(Data, Size);
  TMemIniFile memory(name);
  const TContents contents = ContentsOf(memory);
  Check(ContentsOf(TIniFile(name)) == contents, "the in-memory and the on-disk reader differ");
  CheckEveryValueReads(memory, contents);
  memory.UpdateFile();
  Check(ContentsOf(TMemIniFile(name)) == contents, "the file written back reads differently");
  CheckWrittenKeysReadBack(memory, contents);
  return 0;
}
