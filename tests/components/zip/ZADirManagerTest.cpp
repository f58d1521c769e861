// The zip format's records: end record search, Zip64 records, stubs, the
// recovery scan and the limits of what is read and written.

#include "components/zip/ZADirManager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "ZipTestSupport.h"
#include "components/zip/ZACompression.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAFormat.h"
#include "support/SparseFile.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

String LittleEndian32(std::uint32_t value) {
  TZAByteWriter w;
  w.U32(value);
  return w.Data();
}

TEST(ZADirManager, EmptyArchivesAndComments) {
  TempDir dir;
  const String empty = WriteWithEngine(dir.File("e.zip"), {});
  EXPECT_EQ(empty.size(), 22u);
  EXPECT_EQ(empty.substr(0, 4), "PK\x05\x06");
  auto opened = OpenBytes(empty);
  EXPECT_EQ(opened->Count(), 0);
  EXPECT_EQ(opened->Manager()->StubSize(), 0);

  // A comment holding the end signature, and the longest comment there is.
  TWriteOptions options;
  options.Comment = "before PK\x05\x06" + String(30, '\0') + " after";
  String bytes = WriteWithEngine(dir.File("c.zip"), {{"a.txt", "abc"}}, options);
  opened = OpenBytes(bytes);
  EXPECT_EQ(opened->Manager()->Comment(), options.Comment);
  EXPECT_EQ(opened->Count(), 1);
  options.Comment = String(65535, 'c');
  bytes = WriteWithEngine(dir.File("l.zip"), {{"a.txt", "abc"}}, options);
  EXPECT_EQ(OpenBytes(bytes)->Manager()->Comment().size(), 65535u);

  TZipArchiver zip(nullptr);
  TMemoryStream stream;
  zip.AttachArchive(&stream, true);
  EXPECT_THROW(zip.DirManager()->SetComment(String(65536, 'c')), Exception);
}

TEST(ZADirManager, CommentIsRewrittenInPlace) {
  TempDir dir;
  const String path = dir.File("a.zip");
  WriteWithEngine(path, {{"a.txt", "abc"}, {"b.txt", "def"}});
  {
    TZipArchiver zip(nullptr);
    TFileStream file(path, fmOpenReadWrite);
    zip.AttachArchive(&file, false);
    zip.DirManager()->ReadCentralDir();
    zip.DirManager()->SetComment("new comment");
    zip.DirManager()->WriteCentralDir(false);
  }
  String output;
  EXPECT_EQ(Shell("unzip -t " + Quote(path), &output), 0) << output;
  auto opened = Open(path);
  EXPECT_EQ(opened->Manager()->Comment(), "new comment");
  EXPECT_EQ(opened->Count(), 2);
}

TEST(ZADirManager, ManyEntriesGetZip64RecordsAndWithoutLocatorAreRecovered) {
  TempDir dir;
  std::vector<TEntry> entries;
  for (int i = 0; i < 65536; ++i) entries.push_back({"f" + IntToStr(i), ""});
  TWriteOptions options;
  options.Mode = 0;
  const String bytes = WriteWithEngine(dir.File("m.zip"), entries, options);
  auto opened = OpenBytes(bytes);
  EXPECT_TRUE(opened->Manager()->IsZip64());
  EXPECT_EQ(opened->Manager()->EndRecord().TotalEntries, 0xFFFF);
  EXPECT_EQ(opened->Count(), 65536);
  String output;
  EXPECT_EQ(Shell("unzip -tq " + Quote(dir.File("m.zip")), &output), 0) << output;

  // Without the Zip64 records the 0xFFFF count sends the reader to the scan.
  const size_t zip64At = bytes.size() - 22 - 20 - 56;
  const String cut = bytes.substr(0, zip64At) + bytes.substr(bytes.size() - 22);
  opened = OpenBytes(cut);
  EXPECT_FALSE(opened->Manager()->IsZip64());
  EXPECT_EQ(opened->Count(), 65536);
  EXPECT_EQ(opened->Item(65535).Name, "f65535");
}

TEST(ZADirManager, Zip64RecordsThatDoNotHoldUp) {
  TempDir dir;
  dir.Write("a.txt", "abc\n");
  ASSERT_EQ(Shell("cd " + Quote(dir.Path()) + " && zip -q -fz z.zip a.txt"), 0);
  const String bytes = ReadFileBytes(dir.File("z.zip"), ReadBound::Binary);
  // A locator in front of the end record whose Zip64 record is missing.
  const size_t end = bytes.size() - 22;
  String broken = bytes;
  broken.replace(end - 20 - 56, 4, "PK\x06\x00");
  EXPECT_EQ(CodeOf([&] { OpenBytes(broken); }), zaerr::Zip64RecordMissing);

  // A Zip64 record that claims 2^60 entries: nothing is allocated for them,
  // the damaged directory is rebuilt by the scan.
  String huge = bytes;
  const size_t record = huge.size() - 22 - 20 - 56;
  ASSERT_EQ(huge.substr(record, 4), "PK\x06\x06");
  const String count = LittleEndian32(0) + LittleEndian32(0x10000000);
  huge.replace(record + 24, 8, count);
  huge.replace(record + 32, 8, count);
  auto opened = OpenBytes(huge);
  EXPECT_EQ(opened->Count(), 1);
  String data;
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_EQ(data, "abc\n");
}

TEST(ZADirManager, RecoveryScanRebuildsTheDirectory) {
  TempDir dir;
  const String bytes = WriteWithEngine(dir.File("r.zip"), {{"folder/", "", true}, {"folder/empty.txt", ""}, {"folder/a.txt", "hello"}});
  const size_t central = bytes.find("PK\x01\x02");
  // The central directory and end record gone.
  auto opened = OpenBytes(bytes.substr(0, central));
  ASSERT_EQ(opened->Count(), 3);
  EXPECT_TRUE(opened->Item(0).IsFolder());
  EXPECT_EQ(opened->Item(1).Header.ExternalAttributes, kZAAttrArchive);  // empty, but a file
  String data;
  EXPECT_TRUE(opened->Extract(2, data));
  EXPECT_EQ(data, "hello");
  // A damaged central header sends the reader to the scan as well.
  String damaged = bytes;
  damaged[central + 1] = 'X';
  EXPECT_EQ(OpenBytes(damaged)->Count(), 3);
  // A local header with an extra field over 260 bytes is passed over.
  String longExtra = bytes.substr(0, central);
  const size_t last = longExtra.rfind("PK\x03\x04");
  longExtra[last + 28] = '\x05';
  longExtra[last + 29] = '\x01';
  EXPECT_EQ(OpenBytes(longExtra)->Count(), 2);
  // Nothing that looks like an archive.
  EXPECT_EQ(CodeOf([] { OpenBytes("just some text without any header at all"); }), zaerr::InvalidArchive);
}

TEST(ZADirManager, RepairOffRefusesWhatRepairWouldMend) {
  TempDir dir;
  String bytes = WriteWithEngine(dir.File("a.zip"), {{"a.txt", RandomBytes(1000, 5)}}, {"", 0, TZip64Mode::zmAuto, "", true, ""});
  TZipArchiver zip(nullptr);
  zip.SetRepair(false);
  TStringStream noEnd(bytes.substr(0, bytes.size() - 22));
  zip.AttachArchive(&noEnd, false);
  EXPECT_FALSE(zip.DirManager()->HasEndRecord());
  // Sizes adding up to more than the archive holds.
  const size_t central = bytes.find("PK\x01\x02");
  bytes.replace(central + 20, 4, LittleEndian32(0x7FFFFFFF));
  TStringStream oversized(bytes);
  zip.AttachArchive(&oversized, false);
  EXPECT_TRUE(zip.DirManager()->HasEndRecord());
  EXPECT_EQ(CodeOf([&] { zip.DirManager()->ReadCentralDir(); }), zaerr::DamagedSizes);
}

TEST(ZADirManager, OverlongNamesAreRefused) {
  TZipArchiver zip(nullptr);
  TMemoryStream stream;
  zip.AttachArchive(&stream, true);
  TDirItem item;
  item.Name = String(65536, 'n');
  EXPECT_EQ(CodeOf([&] { zip.DirManager()->WriteLocalHeader(item, 0, "src"); }), zaerr::NameTooLong);
  item.Name = "ok.txt";
  item.Comment = String(70000, 'c');
  zip.DirManager()->Dir().Add(item);
  EXPECT_THROW(zip.DirManager()->WriteCentralDir(true), Exception);
}

// A source that claims a size it does not have.
class TClaimingStream : public TStream {
public:
  explicit TClaimingStream(std::int64_t size) : FSize(size) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
  std::int64_t Size() override { return FSize; }

private:
  std::int64_t FSize;
};

TEST(ZADirManager, Zip64NeedsAreCheckedBeforeWriting) {
  TZipArchiver zip(nullptr);  // Zip64 disabled
  TMemoryStream stream;
  zip.AttachArchive(&stream, true);
  TDirItem item;
  item.Name = "big.bin";
  item.SourceFile = "/data/big.bin";
  TClaimingStream big(5LL << 30);
  try {
    WriteEntry(&zip, item, &big);
    FAIL();
  } catch (const EZAException& e) {
    EXPECT_EQ(e.NativeError(), zaerr::Zip64DisabledBefore);
    EXPECT_EQ(e.Message(), "Cannot compress file '/data/big.bin'. Zip64 mode is not enabled - Native error: 00043");
  }
  EXPECT_EQ(stream.Size(), 0);
  // With Zip64 on, a source that ends early is reported with both sizes.
  zip.SetZip64Mode(TZip64Mode::zmAuto);
  item.Header.Method = 8;
  item.CompressionMode = 1;
  TClaimingStream short_(100);
  try {
    WriteEntry(&zip, item, &short_);
    FAIL();
  } catch (const EZAException& e) {
    EXPECT_EQ(e.Message(), "Invalid compressed size, rfs.size = 100, count = 0 - Native error: 00034");
  }
}

TEST(ZADirManager, StreamedRecordsAreCopiedWithTheirDescriptor) {
  TempDir dir;
  const String src = dir.Write("in.txt", RandomText(200000, 7));
  const String streamed = dir.File("s.zip");
  ASSERT_EQ(Shell("cat " + Quote(src) + " | zip -q - - | cat > " + Quote(streamed)), 0);
  auto opened = Open(streamed);
  ASSERT_TRUE(opened->Item(0).Header.Flag & kZAFlagDescriptor);
  // Rebuilt from its local header (Zip64 sizes) and its descriptor.
  const String bytes = ReadFileBytes(streamed, ReadBound::Binary);
  auto rebuilt = OpenBytes(bytes.substr(0, bytes.find("PK\x01\x02")));
  String data;
  ASSERT_EQ(rebuilt->Count(), 1);
  EXPECT_TRUE(rebuilt->Extract(0, data));
  EXPECT_TRUE(data == ReadFileBytes(src, ReadBound::Binary));

  const String copy = dir.File("copy.zip");
  {
    TZipArchiver zip(nullptr);
    TFileStream out(copy, fmCreate);
    zip.AttachArchive(&out, true);
    TStringStream fresh("new entry first");
    TDirItem first;
    first.Name = "first.txt";
    WriteEntry(&zip, first, &fresh);
    zip.DirManager()->Dir().Add(first);
    TDirItem item = opened->Item(0);
    zip.DirManager()->CopyLocalRecord(opened->Stream.get(), 0, opened->Item(0), item);
    zip.DirManager()->Dir().Add(item);
    TDirItem renamed = opened->Item(0);
    renamed.Name = "renamed.txt";
    renamed.StoredName.clear();
    zip.DirManager()->CopyLocalRecord(opened->Stream.get(), 0, opened->Item(0), renamed);
    zip.DirManager()->Dir().Add(renamed);
    zip.DirManager()->WriteCentralDir(true);
  }
  String output;
  EXPECT_EQ(Shell("unzip -t " + Quote(copy), &output), 0) << output;
  auto reread = Open(copy);
  ASSERT_EQ(reread->Count(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(reread->Extract(i, data));
    EXPECT_TRUE(data == ReadFileBytes(src, ReadBound::Binary));
  }
  EXPECT_EQ(reread->Item(2).Name, "renamed.txt");
}

TEST(ZADirManager, DamagedArchivesNeverCrashOrOverread) {
  TempDir dir;
  const String good = WriteWithEngine(dir.File("g.zip"),
                                      {{"d/", "", true}, {"d/a.txt", RandomText(5000, 1)}, {"b.bin", RandomBytes(300, 2)}},
                                      {"pw", 6, TZip64Mode::zmAuto, "comment", true, ""});
  std::mt19937 random(12345);
  int readable = 0;
  for (int round = 0; round < 3000; ++round) {
    String bytes = good;
    switch (round % 3) {
      case 0:  // flipped bytes
        for (int k = 0; k < 1 + static_cast<int>(random() % 8); ++k) bytes[random() % bytes.size()] = static_cast<char>(random());
        break;
      case 1:  // truncated
        bytes.resize(random() % bytes.size());
        break;
      default:  // a field overwritten with an extreme value
        bytes.replace(random() % (bytes.size() - 4), 4, random() % 2 ? "\xFF\xFF\xFF\xFF" : "PK\x03\x04");
    }
    try {
      auto opened = OpenBytes(bytes, "pw");
      for (int i = 0; i < opened->Count(); ++i) {
        String data;
        try {
          opened->Extract(i, data);
        } catch (const EZAException&) {
        }
        EXPECT_LE(data.size(), opened->Item(i).UncompressedSize());
      }
      ++readable;
    } catch (const EZAException&) {
    } catch (const EReadError&) {
    }
  }
  EXPECT_GT(readable, 0);
}

// The bytes this process has read from files so far.
std::int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string field;
  std::int64_t value = 0;
  while (io >> field >> value)
    if (field == "rchar:") return value;
  return -1;
}

// Opens Path as a user does, in this process bounded to half a gigabyte of
// memory more than it holds and to a minute, and ends it with code 0 after
// writing to standard error "outcome: " and what came of it: the entries
// found or the error code raised, and whether less than a gigabyte of the
// file was read.
[[noreturn]] void OpenBounded(const String& Path) {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::int64_t mapped = 0;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) mapped = std::strtoll(line.c_str() + 7, nullptr, 10) * 1024;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(mapped + (std::int64_t(512) << 20));
  setrlimit(RLIMIT_AS, &limit);
  alarm(60);
  const std::int64_t before = BytesRead();
  String outcome;
  try {
    TZipArchiver zip(nullptr);
    zip.SetFileName(Path);
    zip.OpenArchive(zaopen::Read);
    outcome = "entries " + std::to_string(zip.DirManager()->Dir().Count());
  } catch (const EZAException& e) {
    outcome = "error " + std::to_string(e.NativeError());
  } catch (const std::exception& e) {
    outcome = String("raises ") + e.what();
  }
  const std::int64_t read = BytesRead() - before;
  outcome += read < (std::int64_t(1) << 30) ? ", read in part" : ", read " + std::to_string(read) + " bytes";
  std::fprintf(stderr, "outcome: %s\n", outcome.c_str());
  std::fflush(stderr);
  _exit(0);
}

// Where an archive begins is searched for in a file of 64 GiB, larger than
// the machine's memory and mostly holes, only as far as a stub in front of
// an archive may reach, and a directory too large to hold is damage: the
// file is opened, or refused as no archive, in part read and within half a
// gigabyte of memory.
TEST(ZADirManager, ALargeFileIsSearchedForAnArchiveOnlyWhereOneMayBegin) {
  const std::int64_t size = std::int64_t(64) << 30;
  // A directory naming a.txt's record at Offset, and the end record after
  // it claiming DirectorySize bytes of directory (its own when 0).
  const auto directory = [](std::uint32_t offset, std::uint32_t directorySize) {
    TZAByteWriter bytes;
    TZACentralHeader central;
    central.Signature = 0x02014B50;
    central.VersionMadeBy = central.VersionNeeded = 20;
    central.CompressedSize = central.UncompressedSize = 5;
    central.NameLength = 5;
    central.LocalHeaderOffset = offset;
    PutCentralHeader(bytes, central);
    bytes.Bytes("a.txt");
    TZAEndRecord end;
    end.Signature = 0x06054B50;
    end.EntriesOnDisk = end.TotalEntries = 1;
    end.CentralDirSize = directorySize ? directorySize : static_cast<std::uint32_t>(bytes.Data().size());
    end.CentralDirOffset = 0;
    PutEndRecord(bytes, end);
    return bytes.Data();
  };
  struct TCase {
    const char* Name;
    String Tail;  // the bytes at the file's end
    const char* Outcome;
  };
  const TCase cases[] = {
      {"no archive at all", "the end of a large file", "error 35, read in part"},
      {"a directory naming a record that is nowhere", directory(0, 0), "entries 1, read in part"},
      {"an end record claiming a directory of 4 GiB", directory(0, 0xFFFFFF00u), "error 35, read in part"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const String path = testing_support::SparseFile(dir.File("large.zip"), size,
                                                    {{0, "not an archive"}, {size - std::int64_t(c.Tail.size()), c.Tail}});
    EXPECT_EXIT(OpenBounded(path), testing::ExitedWithCode(0), String("outcome: ") + c.Outcome + "\n");
  }
}

}  // namespace
