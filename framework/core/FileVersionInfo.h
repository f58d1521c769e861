#pragma once
// The version resource of a Windows program or library (a PE file), read
// from the file itself: its fixed file information, its translations and
// its string tables. The file is taken as hostile: every offset and length
// is checked against what holds it, and a file that is not a PE file with a
// well-formed version resource simply has none.

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"

// The fixed part of a version resource, as the file holds it.
struct TFixedFileInfo {
  std::uint32_t Signature = 0;  // 0xFEEF04BD
  std::uint32_t StrucVersion = 0;
  std::uint32_t FileVersionMS = 0;
  std::uint32_t FileVersionLS = 0;
  std::uint32_t ProductVersionMS = 0;
  std::uint32_t ProductVersionLS = 0;
  std::uint32_t FileFlagsMask = 0;
  std::uint32_t FileFlags = 0;
  std::uint32_t FileOS = 0;
  std::uint32_t FileType = 0;
  std::uint32_t FileSubtype = 0;
  std::uint32_t FileDateMS = 0;
  std::uint32_t FileDateLS = 0;
};

// One entry of the translation table: a language and a code page.
struct TVersionTranslation {
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
};

class TFileVersionResource {
public:
  // Reads the version resource of a file; false, and nothing held, when the
  // file cannot be read or has none.
  bool LoadFromFile(const String& FileName);
  bool LoadFromStream(TStream* Stream);

  // Absent when the resource has no valid fixed part.
  const std::optional<TFixedFileInfo>& FixedFileInfo() const { return FFixed; }
  // The table "\VarFileInfo\Translation", in the file's order.
  const std::vector<TVersionTranslation>& Translations() const { return FTranslations; }
  // The value of Key in the string table named Table (a language and a code
  // page in hexadecimal, "040904e4"), both compared without regard to case;
  // absent when there is no such value.
  std::optional<String> StringValue(const String& Table, const String& Key) const;

private:
  struct TStringEntry {
    String Table;
    String Key;
    String Value;
  };
  void Clear();
  bool ParseVersionInfo(const String& Data);

  std::optional<TFixedFileInfo> FFixed;
  std::vector<TVersionTranslation> FTranslations;
  std::vector<TStringEntry> FStrings;
};
