#pragma once
// One section of a layout store, read once and then looked up by key.
// Reading a layout asks the store for many keys, and a store answers each
// one by going through its whole text (a file store reads the file again),
// so a layout read key by key takes time that grows with the square of the
// file. A section read into an index takes one pass, and the index holds
// little more than the section's own text.

#include <cstdint>
#include <deque>
#include <string_view>

#include "framework/core/Classes.h"
#include "framework/core/KeyIndex.h"

class TCustomIniFile;

class TLayoutSection {
public:
  // Reads the section of the store: its keys without regard to case, the
  // first value of a key listed twice, as the store itself reads them.
  TLayoutSection(const TCustomIniFile& Store, const String& Section);

  // How many different keys the section holds.
  int KeyCount() const { return static_cast<int>(FEntries.size()); }
  String ReadString(const String& Ident, const String& Default) const;
  // As the store reads an integer: decimal or hexadecimal, else the default.
  int ReadInteger(const String& Ident, int Default) const;
  // A stored place or size held within Low..High: a store may hold any
  // number, and the far edge of a place near the integer's end overflows.
  int ReadIntegerWithin(const String& Ident, int Default, int Low, int High) const;

private:
  // A key and its value, one after the other in the text.
  struct TEntry {
    size_t At;
    std::uint32_t KeyLength, ValueLength;
  };
  void Add(std::string_view Key, std::string_view Value);
  std::string_view KeyOf(std::uint32_t Entry) const {
    return std::string_view(FText).substr(FEntries[Entry].At, FEntries[Entry].KeyLength);
  }

  // The keys, each followed by its value.
  String FText;
  // In blocks, so that a large section is not held twice while it grows.
  std::deque<TEntry> FEntries;
  TCaselessKeyIndex FKeys;
};
