/*
 * Implements the directory array: the size, offset and disk accessors that switch to the 64-bit
 * fields when a header field holds its overflow mark, and an item vector kept in step, index for
 * index, with a hashed list of the items' lower-cased names. SetItem, Add, Delete and RenameItem
 * change both together, and FindName looks a name up regardless of case.
 */
#include "components/zip/ZADirectory.h"

#include <algorithm>

#include "components/zip/ZACollation.h"
#include "components/zip/ZAException.h"

std::uint64_t TDirItem::UncompressedSize() const {
  return Header.UncompressedSize == kZA32Overflow ? UncompressedSize64 : Header.UncompressedSize;
}

std::uint64_t TDirItem::CompressedSize() const {
  return Header.CompressedSize == kZA32Overflow ? CompressedSize64 : Header.CompressedSize;
}

std::uint64_t TDirItem::LocalHeaderOffset() const {
  return Header.LocalHeaderOffset == kZA32Overflow ? LocalHeaderOffset64 : Header.LocalHeaderOffset;
}

std::uint32_t TDirItem::DiskNumber() const {
  return Header.DiskNumberStart == kZA16Overflow ? DiskNumber32 : Header.DiskNumberStart;
}

bool TDirItem::IsFolder() const {
  return (Header.ExternalAttributes & kZAAttrDirectory) != 0 || (!Name.empty() && Name.back() == '/');
}

TZADirArray::TZADirArray() = default;

void TZADirArray::CheckIndex(int Index, int Code) const {
  if (Index < 0 || Index >= FCount) throw EZAException(Code);
}

// Growth doubles the step up to FMaxAllocBy; for example, the first growth from 0 to 1 raises
// FAllocBy from 500 to 1000 and allocates 1000 slots. A lower non-zero count keeps the slots, and
// zero frees them all.
void TZADirArray::SetCount(int NewCount) {
  if (NewCount == 0) {
    FItems.clear();
    FItems.shrink_to_fit();
    FAllocated = 0;
  } else if (NewCount > FAllocated) {
    FAllocBy = std::min(FAllocBy * 2, FMaxAllocBy);
    FAllocated = std::max(FAllocated + FAllocBy, NewCount);
    FItems.resize(FAllocated);
  }
  FCount = std::max(NewCount, 0);
}

void TZADirArray::Clear() {
  // Only the extra blocks are freed; slots keep their other fields until SetItem overwrites them.
  for (int i = 0; i < FCount; ++i) FItems[i].ExtraBlocks.clear();
  FCount = 0;
  FNames.Clear();
}

void TZADirArray::Assign(const TZADirArray& Other) {
  if (&Other == this) return;
  Clear();
  SetCount(Other.Count());
  for (int i = 0; i < Other.Count(); ++i) SetItem(i, Other.FItems[i]);
}

void TZADirArray::SetItem(int Index, const TDirItem& Item) {
  CheckIndex(Index, zaerr::IndexSet);
  const String key = ZALowerCase(Item.Name);
  // A name can only be appended at the next free position, so an index past the number of names
  // raises HashSet rather than leaving a gap between items and names.
  if (Index == FNames.Count())
    FNames.Add(key);
  else if (Index < FNames.Count())
    FNames.ReplaceAt(Index, key);
  else
    throw EZAException(zaerr::HashSet);
  FItems[Index] = Item;
}

void TZADirArray::GetItem(int Index, TDirItem& Item) const {
  CheckIndex(Index, zaerr::IndexGet);
  Item = FItems[Index];
}

TDirItem& TZADirArray::ItemRef(int Index) {
  CheckIndex(Index, zaerr::IndexRef);
  return FItems[Index];
}

const TDirItem& TZADirArray::ItemRef(int Index) const {
  CheckIndex(Index, zaerr::IndexRef);
  return FItems[Index];
}

int TZADirArray::Add(const TDirItem& Item) {
  SetCount(FCount + 1);
  SetItem(FCount - 1, Item);
  return FCount - 1;
}

void TZADirArray::Delete(int Index) {
  CheckIndex(Index, zaerr::IndexDelete);
  // Erasing and then appending an empty item keeps the vector's size equal to FAllocated.
  FItems.erase(FItems.begin() + Index);
  FItems.emplace_back();
  FNames.Delete(Index);
  --FCount;
}

void TZADirArray::ResetItemStates() {
  for (int i = 0; i < FCount; ++i) FItems[i].Selected = false;
}

bool TZADirArray::FindName(const String& Name, int& Index) const {
  Index = FNames.IndexOf(ZALowerCase(Name));
  return Index >= 0;
}

void TZADirArray::RenameItem(int Index, const String& NewName) {
  TDirItem& item = ItemRef(Index);
  const int found = FNames.IndexOf(ZALowerCase(item.Name));
  const String key = ZALowerCase(NewName);
  // The item's old name must either be missing from the index (the new name is then appended) or
  // sit at the item's own index; if it sits at another index, HashRename is raised.
  if (found < 0)
    FNames.Add(key);
  else if (found == Index)
    FNames.ReplaceAt(Index, key);
  else
    throw EZAException(zaerr::HashRename);
  item.Name = NewName;
}
