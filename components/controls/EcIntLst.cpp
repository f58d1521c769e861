/*
 * Keeps ints in a vector, with index checks, an optional Min..Max check and a duplicates policy.
 * In sorted mode, Find runs a binary search and Sort runs an in-place quicksort. Add uses Find to
 * choose a sorted insertion point, or appends, and then stores through InsertItem, where the range
 * and ignore-duplicate checks run. AssignFrom and streamed reads both go through Add, so copied
 * and loaded items obey this list's rules. Sort must run before FSorted is set, because Sort does
 * nothing once the flag is on.
 */
#include "components/controls/EcIntLst.h"

#include <utility>

#include "framework/core/Reader.h"
#include "framework/core/Writer.h"

void TEcIntegerList::AssignFrom(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TEcIntegerList*>(Source)) {
    // Assigning to itself would clear the source before copying from it.
    if (other == this) return;
    Clear();
    // Items pass through Add, so this list's range, sorting and duplicate rules may reorder, drop
    // or reject copied values.
    AddList(other);
    return;
  }
  TPersistent::AssignFrom(Source);
}

int TEcIntegerList::Items(int Index) const {
  // The limit is Count()-1, so on an empty list every index throws.
  CheckIndex(Index, Count() - 1);
  return FItems[Index];
}

void TEcIntegerList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sort is a no-op once FSorted is true, so it has to run before the flag changes.
  if (Value) Sort();
  FSorted = Value;
}

void TEcIntegerList::CheckRange(int Value) const {
  // Equal bounds turn the check off, including the default 0..0; with Min 1 and Max 10, the value
  // 11 throws.
  if (FMin != FMax && (Value < FMin || Value > FMax))
    throw EOutOfRange(Format("Value must be within %d..%d", {FMin, FMax}));
}

void TEcIntegerList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index > Limit) throw EListError(Format("List index out of bounds (%d)", {Index}));
}

bool TEcIntegerList::Find(int Value, int& Index) const {
  // hi starts at Count(), so Index can come back as Count(), which means appending; for {1,3,3,5},
  // searching 3 gives Index 1 and true, and searching 4 gives Index 3 and false.
  int lo = 0, hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (FItems[mid] < Value) lo = mid + 1;
    else hi = mid;
  }
  Index = lo;
  return lo < Count() && FItems[lo] == Value;
}

void TEcIntegerList::Put(int Index, int Value) {
  CheckIndex(Index, Count() - 1);
  CheckRange(Value);
  FItems[Index] = Value;
}

void TEcIntegerList::Sort() {
  if (!FSorted && Count() > 1) QuickSort(0, Count() - 1);
}

void TEcIntegerList::QuickSort(int Lo, int Hi) {
  while (Lo < Hi) {
    // Hoare partition: when the inner loop ends j < i, Lo..j hold values no greater than the pivot
    // and i..Hi values no smaller.
    const int pivot = FItems[Lo + (Hi - Lo) / 2];
    int i = Lo, j = Hi;
    while (i <= j) {
      while (FItems[i] < pivot) ++i;
      while (FItems[j] > pivot) --j;
      if (i <= j) std::swap(FItems[i++], FItems[j--]);
    }
    // Recurse into the smaller part, loop on the larger: the depth stays small.
    if (j - Lo < Hi - i) {
      QuickSort(Lo, j);
      Lo = i;
    } else {
      QuickSort(i, Hi);
      Hi = j;
    }
  }
}

int TEcIntegerList::Add(int Value) {
  int index = Count();
  // When unsorted, index stays Count(), an append; when sorted and duplicates are accepted, the
  // value goes before the first equal one.
  if (FSorted && Find(Value, index)) {
    if (FDuplicates == TDuplicates::dupIgnore) return index;
    if (FDuplicates == TDuplicates::dupError) throw EListError("Duplicates not allowed");
  }
  // CheckRange runs first, so an out-of-range value throws even if an equal value is already
  // stored.
  if (!FSorted && FDuplicates == TDuplicates::dupIgnore) {
    CheckRange(Value);
    const int existing = IndexOf(Value);
    if (existing >= 0) return existing;
  }
  InsertItem(index, Value);
  return index;
}

void TEcIntegerList::AddList(const TEcIntegerList* List) {
  // Iterating over a copy keeps the loop valid when List is this list and Add grows FItems.
  for (int value : std::vector<int>(List->FItems)) Add(value);
}

void TEcIntegerList::Clear() { FItems.clear(); }

void TEcIntegerList::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
}

void TEcIntegerList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, Count() - 1);
  CheckIndex(Index2, Count() - 1);
  std::swap(FItems[Index1], FItems[Index2]);
}

int TEcIntegerList::IndexOf(int Value) const {
  if (FSorted) {
    int index = 0;
    return Find(Value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (FItems[i] == Value) return i;
  return -1;
}

void TEcIntegerList::Insert(int Index, int Value) {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  // The limit here is Count(), not Count()-1, so inserting at the end is allowed.
  CheckIndex(Index, Count());
  InsertItem(Index, Value);
}

void TEcIntegerList::InsertItem(int Index, int Value) {
  CheckRange(Value);
  // Under dupIgnore a value already present is dropped without any signal to Insert's caller.
  if (FDuplicates == TDuplicates::dupIgnore && IndexOf(Value) >= 0) return;
  FItems.insert(FItems.begin() + Index, Value);
}

void TEcIntegerList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex, Count() - 1);
  // Both indexes refer to the list before the move; for {a,b,c}, Move(0,2) erases a, leaving
  // {b,c}, and inserts it at 2, giving {b,c,a}.
  CheckIndex(NewIndex, Count() - 1);
  const int value = FItems[CurIndex];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, value);
}

void TEcIntegerList::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      "Min", [this](TReader* Reader) { FMin = Reader->ReadInteger(); },
      [this](TWriter* Writer) { Writer->WriteInteger(FMin); }, FMin != 0);
  Filer->DefineProperty(
      "Max", [this](TReader* Reader) { FMax = Reader->ReadInteger(); },
      [this](TWriter* Writer) { Writer->WriteInteger(FMax); }, FMax != 0);
  // With an ancestor, Integers is written only when the items differ from the ancestor's.
  const auto* ancestor = dynamic_cast<const TEcIntegerList*>(Filer->Ancestor());
  const auto readIntegers = [this](TReader* Reader) {
    // Reading replaces the items instead of appending to them.
    Clear();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) Add(Reader->ReadInteger());
    Reader->ReadListEnd();
  };
  const auto writeIntegers = [this](TWriter* Writer) {
    Writer->WriteListBegin();
    for (int value : FItems) Writer->WriteInteger(value);
    Writer->WriteListEnd();
  };
  Filer->DefineProperty("Integers", readIntegers, writeIntegers,
                        ancestor ? FItems != ancestor->FItems : !FItems.empty());
}
