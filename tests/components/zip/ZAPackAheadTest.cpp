// Compressing ahead on worker threads: the archive's bytes and the events
// are those of the engine that compresses every entry in its own turn.

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <sstream>

#include "ZipTestSupport.h"
#include "components/zip/ZACrypt.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAPackAhead.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

constexpr std::int64_t kMiB = 1 << 20;

// Text and incompressible bytes in turns of 64 KiB.
String Mixed(std::size_t Size, unsigned Seed) {
  String bytes;
  for (unsigned part = 0; bytes.size() < Size; ++part)
    bytes += part % 2 ? RandomBytes(65536, Seed + part) : RandomText(65536, Seed + part);
  bytes.resize(Size);
  return bytes;
}

std::vector<TEntry> SmallFiles() {
  std::vector<TEntry> files;
  for (unsigned i = 0; i < 60; ++i)
    files.push_back({"set" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".txt", RandomText(200 + i * 67, i)});
  for (unsigned i = 0; i < 8; ++i) files.push_back({"pics/p" + std::to_string(i) + ".jpg", RandomBytes(3000 + i * 500, 90 + i)});
  files.push_back({"empty.txt", ""});
  files.push_back({"set1/empty.dat", ""});
  return files;
}

// Entries of several blocks at every level: each block is 0.5 MiB at levels
// 1-3, 1 MiB at 4-6 (and stored), 1.5 MiB at 7-9.
std::vector<TEntry> LargeFiles() {
  return {{"a.txt", RandomText(4000, 1)},
          {"big/text.txt", RandomText(kMiB + kMiB / 2 + 12345, 2)},
          {"big/mixed.dat", Mixed(3 * kMiB + 777, 3)},
          {"big/photo.jpg", RandomBytes(2 * kMiB + 99, 4)},
          {"b.txt", RandomText(9000, 5)},
          {"c.txt", RandomText(150000, 6)}};
}

// Everything the archiver tells its handlers, in order.
struct TTrace {
  std::vector<String> Events;
  void Bind(TZipArchiver& zip) {
    zip.OnFileProgress = [this](TObject*, const String& name, double progress, TZAProcessOperation op,
                                TZAProgressPhase phase, bool&) {
      Add("file", name, progress, op, phase);
    };
    zip.OnOverallProgress = [this](TObject*, double progress, TZAProcessOperation op, TZAProgressPhase phase, bool&) {
      Add("overall", "", progress, op, phase);
    };
    zip.OnConfirmProcessFile = [this](TObject*, const String& name, TZAProcessOperation op, bool& confirm) {
      Add("confirm", name, 0, op, TZAProgressPhase::ppStart);
      confirm = true;
    };
    zip.OnStoreFile = [this](TObject*, String& name, std::uint32_t&, String&, const String&) {
      Add("store", name, 0, TZAProcessOperation::poAdd, TZAProgressPhase::ppStart);
    };
    zip.OnProcessFileFailure = [this](TObject*, const String& name, TZAProcessOperation op, int native, int,
                                      const String&, TZAAction& action) {
      Add("failure " + std::to_string(native), name, 0, op, TZAProgressPhase::ppStart);
      action = TZAAction::fxaIgnore;
    };
  }
  void Add(const String& what, const String& name, double progress, TZAProcessOperation op, TZAProgressPhase phase) {
    std::ostringstream line;
    line.precision(17);
    line << what << " " << name << " " << progress << " " << int(op) << " " << int(phase);
    Events.push_back(line.str());
  }
};

struct TPacked {
  String Bytes;
  std::vector<String> Events;
};

// Packs into Archive with Threads threads: Adjust sets the archiver up,
// Enter enters the files into the transaction it then commits (by default
// the tree below Root, as the launcher adds a folder).
TPacked Pack(const String& Root, const String& Archive, int Threads,
             const std::function<void(TZipArchiver&)>& Adjust = nullptr,
             const std::function<void(TZipArchiver&)>& Enter = nullptr) {
  TZipArchiver zip(nullptr);
  zip.SetCompressionThreads(Threads);
  zip.SetFileName(Archive);
  zip.SetBaseDir(Root);
  TTrace trace;
  trace.Bind(zip);
  if (Adjust) Adjust(zip);
  zip.OpenArchive(FileExists(Archive) ? zaopen::ReadWrite : zaopen::Create);
  zip.BeginUpdate();
  if (Enter)
    Enter(zip);
  else
    zip.AddFiles("*.*", 0x28BF);
  zip.EndUpdate();
  zip.CloseArchive();
  return {ReadFileBytes(Archive, ReadBound::Binary), trace.Events};
}

void WriteTree(const TempDir& Dir, const std::vector<TEntry>& Files) {
  for (const TEntry& f : Files) Dir.Write("tree/" + f.Name, f.Data);
}

void ExpectUnzipAccepts(const String& Archive, const String& Password = String()) {
  String output;
  EXPECT_EQ(Shell("unzip -tq" + (Password.empty() ? String() : " -P " + Password) + " " + Quote(Archive), &output), 0)
      << output;
}

TEST(ZAPackAhead, OneThreadAndEightWriteTheSameArchiveAndEvents) {
  const auto level = [](int mode) { return [mode](TZipArchiver& zip) { zip.SetCompressionMode(mode); }; };
  const struct {
    const char* what;
    std::vector<TEntry> files;
    std::function<void(TZipArchiver&)> adjust;
    bool encrypted = false;
  } cases[] = {
      {"many small files, level 6", SmallFiles(), level(6)},
      {"many small files, level 1, pictures stored", SmallFiles(),
       [](TZipArchiver& zip) {
         zip.SetCompressionMode(1);
         zip.NoCompressionMasks()->Add("*.jpg");
       }},
      {"large files, level 9, pictures stored", LargeFiles(),
       [](TZipArchiver& zip) {
         zip.SetCompressionMode(9);
         zip.NoCompressionMasks()->Add("*.jpg");
       }},
      {"large files, level 1", LargeFiles(), level(1)},
      {"large files, nothing compressed", LargeFiles(), level(0)},
      {"large files above the memory bound, level 6", LargeFiles(),
       [](TZipArchiver& zip) {
         zip.SetCompressionMode(6);
         zip.SetCompressionAheadLimit(kMiB);
       }},
      {"large files above the memory bound, level 1", LargeFiles(),
       [](TZipArchiver& zip) {
         zip.SetCompressionMode(1);
         zip.SetCompressionAheadLimit(kMiB);
       }},
      {"encrypted", SmallFiles(),
       [](TZipArchiver& zip) {
         zip.SetCompressionMode(6);
         zip.SetPassword("secret");
       },
       true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteTree(dir, c.files);
    const TPacked one = Pack(dir.File("tree"), dir.File("one.zip"), 1, c.adjust);
    const TPacked eight = Pack(dir.File("tree"), dir.File("eight.zip"), 8, c.adjust);
    // Encrypted entries begin with random bytes.
    if (!c.encrypted) {
      EXPECT_TRUE(one.Bytes == eight.Bytes) << c.what;
    }
    EXPECT_EQ(one.Events, eight.Events) << c.what;
    ExpectUnzipAccepts(dir.File("eight.zip"), c.encrypted ? "secret" : "");
  }
}

// A cancel from an event stops the workers and leaves the archive as it was
// before the commit, whichever entry it comes in.
TEST(ZAPackAhead, ACancelLeavesTheArchiveAsItWas) {
  const struct {
    const char* what;
    std::function<bool(const String& name, TZAProgressPhase phase, double progress)> cancelAt;
  } cases[] = {
      {"after the third entry",
       [count = 0](const String&, TZAProgressPhase phase, double) mutable {
         return phase == TZAProgressPhase::ppStart && ++count == 4;
       }},
      {"within a large entry, after its first block",
       [](const String& name, TZAProgressPhase phase, double progress) {
         return EndsText("mixed.dat", name) && phase == TZAProgressPhase::ppProcess && progress > 0;
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteTree(dir, LargeFiles());
    dir.Write("before/old.txt", RandomText(5000, 9));
    std::vector<TPacked> packed;
    for (const int threads : {1, 8}) {
      const String archive = dir.File(std::to_string(threads) + ".zip");
      Pack(dir.File("before"), archive, 1);
      const String before = ReadFileBytes(archive, ReadBound::Binary);
      auto cancelAt = c.cancelAt;
      packed.push_back(Pack(dir.File("tree"), archive, threads, [&](TZipArchiver& zip) {
        zip.SetCompressionMode(6);
        zip.OnFileProgress = [&, inner = zip.OnFileProgress](TObject* sender, const String& name, double progress,
                                                             TZAProcessOperation op, TZAProgressPhase phase,
                                                             bool& cancel) {
          inner(sender, name, progress, op, phase, cancel);
          cancel = cancelAt(name, phase, progress);
        };
      }));
      EXPECT_TRUE(packed.back().Bytes == before) << c.what << ", " << threads << " threads";
    }
    EXPECT_EQ(packed[0].Events, packed[1].Events) << c.what;
  }
}

// A file that cannot be read fails in its own turn, after the entries before
// it were written, as it does without threads; one that changed since it was
// entered is stored as it is now.
TEST(ZAPackAhead, AFileThatCannotBeReadFailsInItsTurn) {
  TempDir dir;
  std::vector<TEntry> files;
  for (unsigned i = 0; i < 8; ++i) files.push_back({"f" + std::to_string(i) + ".txt", RandomText(kMiB + i * 1000, i)});
  WriteTree(dir, files);
  const auto enter = [&](TZipArchiver& zip) {
    for (const TEntry& f : files) AddPending(zip, f.Name, dir.File("tree/" + f.Name));
    DeleteFile(dir.File("tree/f4.txt"));
    dir.Write("tree/f2.txt", RandomText(3 * kMiB, 77));
  };
  std::vector<TPacked> packed;
  for (const int threads : {1, 8}) {
    packed.push_back(Pack(dir.File("tree"), dir.File(std::to_string(threads) + ".zip"), threads,
                          [](TZipArchiver& zip) { zip.SetCompressionMode(6); }, enter));
    dir.Write("tree/f4.txt", files[4].Data);
    dir.Write("tree/f2.txt", files[2].Data);
  }
  EXPECT_TRUE(packed[0].Bytes == packed[1].Bytes);
  EXPECT_EQ(packed[0].Events, packed[1].Events);
  // The failure comes right after the file's own start, which comes after the
  // end of the entry before it.
  const std::vector<String>& events = packed[1].Events;
  const auto failure =
      std::find_if(events.begin(), events.end(), [](const String& e) { return StartsText("failure", e); });
  ASSERT_TRUE(failure - events.begin() >= 2);
  EXPECT_TRUE(StartsText("failure " + std::to_string(zaerr::CannotOpenFile) + " ", *failure)) << *failure;
  EXPECT_TRUE(EndsText("/f4.txt 0 0 0", *failure)) << *failure;
  EXPECT_TRUE(EndsText("/f4.txt 0 0 0", *std::prev(failure, 1))) << *std::prev(failure, 1);
  EXPECT_TRUE(EndsText("/f3.txt 100 0 2", *std::prev(failure, 2))) << *std::prev(failure, 2);
  auto opened = Open(dir.File("8.zip"));
  ASSERT_EQ(opened->Count(), 7);
  for (int i = 0; i < opened->Count(); ++i) {
    String data;
    ASSERT_TRUE(opened->Extract(i, data));
    if (opened->Item(i).Name == "f2.txt") {
      EXPECT_EQ(data.size(), static_cast<std::size_t>(3 * kMiB));
    }
  }
  ExpectUnzipAccepts(dir.File("8.zip"));
}

// The workers' output, taken the way the writer takes it, is what storing
// each file in its own turn makes; the entries they must not or cannot do
// ahead are left to the writer.
TEST(ZAPackAhead, WorkersMakeWhatTheWriterWouldMake) {
  TempDir dir;
  const std::vector<TEntry> files = {{"pieces.txt", RandomText(2 * kMiB + 5, 1)},
                                     {"small.txt", RandomText(3000, 2)},
                                     {"whole.txt", RandomText(kMiB + 300000, 3)},
                                     {"folder/", "", true},
                                     {"stored.bin", RandomBytes(kMiB + 10, 4)}};
  TZipArchiver zip(nullptr);
  zip.SetCompressionThreads(3);
  zip.SetFileName(dir.File("a.zip"));
  zip.OpenArchive(zaopen::Create);
  const int modes[] = {6, 6, 2, 6, 0};
  std::vector<TDirItem> items;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].Folder) dir.Write(files[i].Name, files[i].Data);
    TDirItem item = PendingItem(zip, files[i].Name, dir.File(files[i].Name));
    item.CompressionMode = static_cast<std::uint8_t>(modes[i]);
    item.Header.Method = modes[i] == 0 ? 0 : 8;
    if (files[i].Folder) item.Header.ExternalAttributes = kZAAttrDirectory;
    items.push_back(item);
  }
  std::vector<const TDirItem*> pointers;
  for (const TDirItem& item : items) pointers.push_back(&item);
  auto ahead = TZAPackAhead::Start(&zip, pointers);
  ASSERT_TRUE(ahead);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto packed = ahead->Take(static_cast<int>(i), items[i]);
    EXPECT_EQ(packed != nullptr, !files[i].Folder) << files[i].Name;
    if (!packed) continue;
    const TZAStoreParams params{modes[i], modes[i] != 0, ""};
    std::vector<std::int64_t> ownBlocks, packedBlocks;
    TStringStream own, made;
    TFileStream source(items[i].SourceFile, fmOpenRead);
    const TZAPackResult expected =
        PackSource(&source, 0, source.Size(), &own, params, [&](std::int64_t done, std::int64_t) {
          ownBlocks.push_back(done);
          return true;
        });
    const TZAPackResult result = packed->WriteTo(&made, [&](std::int64_t done, std::int64_t) {
      packedBlocks.push_back(done);
      return true;
    });
    EXPECT_EQ(result.Done, expected.Done) << files[i].Name;
    EXPECT_EQ(result.Crc, expected.Crc) << files[i].Name;
    EXPECT_EQ(packedBlocks, ownBlocks) << files[i].Name;
    EXPECT_TRUE(made.DataString() == own.DataString()) << files[i].Name;
  }
  // An entry a handler changed after it was planned is the writer's again, as
  // is one that must be deflated in one piece that could exceed the bound.
  zip.SetCompressionAheadLimit(kMiB + kMiB / 4);
  auto restarted = TZAPackAhead::Start(&zip, pointers);
  ASSERT_TRUE(restarted);
  TDirItem changed = items[0];
  changed.CompressionMode = 9;
  EXPECT_FALSE(restarted->Take(0, changed));
  EXPECT_FALSE(restarted->Take(2, items[2]));
  EXPECT_TRUE(restarted->Take(4, items[4]));
}

// Inflates raw deflate data whole.
String Inflated(const String& Data, std::size_t Size) {
  String out(Size, '\0');
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  z.avail_in = static_cast<uInt>(Data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return result == Z_STREAM_END ? out : String("damaged");
}

// A piece deflated from the bytes before its block, when those no longer are
// what the piece before it read (the file changed between the two), is
// deflated again from that piece's bytes: the entry stays one stream that
// inflates to what its CRC-32 says. The memory bound lets one piece be taken
// at a time, so that the file changes after the first piece and before the
// second.
TEST(ZAPackAhead, APieceIsMadeAgainWhenTheFileChangedBeforeIt) {
  TempDir dir;
  const String first = RandomText(3 * kMiB, 5);
  const String second = RandomText(3 * kMiB, 6);
  const String file = dir.Write("f.txt", first);
  TZipArchiver zip(nullptr);
  zip.SetCompressionThreads(2);
  zip.SetCompressionAheadLimit(kMiB + kMiB / 4);
  zip.SetFileName(dir.File("a.zip"));
  zip.OpenArchive(zaopen::Create);
  TDirItem item = PendingItem(zip, "f.txt", file);
  item.CompressionMode = 6;
  item.Header.Method = 8;
  auto ahead = TZAPackAhead::Start(&zip, {&item});
  ASSERT_TRUE(ahead);
  auto packed = ahead->Take(0, item);
  ASSERT_TRUE(packed);
  dir.Write("f.txt", second);
  TStringStream made;
  const TZAPackResult result = packed->WriteTo(&made, [](std::int64_t, std::int64_t) { return true; });
  ASSERT_EQ(result.Done, 3 * kMiB);
  const String data = Inflated(made.DataString(), 3 * kMiB);
  EXPECT_TRUE(data == first.substr(0, kMiB) + second.substr(kMiB));
  EXPECT_EQ(result.Crc, Crc32Of(data.data(), static_cast<std::int64_t>(data.size())));
}

}  // namespace
