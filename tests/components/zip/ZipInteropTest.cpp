// Archives written by Info-ZIP's zip are read by the engine, and archives the
// engine writes pass Info-ZIP's unzip.

#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZANames.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

// A small tree of mixed files: text, incompressible bytes, an empty file and
// one larger than a compression block.
std::vector<TEntry> SampleFiles() {
  return {
      {"readme.txt", RandomText(3000, 1)},
      {"data/noise.bin", RandomBytes(70000, 2)},
      {"data/empty.txt", ""},
      {"data/big.txt", RandomText(1300000, 3)},
  };
}

void WriteTree(const TempDir& dir, const std::vector<TEntry>& files) {
  for (const TEntry& f : files) dir.Write("src/" + f.Name, f.Data);
}

bool IsPlainAscii(const String& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

String FileList(const std::vector<TEntry>& files) {
  String list;
  for (const TEntry& f : files) list += " " + Quote(f.Name);
  return list;
}

TEST(ZipInterop, InfoZipArchivesAreRead) {
  TempDir dir;
  const auto files = SampleFiles();
  WriteTree(dir, files);
  const String src = dir.Path() + "src";
  struct Case {
    String label;
    String options;
    String password;
  } cases[] = {
      {"stored", "-0", ""},       {"fastest", "-1", ""}, {"level 6", "-6", ""}, {"level 9", "-9", ""},
      {"encrypted", "-6 -P s3cr3t", "s3cr3t"},             {"zip64", "-fz -6", ""},
  };
  for (const Case& c : cases) {
    const String archive = dir.File(c.label + ".zip");
    ASSERT_EQ(Shell("cd " + Quote(src) + " && zip -q -X " + c.options + " " + Quote(archive) + FileList(files)), 0)
        << c.label;
    auto opened = Open(archive, c.password);
    EXPECT_EQ(opened->Count(), static_cast<int>(files.size())) << c.label;
    ExpectEntries(*opened, files, c.label);
    if (c.label == "zip64") {
      EXPECT_TRUE(opened->Item(0).Zip64);
    }
  }
}

TEST(ZipInterop, InfoZipCommentsStreamsAndFolders) {
  TempDir dir;
  const auto files = SampleFiles();
  WriteTree(dir, files);
  const String src = dir.Path() + "src";
  const String archive = dir.File("c.zip");
  ASSERT_EQ(Shell("cd " + Quote(src) + " && zip -q -r " + Quote(archive) + " readme.txt data"), 0);
  ASSERT_EQ(Shell("printf 'Showroom pack\\nline two' | zip -q -z " + Quote(archive)), 0);
  auto opened = Open(archive);
  EXPECT_EQ(opened->Manager()->Comment(), "Showroom pack\r\nline two");  // zip -z writes CR LF
  int folder = -1;
  ASSERT_TRUE(opened->Manager()->Dir().FindName("data/", folder));
  EXPECT_TRUE(opened->Item(folder).IsFolder());
  ExpectEntries(*opened, files, "recursive");

  // Written to a pipe: sizes and CRC follow the data in a descriptor.
  const String streamed = dir.File("s.zip");
  ASSERT_EQ(Shell("cat " + Quote(src + "/data/big.txt") + " | zip -q - - | cat > " + Quote(streamed)), 0);
  opened = Open(streamed);
  ASSERT_EQ(opened->Count(), 1);
  EXPECT_TRUE(opened->Item(0).Header.Flag & kZAFlagDescriptor);
  String data;
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_TRUE(data == files[3].Data);

  // Encrypted and streamed: the password check byte is the time's high byte.
  const String streamedSecret = dir.File("ss.zip");
  ASSERT_EQ(Shell("cat " + Quote(src + "/readme.txt") + " | zip -q -P pw - - | cat > " + Quote(streamedSecret)), 0);
  opened = Open(streamedSecret, "pw");
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_TRUE(data == files[0].Data);
}

TEST(ZipInterop, SelfExtractorStubsWithAndWithoutAdjustedOffsets) {
  TempDir dir;
  const auto files = SampleFiles();
  WriteTree(dir, files);
  const String src = dir.Path() + "src";
  const String archive = dir.File("plain.zip");
  ASSERT_EQ(Shell("cd " + Quote(src) + " && zip -q " + Quote(archive) + FileList(files)), 0);
  const String stub = "MZ fake self-extractor program " + RandomBytes(5000, 9);
  dir.Write("stub.bin", stub);
  const String sfx = dir.Write("sfx.exe", stub + ReadFileBytes(archive, ReadBound::Binary));
  auto opened = Open(sfx);
  EXPECT_EQ(opened->Manager()->StubSize(), static_cast<std::int64_t>(stub.size()));
  ExpectEntries(*opened, files, "unadjusted");
  ASSERT_EQ(Shell("zip -q -A " + Quote(sfx)), 0);
  opened = Open(sfx);
  EXPECT_EQ(opened->Manager()->StubSize(), static_cast<std::int64_t>(stub.size()));
  ExpectEntries(*opened, files, "adjusted");
}

// An extra block that claims more than its field holds is cut to what
// remains. Info-ZIP's archive of two files with entry comments and their own
// permissions: cut off inside the second file's local extra field, the
// recovery scan rebuilds it; with the last central extra block claiming one
// byte too many, the central directory is still read, comments and
// attributes with it, and an update keeps them.
TEST(ZipInterop, ExtraBlocksClaimingTooMuchAreCut) {
  TempDir dir;
  const String src = dir.Path() + "src";
  dir.Write("src/first.txt", RandomText(4000, 1));
  dir.Write("src/second.txt", RandomText(1000, 2));
  const String archive = dir.File("x.zip");
  ASSERT_EQ(Shell("cd " + Quote(src) + " && chmod 640 first.txt && printf 'one\\ntwo\\n' | zip -q -c " +
                  Quote(archive) + " first.txt second.txt"),
            0);
  const String bytes = ReadFileBytes(archive, ReadBound::Binary);

  // Cut off two bytes into the data of the second file's first local extra block.
  const size_t second = bytes.rfind("PK\x03\x04", bytes.find("PK\x01\x02"));
  ASSERT_GT(Field16(bytes, second + 28), 8);
  auto truncated = OpenBytes(bytes.substr(0, second + 30 + Field16(bytes, second + 26) + 6));
  ASSERT_EQ(truncated->Count(), 2);
  String data;
  EXPECT_TRUE(truncated->Extract(0, data));
  EXPECT_TRUE(data == dir.Read("src/first.txt"));

  TCentralDirectory parts = SplitAtCentralDirectory(bytes);
  for (String& record : parts.Records) {
    // The last block of the central extra field claims one byte more.
    const size_t end = 46 + Field16(record, 28) + Field16(record, 30);
    size_t block = 46 + Field16(record, 28);
    while (block + 4 + Field16(record, block + 2) < end) block += 4 + Field16(record, block + 2);
    record[block + 2] = static_cast<char>(record[block + 2] + 1);
  }
  const String overclaiming = dir.Write("o.zip", parts.Join());
  const auto expectKept = [&](int count, const String& context) {
    auto opened = Open(overclaiming);
    ASSERT_EQ(opened->Count(), count) << context;
    EXPECT_EQ(opened->Item(0).Comment, "one") << context;
    EXPECT_EQ(opened->Item(1).Comment, "two") << context;
    EXPECT_EQ(opened->Item(0).Header.ExternalAttributes >> 16, 0100640u) << context;
    EXPECT_TRUE(opened->Extract(1, data)) << context;
    EXPECT_TRUE(data == dir.Read("src/second.txt")) << context;
  };
  expectKept(2, "as made");
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(overclaiming);
    zip.OpenArchive(zaopen::ReadWrite);
    zip.BeginUpdate();
    AddPending(zip, "third.txt", dir.Write("src/third.txt", "third"));
    zip.EndUpdate();
  }
  String output;
  EXPECT_EQ(Shell("unzip -tq " + Quote(overclaiming), &output), 0) << output;
  expectKept(3, "updated");
}

TEST(ZipInterop, EngineArchivesPassUnzip) {
  TempDir dir;
  std::vector<TEntry> files = SampleFiles();
  files.insert(files.begin(), TEntry{"data/", "", true});
  files.push_back({"Müller Straße.txt", "oem name"});
  files.push_back({"日本語.txt", "utf-8 name"});
  struct Case {
    String label;
    TWriteOptions options;
  } cases[] = {
      {"stored", {"", 0, TZip64Mode::zmAuto, "", true, ""}},
      {"level1", {"", 1, TZip64Mode::zmAuto, "", true, ""}},
      {"level9", {"", 9, TZip64Mode::zmAuto, "a comment", true, ""}},
      {"password", {"pa55", 6, TZip64Mode::zmAuto, "", true, ""}},
      {"zip64", {"", 6, TZip64Mode::zmAlways, "", true, ""}},
      {"ansi", {"", 6, TZip64Mode::zmAuto, "", false, ""}},
  };
  for (const Case& c : cases) {
    const String archive = dir.File(c.label + ".zip");
    ASSERT_FALSE(WriteWithEngine(archive, files, c.options).empty()) << c.label;
    String output;
    const String password = c.options.Password.empty() ? String() : " -P " + c.options.Password;
    EXPECT_EQ(Shell("unzip -t" + password + " " + Quote(archive), &output), 0) << c.label << "\n" << output;
    const String out = dir.Path() + "out-" + c.label;
    ASSERT_EQ(Shell("unzip -q" + password + " " + Quote(archive) + " -d " + Quote(out), &output), 0) << output;
    // unzip turns names from FAT hosts into Latin-1 whatever the flags say:
    // only the plain names are compared on disk.
    for (const TEntry& f : files) {
      if (f.Folder || !IsPlainAscii(f.Name)) continue;
      EXPECT_TRUE(ReadFileBytes(out + "/" + f.Name, ReadBound::Binary) == f.Data) << c.label << ": " << f.Name;
    }
    auto opened = Open(archive, c.options.Password);
    ExpectEntries(*opened, files, "engine " + c.label);
    EXPECT_EQ(opened->Manager()->Comment(), c.options.Comment);
  }
}

TEST(ZipInterop, EngineSelfExtractorPassesUnzip) {
  TempDir dir;
  const auto files = SampleFiles();
  const String stub = dir.Write("stub.bin", "MZ stub " + RandomBytes(3000, 4));
  TWriteOptions options;
  options.Stub = stub;
  const String archive = dir.File("sfx.exe");
  WriteWithEngine(archive, files, options);
  String output;
  EXPECT_EQ(Shell("unzip -t " + Quote(archive), &output), 0) << output;
  auto opened = Open(archive);
  EXPECT_EQ(opened->Manager()->StubSize(), 3008);
  ExpectEntries(*opened, files, "sfx");
}

}  // namespace
