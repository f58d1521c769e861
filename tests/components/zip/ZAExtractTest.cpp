// Finding entries by mask and extracting them below BaseDir.

#include <gtest/gtest.h>
#include <unistd.h>

#include "ZipTestSupport.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

const std::vector<TEntry> kEntries = {{"H/", "", true},
                                      {"H/a.txt", "alpha"},
                                      {"H/sub/", "", true},
                                      {"H/sub/b.bin", "beta"},
                                      {"H/README", "no extension"}};

std::unique_ptr<TZipArchiver> OpenForExtract(const String& archive, const String& base) {
  auto zip = std::make_unique<TZipArchiver>(nullptr);
  zip->SetFileName(archive);
  zip->SetBaseDir(base);
  zip->OpenArchive(zaopen::Read);
  return zip;
}

TEST(ZAExtract, EverythingIsExtractedBelowBaseDir) {
  TempDir dir;
  const String archive = dir.File("p.zip");
  WriteWithEngine(archive, kEntries);
  auto zip = OpenForExtract(archive, dir.File("out"));
  std::vector<String> events;
  zip->OnConfirmProcessFile = [&](TObject*, const String& name, TZAProcessOperation, bool& confirm) {
    events.push_back(name);
    confirm = true;
  };
  zip->ExtractFiles("*.*", 0x28BF);
  EXPECT_EQ(events, (std::vector<String>{"H\\", "H\\a.txt", "H\\sub\\", "H\\sub\\b.bin", "H\\README"}));
  EXPECT_EQ(dir.Read("out/H/a.txt"), "alpha");
  EXPECT_EQ(dir.Read("out/H/sub/b.bin"), "beta");
  EXPECT_TRUE(DirectoryExists(dir.File("out/H/sub")));
}

TEST(ZAExtract, MasksAndOptions) {
  TempDir dir;
  const String archive = dir.File("p.zip");
  WriteWithEngine(archive, kEntries);
  TZAArchiveItem item;
  auto zip = OpenForExtract(archive, dir.File("o1"));
  ASSERT_TRUE(zip->FindFirstItem("*.", item, "", 0x28BF));  // only names without an extension
  EXPECT_EQ(item.FileName, "H");
  ASSERT_TRUE(zip->FindNextItem(item));
  EXPECT_EQ(item.FileName, "sub");
  ASSERT_TRUE(zip->FindNextItem(item));
  EXPECT_EQ(item.FileName, "README");
  EXPECT_EQ(item.StoredPath, "H\\");
  EXPECT_FALSE(zip->FindNextItem(item));
  // Without folders in the attributes, folder entries are not found.
  ASSERT_TRUE(zip->FindFirstItem("*.*", item, "*.bin", 0x20));
  EXPECT_EQ(item.FileName, "a.txt");
  EXPECT_EQ(item.CompressionRate >= 0, true);
  // CreateDirs off: straight into the (existing) base folder under the last name.
  dir.Write("o1/.keep", "");
  zip->Options()->SetCreateDirs(false);
  zip->ExtractFiles("*.bin", 0x28BF);
  EXPECT_EQ(dir.Read("o1/b.bin"), "beta");
  // An existing target is kept with omNever, replaced with omAlways.
  dir.Write("o1/b.bin", "mine");
  zip->Options()->SetOverwriteMode(TZAOverwriteMode::omNever);
  zip->ExtractFiles("*.bin", 0x28BF);
  EXPECT_EQ(dir.Read("o1/b.bin"), "mine");
  FileSetAttr(dir.File("o1/b.bin"), faReadOnly);
  zip->Options()->SetOverwriteMode(TZAOverwriteMode::omAlways);
  zip->ExtractFiles("*.bin", 0x28BF);
  EXPECT_EQ(dir.Read("o1/b.bin"), "beta");
}

TEST(ZAExtract, NamesLeadingOutsideAreRefused) {
  TempDir dir;
  const String archive = dir.File("evil.zip");
  WriteWithEngine(archive, {{"../escape.txt", "x"}, {"a/../../escape2.txt", "x"}, {"/abs.txt", "x"}, {"ok.txt", "fine"}});
  auto zip = OpenForExtract(archive, dir.File("out"));
  std::vector<int> codes;
  IgnoreFailures(*zip, codes);
  zip->ExtractFiles("*.*", 0x28BF);
  EXPECT_EQ(codes, std::vector<int>(3, zaerr::CannotCreateFile));
  EXPECT_FALSE(dir.Exists("escape.txt"));
  EXPECT_FALSE(dir.Exists("escape2.txt"));
  EXPECT_EQ(dir.Read("out/ok.txt"), "fine");
}

// Symbolic links already in the destination lead nowhere outside it: a link
// in an entry's place (to a file, to nothing, to a folder) is replaced by the
// extracted file, and an entry whose folder is a link fails with its error.
TEST(ZAExtract, LinksInTheDestinationAreNotWrittenThrough) {
  TempDir dir;
  const String archive = dir.File("p.zip");
  WriteWithEngine(archive, {{"file.txt", "one"}, {"nothing.txt", "two"}, {"folder.txt", "three"},
                            {"sub/in.txt", "four"}, {"sub/deeper/", "", true}, {"ok.txt", "five"}});
  const String secret = dir.Write("outside/secret.txt", "keep me");
  dir.Write("out/.keep", "");
  ASSERT_EQ(symlink(secret.c_str(), dir.File("out/file.txt").c_str()), 0);
  ASSERT_EQ(symlink("../outside/made.txt", dir.File("out/nothing.txt").c_str()), 0);
  ASSERT_EQ(symlink("../outside", dir.File("out/folder.txt").c_str()), 0);
  ASSERT_EQ(symlink("../outside", dir.File("out/sub").c_str()), 0);
  auto zip = OpenForExtract(archive, dir.File("out"));
  std::vector<int> codes;
  IgnoreFailures(*zip, codes);
  zip->ExtractFiles("*.*", 0x28BF);
  EXPECT_EQ(codes, std::vector<int>(2, zaerr::CannotCreateDir));
  for (const auto& [name, data] : std::vector<std::pair<String, String>>{
           {"file.txt", "one"}, {"nothing.txt", "two"}, {"folder.txt", "three"}, {"ok.txt", "five"}}) {
    EXPECT_FALSE(IsSymbolicLink(dir.File("out/" + name))) << name;
    EXPECT_EQ(dir.Read("out/" + name), data) << name;
  }
  EXPECT_TRUE(IsSymbolicLink(dir.File("out/sub")));
  EXPECT_EQ(dir.Read("outside/secret.txt"), "keep me");
  EXPECT_EQ(ListDirectory(dir.File("outside")).size(), 3u);  // ".", ".." and secret.txt
}

TEST(ZAExtract, DamagedEntriesFailUnlessKept) {
  TempDir dir;
  String bytes = WriteWithEngine(dir.File("d.zip"), {{"a.txt", "some text here"}});
  const size_t central = bytes.find("PK\x01\x02");
  bytes[central + 16] ^= 1;  // wrong CRC
  const String archive = dir.Write("bad.zip", bytes);
  auto zip = OpenForExtract(archive, dir.File("out"));
  std::vector<int> codes;
  IgnoreFailures(*zip, codes);
  zip->ExtractFiles("*.*", 0x28BF);
  EXPECT_EQ(codes, std::vector<int>{zaerr::BadSizeOrCrc});
  EXPECT_FALSE(dir.Exists("out/a.txt"));
  zip->SetExtractCorruptedFiles(true);
  zip->ExtractFiles("*.*", 0x28BF);
  EXPECT_EQ(dir.Read("out/a.txt"), "some text here");
}

// Only a file that replaces another is written through to the disk (with its
// folder) before it takes the other's place: a new file has nothing to lose.
TEST(ZAExtract, OnlyAReplacingFileIsFlushed) {
  TempDir dir;
  const String archive = dir.File("p.zip");
  WriteWithEngine(archive, {{"old.txt", "new text"}, {"new.txt", "fresh"}, {"sub/new2.txt", "fresh too"}});
  dir.Write("out/old.txt", "old text");
  auto zip = OpenForExtract(archive, dir.File("out"));
  TakeFlushedFiles();
  zip->ExtractFiles("*.*", 0x28BF);
  std::vector<String> flushed;
  for (const String& file : TakeFlushedFiles())
    flushed.push_back(StartsText(dir.File("out/.vornaxis-write-"), file) ? "temporary" : file);
  EXPECT_EQ(flushed, (std::vector<String>{"temporary", ExcludeTrailingPathDelimiter(dir.File("out/"))}));
  EXPECT_EQ(dir.Read("out/old.txt"), "new text");
  EXPECT_EQ(dir.Read("out/new.txt"), "fresh");
  EXPECT_EQ(dir.Read("out/sub/new2.txt"), "fresh too");
}

// An existing out/a.txt ("mine", read-only) and archives of a new a.txt:
// plain, encrypted with "right", and one whose CRC-32 does not match.
struct TReplaceFixture {
  TempDir Dir;
  const String Data = RandomText(300000, 7);
  String Plain = Dir.File("plain.zip");
  String Secret = Dir.File("secret.zip");
  String Damaged;
  TReplaceFixture() {
    String bytes = WriteWithEngine(Plain, {{"a.txt", Data}});
    bytes[bytes.find("PK\x01\x02") + 16] ^= 1;
    Damaged = Dir.Write("damaged.zip", bytes);
    TWriteOptions encrypted;
    encrypted.Password = "right";
    // One whose header the wrong password of the tests cannot pass.
    do bytes = WriteWithEngine(Secret, {{"a.txt", Data}}, encrypted);
    while (PassesHeaderCheck(bytes, "wrong", "right"));
    Dir.Write("out/a.txt", "mine");
    FileSetAttr(Dir.File("out/a.txt"), faReadOnly);
  }
  // Extracts the archive over out/a.txt; answers the codes of the failures.
  std::vector<int> ExtractOver(const String& archive, const std::function<void(TZipArchiver&)>& setUp) {
    auto zip = OpenForExtract(archive, Dir.File("out"));
    zip->Options()->SetOverwriteMode(TZAOverwriteMode::omAlways);
    std::vector<int> codes;
    IgnoreFailures(*zip, codes);
    setUp(*zip);
    zip->ExtractFiles("*.*", 0x28BF);
    return codes;
  }
  std::vector<String> OutFiles() const {
    std::vector<String> names;
    TSearchRec found;
    for (int r = FindFirst(Dir.File("out/*"), faAnyFile, found); r == 0; r = FindNext(found))
      if (found.Name != "." && found.Name != "..") names.push_back(found.Name);
    FindClose(found);
    return names;
  }
};

TEST(ZAExtract, AFailedReplaceKeepsTheOldFile) {
  const auto skipOnWrongPassword = [](TZipArchiver& zip) {
    zip.SetPassword("wrong");
    zip.OnPassword = [](TObject*, const String&, String&, bool& skip) { skip = true; };
  };
  const auto cancelWhileReading = [](TZipArchiver& zip) {
    zip.OnFileProgress = [](TObject*, const String&, double, TZAProcessOperation, TZAProgressPhase phase,
                            bool& cancel) { cancel = phase == TZAProgressPhase::ppProcess; };
  };
  TReplaceFixture f;
  const struct {
    const char* what;
    String archive;
    std::function<void(TZipArchiver&)> setUp;
    std::vector<int> codes;
  } cases[] = {
      {"wrong password, skipped", f.Secret, skipOnWrongPassword, {}},
      {"damaged data", f.Damaged, [](TZipArchiver&) {}, {zaerr::BadSizeOrCrc}},
      {"cancelled while reading", f.Plain, cancelWhileReading, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.ExtractOver(c.archive, c.setUp), c.codes) << c.what;
    EXPECT_EQ(f.Dir.Read("out/a.txt"), "mine") << c.what;
    EXPECT_TRUE(FileGetAttr(f.Dir.File("out/a.txt")) & faReadOnly) << c.what;
    EXPECT_EQ(f.OutFiles(), std::vector<String>{"a.txt"}) << c.what;  // no temporary file left
  }
}

// A complete entry replaces the old file and gets the entry's time; the old
// file's read-only state goes with it, the entry's own comes with SetAttributes.
TEST(ZAExtract, AReplacedFileTakesTheEntrysTimeAndAttributes) {
  for (const bool readOnlyEntry : {false, true}) {
    TReplaceFixture f;
    EXPECT_TRUE(f.ExtractOver(f.Secret, [&](TZipArchiver& zip) {
                   zip.SetPassword("right");
                   zip.OnExtractFile = [&](TObject*, String&, std::uint32_t& attributes, const String&) {
                     if (readOnlyEntry) attributes |= faReadOnly;
                   };
                 }).empty());
    EXPECT_TRUE(f.Dir.Read("out/a.txt") == f.Data);
    EXPECT_EQ(FileAge(f.Dir.File("out/a.txt")), (0x5A21 << 16) | 0x6000);
    EXPECT_EQ((FileGetAttr(f.Dir.File("out/a.txt")) & faReadOnly) != 0, readOnlyEntry);
    EXPECT_EQ(f.OutFiles(), std::vector<String>{"a.txt"});
  }
  // With ExtractCorruptedFiles the damaged data is what the user asked for.
  TReplaceFixture f;
  EXPECT_TRUE(f.ExtractOver(f.Damaged, [](TZipArchiver& zip) { zip.SetExtractCorruptedFiles(true); }).empty());
  EXPECT_TRUE(f.Dir.Read("out/a.txt") == f.Data);
}

TEST(ZAExtract, ChecksBeforeExtracting) {
  TempDir dir;
  TZipArchiver zip(nullptr);
  EXPECT_EQ(CodeOf([&] { zip.ExtractFiles("*.*", 0x28BF); }), zaerr::NotOpen);
  zip.SetFileName(dir.File("u.zip"));
  zip.OpenArchive(zaopen::Create);
  zip.BeginUpdate();
  EXPECT_EQ(CodeOf([&] { zip.ExtractFiles("*.*", 0x28BF); }), zaerr::UpdatePending);
  zip.CancelUpdate();
}

}  // namespace
