// Storing and reading entry data: blocks, encryption, checks and limits.

#include "components/zip/ZACompression.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include "ZipTestSupport.h"
#include "components/zip/ZADialogs.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAFormat.h"
#include "components/zip/ZAStreams.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

TEST(ZACompression, BlockSizesByMode) {
  // The pairs pin the ends of each band: modes 1 and 3 get 512 KiB, 0, 4 and 6 get 1 MiB, and 7
  // and 9 get 1.5 MiB.
  const std::pair<int, std::int64_t> cases[] = {{0, 1048576}, {1, 524288}, {3, 524288}, {4, 1048576},
                                                {6, 1048576}, {7, 1572864}, {9, 1572864}};
  for (auto [mode, size] : cases) EXPECT_EQ(ZABlockSizeFor(mode), size) << mode;
}

TEST(ZACompression, EntriesOfEverySizeRoundTrip) {
  TempDir dir;
  // Empty; exactly one block of mode 1; several blocks of mode 1.
  const std::vector<TEntry> entries = {
      {"empty.txt", ""}, {"one.txt", RandomText(524288, 1)}, {"three.txt", RandomText(1300000, 2)}};
  // Under mode 1 the 1,300,000-byte entry spans three 524,288-byte blocks (1,300,000 / 524,288 ≈
  // 2.48). Under mode 9 it fits in one 1,572,864-byte block, so both the multi-block path and the
  // single-block path are read back.
  for (int mode : {1, 9}) {
    TWriteOptions options;
    options.Mode = mode;
    auto opened = OpenBytes(WriteWithEngine(dir.File("a.zip"), entries, options));
    ASSERT_EQ(opened->Count(), 3);
    const TDirItem& empty = opened->Item(0);
    // An empty entry is stored (method 0) with a zero CRC and no data, even when a compression
    // mode is set; only non-empty entries are deflated (method 8).
    EXPECT_EQ(empty.Header.Method, 0);
    EXPECT_EQ(empty.Header.Crc32, 0u);
    EXPECT_EQ(empty.Header.CompressedSize, 0u);
    for (int i = 0; i < 3; ++i) {
      String data;
      EXPECT_TRUE(opened->Extract(i, data)) << mode << " " << i;
      EXPECT_TRUE(data == entries[i].Data) << mode << " " << i;
      if (i > 0) {
        EXPECT_EQ(opened->Item(i).Header.Method, 8);
      }
    }
  }
}

TEST(ZACompression, EncryptedEntriesAskForThePassword) {
  TempDir dir;
  TWriteOptions options;
  options.Password = "right";
  // An archive whose header the two wrong passwords below cannot pass.
  String bytes;
  // A wrong password can pass the one-byte header check by chance, so the archive is rewritten, up
  // to 50 times, until neither wrong password passes. This makes the handler's answers decide the
  // outcome.
  for (int attempt = 0; attempt < 50; ++attempt) {
    bytes = WriteWithEngine(dir.File("p.zip"), {{"a.txt", RandomText(10000, 3)}}, options);
    if (!PassesHeaderCheck(bytes, "wrong", "right") && !PassesHeaderCheck(bytes, "still wrong", "right")) break;
  }
  auto opened = OpenBytes(bytes, "wrong");
  EXPECT_TRUE(opened->Item(0).Header.Flag & kZAFlagEncrypted);
  std::vector<String> asked;
  opened->Zip->OnPassword = [&](TObject*, const String& name, String& password, bool& skip) {
    asked.push_back(name + ":" + password);
    password = asked.size() == 1 ? "still wrong" : "right";
    skip = false;
  };
  String data;
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_TRUE(data == RandomText(10000, 3));
  ASSERT_GE(asked.size(), 1u);
  EXPECT_EQ(asked[0], "a.txt:wrong");
  EXPECT_EQ(opened->Zip->Password(), "right");

  // Without a handler the input box asks; cancelling it skips the entry.
  opened = OpenBytes(bytes, "wrong");
  String caption, prompt;
  // Returning false means the box was cancelled. Extract still reports success, but it sets
  // SkipFile and writes nothing.
  SetZAInputAnswerer([&](const String& c, const String& p, String&) {
    caption = c;
    prompt = p;
    return false;
  });
  data.clear();
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_TRUE(opened->Zip->SkipFile());
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(caption, "Password for \"a.txt\"");
  EXPECT_EQ(prompt, "Enter password: ");
  // The answerer is a process-wide hook, so it is reset here so it does not carry over into other
  // tests.
  SetZAInputAnswerer(nullptr);
}

TEST(ZACompression, ReadingStopsAtTheDeclaredSize) {
  TempDir dir;
  const String text = RandomText(100000, 4);
  const String bytes = WriteWithEngine(dir.File("a.zip"), {{"a.txt", text}});
  const size_t central = bytes.find("PK\x01\x02");
  // The directory claims fewer bytes than the data inflates to.
  String smaller = bytes;
  // Offset 24 in the central header is the uncompressed size. Setting it to 16 means reading must
  // stop after at most 16 bytes of output and report failure.
  smaller.replace(central + 24, 4, String("\x10\x00\x00\x00", 4));
  auto opened = OpenBytes(smaller);
  TStringStream out;
  EXPECT_FALSE(ReadEntryData(opened->Zip.get(), opened->Item(0), &out));
  EXPECT_LE(out.Size(), 16);
  // It claims 4 GiB - 2: nothing is allocated for it; the entry just fails.
  String larger = bytes;
  larger.replace(central + 24, 4, String("\xFE\xFF\xFF\xFF", 4));
  opened = OpenBytes(larger);
  // A check stream with no target only counts bytes. All 100,000 inflated bytes pass through, yet
  // the entry fails because they do not match the declared size.
  TZACheckStream counter(nullptr);
  EXPECT_FALSE(ReadEntryData(opened->Zip.get(), opened->Item(0), &counter));
  EXPECT_EQ(counter.Count(), 100000);
  // A wrong CRC fails the entry.
  String badCrc = bytes;
  // Offset 16 is the stored CRC-32; flipping its lowest bit makes the check fail after the data is
  // inflated.
  badCrc[central + 16] ^= 1;
  opened = OpenBytes(badCrc);
  String data;
  EXPECT_FALSE(opened->Extract(0, data));
}

TEST(ZACompression, MethodsOtherThanStoredAndDeflate) {
  TempDir dir;
  const String bytes = WriteWithEngine(dir.File("a.zip"), {{"a.txt", "some text"}});
  const size_t central = bytes.find("PK\x01\x02");
  for (std::uint8_t method : {9, 12, 14, 255}) {
    String changed = bytes;
    // Offset 10 is the method field. Method 9 raises an exception naming Deflate64, while the
    // other unknown numbers only make Extract return false.
    changed[central + 10] = static_cast<char>(method);
    auto opened = OpenBytes(changed);
    String data;
    if (method == 9) {
      try {
        opened->Extract(0, data);
        FAIL();
      } catch (const EZAException& e) {
        EXPECT_EQ(e.Message(), "Deflate64 compression method is not supported - Native error: 00055");
      }
    } else {
      EXPECT_FALSE(opened->Extract(0, data)) << int(method);
    }
  }
}

TEST(ZACompression, CancellingInProgressLeavesTheEntryUnstored) {
  TZipArchiver zip(nullptr);
  TMemoryStream stream;
  zip.AttachArchive(&stream, true);
  zip.SetProgressOn(true);
  int calls = 0;
  zip.OnFileProgress = [&](TObject*, const String& name, double, TZAProcessOperation, TZAProgressPhase phase, bool& cancel) {
    EXPECT_EQ(name, "/src/big.txt") << "a file on disk is shown by its own path";
    EXPECT_EQ(phase, TZAProgressPhase::ppProcess);
    // Cancelling on the second call stops the write partway. The archive stream must stay empty,
    // so no header or data of the unfinished entry is left behind.
    cancel = ++calls == 2;
  };
  TDirItem item;
  item.Name = "big.txt";
  item.SourceFile = "/src/big.txt";
  item.Header.Method = 8;
  item.CompressionMode = 1;
  TStringStream source(RandomText(2000000, 5));
  EXPECT_FALSE(WriteEntry(&zip, item, &source));
  EXPECT_TRUE(zip.Cancelled());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stream.Size(), 0);
}

TEST(ZACompression, OverallProgressCountsTheBatch) {
  TZipArchiver zip(nullptr);
  TMemoryStream stream;
  zip.AttachArchive(&stream, true);
  zip.SetProgressOn(true);
  // With a zero batch total, overall progress cannot be a fraction, so each report is 50. The
  // entry's 600,000 bytes are still added to BatchBytesDone.
  zip.Progress().BatchBytesTotal = 0;
  std::vector<double> overall;
  zip.OnOverallProgress = [&](TObject*, double progress, TZAProcessOperation, TZAProgressPhase, bool&) {
    overall.push_back(progress);
  };
  TDirItem item;
  item.Name = "a.txt";
  item.Header.Method = 8;
  item.CompressionMode = 1;
  TStringStream source(RandomText(600000, 6));
  EXPECT_TRUE(WriteEntry(&zip, item, &source));
  EXPECT_EQ(overall, (std::vector<double>{50.0, 50.0}));  // no batch total: 50
  EXPECT_EQ(zip.Progress().BatchBytesDone, 600000);
}

TEST(ZACompression, ReadingReportsProgressBeforeEachInputChunk) {
  TempDir dir;
  const String text = RandomText(2500000, 7);
  for (const int mode : {0, 1}) {
    TWriteOptions options;
    options.Mode = mode;
    WriteWithEngine(dir.File("p.zip"), {{"sub/big.txt", text}}, options);
    auto opened = Open(dir.File("p.zip"));
    TZipArchiver& zip = *opened->Zip;
    zip.SetProgressOn(true);
    std::vector<double> file;
    zip.OnFileProgress = [&](TObject*, const String& name, double progress, TZAProcessOperation, TZAProgressPhase,
                             bool&) {
      EXPECT_EQ(name, "sub\\big.txt") << "an entry is shown by its stored name";
      file.push_back(progress);
    };
    TNullStream sink;
    EXPECT_TRUE(ReadEntryData(&zip, opened->Item(0), &sink));
    // Chunks of 1 MiB of the stored data, however much each inflates to.
    const double size = static_cast<double>(opened->Item(0).CompressedSize());
    std::vector<double> expected;
    for (double done = 0; done < size; done += 1048576) expected.push_back(done * 100 / size);
    EXPECT_EQ(file, expected) << "mode " << mode;
  }
}

// An entry of the alternative family's block format, made by hand: stored
// by the engine, then marked with the format's method.
String BlockFormatArchive(const TempDir& dir, const std::vector<String>& parts, std::uint32_t blockOutput) {
  // The payload starts with the given block output value, a zero, the total output length, a zero
  // and the block count. Fixed bytes follow, then each block as its zlib-compressed length and
  // data.
  TZAByteWriter payload;
  String all;
  for (const String& p : parts) all += p;
  payload.U32(blockOutput);
  payload.U32(0);
  payload.U32(static_cast<std::uint32_t>(all.size()));
  payload.U32(0);
  payload.U32(static_cast<std::uint32_t>(parts.size()));
  payload.Bytes(String("\x00\x01\xFF\xFF", 4));
  payload.Bytes(String(24, '\0'));
  payload.Bytes(String(2, '\0'));
  for (const String& p : parts) {
    uLongf size = compressBound(p.size());
    String packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(p.data()), p.size());
    packed.resize(size);
    payload.U32(static_cast<std::uint32_t>(packed.size()));
    payload.Bytes(packed);
  }
  TWriteOptions options;
  options.Mode = 0;
  String bytes = WriteWithEngine(dir.File("b.zip"), {{"b.bin", payload.Data()}}, options);
  const size_t central = bytes.find("PK\x01\x02");
  TZAByteWriter fields;
  // The CRC-32 and the uncompressed size are patched to describe the joined parts rather than the
  // payload, so the reader checks the decoded text. The compressed size stays the payload's
  // length.
  fields.U32(Crc32Of(all.data(), static_cast<std::int64_t>(all.size())));
  bytes.replace(central + 16, 4, fields.Data());
  TZAByteWriter size;
  size.U32(static_cast<std::uint32_t>(all.size()));
  bytes.replace(central + 24, 4, size.Data());
  // Method 0xFF replaces the stored method in the central header, so the reader takes the
  // block-format path.
  bytes[central + 10] = '\xFF';
  return bytes;
}

TEST(ZACompression, BlockFormatEntriesAreRead) {
  TempDir dir;
  // Blocks of 5 and 3 bytes decode and join into the 8 bytes "helloabc".
  auto opened = OpenBytes(BlockFormatArchive(dir, {"hello", "abc"}, 5));
  String data;
  EXPECT_TRUE(opened->Extract(0, data));
  EXPECT_EQ(data, "helloabc");
  // A block claiming more output than the format allows fails the entry.
  opened = OpenBytes(BlockFormatArchive(dir, {"hello", "abc"}, 0xFFFFFFF0u));
  EXPECT_FALSE(opened->Extract(0, data));
}

}  // namespace
