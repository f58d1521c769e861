/*
 * Exercises the name-indexed containers behind the zip directory. These are a chained string hash
 * that allows duplicate keys, a hashed string list whose lookups ignore case until it is set
 * case-sensitive, and TZADirArray, which keeps a name index in step with its item slots. Each test
 * changes a container and then checks that lookups still give the right index or -1. Failures are
 * checked by the zaerr code that CodeOf reads from the raised exception.
 */
#include "components/zip/ZADirectory.h"

#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "components/zip/ZAException.h"

namespace {

using ziptest::CodeOf;

TDirItem ItemNamed(const String& name) {
  TDirItem item;
  item.Name = name;
  item.ExtraBlocks.push_back({0x5455, "data of " + name});
  return item;
}

TEST(ZAStringHash, ChainsKeepEveryKey) {
  TZAStringHash hash(7);
  EXPECT_EQ(TZAStringHash::HashOf("A"), 0x41u);
  // For "AB" the expected value is (0x41 << 2) ^ 0x42 = 0x104 ^ 0x42 = 0x146.
  EXPECT_EQ(TZAStringHash::HashOf("AB"), (0x41u << 2) ^ 0x42u);
  hash.Add("one", 1);
  hash.Add("two", 2);
  hash.Add("one", 3);  // duplicates allowed; the newest is found first
  EXPECT_EQ(hash.ValueOf("one"), 3);
  // Remove drops only the newest entry for the key, so the older value 1 is found again.
  hash.Remove("one");
  EXPECT_EQ(hash.ValueOf("one"), 1);
  EXPECT_EQ(hash.ValueOf("three"), -1);
  hash.Clear();
  EXPECT_EQ(hash.ValueOf("two"), -1);
}

TEST(ZAHashedStringList, LookupsStayRightThroughChanges) {
  TZAHashedStringList list;
  for (int i = 0; i < 6000; ++i) list.Add("name" + IntToStr(i));
  EXPECT_EQ(list.IndexOf("NAME5999"), 5999);
  EXPECT_GE(list.ValueBucketCount(), 6000);
  for (int i = 6000; i < 32000; ++i) list.Add("name" + IntToStr(i));  // crowds the index: dropped and rebuilt
  EXPECT_EQ(list.IndexOf("name31999"), 31999);
  EXPECT_EQ(list.IndexOf("name0"), 0);
  list.Delete(0);
  // Deleting index 0 moves every later name down by one, and the index must follow.
  EXPECT_EQ(list.IndexOf("name1"), 0);
  EXPECT_EQ(list.IndexOf("name0"), -1);
  list.ReplaceAt(0, "renamed");
  EXPECT_EQ(list.IndexOf("RENAMED"), 0);
  EXPECT_EQ(list.IndexOf("name1"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("RENAMED"), -1);
  EXPECT_EQ(list.IndexOf("renamed"), 0);
  list.Clear();
  EXPECT_EQ(list.IndexOf("renamed"), -1);
}

TEST(ZAHashedStringList, IndexOfNameUsesTheTextBeforeTheFirstEquals) {
  TZAHashedStringList list;
  list.Add("plain");
  list.Add("Key=a=b");
  list.Add("other=1");
  // The name is the text before the first '=', matched without case, so "Key=a=b" answers to
  // "KEY"; a line with no '=' has no name.
  EXPECT_EQ(list.IndexOfName("KEY"), 1);
  EXPECT_EQ(list.IndexOfName("plain"), -1);
  list.Insert(0, "first=0");
  EXPECT_EQ(list.IndexOfName("key"), 2);
  EXPECT_EQ(list.IndexOfName("first"), 0);
}

TEST(ZADirArray, NamesAreFoundWithoutCaseAndAfterDeletes) {
  TZADirArray dir;
  for (const char* name : {"Dir/", "Dir/File.TXT", "other.bin", "Ünï.txt"}) dir.Add(ItemNamed(name));
  int index = -1;
  EXPECT_TRUE(dir.FindName("DIR/FILE.txt", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(dir.FindName("ÜNÏ.TXT", index));
  EXPECT_EQ(index, 3);
  // After deleting index 1, other.bin moves from 2 to 1 and the Unicode name from 3 to 2.
  dir.Delete(1);
  EXPECT_FALSE(dir.FindName("dir/file.txt", index));
  EXPECT_TRUE(dir.FindName("other.bin", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(dir.FindName("ünï.txt", index));
  EXPECT_EQ(index, 2);
  dir.RenameItem(1, "moved.bin");
  EXPECT_TRUE(dir.FindName("MOVED.BIN", index));
  EXPECT_EQ(dir.ItemRef(1).Name, "moved.bin");
  EXPECT_TRUE(dir.ItemRef(0).IsFolder());
}

TEST(ZADirArray, ItemsAreDeepCopies) {
  TZADirArray dir;
  dir.Add(ItemNamed("a"));
  TDirItem out;
  // GetItem and Assign must copy names and extra blocks, so edits to the copies leave the source
  // untouched.
  dir.GetItem(0, out);
  out.ExtraBlocks[0].Data = "changed";
  EXPECT_EQ(dir.ItemRef(0).ExtraBlocks[0].Data, "data of a");
  TZADirArray copy;
  copy.Assign(dir);
  copy.ItemRef(0).Name = "x";
  EXPECT_EQ(dir.ItemRef(0).Name, "a");
  int index = -1;
  EXPECT_TRUE(copy.FindName("A", index));
}

TEST(ZADirArray, GrowthAndRelease) {
  TZADirArray dir;
  const int expected[] = {1000, 3000, 7000, 15000, 25000, 35000};
  int at = 0;
  // Capacity is checked only when count first passes the previous expected size: count 1 must give
  // 1000 and count 1001 must give 3000. The added steps 1000, 2000, 4000, 8000, 10000, 10000
  // double until they reach 10000.
  for (int count = 1; at < 6; ++count) {
    dir.SetCount(count);
    if (count > (at == 0 ? 0 : expected[at - 1])) {
      EXPECT_EQ(dir.Allocated(), expected[at++]) << count;
    }
  }
  dir.SetCount(0);
  EXPECT_EQ(dir.Allocated(), 0);
  dir.SetCount(1);
  EXPECT_EQ(dir.Allocated(), 10000);  // AllocBy kept its value and is capped
}

TEST(ZADirArray, BadIndexesRaiseTheirCodes) {
  TZADirArray dir;
  dir.Add(ItemNamed("a"));
  TDirItem item;
  EXPECT_EQ(CodeOf([&] { dir.SetItem(1, item); }), zaerr::IndexSet);
  EXPECT_EQ(CodeOf([&] { dir.GetItem(-1, item); }), zaerr::IndexGet);
  EXPECT_EQ(CodeOf([&] { dir.ItemRef(5); }), zaerr::IndexRef);
  EXPECT_EQ(CodeOf([&] { dir.Delete(1); }), zaerr::IndexDelete);
  dir.SetCount(3);  // slots without names: the index is out of step
  EXPECT_EQ(CodeOf([&] { dir.SetItem(2, item); }), zaerr::HashSet);
  dir.SetItem(1, ItemNamed("b"));
  dir.SetItem(2, ItemNamed("a"));
  EXPECT_EQ(CodeOf([&] { dir.RenameItem(2, "c"); }), zaerr::HashRename);  // "a" is found at index 0
  try {
    dir.ItemRef(9);
  } catch (const EZAException& e) {
    // Native code 3 is left-padded with zeros to five digits.
    EXPECT_EQ(e.Message(), "Index out of bounds - Native error: 00003");
  }
}

}  // namespace
