#include "components/office/OxDbgList.h"

#include <gtest/gtest.h>

TEST(OxDbgList, IndexesPastTheEndRaiseTheirOwnMessages) {
  TDbgList<TObject> list;
  TObject a, b;
  list.Add(&a);
  list.SetItems(0, &b);
  EXPECT_EQ(list.Items(0), &b);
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
  EXPECT_EQ(messageOf([&] { (void)list.Items(1); }), "Index out of bounds in list read access");
  EXPECT_EQ(messageOf([&] { (void)list[1]; }), "Index out of bounds in list read access");
  EXPECT_EQ(messageOf([&] { list.SetItems(1, &a); }), "Index out of bounds in list write access");
  EXPECT_EQ(messageOf([&] { (void)list.Items(-1); }), "framework: List index out of bounds (-1)");
  EXPECT_EQ(messageOf([&] { list.SetItems(-1, &a); }), "framework: List index out of bounds (-1)");
}
