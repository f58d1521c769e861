/*
 * Hashes keys without regard to ASCII case and grows the index's slot table; Clear empties it, so
 * the next Add starts again at 16 slots.
 */
#include "framework/core/KeyIndex.h"

void TCaselessKeyIndex::Clear() {
  FSlots.clear();
  FCount = 0;
}

// FNV-1a over the upper-cased bytes: keys that SameText takes for one hash
// alike.
std::uint32_t TCaselessKeyIndex::HashOf(std::string_view Key) {
  std::uint32_t hash = 2166136261u;
  for (const char c : Key) {
    const auto byte = static_cast<unsigned char>(c);
    hash = (hash ^ (byte >= 'a' && byte <= 'z' ? byte - 32u : byte)) * 16777619u;
  }
  return hash;
}

void TCaselessKeyIndex::Grow() {
  std::vector<std::uint64_t> held(FSlots.empty() ? 16 : FSlots.size() * 2, 0);
  held.swap(FSlots);
  const size_t mask = FSlots.size() - 1;
  for (const std::uint64_t slot : held) {
    if (slot == 0) continue;
    // The hash kept in the slot's high half gives its new place, probed as SlotOf probes, so no
    // key is asked for again.
    size_t at = (slot >> 32) & mask;
    while (FSlots[at] != 0) at = (at + 1) & mask;
    FSlots[at] = slot;
  }
}
