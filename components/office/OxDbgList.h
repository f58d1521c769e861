#pragma once
// The list type of the Office components' internal lists (toolbar items,
// usage order, overflow, registered controls): the framework's list with
// its own messages for reading or writing past the end. Entries are not
// owned.

#include <type_traits>
#include <unordered_map>

#include "framework/core/Classes.h"
#include "framework/core/SysUtils.h"

VORNAXIS_EXCEPTION(EDbgListError, EListError)

// Raise EDbgListError "Index out of bounds in list read access" and
// "Index out of bounds in list write access".
[[noreturn]] void DbgListReadError();
[[noreturn]] void DbgListWriteError();

// It also knows which entries it holds: telling whether it holds a control,
// and taking one out, does not go through the whole list, so that a toolbar
// of many items takes and lets go of each in about the same time.
template <typename T>
class TDbgList : public TList<T*> {
  using TBase = TList<T*>;

public:
  // A negative index is refused by the framework's own check first.
  T* Items(int Index) const { return TBase::Items(CheckRead(Index)); }
  T* operator[](int Index) const { return Items(Index); }
  void SetItems(int Index, T* Value) {
    T* before = TBase::Items(CheckWrite(Index));
    TBase::SetItems(Index, Value);
    Forget(before);
    Note(Value);
  }
  int Add(T* Item) {
    const int index = TBase::Add(Item);
    Note(Item);
    return index;
  }
  void Insert(int Index, T* Item) {
    TBase::Insert(Index, Item);
    Note(Item);
  }
  void Delete(int Index) {
    T* item = TBase::Items(Index);
    TBase::Delete(Index);
    Forget(item);
  }
  int IndexOf(T* Item) const { return Holds(KeyOf(Item)) ? TBase::IndexOf(Item) : -1; }
  int Remove(T* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
  }
  void Clear() {
    TBase::Clear();
    FHeld.clear();
  }
  // The entries as they stand now, for a walk whose calls may change the
  // list (ForEachLiving).
  std::vector<T*> Snapshot() const { return {this->begin(), this->end()}; }
  // The entry that is Component, found by its address alone: a component
  // being freed no longer counts as one of its own class. Null for none.
  T* Find(const TComponent* Component) const {
    const int at = LastIndexOf(Component);
    return at < 0 ? nullptr : TBase::Items(at);
  }
  // Takes the last entry that is Component out (of a list that holds each
  // once, the entry); false when there was none.
  bool RemoveComponent(const TComponent* Component) {
    const int at = LastIndexOf(Component);
    if (at >= 0) Delete(at);
    return at >= 0;
  }

private:
  // An entry by the address it has as a component, where it is one, so that
  // a component being freed is still found.
  static const void* KeyOf(const T* Item) {
    if constexpr (std::is_base_of_v<TComponent, T>) return static_cast<const TComponent*>(Item);
    else return Item;
  }
  bool Holds(const void* Key) const { return FHeld.contains(Key); }
  void Note(const T* Item) { ++FHeld[KeyOf(Item)]; }
  void Forget(const T* Item) {
    const auto held = FHeld.find(KeyOf(Item));
    if (held != FHeld.end() && --held->second == 0) FHeld.erase(held);
  }
  // The last entry that is Component, or -1. Searched from the end, where
  // the latest additions stand: components usually go in the reverse order
  // of their making, and are then found at once.
  int LastIndexOf(const TComponent* Component) const {
    if (!Holds(Component)) return -1;
    for (int i = this->Count() - 1; i >= 0; --i)
      if (KeyOf(TBase::Items(i)) == static_cast<const void*>(Component)) return i;
    return -1;
  }
  int CheckRead(int Index) const {
    if (Index >= this->Count()) DbgListReadError();
    return Index;
  }
  int CheckWrite(int Index) const {
    if (Index >= this->Count()) DbgListWriteError();
    return Index;
  }

  // How many times the list holds each entry.
  std::unordered_map<const void*, int> FHeld;
};
