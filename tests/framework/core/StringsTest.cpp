/*
 * Tests for TStringList: splitting text at line breaks, delimited text with quoting and its round
 * trip, sorted lists and how duplicates are handled, name=value pairs, OnChange batched by
 * BeginUpdate and EndUpdate, and files loaded and saved byte for byte with CRLF line ends.
 */
#include "framework/core/Strings.h"

#include <gtest/gtest.h>

#include "framework/core/Streams.h"
#include "support/TempDir.h"

TEST(StringList, TextSplitsAtEveryLineBreakAndWritesCrLf) {
  TStringList list;
  // CR LF, a lone LF and a lone CR each end a line; the final CRLF ends "four" without adding an
  // empty fifth item, so the count is 4.
  list.SetText("one\r\ntwo\nthree\rfour\r\n");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[2], "three");
  EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
  // The two leading LFs give two empty lines before "last", and text with no final break still
  // yields its last line: 3 items.
  list.SetText("\n\nlast");
  EXPECT_EQ(list.Count(), 3);
}

TEST(StringList, DelimitedTextRoundTrips) {
  struct Case {
    String text;
    std::vector<String> items;
    // When true only the delimiter splits; when false spaces outside quotes split as well, as the
    // two "a b,c" cases show.
    bool strict;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}, false},
      {"\"a b\",c", {"a b", "c"}, false},
      {"a b,c", {"a", "b", "c"}, false},
      {"a b,c", {"a b", "c"}, true},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, false},
      {"a,", {"a", ""}, false},
      {"\"\"", {""}, false},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetStrictDelimiter(c.strict);
    list.SetDelimitedText(c.text);
    ASSERT_EQ(list.Count(), static_cast<int>(c.items.size())) << c.text;
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(list[i], c.items[i]) << c.text;
    TStringList again;
    again.SetStrictDelimiter(c.strict);
    // Parsing the list's own DelimitedText must give an equal list, so items with spaces, doubled
    // quotes or empty text must be quoted on the way out.
    again.SetDelimitedText(list.DelimitedText());
    EXPECT_TRUE(again.Equals(&list)) << c.text;
  }
}

TEST(StringList, SortedListsAndDuplicates) {
  TStringList list;
  // A sorted list compares without case by default, so "Alpha" sorts first and "BETA" counts as a
  // duplicate of "beta".
  list.SetSorted(true);
  list.Add("beta");
  list.Add("Alpha");
  list.Add("gamma");
  EXPECT_EQ(list.Add("BETA"), 1);  // ignored, answers the existing index
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "Alpha");
  EXPECT_EQ(list.IndexOf("GAMMA"), 2);
  // Inserting at a chosen index could break the sort order, so a sorted list refuses it.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  list.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(list.Add("alpha"), EStringListError);
  // Once case-sensitive, "alpha" no longer matches "Alpha", and with dupAccept it is added anyway,
  // making 4 items.
  list.SetCaseSensitive(true);
  list.SetDuplicates(TDuplicates::dupAccept);
  list.Add("alpha");
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, NamesValuesAndErrors) {
  TStringList list;
  list.Add("Key=Value=With=Equals");
  list.Add("NoSeparator");
  EXPECT_EQ(list.Names(0), "Key");
  // The name ends at the first '=' and the rest is the value; lookup by name ignores case.
  EXPECT_EQ(list.Values("KEY"), "Value=With=Equals");
  EXPECT_EQ(list.Names(1), "");
  list.SetValues("New", "1");
  EXPECT_EQ(list[2], "New=1");
  // An empty value removes the matching entry, leaving "NoSeparator" and "New=1".
  list.SetValues("key", "");
  EXPECT_EQ(list.Count(), 2);
  try {
    list.Strings(5);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
}

TEST(StringList, OnChangeWaitsForEndUpdate) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  // Between BeginUpdate and EndUpdate the Adds fire no OnChange; EndUpdate fires a single one for
  // both.
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
}

TEST(StringList, FilesKeepBytesAndEndEveryLineWithCrLf) {
  testing_support::TempDir dir;
  // The file uses LF and has no final break; loading keeps the bytes as they are, and saving ends
  // every line, the last included, with CRLF.
  dir.Write("in.txt", "caf\xe9\nline2");
  TStringList list;
  list.LoadFromFile(dir.File("in.txt"), ReadBound::Text);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "caf\xe9");
  list.SaveToFile(dir.File("out.txt"));
  EXPECT_EQ(dir.Read("out.txt"), "caf\xe9\r\nline2\r\n");
  EXPECT_THROW(list.LoadFromFile(dir.File("missing.txt"), ReadBound::Text), EFOpenError);
}
