// Volume names and sizes, and archives split over several files.

#include "components/zip/ZAVolumes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "ZipTestSupport.h"
#include "support/DeadlockGuard.h"
#include "support/UnwritableTargets.h"
#include "components/zip/ZACompression.h"
#include "components/zip/ZADialogs.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAFormat.h"
#include "framework/core/FileSystem.h"
#include "framework/core/SafeWrite.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

TEST(ZAVolumes, VolumeNumberInfo) {
  TZAVolumeNumberInfo v;
  EXPECT_EQ(v.VolumeNumber(), -1);
  EXPECT_EQ(v.Kind(), TZAVolumeKind::vkUnknown);
  v.SetFirst();
  EXPECT_TRUE(v.IsFirst());
  v.SetLastVolumeNumber(4);
  v.SetLast();
  EXPECT_EQ(v.VolumeNumber(), 4);
  EXPECT_TRUE(v.IsLast());
  EXPECT_TRUE(v.SameVolume(TZAVolumeNumberInfo::Last()));
  EXPECT_TRUE(TZAVolumeNumberInfo::Custom(2).SameVolume(TZAVolumeNumberInfo::Custom(2)));
  EXPECT_FALSE(TZAVolumeNumberInfo::Custom(2).SameVolume(TZAVolumeNumberInfo::Custom(3)));
  EXPECT_TRUE(TZAVolumeNumberInfo::First().SameVolume(TZAVolumeNumberInfo::First()));
  v.Reset();
  EXPECT_EQ(v.LastVolumeNumber(), -1);
}

TEST(ZAVolumes, SizeLimits) {
  TZASpanningOptions o;
  EXPECT_EQ(o.VolumeSizeFor(TZAVolumeNumberInfo::Custom(3)), -1);
  o.SetVolumeSize(TZAVolumeSize::vs1_44MB);
  EXPECT_EQ(o.VolumeSizeFor(TZAVolumeNumberInfo::Custom(3)), 1457664);
  o.SetFirstVolumeSize(100000);
  EXPECT_EQ(o.VolumeSizeFor(TZAVolumeNumberInfo::First()), 100000);
  EXPECT_EQ(o.VolumeSizeFor(TZAVolumeNumberInfo::Custom(1)), 1457664);
  o.SetVolumeSize(TZAVolumeSize::vsCustom);
  o.SetCustomVolumeSize(1000);
  EXPECT_EQ(o.VolumeSizeFor(TZAVolumeNumberInfo::Custom(1)), 65536);
  o.SetVolumeSize(TZAVolumeSize::vs4700MB);
  EXPECT_EQ(o.VolumeSizeFor(TZAVolumeNumberInfo::Custom(1)), 4928307200LL);
}

TEST(ZAVolumes, VolumeNames) {
  TZipArchiver zip(nullptr);
  zip.SetFileName("/d/pack.zip");
  zip.SetSpanningMode(TZASpanningMode::smSplitting);
  EXPECT_EQ(zip.VolumeFileName(0, false), "/d/pack_001.zip");
  EXPECT_EQ(zip.VolumeFileName(11, false), "/d/pack_012.zip");
  EXPECT_EQ(zip.VolumeFileName(-1, false), "/d/pack.zip");
  zip.SpanningOptions()->SetAdvancedNaming(false);
  EXPECT_EQ(zip.VolumeFileName(0, false), "/d/pack.z01");
  EXPECT_EQ(zip.VolumeFileName(9, false), "/d/pack.z10");
  zip.SetSFXStub("/d/stub.exe");
  EXPECT_EQ(zip.VolumeFileName(0, false), "/d/pack.exe");
  EXPECT_EQ(zip.VolumeFileName(1, false), "/d/pack.z02");
  EXPECT_EQ(zip.VolumeFileName(-1, false), "/d/pack.ZIP");
  zip.SetSpanningMode(TZASpanningMode::smSpanning);
  EXPECT_EQ(zip.VolumeFileName(2, false), "/d/pack.exe");
  zip.SetSFXStub("");
  zip.SpanningOptions()->SetAdvancedNaming(true);
  EXPECT_EQ(zip.VolumeFileName(2, false), "/d/pack_003.zip");
}

// Opens an existing archive file as opening does: probe, then directory.
std::unique_ptr<TZipArchiver> OpenFile(const String& path) {
  auto zip = std::make_unique<TZipArchiver>(nullptr);
  zip->SetFileName(path);
  zip->SetOpenMode(zaopen::Read);
  zip->ProbeVolumes();
  zip->DirManager()->ReadCentralDir();
  return zip;
}

TEST(ZAVolumes, InfoZipSplitArchivesAreRead) {
  TempDir dir;
  const std::vector<TEntry> files = {{"a.txt", RandomText(150000, 1)}, {"b.bin", RandomBytes(200000, 2)},
                                     {"c.txt", RandomText(1000, 3)}};
  for (const TEntry& f : files) dir.Write("src/" + f.Name, f.Data);
  ASSERT_EQ(Shell("cd " + Quote(dir.Path() + "src") + " && zip -q -s 64k ../split.zip a.txt b.bin c.txt"), 0);
  ASSERT_TRUE(FileExists(dir.File("split.z01")));
  auto zip = OpenFile(dir.File("split.zip"));
  EXPECT_EQ(zip->SpanningMode(), TZASpanningMode::smSplitting);
  EXPECT_FALSE(zip->SpanningOptions()->AdvancedNaming());
  ASSERT_EQ(zip->DirManager()->Dir().Count(), 3);
  for (size_t i = 0; i < files.size(); ++i) {
    TStringStream out;
    EXPECT_TRUE(ReadEntryData(zip.get(), zip->DirManager()->Dir().ItemRef(static_cast<int>(i)), &out)) << i;
    EXPECT_TRUE(out.DataString() == files[i].Data) << i;
  }
  // A missing middle volume: the request is cancelled (no handler, not spanned).
  DeleteFile(dir.File("split.z02"));
  zip = OpenFile(dir.File("split.zip"));
  TStringStream out;
  EXPECT_EQ(CodeOf([&] { ReadEntryData(zip.get(), zip->DirManager()->Dir().ItemRef(1), &out); }), zaerr::VolumeCancelled);
}

TEST(ZAVolumes, PlainArchivesStayPlain) {
  TempDir dir;
  WriteWithEngine(dir.File("p.zip"), {{"a.txt", "abc"}});
  auto zip = OpenFile(dir.File("p.zip"));
  EXPECT_EQ(zip->SpanningMode(), TZASpanningMode::smNone);
  EXPECT_EQ(zip->DirManager()->Dir().Count(), 1);
}

// An archiver creating w.zip over volumes of 65,536 bytes, noting the
// numbers of the blank volumes it asks for.
struct TVolumeWriter {
  TempDir Dir;
  TZipArchiver Zip{nullptr};
  std::vector<int> Asked;
  explicit TVolumeWriter(TZASpanningMode Mode) {
    Zip.SetFileName(Dir.File("w.zip"));
    Zip.SetSpanningMode(Mode);
    Zip.SpanningOptions()->SetVolumeSize(TZAVolumeSize::vsCustom);
    Zip.SpanningOptions()->SetCustomVolumeSize(65536);
    Zip.SetOpenMode(zaopen::Create);
    Zip.OnRequestBlankVolume = [this](TObject*, int number, String&, bool& cancel) {
      Asked.push_back(number);
      cancel = false;
    };
    Zip.OpenVolume(TZAVolumeNumberInfo::First());
  }
};

TEST(ZAVolumes, WritesAreSpreadOverVolumes) {
  TVolumeWriter w(TZASpanningMode::smSplitting);
  TZipArchiver& zip = w.Zip;
  const String data = RandomBytes(150000, 4);
  zip.WriteExact(data.data(), static_cast<std::int64_t>(data.size()));
  EXPECT_EQ(w.Asked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(GetFileSize(w.Dir.File("w_001.zip")), 65536);
  EXPECT_EQ(GetFileSize(w.Dir.File("w_002.zip")), 65536);
  EXPECT_EQ(GetFileSize(w.Dir.File("w_003.zip")), 150000 - 2 * 65536);
  // A block that must stay whole goes to the next volume.
  TMemoryStream collect;
  const String header(40000, 'h');
  zip.WriteExact(header.data(), 10, &collect, 50000);
  EXPECT_EQ(zip.CurrentVolume().VolumeNumber(), 3);
  // Cancelling the request for a volume stops with error code 45.
  zip.OnRequestBlankVolume = [](TObject*, int, String&, bool& cancel) { cancel = true; };
  EXPECT_EQ(CodeOf([&] { zip.WriteExact(data.data(), 100000, &collect); }), zaerr::VolumeCancelled);
}

TEST(ZAVolumes, EachFullSpannedDiskIsWrittenThrough) {
  TVolumeWriter w(TZASpanningMode::smSpanning);
  TakeFlushedFiles();
  const String data = RandomBytes(150000, 4);
  w.Zip.WriteExact(data.data(), static_cast<std::int64_t>(data.size()));
  std::vector<String> flushed;
  for (const String& file : TakeFlushedFiles()) flushed.push_back(ExtractFileName(file));
  EXPECT_EQ(flushed, (std::vector<String>{"w_001.zip", "w_002.zip"}));
}

TEST(ZAVolumes, AMissingVolumeIsAskedForUntilItIsThere) {
  TempDir dir;
  const std::vector<TEntry> files = {{"a.txt", RandomText(150000, 1)}, {"b.bin", RandomBytes(200000, 2)}};
  for (const TEntry& f : files) dir.Write("src/" + f.Name, f.Data);
  ASSERT_EQ(Shell("cd " + Quote(dir.Path() + "src") + " && zip -q -s 64k ../split.zip a.txt b.bin"), 0);
  auto zip = OpenFile(dir.File("split.zip"));
  const String middle = dir.File("split.z02");
  const String kept = ReadFileBytes(middle, ReadBound::Binary);
  DeleteFile(middle);
  int asked = 0;
  zip->OnRequestMiddleVolume = [&](TObject*, int, String& name, bool& cancel) {
    // The missing volume (named in either case) comes with the third request for it.
    if (SameText(name, middle) && !FileExists(middle) && ++asked == 3) WriteFileAtomically(middle, kept);
    cancel = asked > 5;
  };
  TStringStream out;
  EXPECT_TRUE(ReadEntryData(zip.get(), zip->DirManager()->Dir().ItemRef(1), &out));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(out.DataString() == files[1].Data);
}

// Writes a split archive as a commit does: each local record is made apart
// (here in memory) and copied onto the volumes, its header kept whole on one
// volume; then the directory.
void WriteSplit(const String& path, const std::vector<TEntry>& files) {
  TZipArchiver zip(nullptr);
  zip.SetFileName(path);
  zip.SetZip64Mode(TZip64Mode::zmAuto);
  SetSplit(zip, 65536);
  zip.SetOpenMode(zaopen::Create);
  zip.OpenVolume(TZAVolumeNumberInfo::First());
  TZipArchiver scratch(nullptr);
  scratch.SetZip64Mode(TZip64Mode::zmAuto);
  std::vector<TDirItem> items;
  for (const TEntry& f : files) {
    TMemoryStream record;
    scratch.AttachArchive(&record, true);
    TDirItem item;
    item.Name = f.Name;
    item.Header.Method = 8;
    item.CompressionMode = 6;
    TStringStream source(f.Data);
    ASSERT_TRUE(WriteEntry(&scratch, item, &source));
    const std::int64_t headerSize = 30 + item.Header.NameLength;
    zip.WriteExact(record.Memory(), headerSize, nullptr, 0);
    item.Header.DiskNumberStart = static_cast<std::uint16_t>(zip.CurrentVolume().VolumeNumber());
    item.Header.LocalHeaderOffset = static_cast<std::uint32_t>(zip.ArchiveStream()->Size() - headerSize);
    record.SetPosition(headerSize);
    ASSERT_TRUE(zip.CopyToVolumes(&record, record.Size() - headerSize, false));
    items.push_back(item);
  }
  zip.AttachArchive(zip.ArchiveStream(), false);
  for (const TDirItem& item : items) zip.DirManager()->Dir().Add(item);
  zip.DirManager()->SetComment("split comment");
  zip.DirManager()->WriteCentralDir(true);
}

TEST(ZAVolumes, SplitArchivesWrittenByTheEngine) {
  TempDir dir;
  const std::vector<TEntry> files = {{"a.bin", RandomBytes(100000, 5)}, {"b.txt", RandomText(30000, 6)},
                                     {"c.bin", RandomBytes(70000, 7)}};
  const String path = dir.File("w.zip");
  WriteSplit(path, files);
  ASSERT_TRUE(FileExists(dir.File("w.z01")));
  ASSERT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists(dir.File("w.z04")));

  // Info-ZIP joins the volumes, as they are named, into an archive that
  // unzip accepts.
  String output;
  ASSERT_EQ(Shell("cd " + Quote(dir.Path()) + " && zip -q -s 0 w.zip --out joined.zip && unzip -tq joined.zip", &output), 0)
      << output;

  // The engine reads them, and also with the volumes named in upper case, as
  // earlier versions of it named them.
  for (const bool upper : {false, true}) {
    SCOPED_TRACE(upper ? "upper case" : "as written");
    if (upper) ASSERT_EQ(Shell("cd " + Quote(dir.Path()) + " && for v in w.z0*; do mv \"$v\" \"w.Z${v#w.z}\"; done"), 0);
    auto zip = OpenFile(path);
    EXPECT_EQ(zip->SpanningMode(), TZASpanningMode::smSplitting);
    EXPECT_EQ(zip->DirManager()->Comment(), "split comment");
    ASSERT_EQ(zip->DirManager()->Dir().Count(), 3);
    for (size_t i = 0; i < files.size(); ++i) {
      TStringStream out;
      EXPECT_TRUE(ReadEntryData(zip.get(), zip->DirManager()->Dir().ItemRef(static_cast<int>(i)), &out)) << i;
      EXPECT_TRUE(out.DataString() == files[i].Data) << i;
    }
  }
  EXPECT_TRUE(FileExists(dir.File("w.Z01")));
}

// What a refused opening says, "none" when nothing was refused.
String Refusal(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "none";
}

// A pipe, a device, or a link to either, standing at an archive's or a
// volume's name is refused at once however the archive is opened: nothing
// waits on it or writes into it, and it stays as it is. (A middle volume read
// fails its entry instead: below.)
TEST(ZAVolumes, APipeOrDeviceAtAnArchiveOrVolumeNameIsRefusedAtOnce) {
  struct TIntruder {
    const char* Name;
    std::function<void(const String& At)> Place;
  };
  const TIntruder intruders[] = {
      {"a pipe", [](const String& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a link to a device", [](const String& at) { ASSERT_EQ(symlink("/dev/null", at.c_str()), 0); }},
      {"a link to a pipe",
       [](const String& at) {
         ASSERT_EQ(mkfifo((at + ".pipe").c_str(), 0600), 0);
         ASSERT_EQ(symlink((at + ".pipe").c_str(), at.c_str()), 0);
       }},
  };
  struct TUse {
    const char* Name;
    const char* At;  // where the intruder stands
    std::function<void(TZipArchiver& Zip, const TempDir& Dir)> Run;
  };
  const auto split = [](TZipArchiver& zip) {
    SetSplit(zip, 65536);
    zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&,
                                  TZAAction& action) { action = TZAAction::fxaIgnore; };
  };
  const TUse uses[] = {
      {"the archive opened for reading and writing", "a.zip",
       [](TZipArchiver& zip, const TempDir&) { zip.OpenArchive(zaopen::ReadWrite); }},
      {"the archive opened as it may be", "a.zip", [](TZipArchiver& zip, const TempDir&) { zip.SetActive(true); }},
      {"a volume made for a new split archive", "a.z02",
       [&](TZipArchiver& zip, const TempDir& dir) {
         split(zip);
         zip.OpenArchive(zaopen::Create);
         zip.BeginUpdate();
         AddPending(zip, "big.bin", dir.File("src/big.bin"));
         zip.EndUpdate();
       }},
  };
  for (const TUse& use : uses) {
    for (const TIntruder& intruder : intruders) {
      SCOPED_TRACE(String(intruder.Name) + " at " + use.At + ": " + use.Name);
      TempDir dir;
      dir.Write("src/big.bin", RandomBytes(200000, 7));
      if (String(use.At) == "a.z02") {
        ASSERT_EQ(Shell("cd " + Quote(dir.File("src")) + " && zip -q -s 64k ../a.zip big.bin"), 0);
        DeleteFile(dir.File("a.z02"));
      }
      const String at = dir.File(use.At);
      intruder.Place(at);
      struct stat before {};
      ASSERT_EQ(lstat(at.c_str(), &before), 0);
      String refusal;
      {
        const testing_support::DeadlockGuard guard(use.Name, std::chrono::seconds(30));
        TZipArchiver zip(nullptr);
        zip.SetFileName(dir.File("a.zip"));
        refusal = Refusal([&] { use.Run(zip, dir); });
      }
      EXPECT_TRUE(EndsText("It is not a regular file.", refusal)) << refusal;
      struct stat after {};
      ASSERT_EQ(lstat(at.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
  }
}

// The files of a folder, by name.
std::vector<String> FolderFiles(const String& Folder) {
  std::vector<String> names;
  for (const TDirectoryEntry& entry : ListDirectory(Folder))
    if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
  std::sort(names.begin(), names.end());
  return names;
}

// A new split archive takes its own name once written: what stands there and
// may not be replaced (a pipe, a device, a read-only file, a folder) is
// refused as for a single-file archive, before any volume is made when it
// stands there at the start, and its volumes go when it comes meanwhile.
TEST(ZAVolumes, ANewSplitArchiveRefusesWhatStandsAtItsNameAndLeavesNoVolume) {
  std::vector<testing_support::TUnwritableTarget> targets = testing_support::UnwritableTargets();
  targets.push_back({"a folder", [](const std::string& at) { return ::mkdir(at.c_str(), 0755) == 0; },
                     "Is a directory"});
  const auto standing = [](const String& at) {
    return DirectoryExists(at) ? String("folder") : testing_support::WhatStandsAt(at);
  };
  for (const bool meanwhile : {false, true}) {
    for (const testing_support::TUnwritableTarget& target : targets) {
      SCOPED_TRACE(String(target.Kind) + (meanwhile ? " made while the archive is written" : " there at the start"));
      TempDir dir;
      dir.Write("src/big.bin", RandomBytes(200000, 7));
      const String at = dir.File("a.zip");
      if (!meanwhile) ASSERT_TRUE(target.Make(at));
      const String before = meanwhile ? String() : standing(at);
      const String refusal = Refusal([&] {
        TZipArchiver zip(nullptr);
        zip.SetFileName(at);
        SetSplit(zip, 65536);
        zip.SpanningOptions()->SetAdvancedNaming(false);
        zip.OpenArchive(zaopen::Create);
        zip.BeginUpdate();
        AddPending(zip, "big.bin", dir.File("src/big.bin"));
        if (meanwhile) ASSERT_TRUE(target.Make(at));
        zip.EndUpdate();
      });
      EXPECT_EQ(refusal, "Cannot create file \"" + at + "\". " + target.Reason);
      if (!meanwhile) EXPECT_EQ(standing(at), before);
      // Made meanwhile, the refusal comes once the volumes are written: they
      // go, and the archive, still open, is back to its first volume, closed
      // as the empty archive it is, as a single-file archive is.
      if (meanwhile) {
        EXPECT_EQ(FolderFiles(dir.Path()), (std::vector<String>{"a.z01", "a.zip", "src"}));
        EXPECT_TRUE(dir.Read("a.z01") == "PK\x05\x06" + String(18, '\0')) << dir.Read("a.z01").size() << " bytes";
      } else {
        EXPECT_EQ(FolderFiles(dir.Path()), (std::vector<String>{"a.zip", "src"}));
      }
    }
  }
}

// A middle volume that is there but cannot be opened fails the entry that
// needs it, as a missing one does: the failure event is asked (and may retry),
// and the other entries are extracted.
TEST(ZAVolumes, AMiddleVolumeThatCannotBeOpenedFailsItsEntryAsAMissingOneDoes) {
  const struct {
    const char* Kind;
    std::function<void(const String& At)> Place;
    int ErrorCode;
  } volumes[] = {
      {"missing", [](const String&) {}, zaerr::VolumeCancelled},
      {"a pipe", [](const String& at) { ASSERT_TRUE(testing_support::MakePipe(at)); }, zaerr::CannotOpenFile},
      {"a link to an endless device", [](const String& at) { ASSERT_EQ(symlink("/dev/zero", at.c_str()), 0); },
       zaerr::CannotOpenFile},
      {"a link to a pipe",
       [](const String& at) {
         ASSERT_TRUE(testing_support::MakePipe(at + ".pipe"));
         ASSERT_EQ(symlink((at + ".pipe").c_str(), at.c_str()), 0);
       },
       zaerr::CannotOpenFile},
  };
  for (const auto& volume : volumes) {
    SCOPED_TRACE(volume.Kind);
    TempDir dir;
    dir.Write("src/big.bin", RandomBytes(200000, 7));
    dir.Write("src/small.txt", "small");
    ASSERT_EQ(Shell("cd " + Quote(dir.File("src")) + " && zip -q -s 64k ../a.zip big.bin small.txt"), 0);
    DeleteFile(dir.File("a.z02"));
    volume.Place(dir.File("a.z02"));
    const String before = testing_support::WhatStandsAt(dir.File("a.z02"));
    const testing_support::DeadlockGuard guard(volume.Kind, std::chrono::seconds(30));
    TZipArchiver zip(nullptr);
    zip.SetFileName(dir.File("a.zip"));
    zip.OnRequestMiddleVolume = [](TObject*, int, String& name, bool& cancel) { cancel = !FileExists(name); };
    std::vector<String> failures;
    zip.OnProcessFileFailure = [&](TObject*, const String& name, TZAProcessOperation, int code, int, const String&,
                                   TZAAction& action) {
      failures.push_back(name + " " + IntToStr(code));
      action = failures.size() == 1 ? TZAAction::fxaRetry : TZAAction::fxaIgnore;
    };
    zip.OpenArchive(zaopen::Read);
    zip.SetBaseDir(dir.File("out"));
    EXPECT_NO_THROW(zip.ExtractFiles("*.*", faAnyFile));
    const String failure = "big.bin " + IntToStr(volume.ErrorCode);
    EXPECT_EQ(failures, (std::vector<String>{failure, failure}));
    EXPECT_EQ(dir.Read("out/small.txt"), "small");
    EXPECT_FALSE(FileExists(dir.File("out/big.bin")));
    EXPECT_EQ(testing_support::WhatStandsAt(dir.File("a.z02")), before);
  }
}

// A disk number an entry claims past the archive's last volume, up to the
// largest a Zip64 field holds, is not asked for: the entry cannot be read,
// and no volume number runs over.
TEST(ZAVolumes, AnEntryOnADiskPastTheLastIsNotAskedFor) {
  for (const std::uint32_t disk : {0xFFFFFFFFu, 2u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(disk);
    TempDir dir;
    // The last of two disks, holding a.txt's record and the directory; the
    // entry's disk number stands in its Zip64 extra field.
    TZAByteWriter bytes;
    TZALocalHeader local;
    local.Signature = 0x04034B50;
    local.VersionNeeded = 20;
    local.Crc32 = 0x3610A686;
    local.CompressedSize = local.UncompressedSize = 5;
    local.NameLength = 5;
    PutLocalHeader(bytes, local);
    bytes.Bytes("a.txthello");
    TZAEndRecord end;
    end.Signature = 0x06054B50;
    end.ThisDisk = end.CentralDirDisk = end.EntriesOnDisk = end.TotalEntries = 1;
    end.CentralDirOffset = static_cast<std::uint32_t>(bytes.Data().size());
    TZACentralHeader central;
    central.Signature = 0x02014B50;
    central.VersionMadeBy = central.VersionNeeded = 45;
    central.Crc32 = local.Crc32;
    central.CompressedSize = central.UncompressedSize = 5;
    central.NameLength = 5;
    central.ExtraLength = 8;
    central.DiskNumberStart = kZA16Overflow;
    PutCentralHeader(bytes, central);
    bytes.Bytes("a.txt");
    bytes.U16(kZAZip64ExtraId);
    bytes.U16(4);
    bytes.U32(disk);
    end.CentralDirSize = static_cast<std::uint32_t>(bytes.Data().size()) - end.CentralDirOffset;
    PutEndRecord(bytes, end);
    dir.Write("a.zip", bytes.Data());
    TZipArchiver zip(nullptr);
    zip.SetFileName(dir.File("a.zip"));
    std::vector<int> asked;
    zip.OnRequestLastVolume = [](TObject*, int, String&, bool& cancel) { cancel = false; };
    zip.OnRequestMiddleVolume = [&](TObject*, int number, String&, bool& cancel) {
      asked.push_back(number);
      cancel = true;
    };
    zip.OnRequestFirstVolume = zip.OnRequestMiddleVolume;
    zip.OpenArchive(zaopen::Read);
    ASSERT_EQ(zip.SpanningMode(), TZASpanningMode::smSpanning);
    ASSERT_EQ(zip.DirManager()->Dir().Count(), 1);
    ASSERT_EQ(zip.DirManager()->Dir().ItemRef(0).DiskNumber(), disk);
    TStringStream out;
    EXPECT_FALSE(ReadEntryData(&zip, zip.DirManager()->Dir().ItemRef(0), &out));
    EXPECT_TRUE(asked.empty()) << testing::PrintToString(asked);
  }
}

TEST(ZAVolumes, DefaultAnswersOfTheVolumeEvents) {
  TempDir dir;
  std::vector<String> texts;
  TZAButton answer = TZAButton::OK;
  SetZAMessageAnswerer([&](const String& text, const std::vector<TZAButton>&) {
    texts.push_back(text);
    return answer;
  });
  TZipArchiver zip(nullptr);
  zip.SetFileName(dir.File("s.zip"));
  bool cancel = true;
  String name = dir.File("s.zip");
  // Not spanned: nothing is asked; a missing file cancels the read requests.
  zip.DoRequestBlankVolume(1, name, cancel);
  EXPECT_FALSE(cancel);
  zip.DoRequestMiddleVolume(2, name, cancel);
  EXPECT_TRUE(cancel);
  zip.DoDiskFull(2, name, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(texts.empty());
  // Spanned: the user is asked.
  zip.SetSpanningMode(TZASpanningMode::smSpanning);
  zip.SpanningOptions()->SetVolumeSize(TZAVolumeSize::vs1_44MB);
  zip.DoRequestBlankVolume(3, name, cancel);
  EXPECT_FALSE(cancel);
  zip.DoRequestMiddleVolume(2, name, cancel);
  EXPECT_EQ(name, dir.File("s_002.zip"));
  answer = TZAButton::Cancel;
  zip.DoRequestFirstVolume(name, cancel);
  EXPECT_TRUE(cancel);
  zip.DoDiskFull(2, dir.File("s_002.zip"), cancel);
  EXPECT_TRUE(cancel);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Please insert a blank disk #3");
  EXPECT_EQ(texts[1], "Please insert disk #2");
  EXPECT_EQ(texts[2], "Please insert the first disk");
  EXPECT_EQ(texts[3].substr(0, 52), "Disk is full. Required free space: 1457664 bytes, bu");
  SetZAMessageAnswerer(nullptr);
}

}  // namespace
