// The archiver's operations as the launcher uses them: create, comment,
// add, close; open, extract, close.

#include <gtest/gtest.h>

#include <set>

#include "ZipTestSupport.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

// A new archiver has an empty comment, and setting one before any archive is open raises NotOpen.
// The comment written while the archive is active must reach the file both at CloseArchive and at
// SetActive(false).
TEST(ZipArchiverOps, CommentsOfNewAndExistingArchives) {
  TempDir dir;
  TZipArchiver zip(nullptr);
  EXPECT_EQ(zip.GetComment(), "");
  EXPECT_EQ(CodeOf([&] { zip.SetComment("x"); }), zaerr::NotOpen);
  zip.SetFileName(dir.File("c.zip"));
  zip.OpenArchive(zaopen::Create);
  zip.SetComment("hello");
  zip.CloseArchive();
  // An archive with no entries holds only the 22-byte end-of-central-directory record, and the
  // comment is stored after it, so "hello" makes 22 + 5 = 27 bytes.
  EXPECT_EQ(GetFileSize(dir.File("c.zip")), 22 + 5);
  // SetActive(true) reopens the named file, so the comment is read back from disk and is not a
  // value left in memory.
  zip.SetActive(true);
  EXPECT_EQ(zip.GetComment(), "hello");
  zip.SetComment("changed");
  zip.SetActive(false);
  EXPECT_EQ(Open(dir.File("c.zip"))->Manager()->Comment(), "changed");
}

TEST(ZipArchiverOps, ShowroomPackageRoundTrip) {
  TempDir dir;
  dir.Write("db/showrooms/Red Room/showroom.ini", "[Showroom]\r\nName=Red Room\r\n");
  dir.Write("db/showrooms/Red Room/preview.jpg", RandomBytes(4000, 1));
  const String comment = "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Red Room#}";
  // Packing shows the files by their own paths, importing the entries by
  // their stored names.
  std::set<String> shown;
  // Both archivers report into the same set. It is cleared between packing and importing so each
  // check sees only its own names.
  const auto noteNames = [&](TZipArchiver& zip) {
    zip.OnFileProgress = [&](TObject*, const String& name, double, TZAProcessOperation, TZAProgressPhase, bool&) {
      shown.insert(name);
    };
  };
  {
    TZipArchiver zip(nullptr);
    noteNames(zip);
    zip.SetName("Zip");
    zip.SetCompressionLevel(TZACompressionLevel::clMax);
    zip.SetCompressionMode(9);
    zip.SetFileName(dir.File("Red Room.zip"));
    // The base dir decides the stored names: "db/showrooms" leaves "Red Room\..." in the archive.
    // On import, "import" puts the files under import/Red Room.
    zip.SetBaseDir(dir.File("db/showrooms"));
    zip.OpenArchive(zaopen::Create);
    zip.SetComment(comment);
    // 0x28BF is the same search-attribute mask as the archiver's default SearchAttr.
    zip.AddFiles(dir.File("db/showrooms/Red Room/*.*"), 0x28BF);
    zip.CloseArchive();
  }
  EXPECT_EQ(shown, (std::set<String>{dir.File("db/showrooms/Red Room/preview.jpg"),
                                      dir.File("db/showrooms/Red Room/showroom.ini")}));
  shown.clear();
  String output;
  // Info-ZIP's unzip -tq exits with 0 only when every entry tests correctly.
  EXPECT_EQ(Shell("unzip -tq " + Quote(dir.File("Red Room.zip")), &output), 0) << output;
  TZipArchiver zip(nullptr);
  noteNames(zip);
  zip.SetFileName(dir.File("Red Room.zip"));
  zip.SetBaseDir(dir.File("import"));
  zip.OpenArchive(zaopen::Read);
  EXPECT_EQ(zip.GetComment(), comment);
  zip.ExtractFiles("*.*", 0x28BF);
  zip.CloseArchive();
  EXPECT_EQ(dir.Read("import/Red Room/showroom.ini"), "[Showroom]\r\nName=Red Room\r\n");
  EXPECT_TRUE(dir.Read("import/Red Room/preview.jpg") == RandomBytes(4000, 1));
  // Extraction reports stored names with backslash separators, while packing reported full disk
  // paths.
  EXPECT_EQ(shown, (std::set<String>{"Red Room\\preview.jpg", "Red Room\\showroom.ini"}));
}

TEST(ZipArchiverOps, InMemoryArchivesMoveToFiles) {
  TempDir dir;
  dir.Write("src/a.txt", "memory");
  TZipArchiver zip(nullptr);
  zip.SetInMemory(true);
  // With InMemory set and no file name, OpenArchiveAuto chooses Create.
  zip.OpenArchiveAuto();
  EXPECT_EQ(zip.OpenMode(), zaopen::Create);
  // Opening in memory only creates; the named file is looked for first.
  EXPECT_EQ(CodeOf([&] { zip.OpenArchive(zaopen::Read); }), zaerr::ArchiveNotFound);
  // Write returns the path of the empty file it made. With a real file now found, the check moves
  // past ArchiveNotFound to InMemoryCreateOnly.
  zip.SetFileName(dir.Write("existing.zip", ""));
  EXPECT_EQ(CodeOf([&] { zip.OpenArchive(zaopen::Read); }), zaerr::InMemoryCreateOnly);
  zip.SetFileName("");
  zip.OpenArchiveAuto();
  zip.SetBaseDir(dir.File("src"));
  zip.AddFiles("a.txt", 0x28BF);
  // An in-memory archive needs a file name before it can move out of memory. Once a name is set,
  // the same call succeeds and keeps the archive active with its one entry.
  EXPECT_EQ(CodeOf([&] { zip.SetInMemory(false); }), zaerr::BlankNameInMemory);
  zip.SetFileName(dir.File("m.zip"));
  zip.SetInMemory(false);
  EXPECT_TRUE(zip.Active());
  EXPECT_EQ(zip.DirManager()->Dir().Count(), 1);
  zip.CloseArchive();
  String output;
  EXPECT_EQ(Shell("unzip -tq " + Quote(dir.File("m.zip")), &output), 0) << output;
}

// Moved to its file, an in-memory archive is first made whole: the file
// holds what a pending transaction added as well, and an archive with nothing
// in it becomes a valid empty archive. The archiver goes on with the file.
TEST(ZipArchiverOps, AnInMemoryArchiveMovesToItsFileWhole) {
  TempDir dir;
  dir.Write("src/a.txt", "committed");
  dir.Write("src/b.txt", "pending");
  // "empty" adds nothing. "pending" commits a.txt, then adds b.txt inside an update that is never
  // ended before the move. Names lists the entries expected in the file, in order.
  const struct {
    const char* Name;
    std::vector<String> Names;
  } cases[] = {{"empty", {}}, {"pending", {"a.txt", "b.txt"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const String file = dir.File(String(c.Name) + ".zip");
    TZipArchiver zip(nullptr);
    zip.SetInMemory(true);
    zip.OpenArchiveAuto();
    zip.SetBaseDir(dir.File("src"));
    zip.SetFileName(file);
    if (!c.Names.empty()) {
      zip.AddFiles("a.txt", 0x28BF);
      zip.BeginUpdate();
      AddPending(zip, "b.txt", dir.File("src/b.txt"));
    }
    zip.SetInMemory(false);
    EXPECT_TRUE(zip.Active());
    // A count of zero shows that moving to the file closed the pending update as well.
    EXPECT_EQ(zip.UpdateCount(), 0);
    EXPECT_EQ(zip.DirManager()->Dir().Count(), static_cast<int>(c.Names.size()));
    zip.CloseArchive();
    auto opened = Open(file);
    ASSERT_EQ(opened->Count(), static_cast<int>(c.Names.size()));
    for (size_t i = 0; i < c.Names.size(); ++i) {
      String data;
      EXPECT_TRUE(opened->Extract(static_cast<int>(i), data));
      EXPECT_EQ(data, dir.Read("src/" + c.Names[i]));
    }
    String output;
    if (c.Names.empty()) {
      EXPECT_EQ(GetFileSize(file), 22);
    } else {
      EXPECT_EQ(Shell("unzip -tq " + Quote(file), &output), 0) << output;
    }
  }
}

}  // namespace
