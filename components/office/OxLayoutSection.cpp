#include "components/office/OxLayoutSection.h"

#include <functional>

#include "framework/core/IniFiles.h"
#include "framework/core/SysUtils.h"

namespace {
std::uint32_t HashOf(std::string_view Key) { return static_cast<std::uint32_t>(std::hash<std::string_view>()(Key)); }
std::uint32_t EntryOf(std::uint64_t Slot) { return static_cast<std::uint32_t>(Slot); }
}  // namespace

TLayoutSection::TLayoutSection(const TCustomIniFile& Store, const String& Section) : FSlots(16) {
  Store.ReadSectionEntries(Section, [this](std::string_view Key, std::string_view Value) { Add(Key, Value); });
}

void TLayoutSection::Add(std::string_view Key, std::string_view Value) {
  const String key = UpperCase(String(Key));
  const std::uint32_t hash = HashOf(key);
  const size_t slot = SlotOf(key, hash);
  // The first value of a key counts.
  if (FSlots[slot] != 0) return;
  FEntries.push_back(
      {FText.size(), static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(Value.size())});
  FText += key;
  FText += Value;
  FSlots[slot] = std::uint64_t{hash} << 32 | FEntries.size();
  if (FEntries.size() * 4 > FSlots.size() * 3) Rehash(FSlots.size() * 2);
}

size_t TLayoutSection::SlotOf(std::string_view Key, std::uint32_t Hash) const {
  const size_t mask = FSlots.size() - 1;
  for (size_t slot = Hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t held = FSlots[slot];
    if (held == 0 || (held >> 32 == Hash && KeyOf(FEntries[EntryOf(held) - 1]) == Key)) return slot;
  }
}

void TLayoutSection::Rehash(size_t Slots) {
  std::vector<std::uint64_t> held(Slots, 0);
  held.swap(FSlots);
  for (const std::uint64_t slot : held)
    if (slot != 0) FSlots[SlotOf(KeyOf(FEntries[EntryOf(slot) - 1]), static_cast<std::uint32_t>(slot >> 32))] = slot;
}

String TLayoutSection::ReadString(const String& Ident, const String& Default) const {
  const String key = UpperCase(Trim(Ident));
  const std::uint64_t found = FSlots[SlotOf(key, HashOf(key))];
  if (found == 0) return Default;
  const TEntry& entry = FEntries[EntryOf(found) - 1];
  return FText.substr(entry.At + entry.KeyLength, entry.ValueLength);
}

int TLayoutSection::ReadInteger(const String& Ident, int Default) const {
  return StrToIntDef(ReadString(Ident, String()), Default);
}
