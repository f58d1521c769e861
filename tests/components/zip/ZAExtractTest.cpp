// Finding entries by mask and extracting them below BaseDir.

#include <gtest/gtest.h>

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
  zip->OpenArchive(64);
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
  EXPECT_EQ(codes, (std::vector<int>{19, 19, 19}));
  EXPECT_FALSE(dir.Exists("escape.txt"));
  EXPECT_FALSE(dir.Exists("escape2.txt"));
  EXPECT_EQ(dir.Read("out/ok.txt"), "fine");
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
  EXPECT_EQ(codes, std::vector<int>{8});
  EXPECT_FALSE(dir.Exists("out/a.txt"));
  zip->SetExtractCorruptedFiles(true);
  zip->ExtractFiles("*.*", 0x28BF);
  EXPECT_EQ(dir.Read("out/a.txt"), "some text here");
}

TEST(ZAExtract, ChecksBeforeExtracting) {
  TempDir dir;
  TZipArchiver zip(nullptr);
  EXPECT_EQ(CodeOf([&] { zip.ExtractFiles("*.*", 0x28BF); }), 13);
  zip.SetFileName(dir.File("u.zip"));
  zip.OpenArchive(0xFFFF);
  zip.BeginUpdate();
  EXPECT_EQ(CodeOf([&] { zip.ExtractFiles("*.*", 0x28BF); }), 26);
  zip.CancelUpdate();
}

}  // namespace
