#include "app/ModDatabase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "FlushLog.h"
#include "LauncherFixture.h"
#include "app/BuiltinPictures.h"
#include "app/ProgramFiles.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/core/FileSystem.h"
#include "support/AnotherUser.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/SparseFile.h"
#include "support/TempDir.h"

using namespace std::string_literals;

namespace {

std::vector<String> Items(const TStrings& List) {
  std::vector<String> items;
  for (int i = 0; i < List.Count(); ++i) items.push_back(List.Strings(i));
  return items;
}

void SetItems(TStrings& List, const std::vector<String>& Items) {
  List.Clear();
  for (const String& item : Items) List.Add(item);
}

// A per-user data folder with its "db/mods/" and an rFactor mod folder.
struct ModDatabaseTest : ::testing::Test {
  ModDatabaseTest() { ForceDirectories(Store + "db/mods"); }

  void InstallMod(const String& Name, const String& Text) { Dir.Write("rf/rFm/" + Name, Text); }
  void UninstallMod(const String& Name) { DeleteFile(RFMFolder + Name); }

  TModDatabaseScan Scan(const std::vector<String>& Installed) {
    SetItems(RFMList, Installed);
    Log.clear();
    return ScanModDatabase(Store, RFMFolder, RFMList, Known, New,
                           [this](const String& Text) { Log.push_back(Text); });
  }

  testing_support::TempDir Dir;
  const String Store = Dir.File("store/");
  const String RFMFolder = Dir.File("rf/rFm/");
  TStringList RFMList, Known, New;
  std::vector<String> Log;
};

}  // namespace

TEST(ModDisplayName, IsTheFirstModNameValueElseTheFileName) {
  testing_support::TempDir dir;
  const struct {
    const char* Text;
    const char* Name;
  } cases[] = {
      {"// Mod Name = Commented\r\n  mod name  =  My Mod \r\nMod Name=Second", "My Mod"},
      {"MOD NAME without a value\nModName=NoBlank\nMOD NAME=\"Quoted \"\"One\"\"\"", "Quoted \"One\""},
      {"Mod Name =   \r\n", "x.rfm"},
      {"VehiclesDir=GameData\r\n", "x.rfm"},
      {"", "x.rfm"},
  };
  for (const auto& c : cases) {
    dir.Write("x.rfm", c.Text);
    EXPECT_EQ(ModDisplayName(dir.Path(), "x.rfm"), c.Name) << c.Text;
  }
  EXPECT_EQ(ModDisplayName(dir.Path(), "gone.rfm"), "gone.rfm");
}

TEST(ModDatabaseNames, OnlyPlainFileNamesStandForAModFolder) {
  for (const char* name : {"MyMod.rfm", "a..rfm", "NoExtension", "with blank.RFM"})
    EXPECT_TRUE(IsPlainModFileName(name)) << name;
  for (const char* name : {"", "  ", ".", "..", ".rfm", "..rfm", "...rfm", "../x.rfm", "a/b.rfm", "a\\b.rfm"})
    EXPECT_FALSE(IsPlainModFileName(name)) << name;
}

// The first scan gives every installed mod a folder with an exact copy of its
// RFM file and lists it as known and new; names keep their list order.
TEST_F(ModDatabaseTest, FirstScanImportsEveryModAndSavesTheKnownList) {
  const String odd = "Mod Name = Odd\r\nNul\0Byte\nno final newline"s;
  InstallMod("Odd.rfm", odd);
  InstallMod("B.RFM", "mod name=Bee\r\n");
  InstallMod("a.rfm", "// no name\r\n");
  const TModDatabaseScan scan = Scan({"Odd.rfm", "B.RFM", "a.rfm"});

  EXPECT_EQ(scan.ModNames, (std::vector<String>{"Odd", "Bee", "a.rfm"}));
  EXPECT_EQ(scan.Added, 3);
  EXPECT_EQ(scan.Removed, 0);
  EXPECT_EQ(Items(New), (std::vector<String>{"Odd.rfm", "B.RFM", "a.rfm"}));
  EXPECT_EQ(Items(Known), Items(New));
  EXPECT_EQ(Dir.Read("store/db/mods/Odd/Odd.rfm"), odd);
  EXPECT_EQ(Dir.Read("store/db/mods/B/B.RFM"), "mod name=Bee\r\n");
  EXPECT_TRUE(Dir.Exists("store/db/mods/a/a.rfm"));
  EXPECT_EQ(Dir.Read("store/db/knownmods.dat"), "Odd.rfm\r\nB.RFM\r\na.rfm\r\n");
  const std::vector<String> firstMod = {"Creating db dir: " + Store + "db/mods/Odd/",
                                        "Importing rFm file to db: " + RFMFolder + "Odd.rfm -> " + Store +
                                            "db/mods/Odd/Odd.rfm",
                                        "Checking for known mod: Odd.rfm"};
  EXPECT_EQ(std::vector<String>(Log.begin(), Log.begin() + 3), firstMod);
  EXPECT_EQ(Log.back(), "Updating known mods: " + Store + "db/knownmods.dat");
}

// A scan waits for no one's unwritten data: the folders and copies it makes
// are not flushed (they are made again from the RFM files when a crash loses
// them), and the known list is flushed alone, as every file the program
// saves, never the whole file system.
TEST_F(ModDatabaseTest, AScanFlushesTheKnownListAloneAndNeverTheWholeDisk) {
  for (const char* rfm : {"A.rfm", "B.rfm", "C.rfm"}) InstallMod(rfm, "Mod Name=x\r\n");
  TModDatabaseScan scan;
  {
    const TFlushRecording recording;
    scan = Scan({"A.rfm", "B.rfm", "C.rfm"});
  }
  EXPECT_TRUE(scan.NotImported.empty());
  EXPECT_EQ(gFlushes.Flushes, (std::vector<String>{"file", "folder"}));
  EXPECT_EQ(Dir.Read("store/db/mods/C/C.rfm"), "Mod Name=x\r\n");

  // A rescan that finds every copy in place makes nothing and flushes nothing.
  {
    const TFlushRecording recording;
    Scan({"A.rfm", "B.rfm", "C.rfm"});
  }
  EXPECT_TRUE(gFlushes.Flushes.empty());
}

// What a crash can leave of copies that never reached the disk, a copy
// missing or cut short (shorter than its RFM file, with its time), is made
// again by the next scan; a whole copy stays, and so does a copy of an
// earlier RFM file (another time), as the database keeps its copies.
TEST_F(ModDatabaseTest, ACopyACrashLostOrCutShortIsMadeAgainByTheNextScan) {
  const String rfm = "Mod Name=Alpha\r\nVehiclesDir=GameData\r\n";
  InstallMod("Alpha.rfm", rfm);
  struct stat installed {};
  stat((RFMFolder + "Alpha.rfm").c_str(), &installed);
  const struct {
    const char* Left;  // the copy the crash left; null: none
    bool RFMTime;      // it bears its RFM file's time
    bool MadeAgain;
  } cases[] = {{nullptr, false, true},
               {"", true, true},
               {"Mod Name=Al", true, true},
               {"Mod Name=Al", false, false},
               {"Mod Name=Alpha\r\nVehiclesDir=GameData\\Longer\r\n", true, false}};
  for (const auto& c : cases) {
    Dir.Write("store/db/mods/Alpha/settings.ini", "[Settings]\r\n");
    DeleteFile(Store + "db/mods/Alpha/Alpha.rfm");
    if (c.Left) Dir.Write("store/db/mods/Alpha/Alpha.rfm", c.Left);
    if (c.RFMTime) {
      const struct timespec times[2] = {{0, UTIME_OMIT}, installed.st_mtim};
      utimensat(AT_FDCWD, (Store + "db/mods/Alpha/Alpha.rfm").c_str(), times, 0);
    }
    SetItems(Known, {"Alpha.rfm"});
    const TModDatabaseScan scan = Scan({"Alpha.rfm"});
    const String label = String(c.Left ? c.Left : "(none)") + (c.RFMTime ? ", its time" : ", another time");
    EXPECT_TRUE(scan.NotImported.empty()) << label;
    EXPECT_EQ(scan.Added, 0) << label;
    EXPECT_EQ(Dir.Read("store/db/mods/Alpha/Alpha.rfm"), c.MadeAgain ? rfm : String(c.Left)) << label;
    EXPECT_EQ(Dir.Read("store/db/mods/Alpha/settings.ini"), "[Settings]\r\n") << label;
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Importing rFm file to db: " + RFMFolder + "Alpha.rfm -> " + Store +
                                                     "db/mods/Alpha/Alpha.rfm"),
              c.MadeAgain ? 1 : 0)
        << label;
  }
}

// A copy that can never be made (the RFM name is a folder's, or a file
// stands where the mod's folder belongs) is answered with the path and the
// system's reason, apart from what a full disk stops; the mod is listed.
TEST_F(ModDatabaseTest, ACopyThatCanNeverBeMadeIsAnsweredWithItsReason) {
  ForceDirectories(RFMFolder + "Folder.rfm");
  InstallMod("Blocked.rfm", "Mod Name=Blocked\r\n");
  Dir.Write("store/db/mods/Blocked", "a file, not a folder");
  InstallMod("Fine.rfm", "Mod Name=Fine\r\n");
  const TModDatabaseScan scan = Scan({"Folder.rfm", "Blocked.rfm", "Fine.rfm"});

  ASSERT_EQ(scan.NotImported.size(), 2u);
  EXPECT_EQ(scan.NotImported[0].RFMName, "Folder.rfm");
  const String unread = "Cannot open file \"" + RFMFolder + "Folder.rfm\". Is a directory";
  EXPECT_EQ(scan.NotImported[0].Why, unread);
  EXPECT_EQ(scan.NotImported[1].RFMName, "Blocked.rfm");
  EXPECT_EQ(scan.NotImported[1].Why, Store + "db/mods/Blocked: File exists");
  EXPECT_FALSE(scan.NotImported[0].NoRoom || scan.NotImported[1].NoRoom);
  EXPECT_EQ(scan.ModNames, (std::vector<String>{"Folder.rfm", "Blocked", "Fine"}));
  EXPECT_EQ(Dir.Read("store/db/mods/Blocked"), "a file, not a folder");
  EXPECT_NE(std::find(Log.begin(), Log.end(), "Importing rFm file to db failed: Folder.rfm (" + unread + ")"),
            Log.end());
  EXPECT_EQ(ModDatabaseProblemsText(scan),
            "The RFM files of 2 mods cannot be copied into the database:\n"
            "Folder.rfm (" + unread + ")\n"
            "Blocked.rfm (" + Store + "db/mods/Blocked: File exists)\n"
            "The mod list shows them all the same; later scans do not report them again.");
}

// A lasting failure is reported once: the names reported before are taken
// out of the scan, and the names kept are those failing now. A full disk is
// reported every time.
TEST(ModDatabaseReports, ALastingFailureIsReportedOnceAFullDiskEveryTime) {
  TModDatabaseScan scan;
  scan.NotImported = {{"Old.rfm", "x: File exists", false}, {"Full.rfm", "y: No space left on device", true},
                      {"New.rfm", "z: Is a directory", false}};
  scan.LeftOut = {"Old\nLeft.rfm", "New\nLeft.rfm"};
  const std::vector<String> kept = DropReportedFailures(scan, {"Old.rfm", "Full.rfm", "Fixed.rfm", "Old\nLeft.rfm"});
  EXPECT_EQ(kept, (std::vector<String>{"Old.rfm", "New.rfm", "Old\nLeft.rfm", "New\nLeft.rfm"}));
  ASSERT_EQ(scan.NotImported.size(), 2u);
  EXPECT_EQ(scan.NotImported[0].RFMName, "Full.rfm");
  EXPECT_EQ(scan.NotImported[1].RFMName, "New.rfm");
  EXPECT_EQ(scan.LeftOut, std::vector<String>{"New\nLeft.rfm"});

  EXPECT_TRUE(SplitModNames("").empty());
  EXPECT_EQ(SplitModNames("a.rfm/b c.rfm//"), (std::vector<String>{"a.rfm", "b c.rfm"}));
  // Names a settings value cannot hold as they are go in printable form.
  const std::vector<String> names = {"a.rfm", "line\nbreak.rfm", "cr\rlf\r\n.rfm", "back\\slash\\n.rfm", "b c.rfm"};
  const String joined = JoinModNames(names);
  EXPECT_EQ(joined, "a.rfm/line\\nbreak.rfm/cr\\rlf\\r\\n.rfm/back\\\\slash\\\\n.rfm/b c.rfm");
  EXPECT_EQ(SplitModNames(joined), names);
  EXPECT_EQ(SplitModNames("kept\\x.rfm"), std::vector<String>{"kept\\x.rfm"}) << "a stored name of an earlier run";
  // The settings file trims the value: the blanks at the ends of the first
  // and the last name survive it.
  for (const std::vector<String>& blanks : {std::vector<String>{" lead.rfm", "b.rfm"},
                                            std::vector<String>{"a.rfm", "trail.rfm\t"}, std::vector<String>{" "}})
    EXPECT_EQ(SplitModNames(Trim(JoinModNames(blanks))), blanks) << JoinModNames(blanks);
}

// An RFM file whose name holds a line break is left out of the list, which
// the database's lists could not hold (they would read it back as other
// names); the others keep their order.
TEST(ModDatabaseNames, NamesWithALineBreakAreLeftOutOfTheList) {
  TStringList installed;
  for (const char* name : {"A.rfm", "A\nx.rfm", "B.rfm", "C\r.rfm", "D.rfm"}) installed.Add(name);
  EXPECT_EQ(LeaveOutUnlistableNames(installed), (std::vector<String>{"A\nx.rfm", "C\r.rfm"}));
  EXPECT_EQ(Items(installed), (std::vector<String>{"A.rfm", "B.rfm", "D.rfm"}));
  TModDatabaseScan scan;
  scan.LeftOut = {"A\nx.rfm"};
  EXPECT_EQ(ModDatabaseProblemsText(scan),
            "The RFM file of 1 mod is left out of the mod list, as its name holds a line break (shown as \\n or "
            "\\r), which the lists of the mod database cannot hold:\nA\\nx.rfm\n"
            "Rename it without the line break to list it; later scans do not report it again.");
}

// A known name that is not installed but leads to the folder of a mod that
// is (a hand-edited entry without its extension, the part of a name a line
// break cut off, another extension) leaves the list and deletes nothing.
TEST_F(ModDatabaseTest, NoScanDeletesAFolderAnInstalledModUses) {
  InstallMod("A.rfm", "Mod Name=A\r\n");
  Scan({"A.rfm"});
  Dir.Write("store/db/mods/A/settings.ini", "[Settings]\r\nShowroom=Dusk\r\n");
  Dir.Write("store/db/mods/A/modnotes.dat", "my notes");
  Dir.Write("store/db/mods/x/x.rfm", "a removed mod");
  SetItems(Known, {"A", "x.rfm", "A.rfm", "a.old"});

  const TModDatabaseScan scan = Scan({"A.rfm"});
  EXPECT_EQ(Dir.Read("store/db/mods/A/settings.ini"), "[Settings]\r\nShowroom=Dusk\r\n");
  EXPECT_EQ(Dir.Read("store/db/mods/A/modnotes.dat"), "my notes");
  EXPECT_TRUE(Dir.Exists("store/db/mods/A/A.rfm"));
  EXPECT_FALSE(Dir.Exists("store/db/mods/x")) << "a mod that went goes";
  EXPECT_EQ(scan.Removed, 1);
  EXPECT_EQ(Items(Known), std::vector<String>{"A.rfm"});
}

// An RFM file larger than the machine's memory (sparse, its MOD NAME line
// after a hole) is read only up to that line and copied by blocks, its hole
// kept: the scan lists it by name and imports it without taking the memory
// or the disk.
TEST_F(ModDatabaseTest, AnRFMFileLargerThanMemoryIsReadToItsModNameAndCopiedByBlocks) {
  const std::int64_t size = 2 * testing_support::MachineMemory();
  testing_support::SparseFile(Dir.Write("rf/rFm/Huge.rfm", ""), size,
                              {{0, "// a big one\r\n"}, {size / 2, "\r\nMod Name=Huge Mod\r\n"}});
  InstallMod("Fine.rfm", "Mod Name=Fine\r\n");

  const TModDatabaseScan scan = Scan({"Huge.rfm", "Fine.rfm"});
  EXPECT_EQ(scan.ModNames, (std::vector<String>{"Huge Mod", "Fine"}));
  EXPECT_TRUE(scan.NotImported.empty());
  struct stat copy {};
  ASSERT_EQ(stat((Store + "db/mods/Huge/Huge.rfm").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, size);
  EXPECT_LT(copy.st_blocks, 1024) << "the hole stays a hole";
}

// A pipe named like an RFM file is refused at once, never waited for: the
// scan lists it under its file name, says why it cannot be copied, and goes
// on with the other mods.
TEST_F(ModDatabaseTest, APipeNamedLikeAnRFMFileIsRefusedAtOnce) {
  InstallMod("Fine.rfm", "Mod Name=Fine\r\n");
  ASSERT_EQ(mkfifo((RFMFolder + "Pipe.rfm").c_str(), 0644), 0);
  const testing_support::DeadlockGuard guard("a scan reading a pipe");
  const TModDatabaseScan scan = Scan({"Pipe.rfm", "Fine.rfm"});
  EXPECT_EQ(scan.ModNames, (std::vector<String>{"Pipe.rfm", "Fine"}));
  ASSERT_EQ(scan.NotImported.size(), 1u);
  EXPECT_EQ(scan.NotImported[0].Why, "Cannot open file \"" + RFMFolder + "Pipe.rfm\". It is not a regular file.");
  EXPECT_EQ(Dir.Read("store/db/mods/Fine/Fine.rfm"), "Mod Name=Fine\r\n");
}

// A rescan removes what went (folder, settings and notes), adds what came,
// and keeps an existing folder's copy as it was.
TEST_F(ModDatabaseTest, RescanAddsNewModsAndDeletesTheFoldersOfRemovedOnes) {
  InstallMod("Keep.rfm", "Mod Name=Keep\r\n");
  InstallMod("Gone.rfm", "Mod Name=Gone\r\n");
  Scan({"Keep.rfm", "Gone.rfm"});
  Dir.Write("store/db/mods/Gone/settings.ini", "[Settings]\r\n");
  Dir.Write("store/db/mods/Gone/modnotes.dat", "notes");
  UninstallMod("Gone.rfm");
  InstallMod("Keep.rfm", "Mod Name=Changed\r\n");
  InstallMod("New.rfm", "Mod Name=New\r\n");

  const TModDatabaseScan scan = Scan({"New.rfm", "Keep.rfm"});
  EXPECT_EQ(scan.ModNames, (std::vector<String>{"New", "Changed"}));
  EXPECT_EQ(scan.Added, 1);
  EXPECT_EQ(scan.Removed, 1);
  EXPECT_EQ(Items(New), std::vector<String>{"New.rfm"});
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/Gone"));
  EXPECT_EQ(Dir.Read("store/db/mods/Keep/Keep.rfm"), "Mod Name=Keep\r\n");
  EXPECT_EQ(Dir.Read("store/db/knownmods.dat"), "Keep.rfm\r\nNew.rfm\r\n");

  const TModDatabaseScan unchanged = Scan({"New.rfm", "Keep.rfm"});
  EXPECT_EQ(unchanged.Added + unchanged.Removed, 0);
}

// Names compare without case, and a folder made under another spelling is
// the mod's folder: nothing is added, removed or created twice.
TEST_F(ModDatabaseTest, ANameInAnotherLetterCaseIsTheSameMod) {
  SetItems(Known, {"MYMOD.RFM"});
  Dir.Write("store/db/mods/MYMOD/MYMOD.RFM", "old copy");
  InstallMod("MyMod.rfm", "Mod Name=Mine\r\n");
  const TModDatabaseScan scan = Scan({"MyMod.rfm"});
  EXPECT_EQ(scan.Added + scan.Removed, 0);
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/MyMod"));
  EXPECT_FALSE(Dir.Exists("store/db/mods/MYMOD/MyMod.rfm"));
  EXPECT_EQ(Items(Known), std::vector<String>{"MYMOD.RFM"});

  // Two installed spellings of one name share the folder the first one made.
  InstallMod("Twin.rfm", "Mod Name=Twin\r\n");
  InstallMod("TWIN.RFM", "Mod Name=TWIN\r\n");
  Scan({"MyMod.rfm", "Twin.rfm", "TWIN.RFM"});
  EXPECT_EQ(std::count_if(Log.begin(), Log.end(), [](const String& Line) { return Line.starts_with("Creating"); }), 1);
  EXPECT_EQ(Dir.Read("store/db/mods/Twin/Twin.rfm"), "Mod Name=Twin\r\n");
  EXPECT_FALSE(Dir.Exists("store/db/mods/Twin/TWIN.RFM"));
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/TWIN"));
}

// Blank known names, and names that could lead outside a mod's own folder,
// are dropped from the list without deleting or counting anything.
TEST_F(ModDatabaseTest, UnsafeKnownNamesNeverDeleteAnything) {
  Dir.Write("store/db/showrooms.dat", "OEM\r\n");
  Dir.Write("store/db/mods/stray.txt", "x");
  Dir.Write("store/outside.rfm", "x");
  SetItems(Known, {"", " ", ".rfm", "..rfm", "...rfm", "../outside.rfm", "mods/stray.txt", "..\\outside.rfm"});
  const TModDatabaseScan scan = Scan({});
  EXPECT_EQ(scan.Removed, 0);
  EXPECT_TRUE(Items(Known).empty());
  EXPECT_TRUE(Dir.Exists("store/db/showrooms.dat"));
  EXPECT_TRUE(Dir.Exists("store/db/mods/stray.txt"));
  EXPECT_TRUE(Dir.Exists("store/outside.rfm"));
  EXPECT_EQ(Dir.Read("store/db/knownmods.dat"), "");
}

TEST_F(ModDatabaseTest, DeletingAModFolderKeepsSubFoldersAndDotFiles) {
  Dir.Write("store/db/mods/Plain/Plain.rfm", "x");
  Dir.Write("store/db/mods/Plain/settings.ini", "x");
  DeleteModFolder(Store, "Plain.rfm");
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/Plain"));

  Dir.Write("store/db/mods/Full/Full.rfm", "x");
  Dir.Write("store/db/mods/Full/.keep", "x");
  Dir.Write("store/db/mods/Full/Sub/file", "x");
  DeleteModFolder(Store, "Full.rfm");
  EXPECT_FALSE(Dir.Exists("store/db/mods/Full/Full.rfm"));
  EXPECT_TRUE(Dir.Exists("store/db/mods/Full/.keep"));
  EXPECT_TRUE(Dir.Exists("store/db/mods/Full/Sub/file"));
}

TEST(ModDatabaseAlerts, TextsCountInTheSingularOrPlural) {
  EXPECT_EQ(NewModsAlertText(1), "1 new mod has been added to the database.");
  EXPECT_EQ(NewModsAlertText(3), "3 new mods have been added to the database.");
  EXPECT_EQ(RemovedModsAlertText(1), "1 mod has been removed from the database.");
  EXPECT_EQ(RemovedModsAlertText(2), "2 mods have been removed from the database.");
}

// ---------------------------------------------------------------------------
// Through the windows

namespace {

std::vector<String> Items(TStrings* List) { return Items(*List); }

class ModScanTest : public LauncherFixture {
protected:
  void StartWithMods() {
    Tree.Mod("Alpha.rfm", "Alpha Cup").Mod("Beta.RFM", "Beta Series").Mod("Nameless.rfm");
    WriteSettingsWithRoot();
    StartLauncher();
    RunFirstScan();
  }
  void Select(const String& ModName) {
    FrmMain->ListMods->SetItemIndex(FrmMain->ListMods->Items()->IndexOf(ModName));
    DMod->ShowSelectedMod();
  }
  void Rescan() { DMod->ActModsScan->Execute(); }
  String LastAlert() const { return DMod->DTAGen->HeaderText() + ": " + DMod->DTAGen->MessageText(); }
  // The alerts on screen from the lowest up, each "header: message"; each
  // stands right above the one before it.
  static std::vector<String> AlertsOnScreen() {
    std::vector<String> alerts;
    const TLaFormDesktopAlert* below = nullptr;
    const TLaDesktopAlertStack& stack = *DesktopAlertStack();
    for (int i = 0; i < stack.Count(); ++i) {
      const TLaFormDesktopAlert* window = stack.Items(i);
      if (!window || !window->IsOnScreen()) continue;
      if (below) {
        EXPECT_EQ(window->Top() + window->Height(), below->Top()) << "stacked";
        EXPECT_EQ(window->Left(), below->Left()) << "stacked";
      }
      alerts.push_back(window->HeaderLabel()->Caption() + ": " + window->MessageLabel()->Caption());
      below = window;
    }
    return alerts;
  }
};

}  // namespace

// The first start fills both mod lists in one order, gives every mod its
// database folder and reports them all as new.
TEST_F(ModScanTest, FirstScanListsEveryModAndFillsTheDatabase) {
  StartWithMods();
  const std::vector<String> names = Items(FrmMain->ListMods->Items());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(Items(FrmMain->CboSettingsMod->Items()), names);
  for (int i = 0; i < DMod->RFMList->Count(); ++i) {
    const String rfm = DMod->RFMList->Strings(i);
    EXPECT_EQ(names[i], rfm == "Alpha.rfm" ? "Alpha Cup" : rfm == "Beta.RFM" ? "Beta Series" : "Nameless.rfm");
    EXPECT_EQ(ReadDataFile("db/mods/" + ChangeFileExt(rfm, "") + "/" + rfm), Dir.Read("rFactor/rFm/" + rfm));
  }
  EXPECT_EQ(ReadDataFile("db/knownmods.dat"), DMod->RFMList->Text());
  EXPECT_EQ(FrmMain->SBarPaneNumMods->Caption(), "3");
  EXPECT_EQ(LastAlert(), "New Mods Found: 3 new mods have been added to the database.");
  EXPECT_TRUE(FrmMain->Enabled());
  EXPECT_FALSE(FrmMain->PnlProgress->Visible());
}

// The manual scan drops a removed mod with its settings and notes, adds a new
// one, and keeps the selected mod selected with its notes shown.
TEST_F(ModScanTest, RescanFollowsTheInstallationAndKeepsTheSelection) {
  StartWithMods();
  Dir.Write("data/.Vornaxis/db/mods/Beta/settings.ini", "[Settings]\r\n");
  Dir.Write("data/.Vornaxis/db/mods/Beta/modnotes.dat", "old notes");
  Dir.Write("data/.Vornaxis/db/mods/Alpha/modnotes.dat", "fast");
  Select("Alpha Cup");
  DeleteFile(Tree.Root() + "rFm/Beta.RFM");
  Tree.Mod("Gamma.rfm", "Gamma");

  Rescan();
  EXPECT_EQ(FrmMain->ListMods->Items()->Count(), 3);
  EXPECT_EQ(FrmMain->ListMods->Items()->IndexOf("Beta Series"), -1);
  EXPECT_NE(FrmMain->ListMods->Items()->IndexOf("Gamma"), -1);
  EXPECT_FALSE(DataFileExists("db/mods/Beta"));
  EXPECT_TRUE(DataFileExists("db/mods/Gamma/Gamma.rfm"));
  EXPECT_EQ(Items(DMod->NewModList.get()), std::vector<String>{"Gamma.rfm"});
  EXPECT_EQ(AlertsOnScreen(), (std::vector<String>{"New Mods Found: 1 new mod has been added to the database.",
                                                   "Mods Removed: 1 mod has been removed from the database."}));
  ASSERT_GE(FrmMain->ListMods->ItemIndex(), 0);
  EXPECT_EQ(FrmMain->ListMods->Items()->Strings(FrmMain->ListMods->ItemIndex()), "Alpha Cup");
  EXPECT_EQ(FrmMain->MemoModNotes->Lines()->Text(), "fast\r\n");
}

// A root that went away (or lost its config.ini) since the start must not
// read as an installation without mods.
TEST_F(ModScanTest, AScanWithoutTheModFolderKeepsTheDatabase) {
  StartWithMods();
  const String known = ReadDataFile("db/knownmods.dat");
  for (const char* gone : {"config.ini", ""}) {
    if (*gone) DeleteFile(Tree.Root() + gone);
    else DMod->RFCore->SetRootPath(Dir.File("nowhere/"));
    Rescan();
    EXPECT_EQ(ReadDataFile("db/knownmods.dat"), known) << gone;
    EXPECT_TRUE(DataFileExists("db/mods/Alpha/Alpha.rfm")) << gone;
    EXPECT_EQ(FrmMain->ListMods->Items()->Count(), 0) << gone;
    EXPECT_EQ(FrmMain->CboSettingsMod->Items()->Count(), 0) << gone;
    EXPECT_EQ(DMod->RFMList->Count(), 0) << gone;
    EXPECT_TRUE(FrmMain->Enabled()) << gone;
  }
}

namespace {

// While it lives, no file the program writes can grow past a few bytes: the
// writes fail as on a full disk.
class TFullDisk {
public:
  TFullDisk() : FHandler(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &FLimit);
    const rlimit tiny{8, FLimit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~TFullDisk() {
    setrlimit(RLIMIT_FSIZE, &FLimit);
    signal(SIGXFSZ, FHandler);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

private:
  sighandler_t FHandler;
  rlimit FLimit{};
};

}  // namespace

// A scan on a full disk lists every mod and says once what it could not
// write; the next scan copies what is missing.
TEST_F(ModScanTest, AScanOnAFullDiskReportsOnceAndTheNextScanCompletesTheDatabase) {
  Tree.Mod("Alpha.rfm", "Alpha Cup").Mod("Beta.RFM", "Beta Series");
  WriteSettingsWithRoot();
  StartLauncher();
  AnswerReports();
  {
    const TFullDisk full;
    RunFirstScan();
  }
  EXPECT_EQ(Reports, 1);
  EXPECT_EQ(LastReport.MainInstruction, "Mod Database Incomplete");
  EXPECT_EQ(LastReport.MainIcon, tdiError);
  for (const char* part : {"RFM files of 2 mods could not be copied", "\nAlpha.rfm\n", "\nBeta.RFM\n",
                           "The next mod scan copies them.", "\nThe list of known mods could not be saved: "})
    EXPECT_NE(LastReport.Content.find(part), String::npos) << part << " in " << LastReport.Content;
  EXPECT_EQ(Items(FrmMain->ListMods->Items()), (std::vector<String>{"Alpha Cup", "Beta Series"})) << "the scan went on";
  EXPECT_TRUE(FrmMain->Enabled());
  EXPECT_FALSE(DataFileExists("db/mods/Alpha/Alpha.rfm"));

  Rescan();
  EXPECT_EQ(Reports, 1);
  for (const char* rfm : {"Alpha.rfm", "Beta.RFM"})
    EXPECT_EQ(ReadDataFile("db/mods/" + ChangeFileExt(rfm, "") + "/" + rfm), Dir.Read(String("rFactor/rFm/") + rfm));
  EXPECT_EQ(ReadDataFile("db/knownmods.dat"), "Alpha.rfm\r\nBeta.RFM\r\n");
  // The log kept what the full disk did not let it write.
  EXPECT_NE(ReadDataFile("LOG/debug.log").find("MOD_SCAN>Importing rFm file to db failed: Alpha.rfm"), String::npos);
}

// A copy that can never be made (a folder named like an RFM file) is
// reported once with the system's reason, then neither at a rescan nor at
// the next start; once it could be made, a new failure is reported again.
TEST_F(ModScanTest, ACopyThatCanNeverBeMadeIsReportedOnceNotAtEveryScanOrStart) {
  Tree.Mod("Alpha.rfm", "Alpha Cup").File("rFm/Broken.rfm/readme.txt", "a folder named like an RFM file");
  WriteSettingsWithRoot();
  StartLauncher();
  AnswerReports();
  RunFirstScan();
  EXPECT_EQ(Reports, 1);
  EXPECT_EQ(LastReport.MainInstruction, "Mod Database Incomplete");
  EXPECT_EQ(LastReport.Content, "The RFM file of 1 mod cannot be copied into the database:\n"
                                "Broken.rfm (Cannot open file \"" +
                                    Tree.Root() + "rFm/Broken.rfm\". Is a directory)\n"
                                    "The mod list shows it all the same; later scans do not report it again.");
  EXPECT_EQ(Items(FrmMain->ListMods->Items()).size(), 2u);

  Rescan();
  CloseLauncher();
  StartLauncher();
  AnswerReports();
  RunFirstScan();
  EXPECT_EQ(Reports, 1) << LastReport.Content;

  DeleteFile(Tree.Root() + "rFm/Broken.rfm/readme.txt");
  RemoveDir(Tree.Root() + "rFm/Broken.rfm");
  Tree.Mod("Broken.rfm", "Mended");
  Rescan();
  EXPECT_EQ(Reports, 1);
  EXPECT_EQ(ReadDataFile("db/mods/Broken/Broken.rfm"), Dir.Read("rFactor/rFm/Broken.rfm"));
  DeleteFile(Tree.Root() + "rFm/Broken.rfm");
  ForceDirectories(Tree.Root() + "rFm/Broken.rfm");
  DeleteFile(DataStore() + "db/mods/Broken/Broken.rfm");
  Rescan();
  EXPECT_EQ(Reports, 2) << "a failure that was mended is new again";
}

// A mod file with a line break in its name, beside the mod whose name it
// starts with, is left out of the lists and reported once (its name in
// printable form); the other mod keeps its folder, settings and notes at
// every later start.
TEST_F(ModScanTest, AFileWithALineBreakInItsNameIsLeftOutAndReportedOnce) {
  Tree.Mod("A.rfm", "Alpha").Mod("A\nx.rfm", "Intruder");
  WriteSettingsWithRoot();
  StartLauncher();
  AnswerReports();
  RunFirstScan();
  EXPECT_EQ(Reports, 1);
  EXPECT_NE(LastReport.Content.find("left out of the mod list"), String::npos) << LastReport.Content;
  EXPECT_NE(LastReport.Content.find("\nA\\nx.rfm\n"), String::npos) << LastReport.Content;
  EXPECT_EQ(Items(FrmMain->ListMods->Items()), std::vector<String>{"Alpha"});
  EXPECT_EQ(ReadDataFile("db/knownmods.dat"), "A.rfm\r\n");
  Dir.Write("data/.Vornaxis/db/mods/A/settings.ini", "[Settings]\r\nFOV=60\r\n");
  Dir.Write("data/.Vornaxis/db/mods/A/modnotes.dat", "my notes");

  for (int start = 0; start < 2; ++start) {
    CloseLauncher();
    StartLauncher();
    AnswerReports();
    RunFirstScan();
    EXPECT_EQ(Reports, 1) << "start " << start << ": " << LastReport.Content;
    EXPECT_EQ(ReadDataFile("db/mods/A/settings.ini"), "[Settings]\r\nFOV=60\r\n") << start;
    EXPECT_EQ(ReadDataFile("db/mods/A/modnotes.dat"), "my notes") << start;
  }
}

// The notes of the mod selected last that the user cannot read are shown as
// such at the start, and the start goes on: the showroom list is loaded.
TEST_F(ModScanTest, UnreadableNotesOfTheLastSelectedModLetTheStartGoOn) {
  Tree.Mod("Alpha.rfm", "Alpha Cup");
  WriteSettingsWithRoot("SelectedMod=Alpha Cup\nSelectedShowroom=Garage\n");
  Dir.Write("data/.Vornaxis/db/mods/Alpha/modnotes.dat", "secret");
  Dir.Write("data/.Vornaxis/db/showrooms.dat", "Garage\r\n");
  StartLauncher();
  {
    const TAsAnotherUser user({Dir.Path()}, {DataStore() + "db/mods/Alpha/modnotes.dat"});
    RunFirstScan();
  }
  EXPECT_EQ(SelectedText(*FrmMain->ListMods), "Alpha Cup");
  EXPECT_EQ(FrmMain->MemoModNotes->Lines()->Strings(0), "These notes cannot be read.");
  EXPECT_FALSE(FrmMain->BtnModSaveNotes->Enabled());
  EXPECT_EQ(Items(FrmMain->ListShowrooms->Items()), std::vector<String>{"Garage"});
  EXPECT_EQ(SelectedText(*FrmMain->ListShowrooms), "Garage");
  CloseLauncher();
  EXPECT_EQ(ReadDataFile("db/mods/Alpha/modnotes.dat"), "secret");
}

// A click in the list logs the logo it converts; the reselection after a
// scan shows it without logging.
TEST_F(ModScanTest, AClickLogsTheLogoItConverts) {
  StartWithMods();
  Tree.File("rFm/Alpha_logo.tga", "any bytes");
  const String logo = Tree.Root() + "rFm/Alpha_logo.tga";
  struct {
    const char* Name;
    bool Clicked;
    std::vector<String> Logged;
  } const cases[] = {
      {"Alpha Cup", true,
       {"MODS>Mod selection change: Alpha Cup", "MODS>Loading / converting mod logo: " + logo + " -> " + TempModLogoFile()}},
      {"Beta Series", true, {"MODS>Mod selection change: Beta Series"}},
      {"Alpha Cup", false, {}},
  };
  for (const auto& c : cases) {
    FrmMain->ListMods->SetItemIndex(FrmMain->ListMods->Items()->IndexOf(c.Name));
    const auto show = [&] { c.Clicked ? FrmMain->ListModsClick(FrmMain->ListMods) : DMod->ShowSelectedMod(); };
    EXPECT_EQ(LoggedBy(show), c.Logged) << c.Name;
  }
}

// The logo beside the RFM file (in any letter case) is shown fitted; a mod
// without one, or with one that cannot be converted (not a picture, or a
// 118-byte one claiming 65,535 x 65,535 pixels), shows the built-in picture,
// never a stale logo.
TEST_F(ModScanTest, TheSelectedModShowsItsLogoOrTheBuiltInPicture) {
  StartWithMods();
  std::string tga(18, '\0');
  tga[2] = 2, tga[12] = 2, tga[14] = 1, tga[16] = 24;
  std::string damaged = tga;
  damaged[12] = damaged[13] = damaged[14] = damaged[15] = '\xff';
  damaged += std::string(100, '\x7f');
  tga += "\x00\x00\xff\x00\xff\x00"s;
  Tree.File("rFm/Alpha_LOGO.tga", tga).File("rFm/Beta_logo.tga", "not a picture");
  Tree.File("rFm/Nameless_logo.tga", damaged);
  TImage& logo = *FrmMain->ImgModLogo;

  Select("Alpha Cup");
  EXPECT_TRUE(logo.Stretch());
  EXPECT_EQ(logo.Picture()->Width(), logo.Width());
  EXPECT_EQ(logo.Picture()->Height(), logo.Height());
  EXPECT_EQ(DMod->IniMod->IniFile(), DataStore() + "db/mods/Alpha/settings.ini");

  for (const char* shownBuiltIn : {"Beta Series", "Nameless.rfm"}) {
    Select(shownBuiltIn);
    EXPECT_FALSE(logo.Stretch()) << shownBuiltIn;
    TPicture builtIn;
    ASSERT_TRUE(LoadNoModLogo(builtIn));
    EXPECT_EQ(logo.Picture()->Width(), builtIn.Width()) << shownBuiltIn;
  }
}
