#pragma once
// The list type of the Office components' internal lists (toolbar items,
// usage order, overflow, registered controls): the framework's list with
// its own messages for reading or writing past the end. Entries are not
// owned.

#include "framework/core/Classes.h"
#include "framework/core/SysUtils.h"

VORNAXIS_EXCEPTION(EDbgListError, EListError)

// Raise EDbgListError "Index out of bounds in list read access" and
// "Index out of bounds in list write access".
[[noreturn]] void DbgListReadError();
[[noreturn]] void DbgListWriteError();

template <typename T>
class TDbgList : public TList<T*> {
public:
  // A negative index is refused by the framework's own check first.
  T* Items(int Index) const { return TList<T*>::Items(CheckRead(Index)); }
  T* operator[](int Index) const { return Items(Index); }
  void SetItems(int Index, T* Value) { TList<T*>::SetItems(CheckWrite(Index), Value); }
  // The entry that is Component, found by its address alone: a component
  // being freed no longer counts as one of its own class. Null for none.
  T* Find(const TComponent* Component) const {
    for (T* item : *this)
      if (static_cast<const TComponent*>(item) == Component) return item;
    return nullptr;
  }

private:
  int CheckRead(int Index) const {
    if (Index >= this->Count()) DbgListReadError();
    return Index;
  }
  int CheckWrite(int Index) const {
    if (Index >= this->Count()) DbgListWriteError();
    return Index;
  }
};
