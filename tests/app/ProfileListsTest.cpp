/*
 * Tests how player profiles are ordered, how file times are read, set and turned into Unix
 * seconds, and how the data module fills the player and controller boxes. The free functions are
 * tested first, without the launcher. A fixture then writes profiles with chosen write times under
 * the rFactor tree and starts the launcher, so LoadPlayerProfiles and LoadControllerProfiles run
 * on real files. The last test shows how profiles whose names the settings cannot store are left
 * out of every box and reported once across restarts.
 */
#include "app/ProfileLists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "LauncherFixture.h"
#include "support/TempDir.h"

namespace {

// 2006-05-01 10:00:05 UTC.
constexpr std::int64_t kMay2006 = 1146477605;

// The keys are gathered into a TStringList and passed to NewestPlayerProfile, which answers only
// the name part.
String Newest(const std::vector<String>& keys) {
  TStringList list;
  for (const String& key : keys) list.Add(key);
  return NewestPlayerProfile(list);
}

}  // namespace

TEST(PlayerProfileKeys, TheNewestTimeWinsAndAmongEqualTimesTheLastName) {
  // A key is the Unix seconds, a bar, and the name: 1146477605|Alice.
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
  // Alice against Bob wins both ways round on time alone. At equal times, Bob beats Alice and Carl
  // beats bob; Carl comes last both in the list and ignoring letter case. "A|B" keeps its bar, and
  // an empty list answers "".
  for (const Case& c : cases) EXPECT_EQ(Newest(c.keys), c.newest);
}

TEST(FileTimes, LastWriteTimeReadsBackAsTheSameWholeSeconds) {
  testing_support::TempDir dir;
  const String plr = dir.Write("Alice/Alice.PLR", "[DRIVER]\r\n");
  // The write time is set from Unix seconds and then read back as a file time.
  ASSERT_TRUE(FileSetUnixTime(plr, kMay2006));
  TFileTime time;
  ASSERT_EQ(ReadFileLastWriteTime(plr, time), 0);
  // Converted to a calendar date, the time must equal 2006-05-01 10:00:05 exactly and must map
  // back to the same seconds.
  const TDateTime calendar = FileTimeToCalendarDateTime(time);
  EXPECT_DOUBLE_EQ(calendar, EncodeDate(2006, 5, 1) + EncodeTime(10, 0, 5, 0));
  EXPECT_EQ(DateTimeToUnixSeconds(calendar), kMay2006);
}

TEST(FileTimes, AMissingFileAnswersTheSystemsErrorCode) {
  testing_support::TempDir dir;
  TFileTime time;
  // The system's error code is answered as is: a missing file in an existing folder, a missing
  // folder, and a folder where a file was asked for.
  EXPECT_EQ(ReadFileLastWriteTime(dir.File("missing.PLR"), time), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFileLastWriteTime(dir.File("no/such/missing.PLR"), time), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ReadFileLastWriteTime(dir.Path(), time), ERROR_FILE_NOT_FOUND) << "a folder is no file";
}

TEST(FileTimes, SetToNowTouchesOnlyExistingFiles) {
  testing_support::TempDir dir;
  const String plr = dir.Write("Bob.PLR", "x");
  ASSERT_TRUE(FileSetUnixTime(plr, kMay2006));
  // The known time set first shows that touching moved it. The check allows 60 seconds for a slow
  // run.
  ASSERT_TRUE(SetFileLastWriteTimeToNow(plr));
  std::int64_t seconds = 0;
  ASSERT_TRUE(FileGetUnixTime(plr, seconds));
  EXPECT_LE(std::llabs(seconds - static_cast<std::int64_t>(DateTimeToUnix(Now()))), 60);
  // The content must be unchanged.
  EXPECT_EQ(dir.Read("Bob.PLR"), "x");
  // A missing file answers false and is not created.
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

namespace {

class ProfileLists : public LauncherFixture {
protected:
  // Every test starts from settings that hold the tree's root.
  void SetUp() override { WriteSettingsWithRoot(); }
  void PlayerWrittenAt(const String& Name, std::int64_t Seconds, const String& FileName = "") {
    // Written as UserData/<Name>/<Name>.PLR unless a file name is given, for instance one in lower
    // case.
    const String file = "UserData/" + Name + "/" + (FileName.empty() ? Name + ".PLR" : FileName);
    Tree.File(file, "[DRIVER]\r\n");
    // The write time is set after writing, because writing sets it to now.
    ASSERT_TRUE(FileSetUnixTime(Tree.Root() + file, Seconds));
  }
  // The items of a box in sorted order: the folders list them as the file
  // system gives them.
  static String Sorted(TStrings* Items) {
    TStringList list;
    list.AddStrings(Items);
    list.Sort();
    return list.CommaText();
  }
};

}  // namespace

TEST_F(ProfileLists, BothPlayerBoxesListTheProfilesAndTheNewestIsAnswered) {
  PlayerWrittenAt("Alice", kMay2006);
  PlayerWrittenAt("Bob", kMay2006 - 1);
  // Carl's folder holds no player file, so Carl is not listed.
  Tree.File("UserData/Carl/notes.txt", "no player file");
  StartLauncher();
  // The lists are loaded twice to show that a reload replaces the items rather than adding to
  // them. Alice, one second newer, is answered both times.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(DMod->LoadPlayerProfiles(), "Alice");
    EXPECT_EQ(Sorted(FrmMain->CboPlayerProfiles->Items()), "Alice,Bob");
    EXPECT_EQ(Sorted(FrmMain->CboSettingsPlayer->Items()), "Alice,Bob");
  }
}

TEST_F(ProfileLists, AmongEqualTimesTheLastNameWinsAndFileNamesMayDifferInCase) {
  PlayerWrittenAt("Alice", kMay2006);
  PlayerWrittenAt("Bob", kMay2006);
  // Eve's file is eve.plr in lower case and is older at first.
  PlayerWrittenAt("Eve", kMay2006 - 10, "eve.plr");
  StartLauncher();
  // At equal times Bob wins over Alice.
  EXPECT_EQ(DMod->LoadPlayerProfiles(), "Bob");
  // Once eve.plr is the newest, Eve is answered, so the lower-case file was found.
  ASSERT_TRUE(FileSetUnixTime(Tree.Root() + "UserData/Eve/eve.plr", kMay2006 + 1));
  EXPECT_EQ(DMod->LoadPlayerProfiles(), "Eve");
}

TEST_F(ProfileLists, WithoutProfilesTheBoxesAreEmptyAndNoneIsAnswered) {
  StartLauncher();
  // The stale item must be cleared even when there are no profiles.
  FrmMain->CboPlayerProfiles->Items()->Add("Stale");
  EXPECT_EQ(DMod->LoadPlayerProfiles(), "");
  EXPECT_EQ(FrmMain->CboPlayerProfiles->Items()->Count(), 0);
  EXPECT_EQ(FrmMain->CboSettingsPlayer->Items()->Count(), 0);
}

TEST_F(ProfileLists, ControllerProfilesAreListedWithoutTheirExtension) {
  // readme.txt is not a profile. PAD.INI is listed as PAD, its extension dropped whatever its
  // case.
  Tree.Controller("Wheel").File("UserData/Controller/PAD.INI", "").File("UserData/Controller/readme.txt", "");
  StartLauncher();
  FrmMain->CboSettingsController->Items()->Add("Stale");
  DMod->LoadControllerProfiles();
  EXPECT_EQ(Sorted(FrmMain->CboSettingsController->Items()), "PAD,Wheel");
}

TEST_F(ProfileLists, TheDataModulesFileTimesWorkOnThePlayerFiles) {
  PlayerWrittenAt("Alice", kMay2006);
  StartLauncher();
  const String plr = Tree.Root() + "UserData/Alice/Alice.PLR";
  TFileTime time;
  // These are the data module's wrappers over the same file times, used on a real player file.
  ASSERT_EQ(DMod->GetFileLastWriteTime(plr, time), 0);
  EXPECT_EQ(DMod->DateTimeToUnixTime(FileTimeToCalendarDateTime(time)), kMay2006);
  EXPECT_TRUE(DMod->SetFileTimeToNow(plr));
  ASSERT_EQ(DMod->GetFileLastWriteTime(plr, time), 0);
  EXPECT_GT(FileTimeToUnix(time), kMay2006);
}

// A profile whose name a mod's settings cannot store as it stands (a line
// break, or a blank at either end, which the settings file trims) is left
// out of every profile box. Those of both kinds are reported once, in one
// box and in printable form, neither at a later load nor at a later start
// again.
TEST_F(ProfileLists, ProfilesWhoseNamesTheSettingsCannotStoreAreLeftOutAndReportedOnce) {
  PlayerWrittenAt("Alice", kMay2006);
  // A line break and a blank at either end are tested. Al\nice is the newest, so it would be
  // answered if it were listed.
  PlayerWrittenAt("Al\nice", kMay2006 + 5);
  PlayerWrittenAt(" Dan", kMay2006 + 6);
  PlayerWrittenAt("Eve ", kMay2006 + 7);
  // A carriage return and a trailing tab are the controller cases; the tab counts as a blank.
  Tree.Controller("Wheel").Controller("Wheel\r2").Controller("Pad\t");
  // The launcher starts twice. The report comes only on the first start, so the fact that it was
  // reported must outlive a restart.
  for (int start = 0; start < 2; ++start) {
    StartLauncher();
    AnswerReports();
    RunFirstScan();
    EXPECT_EQ(FrmMain->CboPlayerProfiles->Items()->CommaText(), "Alice") << start;
    EXPECT_EQ(FrmMain->CboSettingsPlayer->Items()->CommaText(), "Alice") << start;
    EXPECT_EQ(SelectedText(*FrmMain->CboPlayerProfiles), "Alice") << start;
    EXPECT_EQ(FrmMain->CboSettingsController->Items()->CommaText(), "Wheel") << start;
    // A later load and a direct report call on the same start add no report either.
    EXPECT_EQ(DMod->LoadPlayerProfiles(), "Alice");
    DMod->LoadControllerProfiles();
    DMod->ReportLeftOutProfiles();
    EXPECT_EQ(Reports, start == 0 ? 1 : 0) << start << ": " << LastReport.Content;
    CloseLauncher();
    // The count is reset for the second start; LastReport keeps the first report for the checks
    // below.
    Reports = 0;
  }
  EXPECT_EQ(LastReport.MainInstruction, "Profile Lists Incomplete");
  // The names come in the order the folders list them.
  TStringList lines;
  lines.SetText(LastReport.Content);
  // The report has seven lines: one heading, one line per left-out profile (five), and one closing
  // line.
  ASSERT_EQ(lines.Count(), 7) << LastReport.Content;
  EXPECT_EQ(lines.Strings(0), "5 profiles are left out of the profile lists, as their names hold a line break "
                              "(shown as \\n or \\r) or begin or end with a blank, which a mod's settings cannot "
                              "store:");
  EXPECT_EQ(lines.Strings(6), "Rename them to list them; they are not reported again.");
  TStringList names;
  // The five names are sorted before they are compared, because they come in folder order.
  for (int i = 1; i < 6; ++i) names.Add(lines.Strings(i));
  names.Sort();
  EXPECT_EQ(names.Text(), "controller profile \"Pad\t\"\r\ncontroller profile \"Wheel\\r2\"\r\n"
                          "player profile \" Dan\"\r\nplayer profile \"Al\\nice\"\r\n"
                          "player profile \"Eve \"\r\n");
  // With one profile, the text is worded in the singular.
  EXPECT_EQ(LeftOutProfilesText({{"player", "A\nb"}}),
            "1 profile is left out of the profile lists, as its name holds a line break (shown as \\n or \\r) or "
            "begins or ends with a blank, which a mod's settings cannot store:\nplayer profile \"A\\nb\"\n"
            "Rename it to list it; it is not reported again.");
}
