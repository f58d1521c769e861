// Opening, closing and update transactions: what a commit writes, keeps and
// restores.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "ZipTestSupport.h"
#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"
#include "framework/core/SafeWrite.h"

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
      EXPECT_TRUE(data == ReadFileBytes(Source(names[i]), ReadBound::Binary)) << names[i];
    }
  }
};

// Every entry of the archive, opened as a user opens it, by name, with its
// data ("unreadable" when it cannot be read).
std::vector<std::pair<String, String>> ReadBack(const String& Archive) {
  TZipArchiver reader(nullptr);
  reader.SetFileName(Archive);
  reader.OpenArchive(zaopen::Read);
  const TZADirArray& dir = reader.DirManager()->Dir();
  std::vector<std::pair<String, String>> entries;
  for (int i = 0; i < dir.Count(); ++i) {
    TStringStream data;
    const bool read = ReadEntryData(&reader, dir.ItemRef(i), &data);
    entries.emplace_back(dir.ItemRef(i).Name, read ? data.DataString() : String("unreadable"));
  }
  return entries;
}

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
    const String before = ReadFileBytes(f.Archive(), ReadBound::Binary);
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
    EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary).substr(0, recordsEnd) == before.substr(0, recordsEnd)) << infoZip;
    f.ExpectValid({"a.txt", "b.bin", "c.txt", "d.txt"});
  }
}

// A damaged file whose recovery scan takes no entry (the first half of an
// Info-ZIP archive, a file that merely holds a local-header signature) is no
// archive to add to: opening it for the add is refused with the engine's
// error and the file keeps its bytes.
TEST(ZACommit, AFileWithNoEntryToRecoverIsNotAddedTo) {
  TFixture f;
  ASSERT_EQ(Shell("cd " + Quote(f.Dir.Path() + "src") + " && zip -q " + Quote(f.Dir.File("whole.zip")) + " c.txt"), 0);
  const String whole = ReadFileBytes(f.Dir.File("whole.zip"), ReadBound::Binary);
  const String damaged[] = {whole.substr(0, whole.size() / 2),
                            String("notes PK\x03\x04") + " followed by text that is read as the rest of a header"};
  for (const String& bytes : damaged) {
    f.Dir.Write("out.zip", bytes);
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.Archive());
    EXPECT_EQ(CodeOf([&] {
                zip.OpenArchive(zaopen::ReadWrite);
                zip.AddFiles(f.Source("a.txt"), faAnyFile);
                zip.CloseArchive();
              }),
              zaerr::InvalidArchive);
    EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary) == bytes) << bytes.size() << " bytes before";
  }
}

TEST(ZACommit, DeletingRewritesFromTheFirstChange) {
  TFixture f;
  f.Create(4);
  const String before = ReadFileBytes(f.Archive(), ReadBound::Binary);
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
    EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary).substr(0, lastOffset) == before.substr(0, lastOffset));
    // Deleting the first one moves every later record to the front unchanged.
    zip.BeginUpdate();
    zip.DirManager()->Dir().Delete(0);
    zip.EndUpdate();
    const size_t moved = lastOffset - secondOffset;
    EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary).substr(0, moved) == before.substr(secondOffset, moved));
  }
  f.ExpectValid({"b.bin", "c.txt"});
}

TEST(ZACommit, CancelAndFailuresRestoreTheArchive) {
  TFixture f;
  f.Create(2);
  const String before = ReadFileBytes(f.Archive(), ReadBound::Binary);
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
  EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary) == before);

  // A file that cannot be opened: Ignore drops a new entry, keeps the old
  // entry a replacement was for, and the rest is committed.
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
    TDirItem replacement = PendingItem(zip, "b.bin", f.Dir.File("src/gone.bin"));
    replacement.Operation = TZAProcessOperation::poUpdate;
    zip.DirManager()->Dir().SetItem(1, replacement);
    AddPending(zip, "gone.txt", f.Dir.File("src/gone.txt"));
    AddPending(zip, "d.txt", f.Source("d.txt"));
    zip.EndUpdate();
  }
  EXPECT_EQ(codes, std::vector<int>(2, zaerr::CannotOpenFile));
  f.ExpectValid({"a.txt", "b.bin", "d.txt"});

  // Abort restores everything.
  const String committed = ReadFileBytes(f.Archive(), ReadBound::Binary);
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
  EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary) == committed);
}

// A commit undone after it wrote the new directory (an abort answered when
// a moved folder cannot be removed, nothing removed yet) leaves the archiver
// describing the old archive again: the next transaction adds to it whole.
TEST(ZACommit, ATransactionAfterAnUndoneOneFindsTheArchiveAsItIs) {
  TFixture f;
  f.Create(3);
  f.Dir.Write("keep/stay.txt", "not moved");
  const String before = ReadFileBytes(f.Archive(), ReadBound::Binary);
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.Archive());
  zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&,
                                TZAAction& action) { action = TZAAction::fxaAbort; };
  zip.OpenArchive(zaopen::ReadWrite);
  zip.BeginUpdate();
  zip.DirManager()->Dir().Delete(2);
  TDirItem folder = PendingItem(zip, "keep/", f.Dir.File("keep/"));
  folder.Operation = TZAProcessOperation::poMove;
  folder.Header.ExternalAttributes = kZAAttrDirectory;
  zip.DirManager()->Dir().Add(folder);
  EXPECT_THROW(zip.EndUpdate(), EAbort);
  EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary) == before);
  zip.BeginUpdate();
  AddPending(zip, "d.txt", f.Source("d.txt"));
  zip.EndUpdate();
  zip.CloseArchive();
  f.ExpectValid({"a.txt", "b.bin", "c.txt", "d.txt"});
}

// Each entry's local record (header, name, extra field and data), by name.
std::map<String, String> LocalRecords(const String& Archive) {
  const String bytes = ReadFileBytes(Archive, ReadBound::Binary);
  auto opened = Open(Archive);
  std::map<String, String> records;
  for (int i = 0; i < opened->Count(); ++i) {
    const TDirItem& item = opened->Item(i);
    const size_t at = static_cast<size_t>(item.LocalHeaderOffset());
    if (at + 30 > bytes.size()) continue;
    const size_t size = 30 + Field16(bytes, at + 26) + Field16(bytes, at + 28) + item.CompressedSize();
    records[item.Name] = bytes.substr(at, size);
  }
  return records;
}

// Info-ZIP's archive of a.txt, b.bin and c.txt with its directory listing
// c.txt first (valid, as unzip says, and some writers do it), with a program
// stub put in front without adjusting the offsets (as "cat stub a.zip > sfx"
// does), and both. An update works from where the records really are: the
// stub stays, every other record is kept byte for byte, and unzip -t passes.
TEST(ZACommit, UpdatesFindTheRecordsWhereTheyReallyAre) {
  const struct {
    const char* Name;
    bool Permuted;
    bool Stub;
  } layouts[] = {{"permuted", true, false}, {"stub", false, true}, {"stub and permuted", true, true}};
  enum class TChange { Add, Replace, Delete };
  const struct {
    TChange Change;
    String Name;
    std::vector<String> Names;  // afterwards, sorted
  } changes[] = {{TChange::Add, "d.txt", {"a.txt", "b.bin", "c.txt", "d.txt"}},
                 {TChange::Replace, "b.bin", {"a.txt", "b.bin", "c.txt"}},
                 {TChange::Delete, "a.txt", {"b.bin", "c.txt"}}};
  for (const auto& layout : layouts) {
    for (const auto& change : changes) {
      SCOPED_TRACE(String(layout.Name) + ", " + change.Name);
      TFixture f;
      const String made = f.Dir.File("made.zip");
      ASSERT_EQ(Shell("cd " + Quote(f.Dir.Path() + "src") + " && zip -q " + Quote(made) + " a.txt b.bin c.txt"), 0);
      TCentralDirectory parts = SplitAtCentralDirectory(ReadFileBytes(made, ReadBound::Binary));
      if (layout.Permuted) std::rotate(parts.Records.begin(), parts.Records.begin() + 2, parts.Records.end());
      const String stub = layout.Stub ? "MZ stub program " + RandomBytes(5000, 4) : String();
      f.Dir.Write("out.zip", stub + parts.Join());
      String output;
      if (!layout.Stub) {
        ASSERT_EQ(Shell("unzip -tq " + Quote(f.Archive()), &output), 0) << output;
      }
      const std::map<String, String> before = LocalRecords(f.Archive());
      {
        TZipArchiver zip(nullptr);
        zip.SetFileName(f.Archive());
        zip.OpenArchive(zaopen::ReadWrite);
        TZADirArray& dir = zip.DirManager()->Dir();
        int index = -1;
        dir.FindName(change.Name, index);
        zip.BeginUpdate();
        if (change.Change == TChange::Add) {
          AddPending(zip, change.Name, f.Source(change.Name));
        } else if (change.Change == TChange::Replace) {
          TDirItem replacement = PendingItem(zip, change.Name, f.Dir.Write("new/" + change.Name, "replaced"));
          replacement.Operation = TZAProcessOperation::poUpdate;
          dir.SetItem(index, replacement);
        } else {
          dir.Delete(index);
        }
        zip.EndUpdate();
      }
      EXPECT_EQ(Shell("unzip -tq " + Quote(f.Archive()), &output), 0) << output;
      EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary).substr(0, stub.size()) == stub);
      const std::map<String, String> after = LocalRecords(f.Archive());
      for (const auto& [name, record] : before) {
        if (name != change.Name) {
          EXPECT_TRUE(after.count(name) && after.at(name) == record) << name;
        }
      }
      auto opened = Open(f.Archive());
      EXPECT_EQ(opened->Manager()->StubSize(), static_cast<std::int64_t>(stub.size()));
      const bool replaced = change.Change == TChange::Replace;
      std::vector<String> names;
      for (int i = 0; i < opened->Count(); ++i) {
        const String name = opened->Item(i).Name;
        names.push_back(name);
        String data;
        EXPECT_TRUE(opened->Extract(i, data)) << name;
        EXPECT_TRUE(data == (replaced && name == change.Name ? "replaced" : ReadFileBytes(f.Source(name), ReadBound::Binary))) << name;
      }
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, change.Names);
    }
  }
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

// An abort answered when a moved folder cannot be removed, after a moved
// file already was, keeps the new archive, split or not: it is the only
// place left of that file. What was not moved stays where it is.
TEST(ZACommit, AnAbortAfterAMovedFileIsGoneKeepsTheNewArchive) {
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split ? "split" : "single file");
    TFixture f;
    f.Dir.Write("move/sub/x.txt", "moved");
    f.Dir.Write("move/stay.txt", "not moved");
    {
      TZipArchiver zip(nullptr);
      zip.SetFileName(f.Archive());
      if (split) SetSplit(zip, 100000);
      zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&,
                                    TZAAction& action) { action = TZAAction::fxaAbort; };
      zip.OpenArchive(zaopen::Create);
      zip.BeginUpdate();
      AddMovedTree(zip, f);
      EXPECT_THROW(zip.EndUpdate(), EAbort);
    }
    EXPECT_FALSE(f.Dir.Exists("move/sub/x.txt"));
    EXPECT_TRUE(f.Dir.Exists("move/stay.txt"));
    const auto entries = ReadBack(f.Archive());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::make_pair(String("sub/x.txt"), String("moved")));
  }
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

// Split archives as the commit writes them, joined by Info-ZIP (zip -s 0)
// as they are named, into an archive that unzip passes: an entry over four
// and more volumes, and a directory that goes on from one volume to the
// next. The sizes are off the 16 KiB grid: Info-ZIP 3.0 drops a volume that
// an entry fills when its size is a multiple of 16 KiB, in its own split
// archives as much as in these.
TEST(ZACommit, SplitArchivesAreWrittenByTheCommit) {
  TFixture f;
  std::vector<TEntry> files = f.Files;
  files.push_back({"noise.bin", RandomBytes(300000, 4)});
  // A directory larger than a volume.
  const String longName(180, 'n');
  for (int i = 0; i < 500; ++i) files.push_back({"notes/" + longName + IntToStr(i) + ".txt", RandomText(20 + i, 10 + i)});
  for (const TEntry& e : files) f.Dir.Write("src/" + e.Name, e.Data);
  for (const std::int64_t size : {71680, 100000}) {
    SCOPED_TRACE(size);
    const String folder = f.Dir.Path() + IntToStr(size) + "/";
    const String archive = folder + "out.zip";
    ForceDirectories(folder);
    {
      TZipArchiver zip(nullptr);
      zip.SetFileName(archive);
      zip.SetZip64Mode(TZip64Mode::zmAuto);
      SetSplit(zip, size);
      zip.OpenArchive(zaopen::Create);
      zip.BeginUpdate();
      for (const TEntry& e : files) AddPending(zip, e.Name, f.Source(e.Name));
      zip.EndUpdate();
      EXPECT_EQ(CodeOf([&] { zip.BeginUpdate(); }), zaerr::MultipleTransactions);
    }
    EXPECT_TRUE(FileExists(folder + "out.z04"));
    TZipArchiver reader(nullptr);
    reader.SetFileName(archive);
    reader.OpenArchive(zaopen::Read);
    EXPECT_EQ(reader.SpanningMode(), TZASpanningMode::smSplitting);
    const TZAEndRecord& end = reader.DirManager()->EndRecord();
    EXPECT_LT(end.CentralDirDisk, end.ThisDisk);
    ASSERT_EQ(reader.DirManager()->Dir().Count(), static_cast<int>(files.size()));
    String output;
    ASSERT_EQ(Shell("cd " + Quote(folder) + " && zip -q -s 0 out.zip --out joined.zip && unzip -tq joined.zip", &output), 0)
        << output;
    auto joined = Open(folder + "joined.zip");
    ExpectEntries(*joined, files, "joined");
  }
}

// The kinds of multi-volume archive a commit writes: new ones, split (also
// on volumes so large that one takes everything, or with a first volume too
// small for an end record) or spanned over folders, and an existing split
// archive of a.txt, b.bin and c.txt.
enum class TVolumes { NewSplit, OneVolume, SmallFirstVolume, NewSpanned, ExistingSplit };

void Configure(TZipArchiver& Zip, TVolumes Kind) {
  if (Kind == TVolumes::NewSpanned) {
    Zip.SetSpanningMode(TZASpanningMode::smSpanning);
    Zip.SpanningOptions()->SetVolumeSize(TZAVolumeSize::vsCustom);
    Zip.SpanningOptions()->SetCustomVolumeSize(100000);
    Zip.OnRequestBlankVolume = [](TObject*, int, String&, bool& cancel) { cancel = false; };
    return;
  }
  SetSplit(Zip, Kind == TVolumes::OneVolume ? 10000000 : 100000);
  if (Kind == TVolumes::SmallFirstVolume) Zip.SpanningOptions()->SetFirstVolumeSize(10);
}

// Makes Folder/out.zip as a commit of Kind starts from: a new archive closed
// unchanged, or the existing split archive; answers its files.
std::map<String, String> MakeVolumes(const TFixture& f, const String& Folder, TVolumes Kind) {
  ForceDirectories(Folder);
  TZipArchiver zip(nullptr);
  zip.SetFileName(Folder + "out.zip");
  Configure(zip, Kind);
  zip.OpenArchive(zaopen::Create);
  if (Kind == TVolumes::ExistingSplit) {
    zip.BeginUpdate();
    for (const char* name : {"a.txt", "b.bin", "c.txt"}) AddPending(zip, name, f.Source(name));
    zip.EndUpdate();
  }
  zip.CloseArchive();
  return Snapshot(Folder);
}

// A multi-volume commit that ends early, whatever ends it and however far
// it got, leaves the archive as it was: an existing one byte for byte in
// every volume, a new one as closing it unchanged leaves it. The commit
// writes a.txt and b.bin, c.txt over two volumes (unless one takes it all),
// then gone.txt (which cannot be opened) and d.txt, and last removes a moved
// folder, which fails: by then the volumes are finished and the last one,
// maybe the one the commit cut, has the archive's name.
TEST(ZACommit, AMultiVolumeCommitEndedEarlyLeavesTheArchiveAsItWas) {
  using O = TZAProcessOperation;
  using P = TZAProgressPhase;
  struct TCase {
    const char* Name;
    std::function<void(TZipArchiver&)> Bind;
    const char* Failure;  // what EndUpdate raises, if anything
    bool Refuses = false;  // refuses a volume
  };
  const auto atLastFile = [](const String& name, P phase) { return phase == P::ppStart && EndsText("d.txt", name); };
  const TCase cases[] = {
      {"a cancel",
       [&](TZipArchiver& zip) {
         zip.OnFileProgress = [&](TObject*, const String& name, double, O, P phase, bool& cancel) {
           cancel = atLastFile(name, phase);
         };
       },
       ""},
      {"an abort answer to a failure",
       [](TZipArchiver& zip) {
         zip.OnProcessFileFailure = [](TObject*, const String&, O, int, int, const String&, TZAAction& action) {
           action = TZAAction::fxaAbort;
         };
       },
       "Operation aborted"},
      {"a refused volume",
       [](TZipArchiver& zip) {
         // Only the first volume the commit asks for: putting back may ask again.
         auto refused = std::make_shared<bool>(false);
         zip.OnRequestBlankVolume = [refused](TObject*, int number, String&, bool& cancel) {
           cancel = number > 1 && !*refused;
           *refused = *refused || cancel;
         };
       },
       "Operation aborted", true},
      {"a handler that raises",
       [&](TZipArchiver& zip) {
         zip.OnFileProgress = [&](TObject*, const String& name, double, O, P phase, bool&) {
           if (atLastFile(name, phase)) throw Exception("the handler failed");
         };
       },
       "the handler failed"},
      {"an abort answer when a moved folder stays",
       [](TZipArchiver& zip) {
         zip.OnProcessFileFailure = [](TObject*, const String&, O, int native, int, const String&, TZAAction& action) {
           action = native == zaerr::CannotDeleteFolder ? TZAAction::fxaAbort : TZAAction::fxaIgnore;
         };
       },
       "Operation aborted"},
  };
  for (const TVolumes kind : {TVolumes::NewSplit, TVolumes::OneVolume, TVolumes::SmallFirstVolume,
                              TVolumes::NewSpanned, TVolumes::ExistingSplit}) {
    for (const TCase& c : cases) {
      // A commit that fits one volume asks for no other.
      if (kind == TVolumes::OneVolume && c.Refuses) continue;
      SCOPED_TRACE(String(c.Name) + ", kind " + IntToStr(static_cast<int>(kind)));
      TFixture f;
      f.Dir.Write("keep/stay.txt", "not moved");
      const bool existing = kind == TVolumes::ExistingSplit;
      try {
        const std::map<String, String> before = MakeVolumes(f, f.Dir.File(existing ? "" : "unchanged/"), kind);
        TZipArchiver zip(nullptr);
        zip.SetFileName(f.Archive());
        Configure(zip, kind);
        std::vector<int> codes;
        IgnoreFailures(zip, codes);
        c.Bind(zip);
        zip.OpenArchive(existing ? zaopen::ReadWrite : zaopen::Create);
        zip.BeginUpdate();
        const String prefix = existing ? "again/" : "";
        for (const char* name : {"a.txt", "b.bin", "c.txt"}) AddPending(zip, prefix + name, f.Source(name));
        AddPending(zip, "gone.txt", f.Dir.File("src/gone.txt"));
        AddPending(zip, "d.txt", f.Source("d.txt"));
        TDirItem folder = PendingItem(zip, "keep/", f.Dir.File("keep/"));
        folder.Operation = O::poMove;
        folder.Header.ExternalAttributes = kZAAttrDirectory;
        zip.DirManager()->Dir().Add(folder);
        String failure;
        try {
          zip.EndUpdate();
        } catch (const Exception& e) {
          failure = e.what();
        }
        EXPECT_EQ(failure, c.Failure);
        EXPECT_EQ(zip.DirManager()->Dir().Count(), existing ? 3 : 0);
        zip.CloseArchive();
        EXPECT_TRUE(Snapshot(f.Dir.Path()) == before) << testing::PrintToString(FilesIn(f.Dir.Path()));
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

// An existing split archive, made by the engine or by Info-ZIP, takes a
// transaction: what it adds, deletes and keeps reads back through the
// engine, and Info-ZIP joins the volumes into an archive that unzip passes.
// Adding leaves the volumes in front of the directory's as they were.
TEST(ZACommit, AnExistingSplitArchiveIsUpdated) {
  struct TChange {
    const char* Name;
    std::function<void(TZipArchiver&, const TFixture&)> Make;
    std::vector<String> Kept;
  };
  const auto deleting = [](int index) {
    return [index](TZipArchiver& zip, const TFixture&) {
      zip.BeginUpdate();
      zip.DirManager()->Dir().Delete(index);
      zip.EndUpdate();
    };
  };
  const TChange changes[] = {
      {"a file added",
       [](TZipArchiver& zip, const TFixture& f) {
         zip.SetBaseDir(f.Dir.File("src"));
         zip.BeginUpdate();
         zip.AddFiles("d.txt", faAnyFile);
         zip.EndUpdate();
       },
       {"a.txt", "b.bin", "c.txt", "d.txt"}},
      {"the first entry deleted", deleting(0), {"b.bin", "c.txt"}},
      {"the last entry deleted", deleting(2), {"a.txt", "b.bin"}},
  };
  for (const bool infoZip : {false, true}) {
    for (const TChange& c : changes) {
      SCOPED_TRACE(String(c.Name) + (infoZip ? " in Info-ZIP's archive" : " in the engine's archive"));
      TFixture f;
      const String folder = f.Dir.File("volumes/");
      ForceDirectories(folder);
      if (infoZip)
        ASSERT_EQ(Shell("cd " + Quote(f.Dir.File("src")) + " && zip -q -s 64k " + Quote(folder + "out.zip") +
                        " a.txt b.bin c.txt"),
                  0);
      else
        MakeVolumes(f, folder, TVolumes::ExistingSplit);
      const String first = ReadFileBytes(folder + "out.z01", ReadBound::Binary);
      {
        TZipArchiver zip(nullptr);
        zip.SetFileName(folder + "out.zip");
        SetSplit(zip, 100000);
        zip.OpenArchive(zaopen::ReadWrite);
        ASSERT_EQ(zip.SpanningMode(), TZASpanningMode::smSplitting);
        c.Make(zip, f);
        EXPECT_EQ(zip.DirManager()->Dir().Count(), static_cast<int>(c.Kept.size()));
      }
      std::vector<std::pair<String, String>> expected;
      for (const String& name : c.Kept) expected.emplace_back(name, ReadFileBytes(f.Source(name), ReadBound::Binary));
      EXPECT_TRUE(ReadBack(folder + "out.zip") == expected);
      String output;
      EXPECT_EQ(JoinedByInfoZip(folder + "out.zip", &output), 0) << output;
      if (c.Kept.size() > 3) {
        EXPECT_TRUE(ReadFileBytes(folder + "out.z01", ReadBound::Binary) == first);
      }
    }
  }
}

// A local header that does not fit what the first volume may hold goes to
// the next volume, as does the end record of an empty archive.
TEST(ZACommit, WhatDoesNotFitTheFirstVolumeGoesToTheNext) {
  TFixture f;
  const String longName = String(150, 'n') + ".txt";
  f.Dir.Write("src/" + longName, "a file with a long name");
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty archive" : "a long name");
    const String folder = f.Dir.File(empty ? "empty/" : "named/");
    ForceDirectories(folder);
    {
      TZipArchiver zip(nullptr);
      zip.SetFileName(folder + "out.zip");
      SetSplit(zip, 65536);
      zip.SpanningOptions()->SetFirstVolumeSize(empty ? 10 : 100);
      zip.OpenArchive(zaopen::Create);
      if (!empty) {
        zip.BeginUpdate();
        AddPending(zip, longName, f.Source(longName));
        zip.EndUpdate();
      }
      zip.CloseArchive();
    }
    EXPECT_EQ(FilesIn(folder), (std::vector<String>{"out.z01", "out.zip"}));
    using TEntries = std::vector<std::pair<String, String>>;
    EXPECT_TRUE(ReadBack(folder + "out.zip") == (empty ? TEntries{} : TEntries{{longName, "a file with a long name"}}));
  }
}

// An existing spanned archive takes no transaction: its other disks are out
// of reach, and what a commit changed there could not be put back.
TEST(ZACommit, AnExistingSpannedArchiveIsNotChanged) {
  TFixture f;
  f.Create(2);
  // The archive as the last of two disks: the first is not in the folder.
  String bytes = ReadFileBytes(f.Archive(), ReadBound::Binary);
  const size_t end = bytes.rfind("PK\x05\x06");
  bytes[end + 4] = 1;  // this disk
  bytes[end + 6] = 1;  // the directory's disk
  for (size_t at = bytes.find("PK\x01\x02"); at < end; at = bytes.find("PK\x01\x02", at + 4)) bytes[at + 34] = 1;
  WriteFileAtomically(f.Archive(), bytes);
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.Archive());
  zip.OnRequestLastVolume = [](TObject*, int, String&, bool& cancel) { cancel = false; };
  zip.OpenArchive(zaopen::ReadWrite);
  ASSERT_EQ(zip.SpanningMode(), TZASpanningMode::smSpanning);
  EXPECT_EQ(CodeOf([&] { zip.BeginUpdate(); }), zaerr::SpannedChange);
  zip.CloseArchive();
  EXPECT_TRUE(ReadFileBytes(f.Archive(), ReadBound::Binary) == bytes);
}

}  // namespace
