#include "app/ProfileLists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/TempDir.h"

namespace {

// 2006-05-01 10:00:05 UTC.
constexpr std::int64_t kMay2006 = 1146477605;

String Newest(const std::vector<String>& keys) {
  TStringList list;
  for (const String& key : keys) list.Add(key);
  return NewestPlayerProfile(list);
}

}  // namespace

TEST(PlayerProfileKeys, TheNewestTimeWinsAndAmongEqualTimesTheLastName) {
  EXPECT_EQ(PlayerProfileSortKey(kMay2006, "Alice"), "1146477605|Alice");
  const String alice = PlayerProfileSortKey(kMay2006, "Alice");
  struct Case {
    std::vector<String> keys;
    const char* newest;
  } cases[] = {
      {{alice, PlayerProfileSortKey(kMay2006 - 1, "Bob")}, "Alice"},
      {{PlayerProfileSortKey(kMay2006 - 1, "Bob"), alice}, "Alice"},
      {{alice, PlayerProfileSortKey(kMay2006, "Bob")}, "Bob"},
      {{PlayerProfileSortKey(kMay2006, "bob"), PlayerProfileSortKey(kMay2006, "Carl")}, "Carl"},
      // Times of nine digits and of ten compare as numbers, not as text.
      {{PlayerProfileSortKey(999999999, "Old"), PlayerProfileSortKey(1000000000, "New")}, "New"},
      {{PlayerProfileSortKey(0, "Unknown"), PlayerProfileSortKey(5, "Early")}, "Early"},
      {{PlayerProfileSortKey(kMay2006, "A|B")}, "A|B"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Newest(c.keys), c.newest);
}

TEST(FileTimes, LastWriteTimeReadsBackAsTheSameWholeSeconds) {
  testing_support::TempDir dir;
  const String plr = dir.Write("Alice/Alice.PLR", "[DRIVER]\r\n");
  ASSERT_TRUE(FileSetUnixTime(plr, kMay2006));
  TFileTime time;
  ASSERT_EQ(ReadFileLastWriteTime(plr, time), 0);
  const TDateTime calendar = FileTimeToCalendarDateTime(time);
  EXPECT_DOUBLE_EQ(calendar, EncodeDate(2006, 5, 1) + EncodeTime(10, 0, 5, 0));
  EXPECT_EQ(DateTimeToUnixSeconds(calendar), kMay2006);
}

TEST(FileTimes, AMissingFileAnswersTheSystemsErrorCode) {
  testing_support::TempDir dir;
  TFileTime time;
  EXPECT_EQ(ReadFileLastWriteTime(dir.File("missing.PLR"), time), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFileLastWriteTime(dir.File("no/such/missing.PLR"), time), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ReadFileLastWriteTime(dir.Path(), time), ERROR_FILE_NOT_FOUND) << "a folder is no file";
}

TEST(FileTimes, SetToNowTouchesOnlyExistingFiles) {
  testing_support::TempDir dir;
  const String plr = dir.Write("Bob.PLR", "x");
  ASSERT_TRUE(FileSetUnixTime(plr, kMay2006));
  ASSERT_TRUE(SetFileLastWriteTimeToNow(plr));
  std::int64_t seconds = 0;
  ASSERT_TRUE(FileGetUnixTime(plr, seconds));
  EXPECT_LE(std::llabs(seconds - static_cast<std::int64_t>(DateTimeToUnix(Now()))), 60);
  EXPECT_EQ(dir.Read("Bob.PLR"), "x");
  EXPECT_FALSE(SetFileLastWriteTimeToNow(dir.File("missing.PLR")));
  EXPECT_FALSE(dir.Exists("missing.PLR"));
}

TEST(FileTimes, DateTimeToUnixSecondsRoundsToTheNearestSecond) {
  struct Case {
    TDateTime value;
    std::int64_t seconds;
  } cases[] = {
      {25569.0, 0},
      {25569.5, 43200},
      {25569.0 + 0.6 / 86400.0, 1},
      {25569.0 + 0.4 / 86400.0, 0},
      {25568.0, -86400},
      {EncodeDate(2006, 5, 1) + EncodeTime(10, 0, 5, 0), kMay2006},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeToUnixSeconds(c.value), c.seconds) << c.value;
}
