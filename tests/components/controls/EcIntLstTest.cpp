/*
 * Exercises TEcIntegerList: Min/Max range checks, duplicate handling that depends on whether the
 * list is sorted, index-based editing, sorting and copying, and streaming. A small component
 * publishes the list as "Values" so the streaming helpers can write and read it as a component
 * property. A helper flattens a list into a std::vector so whole contents can be compared in
 * order. Streaming tests write a holder and read the bytes into a second holder. They also feed
 * hand-written text to show that reading goes through the target list's sort, duplicate and range
 * rules, and that writing against an ancestor emits items only where they differ.
 */
#include "components/controls/EcIntLst.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/StreamedText.h"
#include "framework/core/TypInfo.h"

using namespace testing_support;

namespace {

// A component that publishes an integer list, as a control would.
class TIntegerListHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  TEcIntegerList* Values() const { return FValues.get(); }

private:
  // Created with each holder, so Values() never returns null.
  std::unique_ptr<TEcIntegerList> FValues = std::make_unique<TEcIntegerList>();
};

// Registers the holder with TComponent as parent and publishes Values through its getter, which is
// how the writer reaches the list's Min, Max and Integers under the "Values." prefix.
const TMetaClass* TIntegerListHolder::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TIntegerListHolder, TComponent>({Published("Values", &TIntegerListHolder::Values)});
  return &Class;
}

// Reads item by item through Count and Items; an empty list gives an empty vector.
std::vector<int> Values(const TEcIntegerList& List) {
  std::vector<int> values;
  for (int i = 0; i < List.Count(); ++i) values.push_back(List.Items(i));
  return values;
}

}  // namespace

// The items -5 and 1000 added before SetMin/SetMax stay in place, so the range is checked only on
// later Add and SetItems calls. With 1..10 set, Add(11) and SetItems(0, 0) throw, while
// SetItems(0, 10) succeeds because the upper bound is inclusive.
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
  // A rejected SetItems leaves item 0 at -5, as the next check confirms.
  EXPECT_THROW(list.SetItems(0, 0), EOutOfRange);
  EXPECT_EQ(Values(list), (std::vector<int>{-5, 1000}));
  list.SetItems(0, 10);
  EXPECT_EQ(list.Items(0), 10);
}

// The default policy is dupIgnore: the second Add(3) returns the index of the existing 3 and Count
// stays 1. dupError has no effect until the list is sorted.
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
  // Sorted insertion of 5, 1, 4, 1 gives 1, 4, 5, because the second 1 is dropped under dupIgnore.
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
  // With dupAccept, the second 4 goes in at index 1, so Find(4) also reports index 1, the first of
  // the two equal items.
  EXPECT_EQ(sorted.Add(4), 1);
  EXPECT_EQ(Values(sorted), (std::vector<int>{1, 4, 4, 5}));
  int index = -1;
  EXPECT_TRUE(sorted.Find(4, index));
  EXPECT_EQ(index, 1);
  // Index still reads 1, which is both its earlier value and the slot where 2 would go, so this
  // check cannot tell the two apart.
  EXPECT_FALSE(sorted.Find(2, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(sorted.IndexOf(5), 3);
  try {
    // Inserting at an explicit position is refused on a sorted list, whatever the value.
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
  // Inserting at Count (1) appends; inserting at Count + 1 (3, with two items) throws, and the bad
  // index appears in the message.
  list.Insert(1, 9);  // at Count: appends
  try {
    list.Insert(3, 1);
    FAIL() << "no index error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  list.Insert(0, 8);
  EXPECT_EQ(Values(list), (std::vector<int>{8, 7, 9}));
  // Exchange(0, 2) swaps the ends, so {8, 7, 9} becomes {9, 7, 8}. Move(0, 2) then takes the 9 out
  // and reinserts it at index 2, giving {7, 8, 9}.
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
  // Sort orders the items once but leaves Sorted false, so later Adds still append.
  list.Sort();
  EXPECT_EQ(Values(list), (std::vector<int>{-3, -3, 0, 5, 7, 7, 9, 12}));
  EXPECT_FALSE(list.Sorted());

  TEcIntegerList copy;
  copy.Add(100);
  // Assign replaces the 100. The copy's default dupIgnore drops the repeated -3 and 7, leaving 6
  // items, and AddList of the same items adds nothing.
  copy.Assign(&list);
  EXPECT_EQ(Values(copy), (std::vector<int>{-3, 0, 5, 7, 9, 12}));  // dupIgnore on the copy
  copy.AddList(&list);
  EXPECT_EQ(copy.Count(), 6);
}

TEST(EcIntegerList, StreamsItsRangeAndItemsAndReadsThemBackThroughItsRules) {
  TIntegerListHolder holder(nullptr);
  holder.SetName("Holder");
  holder.Values()->SetMin(-5);
  holder.Values()->SetMax(70000);
  // The range -5..70000 admits every item. The writer emits Min and Max before the items, so
  // reading sets the range before checking them.
  for (int v : {3, -5, 70000}) holder.Values()->Add(v);
  const String bytes = WrittenBytes(&holder);
  EXPECT_EQ(BytesAsText(bytes), TextLines({
                                    "object Holder: TIntegerListHolder",
                                    "  Values.Min = -5",
                                    "  Values.Max = 70000",
                                    "  Values.Integers = (",
                                    "    3",
                                    "    -5",
                                    "    70000)",
                                    "end",
                                }));
  TIntegerListHolder copy(nullptr);
  ReadInto(bytes, &copy);
  EXPECT_EQ(copy.Values()->Min(), -5);
  EXPECT_EQ(copy.Values()->Max(), 70000);
  EXPECT_EQ(Values(*copy.Values()), (std::vector<int>{3, -5, 70000}));

  // Nothing is written for an empty list without a range.
  TIntegerListHolder empty(nullptr);
  // An empty list with default Min and Max writes no Values lines; an unnamed holder writes only
  // its class.
  EXPECT_EQ(WrittenText(&empty), TextLines({"object TIntegerListHolder", "end"}));

  // The items read replace the list's and go through its duplicates rule.
  copy.Values()->SetMin(0);
  copy.Values()->SetMax(0);
  copy.Values()->SetSorted(true);
  ReadInto(TextAsBytes(TextLines({"object Holder: TIntegerListHolder", "  Values.Integers = (9 1 9 4)", "end"})),
           &copy);
  EXPECT_EQ(Values(*copy.Values()), (std::vector<int>{1, 4, 9}));
  // A value outside the range read fails as adding it would.
  EXPECT_THROW(ReadInto(TextAsBytes(TextLines({"object Holder: TIntegerListHolder", "  Values.Min = 1",
                                               "  Values.Max = 10", "  Values.Integers = (11)", "end"})),
                        &copy),
               EOutOfRange);
}

// Both holders hold 1, 2, so WriteDescendent emits only the header. After Exchange, the same items
// in a different order count as a difference and the whole list is written.
TEST(EcIntegerList, WritesItsItemsOnlyWhereTheyDifferFromTheAncestors) {
  TIntegerListHolder ancestor(nullptr);
  TIntegerListHolder holder(nullptr);
  for (TIntegerListHolder* h : {&ancestor, &holder})
    for (int v : {1, 2}) h->Values()->Add(v);
  const auto written = [&] {
    TStringStream stream;
    stream.WriteDescendent(&holder, &ancestor);
    return BytesAsText(stream.DataString());
  };
  EXPECT_EQ(written(), TextLines({"inherited TIntegerListHolder", "end"}));
  holder.Values()->Exchange(0, 1);
  EXPECT_EQ(written(), TextLines({"inherited TIntegerListHolder", "  Values.Integers = (", "    2", "    1)",
                                  "end"}));
}
