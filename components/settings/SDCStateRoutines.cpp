/*
 * Stores a face entry's state key and owned settings objects, streams both through the filer as
 * custom properties, and maps a control's state flags to a registered state. BuildStateKey turns
 * the flags into a key of 1s and 2s and answers the key of the first registry entry whose required
 * bytes agree; FindStateItem then searches a collection for the entry holding exactly that key.
 * Registered keys use 0 where a flag does not matter, so one flag combination can match several
 * entries and the registry order decides.
 */
#include "components/settings/SDCStateRoutines.h"

#include <vector>

#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Writer.h"

void TSDCStateItem::SetStateKey(const TSDCStateKey& Value) {
  if (Value == FStateKey) return;
  FStateKey = Value;
  Changed(false);
}

TPersistent* TSDCStateItem::Objects(int Index) const {
  if (Index < 0 || Index >= ObjectCount()) ListIndexError(Index);
  return FObjects[static_cast<std::size_t>(Index)].get();
}

void TSDCStateItem::AddObject(std::unique_ptr<TPersistent> Object) {
  FObjects.push_back(std::move(Object));
  Changed(false);
}

TPersistent* TSDCStateItem::FindObject(const TMetaClass* Class) const {
  for (const auto& object : FObjects)
    if (Class->IsInstance(object.get())) return object.get();
  return nullptr;
}

void TSDCStateItem::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  Filer->DefineProperty(
      "State", [this](TReader* Reader) { ReadState(Reader); }, [this](TWriter* Writer) { WriteState(Writer); },
      true);
  Filer->DefineProperty(
      "Objects", [this](TReader* Reader) { ReadObjects(Reader); },
      [this](TWriter* Writer) { WriteObjects(Writer); }, !FObjects.empty());
}

void TSDCStateItem::ReadState(TReader* Reader) {
  const String digits = Reader->ReadString();
  TSDCStateKey key{};
  // A key is exactly seven digits 0 to 2, e.g. "2222222"; it is built in full before SetStateKey,
  // so a bad digit leaves the item unchanged.
  if (digits.size() != key.size()) throw EReadError("Invalid property value");
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '2') throw EReadError("Invalid property value");
    key[i] = static_cast<std::uint8_t>(digits[i] - '0');
  }
  SetStateKey(key);
}

void TSDCStateItem::WriteState(TWriter* Writer) const {
  String digits;
  for (std::uint8_t flag : FStateKey) digits += static_cast<char>('0' + flag);
  Writer->WriteString(digits);
}

// Each object is an item of its own whose first value names its class.
void TSDCStateItem::ReadObjects(TReader* Reader) {
  if (Reader->ReadValue() != TValueType::vaCollection) throw EReadError("Invalid property value");
  // Objects are collected apart and replace FObjects only after the whole list was read, so a
  // failing read keeps the old face objects.
  std::vector<std::unique_ptr<TPersistent>> objects;
  while (!Reader->EndOfList()) {
    Reader->ReadListBegin();
    if (!SameText(Reader->ReadStr(), "Class")) throw EReadError("Invalid property value");
    const TMetaClass* objectClass = FindClass(Reader->ReadString());
    // Only creatable classes that are not components are accepted, since the item owns and frees
    // the objects it reads.
    if (!objectClass->CanCreate() || objectClass->IsComponentClass()) throw EReadError("Invalid class type");
    objects.emplace_back(objectClass->Create());
    while (!Reader->EndOfList()) Reader->ReadProperty(objects.back().get());
    Reader->ReadListEnd();
  }
  Reader->ReadListEnd();
  FObjects = std::move(objects);
  Changed(false);
}

void TSDCStateItem::WriteObjects(TWriter* Writer) const {
  Writer->WriteValue(TValueType::vaCollection);
  for (const auto& object : FObjects) {
    Writer->WriteListBegin();
    Writer->WritePropName("Class");
    Writer->WriteString(object->ClassName());
    Writer->WriteProperties(object.get());
    Writer->WriteListEnd();
  }
  Writer->WriteListEnd();
}

namespace {

struct TSDCStateEntry {
  TSDCStateKey Key;
  String Name;
};

const std::vector<TSDCStateEntry>& Registry() {
  // Order is priority: Disabled, needing only its own flag set, wins over every other flag, and
  // Normal, needing every flag clear, comes last.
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
  // Example: Focused and MouseAbove set give {1,1,2,2,2,2,2}; Disabled needs byte 6 set and Error
  // byte 5 set, both fail, while Focused needs byte 0 set and bytes 5 and 6 clear and matches.
  for (std::size_t i = 0; i < control.size(); ++i) control[i] = set[i] ? 1 : 2;
  for (const TSDCStateEntry& entry : Registry())
    if (Matches(entry.Key, control)) return entry.Key;
  // Reached only when no entry matches; answers the Normal key.
  return Registry().back().Key;
}

bool SameStateKey(const TSDCStateKey& A, const TSDCStateKey& B) { return A == B; }

const TSDCStateKey& ItemStateKey(const TSDCStateItem* Item) { return Item->StateKey(); }

TSDCStateItem* StateItemAt(const TCollection* Collection, int Index) {
  return dynamic_cast<TSDCStateItem*>(Collection->Items(Index));
}

TSDCStateItem* FindStateItem(const TCollection* Collection, const TSDCStateFlags& Flags) {
  const TSDCStateKey state = BuildStateKey(Flags);
  for (int i = 0; i < Collection->Count(); ++i) {
    TSDCStateItem* item = StateItemAt(Collection, i);
    // Items that are not state items are skipped; keys must be equal byte for byte.
    if (item && SameStateKey(ItemStateKey(item), state)) return item;
  }
  return nullptr;
}

}  // namespace SDCStateRoutines
