#pragma once
// A list of 32-bit integers for component properties: kept in insertion or
// sorted order, optionally limited to a range, with a duplicates policy.
// It streams its range as "Min" and "Max" and its items as "Integers".

#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/Strings.h"

class TEcIntegerList : public TPersistent {
public:
  TEcIntegerList() = default;
  void AssignFrom(const TPersistent* Source) override;

  int Count() const { return static_cast<int>(FItems.size()); }
  int Items(int Index) const;
  void SetItems(int Index, int Value) { Put(Index, Value); }

  // When Min and Max differ, every stored value must lie in Min..Max.
  int Min() const { return FMin; }
  void SetMin(int Value) { FMin = Value; }
  int Max() const { return FMax; }
  void SetMax(int Value) { FMax = Value; }
  bool Sorted() const { return FSorted; }
  // Turning it on sorts the items.
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

  // Binary search of a sorted list: true when found; Index is where the value
  // is (the first of equal values) or would be inserted.
  virtual bool Find(int Value, int& Index) const;
  virtual void Put(int Index, int Value);
  // Sorts an unsorted list ascending; a list marked sorted stays as it is.
  virtual void Sort();
  virtual int Add(int Value);
  virtual void AddList(const TEcIntegerList* List);
  virtual void Clear();
  virtual void Delete(int Index);
  virtual void Exchange(int Index1, int Index2);
  virtual int IndexOf(int Value) const;
  virtual void Insert(int Index, int Value);
  virtual void Move(int CurIndex, int NewIndex);

protected:
  virtual void InsertItem(int Index, int Value);
  // "Min" and "Max" when not 0; "Integers" when the items differ from the
  // ancestor's (without one: when there are any). Reading "Integers" adds
  // each value, so the range, sorting and duplicates rules apply.
  void DefineProperties(TFiler* Filer) override;

private:
  void CheckRange(int Value) const;
  void CheckIndex(int Index, int Limit) const;
  void QuickSort(int Lo, int Hi);

  std::vector<int> FItems;
  int FMin = 0;
  int FMax = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
};
