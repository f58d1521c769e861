#include "components/controls/EcIntLst.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Values(const TEcIntegerList& List) {
  std::vector<int> values;
  for (int i = 0; i < List.Count(); ++i) values.push_back(List.Items(i));
  return values;
}

}  // namespace

TEST(EcIntegerList, RangeIsCheckedOnlyWhenMinAndMaxDiffer) {
  TEcIntegerList list;
  list.Add(-5);
  list.Add(1000);
  list.SetMin(1);
  list.SetMax(10);
  try {
    list.Add(11);
    FAIL() << "no range error";
  } catch (const EOutOfRange& e) {
    EXPECT_STREQ(e.what(), "Value must be within 1..10");
  }
  EXPECT_THROW(list.SetItems(0, 0), EOutOfRange);
  EXPECT_EQ(Values(list), (std::vector<int>{-5, 1000}));
  list.SetItems(0, 10);
  EXPECT_EQ(list.Items(0), 10);
}

TEST(EcIntegerList, DuplicatesPolicyOnUnsortedAndSortedLists) {
  TEcIntegerList list;
  list.Add(3);
  EXPECT_EQ(list.Add(3), 0);  // dupIgnore keeps one
  EXPECT_EQ(list.Count(), 1);
  list.SetDuplicates(TDuplicates::dupError);
  list.Add(3);  // only a sorted list refuses
  EXPECT_EQ(list.Count(), 2);

  TEcIntegerList sorted;
  sorted.SetSorted(true);
  for (int v : {5, 1, 4, 1}) sorted.Add(v);
  EXPECT_EQ(Values(sorted), (std::vector<int>{1, 4, 5}));
  sorted.SetDuplicates(TDuplicates::dupError);
  try {
    sorted.Add(4);
    FAIL() << "no duplicates error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Duplicates not allowed");
  }
  sorted.SetDuplicates(TDuplicates::dupAccept);
  EXPECT_EQ(sorted.Add(4), 1);
  EXPECT_EQ(Values(sorted), (std::vector<int>{1, 4, 4, 5}));
  int index = -1;
  EXPECT_TRUE(sorted.Find(4, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(sorted.Find(2, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(sorted.IndexOf(5), 3);
  try {
    sorted.Insert(0, 2);
    FAIL() << "no sorted-list error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
  }
}

TEST(EcIntegerList, InsertDeleteMoveAndExchange) {
  TEcIntegerList list;
  EXPECT_EQ(list.IndexOf(7), -1);
  list.Insert(0, 7);
  list.Insert(1, 9);  // at Count: appends
  try {
    list.Insert(3, 1);
    FAIL() << "no index error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  list.Insert(0, 8);
  EXPECT_EQ(Values(list), (std::vector<int>{8, 7, 9}));
  list.Exchange(0, 2);
  EXPECT_EQ(Values(list), (std::vector<int>{9, 7, 8}));
  list.Move(0, 2);
  EXPECT_EQ(Values(list), (std::vector<int>{7, 8, 9}));
  list.Delete(1);
  EXPECT_EQ(Values(list), (std::vector<int>{7, 9}));
  EXPECT_THROW(list.Delete(2), EListError);
  EXPECT_THROW(list.Items(-1), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(EcIntegerList, SortAssignAndAddList) {
  TEcIntegerList list;
  list.SetDuplicates(TDuplicates::dupAccept);
  for (int v : {9, -3, 7, 7, 0, 12, -3, 5}) list.Add(v);
  list.Sort();
  EXPECT_EQ(Values(list), (std::vector<int>{-3, -3, 0, 5, 7, 7, 9, 12}));
  EXPECT_FALSE(list.Sorted());

  TEcIntegerList copy;
  copy.Add(100);
  copy.Assign(&list);
  EXPECT_EQ(Values(copy), (std::vector<int>{-3, 0, 5, 7, 9, 12}));  // dupIgnore on the copy
  copy.AddList(&list);
  EXPECT_EQ(copy.Count(), 6);
}
