#pragma once
// Entries found by a text key compared as SameText compares (ASCII letters
// without case): looking one up, or adding one, takes about the same time
// however many entries there are, so that a text of many keys is indexed in
// one pass over it. The index holds no text, only numbers: the caller keeps
// the keys where they are (the lines of a file, say) and answers the key of
// an entry number when asked (KeyOf).

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

class TCaselessKeyIndex {
public:
  static constexpr std::uint32_t None = UINT32_MAX;

  // The entry whose key is Key, or None.
  template <class KeyOf>
  std::uint32_t Find(std::string_view Key, const KeyOf& KeyOfEntry) const {
    if (FSlots.empty()) return None;
    const std::uint64_t held = FSlots[SlotOf(Key, HashOf(Key), KeyOfEntry)];
    return held == 0 ? None : EntryOf(held);
  }
  // Adds Entry under Key unless an entry has that key already: answers
  // whether it did.
  template <class KeyOf>
  bool Add(std::string_view Key, std::uint32_t Entry, const KeyOf& KeyOfEntry) {
    if ((FCount + 1) * 4 > FSlots.size() * 3) Grow();
    const std::uint32_t hash = HashOf(Key);
    std::uint64_t& slot = FSlots[SlotOf(Key, hash, KeyOfEntry)];
    if (slot != 0) return false;
    slot = std::uint64_t{hash} << 32 | (std::uint64_t{Entry} + 1);
    ++FCount;
    return true;
  }
  void Clear();

private:
  static std::uint32_t HashOf(std::string_view Key);
  static std::uint32_t EntryOf(std::uint64_t Slot) { return static_cast<std::uint32_t>(Slot) - 1; }
  // The slot of the entry of Key, or the empty slot where it would go. The
  // hash is kept in each slot's high half, so that the search passes other
  // keys by without asking for them.
  template <class KeyOf>
  size_t SlotOf(std::string_view Key, std::uint32_t Hash, const KeyOf& KeyOfEntry) const {
    const size_t mask = FSlots.size() - 1;
    for (size_t slot = Hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t held = FSlots[slot];
      if (held == 0 || (held >> 32 == Hash && SameText(KeyOfEntry(EntryOf(held)), Key))) return slot;
    }
  }
  // Doubles the slots (16 to start): at most three quarters are in use.
  void Grow();

  // The key's hash in the high half, the entry number + 1 in the low half; 0
  // where the slot is empty.
  std::vector<std::uint64_t> FSlots;
  size_t FCount = 0;
};
