/*
 * Tests TDbgList, a typed list of object pointers. The first test shows that indexes one past the
 * end raise EDbgListError with a separate message for reads and writes, while negative indexes
 * surface as the framework's EListError. The second applies a fixed sequence of changes to one
 * shared list. After each change it checks Find and IndexOf against a plain std::find over the
 * list's iterators. Each step starts from the state the one before it left, so the order of the
 * steps matters.
 */
#include "components/office/OxDbgList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

TEST(OxDbgList, IndexesPastTheEndRaiseTheirOwnMessages) {
  TDbgList<TObject> list;
  TObject a, b;
  list.Add(&a);
  list.SetItems(0, &b);
  EXPECT_EQ(list.Items(0), &b);
  // The list's own error is caught first. A "framework: " prefix therefore marks a message that
  // arrived only as EListError, and "none" means the action threw nothing.
  const auto messageOf = [](const auto& Action) -> std::string {
    try {
      Action();
    } catch (const EDbgListError& e) {
      return e.Message();
    } catch (const EListError& e) {
      return "framework: " + e.Message();
    }
    return "none";
  };
  // The list holds one entry, so index 1 is one past the end. Reads through Items and operator[]
  // share the read message, and SetItems has its own write message.
  EXPECT_EQ(messageOf([&] { (void)list.Items(1); }), "Index out of bounds in list read access");
  EXPECT_EQ(messageOf([&] { (void)list[1]; }), "Index out of bounds in list read access");
  EXPECT_EQ(messageOf([&] { list.SetItems(1, &a); }), "Index out of bounds in list write access");
  // A negative index reaches the framework's check instead, whose message quotes the index.
  EXPECT_EQ(messageOf([&] { (void)list.Items(-1); }), "framework: List index out of bounds (-1)");
  EXPECT_EQ(messageOf([&] { list.SetItems(-1, &a); }), "framework: List index out of bounds (-1)");
}

// The list knows which entries it holds without going through them: after
// every kind of change it answers as a look through the entries would.
TEST(OxDbgList, FindsWhatItHoldsAfterEveryChange) {
  TComponent a(nullptr), b(nullptr), c(nullptr);
  TDbgList<TComponent> list;
  // The reference answer: a linear scan over the entries, which Find and IndexOf must match.
  const auto holds = [&list](const TComponent* Component) {
    return std::find(list.begin(), list.end(), Component) != list.end();
  };
  // The steps trace the list as follows: [a], then [a,b,b], then [c,a,b,b]. Setting index 2 gives
  // [c,a,a,b], so b is still held once. Delete gives [a,a,b], and Remove drops one a to leave
  // [a,b]. RemoveComponent then leaves [b] and returns true, the repeat returns false, the copy
  // keeps [b], and clear empties the list.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"add", [&] { list.Add(&a); }},
      {"add twice", [&] { list.Add(&b), list.Add(&b); }},
      {"insert", [&] { list.Insert(0, &c); }},
      {"set over one of two", [&] { list.SetItems(2, &a); }},
      {"delete", [&] { list.Delete(0); }},
      {"remove one of two", [&] { list.Remove(&a); }},
      {"remove the last", [&] { EXPECT_TRUE(list.RemoveComponent(&a)); }},
      {"remove what is not there", [&] { EXPECT_FALSE(list.RemoveComponent(&a)); }},
      {"copy", [&] { list = TDbgList<TComponent>(list); }},
      {"clear", [&] { list.Clear(); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    for (TComponent* component : {&a, &b, &c}) {
      // The trace names the step and the component, with a, b and c numbered 0, 1 and 2.
      SCOPED_TRACE(std::string(what) + ", " + std::to_string(component == &a ? 0 : component == &b ? 1 : 2));
      EXPECT_EQ(list.Find(component), holds(component) ? component : nullptr);
      // IndexOf must give the first matching position, as std::find does, or -1 when the component
      // is absent.
      EXPECT_EQ(list.IndexOf(component), holds(component) ? std::find(list.begin(), list.end(), component) - list.begin() : -1);
    }
  }
}
