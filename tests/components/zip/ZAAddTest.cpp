// Adding files found by masks below BaseDir.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "ZipTestSupport.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAPaths.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

// Stored names of every entry in the archive directory, sorted so that the order in which they
// were added does not matter.
std::vector<String> Names(TZipArchiver& zip) {
  std::vector<String> names;
  for (int i = 0; i < zip.DirManager()->Dir().Count(); ++i) names.push_back(zip.DirManager()->Dir().ItemRef(i).Name);
  std::sort(names.begin(), names.end());
  return names;
}

// Seeded data: RandomBytes(3000, 2) gives the same bytes again, so an extracted entry can be
// compared with it. other.txt lies beside H, outside the masks below H.
struct TTree {
  TempDir Dir;
  TTree() {
    Dir.Write("S/H/a.txt", RandomText(5000, 1));
    Dir.Write("S/H/sub/b.bin", RandomBytes(3000, 2));
    Dir.Write("S/H/sub/deep/c.txt", "c");
    Dir.Write("S/H/pic.jpg", RandomBytes(2000, 3));
    Dir.Write("S/other.txt", "other");
  }
  String S() const { return Dir.File("S"); }
};

TEST(ZAAdd, ShowroomFolderIsPackedUnderItsName) {
  TTree t;
  TZipArchiver zip(nullptr);
  // The archive being written is not itself packed: the names below have no pack.zip.
  zip.SetFileName(t.Dir.File("S/H/pack.zip"));  // lies inside the packed folder
  zip.SetBaseDir(t.S());
  zip.SetCompressionLevel(TZACompressionLevel::clMax);
  zip.SetCompressionMode(9);
  // Entries matching a no-compression mask are stored with method 0 even at the maximum level.
  zip.NoCompressionMasks()->Add("*.jpg");
  std::vector<String> confirmed;
  zip.OnConfirmProcessFile = [&](TObject*, const String& name, TZAProcessOperation, bool& confirm) {
    confirmed.push_back(name);
    confirm = true;
  };
  zip.OpenArchive(zaopen::Create);
  zip.DirManager()->SetComment("{#RFVORNAXIS_SHOWROOM_PACK#}");
  zip.AddFiles(t.S() + "/H/*.*", 0x28BF);
  // Folders get entries of their own with a trailing slash; the six entries, folders included,
  // each went through OnConfirmProcessFile once.
  EXPECT_EQ(Names(zip), (std::vector<String>{"H/a.txt", "H/pic.jpg", "H/sub/", "H/sub/b.bin", "H/sub/deep/",
                                             "H/sub/deep/c.txt"}));
  int jpg = -1;
  ASSERT_TRUE(zip.DirManager()->Dir().FindName("H/pic.jpg", jpg));
  EXPECT_EQ(zip.DirManager()->Dir().ItemRef(jpg).Header.Method, 0);
  EXPECT_EQ(confirmed.size(), 6u);
  zip.CloseArchive();
  String output;
  // unzip -tq tests every entry's data and exits with 0 only if all pass.
  EXPECT_EQ(Shell("unzip -tq " + Quote(t.Dir.File("S/H/pack.zip")), &output), 0) << output;
  auto opened = Open(t.Dir.File("S/H/pack.zip"));
  EXPECT_EQ(opened->Manager()->Comment(), "{#RFVORNAXIS_SHOWROOM_PACK#}");
  int index = -1;
  ASSERT_TRUE(opened->Manager()->Dir().FindName("H/sub/b.bin", index));
  String data;
  EXPECT_TRUE(opened->Extract(index, data));
  EXPECT_TRUE(data == RandomBytes(3000, 2));
}

TEST(ZAAdd, MasksChooseWhatIsAdded) {
  TTree t;
  struct Case {
    String mask;
    std::uint32_t attr;
    bool recurse;
    std::vector<String> names;
  } cases[] = {
      // An absolute mask without wildcards names one file.
      {t.Dir.File("S/H/sub/b.bin"), 0x28BF, true, {"H/sub/b.bin"}},
      // A folder part with a wildcard: that folder and every folder below.
      {"H/*.txt", 0x20, true, {"H/a.txt", "H/sub/deep/c.txt"}},
      {"*.txt", 0x20, false, {"other.txt"}},
      // Outside BaseDir: the full path without its leading separator.
      {t.Dir.File("S/../outside.txt"), 0x28BF, true, {ForwardSlashes(t.Dir.File("outside.txt")).substr(1)}},
  };
  // outside.txt is written before the cases run; its stored name is its full path with forward
  // slashes and without the leading "/".
  t.Dir.Write("outside.txt", "o");
  for (const Case& c : cases) {
    TZipArchiver zip(nullptr);
    zip.SetFileName(t.Dir.File("m.zip"));
    zip.SetBaseDir(t.S());
    // Without recursion "*.txt" matches only S itself, so only other.txt; with the 0x20 mask no
    // folder entries are added.
    zip.Options()->SetRecurse(c.recurse);
    zip.OpenArchive(zaopen::Create);
    zip.AddFiles(c.mask, c.attr);
    EXPECT_EQ(Names(zip), c.names) << c.mask;
    zip.CloseArchive();
  }
}

// Only the call's exclusion mask leaves files out: the ExclusionMasks
// property, set for an extraction say, is for searching stored entries.
TEST(ZAAdd, OnlyTheCallsExclusionMaskCounts) {
  TTree t;
  TZipArchiver zip(nullptr);
  zip.SetFileName(t.Dir.File("x.zip"));
  zip.SetBaseDir(t.S());
  zip.ExclusionMasks()->Add("*.txt");
  zip.OpenArchive(zaopen::Create);
  // The ExclusionMasks entry "*.txt" is ignored here, while the call's "*.jpg" leaves pic.jpg out.
  zip.AddFiles("H/*.*", 0x20, "*.jpg");
  EXPECT_EQ(Names(zip), (std::vector<String>{"H/a.txt", "H/sub/b.bin", "H/sub/deep/c.txt"}));
  zip.CloseArchive();
  String output;
  EXPECT_EQ(Shell("unzip -tq " + Quote(t.Dir.File("x.zip")), &output), 0) << output;
}

TEST(ZAAdd, ExistingNamesFollowTheOverwriteMode) {
  TTree t;
  TZipArchiver zip(nullptr);
  zip.SetFileName(t.Dir.File("o.zip"));
  zip.SetBaseDir(t.S());
  zip.OpenArchive(zaopen::Create);
  zip.AddFiles("other.txt", 0x28BF);
  t.Dir.Write("S/OTHER.TXT", "changed");
  // A name differing only in case replaces the stored entry and takes the new spelling; with
  // omNever the later add keeps it, as the extracted data "changed" shows.
  zip.AddFiles("OTHER.TXT", 0x28BF);  // same name in another letter case: replaced
  ASSERT_EQ(zip.DirManager()->Dir().Count(), 1);
  EXPECT_EQ(zip.DirManager()->Dir().ItemRef(0).Name, "OTHER.TXT");
  zip.Options()->SetOverwriteMode(TZAOverwriteMode::omNever);
  t.Dir.Write("S/other.txt", "again");
  zip.AddFiles("other.txt", 0x28BF);
  EXPECT_EQ(zip.DirManager()->Dir().ItemRef(0).Name, "OTHER.TXT");
  zip.CloseArchive();
  auto opened = Open(t.Dir.File("o.zip"));
  String data;
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_EQ(data, "changed");
}

TEST(ZAAdd, NamesDifferingOnlyInCaseAreReported) {
  TTree t;
  t.Dir.Write("S/H/A.TXT", "upper");
  TZipArchiver zip(nullptr);
  zip.SetFileName(t.Dir.File("c.zip"));
  zip.SetBaseDir(t.S());
  std::vector<String> reported;
  zip.OnProcessFileFailure = [&](TObject*, const String& name, TZAProcessOperation, int, int, const String& message,
                                 TZAAction& action) {
    reported.push_back(message);
    action = TZAAction::fxaIgnore;
    (void)name;
  };
  zip.OpenArchive(zaopen::Create);
  // The case twins a.txt and A.TXT give one failure report; with fxaIgnore the batch goes on.
  zip.AddFiles("H/*.txt", 0x20);
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(zip.DirManager()->Dir().Count(), 2);  // one of a.txt and A.TXT, and c.txt below
}

TEST(ZAAdd, NeedsAnOpenArchive) {
  TZipArchiver zip(nullptr);
  // AddFiles before OpenArchive fails with the NotOpen code.
  EXPECT_EQ(CodeOf([&] { zip.AddFiles("*.*", 0x28BF); }), zaerr::NotOpen);
}

TEST(ZAAdd, StoredNames) {
  const String base = "/data/S/";
  // Relative mode strips the base and turns backslashes into "/"; no-path mode keeps only the file
  // name; full-path mode drops the leading "/"; a path outside the base is stored as its full
  // path; a folder loses its trailing slash.
  EXPECT_EQ(StoredNameFor("/data/S/H/a.txt", base, TZAStorePathMode::spRelativePath), "H/a.txt");
  EXPECT_EQ(StoredNameFor("H\\a.txt", base, TZAStorePathMode::spRelativePath), "H/a.txt");
  EXPECT_EQ(StoredNameFor("/data/S/H/a.txt", base, TZAStorePathMode::spNoPath), "a.txt");
  EXPECT_EQ(StoredNameFor("/data/S/H/a.txt", base, TZAStorePathMode::spFullPath), "data/S/H/a.txt");
  EXPECT_EQ(StoredNameFor("/data/T/x.txt", base, TZAStorePathMode::spRelativePath), "data/T/x.txt");
  EXPECT_EQ(StoredNameFor("/data/S/H/", base, TZAStorePathMode::spRelativePath), "H");
}

}  // namespace

TEST(ZAAdd, LinksToFoldersAreNotFollowed) {
  TTree t;
  // A link back up the tree would otherwise be walked without end.
  ASSERT_EQ(symlink("..", t.Dir.File("S/H/sub/loop").c_str()), 0);
  TZipArchiver zip(nullptr);
  zip.SetFileName(t.Dir.File("pack.zip"));
  zip.SetBaseDir(t.S());
  zip.OpenArchive(zaopen::Create);
  // The loop link inside sub must add no entry: the names are exactly those of the first test.
  zip.AddFiles(t.S() + "/H/*.*", 0x28BF);
  EXPECT_EQ(Names(zip), (std::vector<String>{"H/a.txt", "H/pic.jpg", "H/sub/", "H/sub/b.bin", "H/sub/deep/",
                                             "H/sub/deep/c.txt"}));
  zip.CloseArchive();
}
