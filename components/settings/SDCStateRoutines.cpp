#include "components/settings/SDCStateRoutines.h"

#include <vector>

void TSDCStateItem::SetStateKey(const TSDCStateKey& Value) {
  if (Value == FStateKey) return;
  FStateKey = Value;
  Changed(false);
}

namespace {

struct TSDCStateEntry {
  TSDCStateKey Key;
  String Name;
};

const std::vector<TSDCStateEntry>& Registry() {
  static const std::vector<TSDCStateEntry> entries = {
      {{0, 0, 0, 0, 0, 0, 1}, "Disabled"}, {{0, 0, 0, 0, 0, 1, 2}, "Error"},
      {{1, 0, 0, 0, 0, 2, 2}, "Focused"},  {{2, 0, 0, 0, 1, 2, 2}, "ReadOnly"},
      {{2, 1, 0, 0, 2, 2, 2}, "Hot"},      {{2, 2, 1, 0, 2, 2, 2}, "Pressed"},
      {{2, 2, 2, 1, 2, 2, 2}, "Modified"}, {{2, 2, 2, 2, 2, 2, 2}, "Normal"},
  };
  return entries;
}

const TSDCStateEntry& EntryAt(int Index) {
  if (Index < 0 || Index >= SDCStateRoutines::StateEntryCount()) ListIndexError(Index);
  return Registry()[static_cast<std::size_t>(Index)];
}

bool Matches(const TSDCStateKey& Entry, const TSDCStateKey& Control) {
  for (std::size_t i = 0; i < Entry.size(); ++i)
    if (Entry[i] != 0 && Entry[i] != Control[i]) return false;
  return true;
}

}  // namespace

namespace SDCStateRoutines {

int StateEntryCount() { return static_cast<int>(Registry().size()); }

const TSDCStateKey& StateEntryKey(int Index) { return EntryAt(Index).Key; }

const String& StateEntryName(int Index) { return EntryAt(Index).Name; }

const String& StateFlagName(TSDCStateFlag Flag) {
  static const String names[] = {"Focused", "MouseAbove", "Down", "Modified", "ReadOnly", "WrongData", "Disabled"};
  return names[static_cast<int>(Flag)];
}

TSDCStateKey BuildStateKey(const TSDCStateFlags& Flags) {
  const bool set[] = {Flags.Focused,  Flags.MouseAbove, Flags.Down,    Flags.Modified,
                      Flags.ReadOnly, Flags.WrongData,  Flags.Disabled};
  TSDCStateKey control{};
  for (std::size_t i = 0; i < control.size(); ++i) control[i] = set[i] ? 1 : 2;
  for (const TSDCStateEntry& entry : Registry())
    if (Matches(entry.Key, control)) return entry.Key;
  return Registry().back().Key;
}

bool SameStateKey(const TSDCStateKey& A, const TSDCStateKey& B) { return A == B; }

const TSDCStateKey& ItemStateKey(const TSDCStateItem* Item) { return Item->StateKey(); }

TSDCStateItem* StateItemAt(const TCollection* Collection, int Index) {
  return dynamic_cast<TSDCStateItem*>(Collection->Items(Index));
}

}  // namespace SDCStateRoutines
