// Opening, closing and update transactions: what a commit writes, keeps and
// restores.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "ZipTestSupport.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

struct TFixture {
  TempDir Dir;
  std::vector<TEntry> Files = {{"a.txt", RandomText(20000, 1)}, {"b.bin", RandomBytes(5000, 2)},
                               {"c.txt", RandomText(700000, 3)}, {"d.txt", "small"}};
  TFixture() {
    for (const TEntry& f : Files) Dir.Write("src/" + f.Name, f.Data);
  }
  String Source(const String& name) const { return Dir.File("src/" + name); }
  String Archive() const { return Dir.File("out.zip"); }
  // Creates the archive with the first Count files.
  void Create(int Count) {
    TZipArchiver zip(nullptr);
    zip.SetFileName(Archive());
    zip.OpenArchive(zaopen::Create);
    zip.BeginUpdate();
    for (int i = 0; i < Count; ++i) AddPending(zip, Files[i].Name, Source(Files[i].Name));
    zip.EndUpdate();
    zip.CloseArchive();
  }
  void ExpectValid(const std::vector<String>& names) const {
    String output;
    EXPECT_EQ(Shell("unzip -tq " + Quote(Archive()), &output), 0) << output;
    auto opened = Open(Archive());
    ASSERT_EQ(opened->Count(), static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(opened->Item(static_cast<int>(i)).Name, names[i]);
      String data;
      EXPECT_TRUE(opened->Extract(static_cast<int>(i), data));
      EXPECT_TRUE(data == ReadFileBytes(Source(names[i]))) << names[i];
    }
  }
};

TEST(ZACommit, OpeningChecksAndEmptyArchives) {
  TempDir dir;
  TZipArchiver zip(nullptr);
  zip.SetName("Zip");
  EXPECT_EQ(CodeOf([&] { zip.OpenArchive(zaopen::Read); }), zaerr::BlankNameOpen);
  EXPECT_EQ(CodeOf([&] { zip.OpenArchiveAuto(); }), zaerr::BlankNameAuto);
  zip.SetFileName(dir.File("missing.zip"));
  try {
    zip.OpenArchive(zaopen::Read);
    FAIL();
  } catch (const EZAException& e) {
    EXPECT_EQ(e.Message(), "Zip: File \"" + dir.File("missing.zip") + "\" not found - Native error: 00012");
  }
  dir.Write("text.zip", "no archive here at all, not even a header");
  zip.SetFileName(dir.File("text.zip"));
  EXPECT_EQ(CodeOf([&] { zip.OpenArchive(zaopen::Read); }), zaerr::InvalidArchive);
  EXPECT_FALSE(zip.Active());

  int opened = 0;
  zip.AfterOpen = [&](TObject*) { ++opened; };
  zip.SetFileName(dir.File("empty.zip"));
  zip.OpenArchive(zaopen::Create);
  EXPECT_TRUE(zip.Active());
  zip.CloseArchive();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(GetFileSize(dir.File("empty.zip")), 22);
  zip.OpenArchiveAuto();  // exists: read and write
  EXPECT_EQ(zip.OpenMode(), zaopen::ReadWrite);
  EXPECT_EQ(zip.DirManager()->Dir().Count(), 0);
  zip.CloseArchive();
  zip.OpenArchive(zaopen::Read);
  EXPECT_EQ(CodeOf([&] { zip.BeginUpdate(); }), zaerr::ReadOnlyArchive);
}

TEST(ZACommit, ACommitIsWrittenThroughToTheDiskWhenAsked) {
  TFixture f;
  for (const bool flush : {true, false}) {
    TZipArchiver zip(nullptr);
    zip.Options()->SetFlushBuffers(flush);
    zip.SetFileName(f.Archive());
    zip.OpenArchive(zaopen::Create);
    TakeFlushedFiles();
    zip.BeginUpdate();
    AddPending(zip, "a.txt", f.Source("a.txt"));
    zip.EndUpdate();
    const std::vector<String> flushed = TakeFlushedFiles();
    const bool archiveFlushed = std::any_of(flushed.begin(), flushed.end(),
                                            [](const String& file) { return EndsText("/out.zip", file); });
    EXPECT_EQ(archiveFlushed, flush);
  }
}

// Made by the engine or by Info-ZIP: adding leaves every earlier record
// byte-identical at its old offset.
TEST(ZACommit, AddingKeepsEarlierRecords) {
  for (const bool infoZip : {false, true}) {
    TFixture f;
    if (infoZip)
      ASSERT_EQ(Shell("cd " + Quote(f.Dir.Path() + "src") + " && zip -q " + Quote(f.Archive()) + " a.txt b.bin"), 0);
    else
      f.Create(2);
    f.ExpectValid({"a.txt", "b.bin"});
    const String before = ReadFileBytes(f.Archive());
    const size_t recordsEnd = before.find("PK\x01\x02");
    {
      TZipArchiver zip(nullptr);
      zip.SetFileName(f.Archive());
      zip.OpenArchive(zaopen::ReadWrite);
      zip.BeginUpdate();
      AddPending(zip, "c.txt", f.Source("c.txt"));
      AddPending(zip, "d.txt", f.Source("d.txt"));
      zip.EndUpdate();
    }  // destruction closes
    EXPECT_TRUE(ReadFileBytes(f.Archive()).substr(0, recordsEnd) == before.substr(0, recordsEnd)) << infoZip;
    f.ExpectValid({"a.txt", "b.bin", "c.txt", "d.txt"});
  }
}

TEST(ZACommit, DeletingRewritesFromTheFirstChange) {
  TFixture f;
  f.Create(4);
  const String before = ReadFileBytes(f.Archive());
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.Archive());
    zip.OpenArchive(zaopen::ReadWrite);
    const TZADirArray& dir = zip.DirManager()->Dir();
    const auto offset = [&](int i) { return static_cast<size_t>(dir.ItemRef(i).LocalHeaderOffset()); };
    const size_t secondOffset = offset(1);
    const size_t lastOffset = offset(3);
    // Deleting the last entry cuts the archive at its header and leaves the
    // records in front of it as they were.
    zip.BeginUpdate();
    zip.DirManager()->Dir().Delete(3);
    zip.EndUpdate();
    EXPECT_EQ(zip.DirManager()->CentralDirOffset(), static_cast<std::int64_t>(lastOffset));
    EXPECT_TRUE(ReadFileBytes(f.Archive()).substr(0, lastOffset) == before.substr(0, lastOffset));
    // Deleting the first one moves every later record to the front unchanged.
    zip.BeginUpdate();
    zip.DirManager()->Dir().Delete(0);
    zip.EndUpdate();
    const size_t moved = lastOffset - secondOffset;
    EXPECT_TRUE(ReadFileBytes(f.Archive()).substr(0, moved) == before.substr(secondOffset, moved));
  }
  f.ExpectValid({"b.bin", "c.txt"});
}

TEST(ZACommit, CancelAndFailuresRestoreTheArchive) {
  TFixture f;
  f.Create(2);
  const String before = ReadFileBytes(f.Archive());
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.Archive());
    zip.OpenArchive(zaopen::ReadWrite);
    zip.OnFileProgress = [](TObject*, const String& name, double, TZAProcessOperation, TZAProgressPhase phase,
                            bool& cancel) { cancel = phase == TZAProgressPhase::ppStart && EndsText("d.txt", name); };
    zip.BeginUpdate();
    AddPending(zip, "c.txt", f.Source("c.txt"));
    AddPending(zip, "d.txt", f.Source("d.txt"));
    zip.EndUpdate();
    EXPECT_EQ(zip.DirManager()->Dir().Count(), 2);
  }
  EXPECT_TRUE(ReadFileBytes(f.Archive()) == before);

  // A file that cannot be opened: Ignore drops it, the rest is committed.
  std::vector<int> codes;
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.Archive());
    zip.OpenArchive(zaopen::ReadWrite);
    zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int native, int, const String&,
                                   TZAAction& action) {
      codes.push_back(native);
      action = TZAAction::fxaIgnore;
    };
    zip.BeginUpdate();
    AddPending(zip, "gone.txt", f.Dir.File("src/gone.txt"));
    AddPending(zip, "d.txt", f.Source("d.txt"));
    zip.EndUpdate();
  }
  EXPECT_EQ(codes, std::vector<int>{zaerr::CannotOpenFile});
  f.ExpectValid({"a.txt", "b.bin", "d.txt"});

  // Abort restores everything.
  const String committed = ReadFileBytes(f.Archive());
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.Archive());
    zip.OpenArchive(zaopen::ReadWrite);
    zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&,
                                  TZAAction& action) { action = TZAAction::fxaAbort; };
    zip.BeginUpdate();
    zip.DirManager()->Dir().Delete(0);
    AddPending(zip, "gone.txt", f.Dir.File("src/gone.txt"));
    EXPECT_THROW(zip.EndUpdate(), EAbort);
    EXPECT_EQ(zip.DirManager()->Dir().Count(), 3);
    // A commit left to closing that fails is reported once closed.
    zip.BeginUpdate();
    AddPending(zip, "gone.txt", f.Dir.File("src/gone.txt"));
    EXPECT_THROW(zip.CloseArchive(), EAbort);
    EXPECT_FALSE(zip.Active());
  }
  EXPECT_TRUE(ReadFileBytes(f.Archive()) == committed);
}

TEST(ZACommit, CancelUpdateRestoresTheDirectory) {
  TFixture f;
  f.Create(1);
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.Archive());
  zip.OpenArchive(zaopen::ReadWrite);
  zip.BeginUpdate();
  zip.BeginUpdate();
  AddPending(zip, "b.bin", f.Source("b.bin"));
  zip.EndUpdate();  // nested: nothing written yet
  EXPECT_EQ(zip.UpdateCount(), 1);
  zip.CancelUpdate();
  EXPECT_EQ(zip.DirManager()->Dir().Count(), 1);
  zip.CloseArchive();
  f.ExpectValid({"a.txt"});
}

// Enters the moved tree "move/" as adding does: its one file and its folder.
void AddMovedTree(TZipArchiver& zip, const TFixture& f) {
  AddPending(zip, "sub/x.txt", f.Dir.File("move/sub/x.txt"));
  zip.DirManager()->Dir().ItemRef(0).Operation = TZAProcessOperation::poMove;
  TDirItem folder;
  folder.Name = "sub/";
  folder.SourceFile = f.Dir.File("move/");
  folder.Pending = true;
  folder.Operation = TZAProcessOperation::poMove;
  folder.Header.ExternalAttributes = kZAAttrDirectory;
  zip.DirManager()->Dir().Add(folder);
}

TEST(ZACommit, MovedSourcesAreRemovedAfterTheCommit) {
  TFixture f;
  f.Dir.Write("move/sub/x.txt", "moved");
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.Archive());
  zip.OpenArchive(zaopen::Create);
  zip.BeginUpdate();
  AddMovedTree(zip, f);
  zip.EndUpdate();
  zip.CloseArchive();
  EXPECT_FALSE(f.Dir.Exists("move/sub/x.txt"));
  EXPECT_FALSE(f.Dir.Exists("move"));
  EXPECT_EQ(Open(f.Archive())->Count(), 2);
}

// A link to a folder inside a moved tree was not moved (adding does not
// follow it): removing the tree leaves it and what it leads to alone, and the
// tree that still holds it is reported.
TEST(ZACommit, RemovingMovedFoldersDoesNotFollowLinks) {
  TFixture f;
  f.Dir.Write("move/sub/x.txt", "moved");
  ASSERT_TRUE(CreateDir(f.Dir.File("elsewhere")) && CreateDir(f.Dir.File("elsewhere/empty")));
  ASSERT_EQ(symlink(f.Dir.File("elsewhere").c_str(), f.Dir.File("move/link").c_str()), 0);
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.Archive());
  std::vector<int> codes;
  IgnoreFailures(zip, codes);
  zip.OpenArchive(zaopen::Create);
  zip.BeginUpdate();
  AddMovedTree(zip, f);
  zip.EndUpdate();
  zip.CloseArchive();
  EXPECT_TRUE(DirectoryExists(f.Dir.File("elsewhere/empty")));
  EXPECT_TRUE(DirectoryExists(f.Dir.File("move/link")));
  EXPECT_FALSE(f.Dir.Exists("move/sub"));
  EXPECT_EQ(codes, std::vector<int>{zaerr::CannotDeleteFolder});
}

TEST(ZACommit, SplitArchivesAreWrittenByTheCommit) {
  TFixture f;
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.Archive());
    zip.SetZip64Mode(TZip64Mode::zmAuto);
    zip.SetSpanningMode(TZASpanningMode::smSplitting);
    zip.SpanningOptions()->SetAdvancedNaming(false);
    zip.SpanningOptions()->SetVolumeSize(TZAVolumeSize::vsCustom);
    zip.SpanningOptions()->SetCustomVolumeSize(100000);
    zip.OpenArchive(zaopen::Create);
    zip.BeginUpdate();
    for (const TEntry& e : f.Files) AddPending(zip, e.Name, f.Source(e.Name));
    zip.EndUpdate();
    EXPECT_EQ(CodeOf([&] { zip.BeginUpdate(); }), zaerr::MultipleTransactions);
  }
  EXPECT_TRUE(FileExists(f.Dir.File("out.Z01")));
  TZipArchiver reader(nullptr);
  reader.SetFileName(f.Archive());
  reader.OpenArchive(zaopen::Read);
  EXPECT_EQ(reader.SpanningMode(), TZASpanningMode::smSplitting);
  ASSERT_EQ(reader.DirManager()->Dir().Count(), 4);
  String output;
  ASSERT_EQ(Shell("cd " + Quote(f.Dir.Path()) + " && for v in out.Z*; do mv \"$v\" \"out.z${v#out.Z}\"; done && zip -q -s 0 out.zip --out joined.zip && unzip -tq joined.zip", &output), 0) << output;
}

}  // namespace
