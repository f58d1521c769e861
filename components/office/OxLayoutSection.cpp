/*
 * Builds the key index of one store section in a single pass and answers lookups from it. Each
 * entry records where its key starts in one shared text, with the value straight after it. The
 * caseless index compares keys through KeyOf.
 */
#include "components/office/OxLayoutSection.h"

#include <algorithm>

#include "framework/core/IniFiles.h"
#include "framework/core/SysUtils.h"

TLayoutSection::TLayoutSection(const TCustomIniFile& Store, const String& Section) {
  Store.ReadSectionEntries(Section, [this](std::string_view Key, std::string_view Value) { Add(Key, Value); });
}

void TLayoutSection::Add(std::string_view Key, std::string_view Value) {
  const auto keyOf = [this](std::uint32_t Entry) { return KeyOf(Entry); };
  // The first value of a key counts.
  if (FKeys.Find(Key, keyOf) != TCaselessKeyIndex::None) return;
  // At is the text's length before the append, so a key "Top" with value "12" added to an empty
  // text gets At 0, and its value starts at 3 and runs 2 characters.
  FEntries.push_back({FText.size(), static_cast<std::uint32_t>(Key.size()), static_cast<std::uint32_t>(Value.size())});
  FText += Key;
  FText += Value;
  FKeys.Add(Key, static_cast<std::uint32_t>(FEntries.size() - 1), keyOf);
}

String TLayoutSection::ReadString(const String& Ident, const String& Default) const {
  // Ident is trimmed before the lookup.
  const std::uint32_t found = FKeys.Find(TrimView(Ident), [this](std::uint32_t Entry) { return KeyOf(Entry); });
  if (found == TCaselessKeyIndex::None) return Default;
  const TEntry& entry = FEntries[found];
  return FText.substr(entry.At + entry.KeyLength, entry.ValueLength);
}

int TLayoutSection::ReadInteger(const String& Ident, int Default) const {
  return StrToIntDef(ReadString(Ident, String()), Default);
}

int TLayoutSection::ReadIntegerWithin(const String& Ident, int Default, int Low, int High) const {
  // std::clamp requires Low to be no greater than High.
  return std::clamp(ReadInteger(Ident, Default), Low, High);
}
