#pragma once
// The named control states a face controller keys its faces by, and the rule
// that maps a control's seven state flags to one of them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Classes.h"

// Positions of the flags in a state key.
enum class TSDCStateFlag { Focused, MouseAbove, Down, Modified, ReadOnly, WrongData, Disabled };

// One byte per flag position. Made from a control: 1 the flag is set, 2 it
// is clear. In a registered entry: 0 the flag does not matter, 1 it must be
// set, 2 it must be clear.
using TSDCStateKey = std::array<std::uint8_t, 7>;

struct TSDCStateFlags {
  bool Focused = false;
  bool MouseAbove = false;
  bool Down = false;
  bool Modified = false;
  bool ReadOnly = false;
  bool WrongData = false;
  bool Disabled = false;
};

// An entry of a face controller's collection: the state it holds a face
// for, and the settings objects of that face (a colour, a font, a fill...).
class TSDCStateItem : public TCollectionItem {
public:
  using TCollectionItem::TCollectionItem;
  const TSDCStateKey& StateKey() const { return FStateKey; }
  void SetStateKey(const TSDCStateKey& Value);

  int ObjectCount() const { return static_cast<int>(FObjects.size()); }
  // EListError outside the face's objects.
  TPersistent* Objects(int Index) const;
  void AddObject(std::unique_ptr<TPersistent> Object);
  // The first of the face's objects of that class or one derived from it;
  // null when there is none.
  TPersistent* FindObject(const TMetaClass* Class) const;

protected:
  // The state as "State" (its seven key bytes as digits) and the objects as
  // "Objects", each named by its class, so that faces are read from form
  // resources.
  void DefineProperties(TFiler* Filer) override;

private:
  void ReadState(TReader* Reader);
  void WriteState(TWriter* Writer) const;
  void ReadObjects(TReader* Reader);
  void WriteObjects(TWriter* Writer) const;

  TSDCStateKey FStateKey{};
  std::vector<std::unique_ptr<TPersistent>> FObjects;
};

namespace SDCStateRoutines {

// The registered states, in priority order: "Disabled", "Error", "Focused",
// "ReadOnly", "Hot", "Pressed", "Modified", "Normal".
int StateEntryCount();
// Raise EListError for an index outside the registry.
const TSDCStateKey& StateEntryKey(int Index);
const String& StateEntryName(int Index);
// The flag names in key order, for a designer.
const String& StateFlagName(TSDCStateFlag Flag);

// The key of the first registered state the flags match (always one).
TSDCStateKey BuildStateKey(const TSDCStateFlags& Flags);
bool SameStateKey(const TSDCStateKey& A, const TSDCStateKey& B);

// The key a face entry holds.
const TSDCStateKey& ItemStateKey(const TSDCStateItem* Item);
// The collection's entry at Index (EListError outside it); null when that
// item is no face entry.
TSDCStateItem* StateItemAt(const TCollection* Collection, int Index);

// The face a controller with these entries gives a control whose state
// flags are Flags: the first entry, in collection order, that holds the
// state the flags map to; null when none does.
TSDCStateItem* FindStateItem(const TCollection* Collection, const TSDCStateFlags& Flags);

}  // namespace SDCStateRoutines
