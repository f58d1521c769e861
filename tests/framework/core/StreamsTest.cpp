#include "framework/core/Streams.h"

#include <gtest/gtest.h>

#include "framework/core/FileSystem.h"
#include "framework/core/FileVersionInfo.h"
#include "framework/core/IniFiles.h"
#include "framework/core/Storage.h"
#include "framework/core/Strings.h"
#include "support/BoundedChild.h"
#include "support/DeadlockGuard.h"
#include "support/SparseFile.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

TEST(Streams, ShortReadsRaiseAndCopyFromZeroCopiesAll) {
  TStringStream source("hello world");
  source.SetPosition(6);
  TMemoryStream copy;
  EXPECT_EQ(copy.CopyFrom(&source, 0), 11);
  EXPECT_EQ(String(copy.Memory(), copy.Size()), "hello world");
  copy.SetPosition(9);
  char buffer[4];
  EXPECT_THROW(copy.ReadBuffer(buffer, 4), EReadError);
}

TEST(Streams, FileStreamModesAndErrors) {
  testing_support::TempDir dir;
  const String name = dir.File("data.bin");
  {
    TFileStream out(name, fmCreate);
    out.WriteValue<std::uint32_t>(0x04034B50);
    out.WriteString("xyz");
    EXPECT_EQ(out.Size(), 7);
  }
  {
    TFileStream in(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(in.ReadValue<std::uint32_t>(), 0x04034B50u);
    EXPECT_EQ(in.ReadString(3), "xyz");
    EXPECT_THROW(in.WriteString("no"), EWriteError);
  }
  EXPECT_THROW(TFileStream(dir.File("none"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.File("no/such/folder/file"), fmCreate), EFCreateError);
}

TEST(Streams, AFailingReadRaisesInsteadOfEndingTheFile) {
  // Reading a folder through an open descriptor fails with EISDIR.
  testing_support::TempDir dir;
  const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  THandleStream stream(fd);
  char buffer[16];
  EXPECT_THROW(stream.Read(buffer, sizeof buffer), EReadError);
  close(fd);
}

TEST(Streams, CreateIsAModeOfItsOwnAndErrorsNameTheFile) {
  testing_support::TempDir dir;
  const String name = dir.File("data.bin");
  dir.Write("data.bin", "old");
  // fmCreate is the whole value 0xFFFF; other high bits open the file as it is.
  { TFileStream(name, fmOpenRead | 0xFF00); }
  EXPECT_EQ(ReadFileBytes(name, ReadBound::Binary), "old");
  { TFileStream(name, 0xFFFF); }
  EXPECT_EQ(ReadFileBytes(name, ReadBound::Binary), "");
  const struct {
    String fileName;
    unsigned mode;
    String message;
  } failures[] = {
      {dir.File("none"), fmOpenRead, "Cannot open file \"" + dir.File("none") + "\". No such file or directory"},
      {dir.File("no/such/file"), fmCreate,
       "Cannot create file \"" + dir.File("no/such/file") + "\". No such file or directory"},
      {dir.Path(), fmOpenRead, "Cannot open file \"" + dir.Path() + "\". Is a directory"},
  };
  for (const auto& failure : failures) {
    try {
      TFileStream stream(failure.fileName, failure.mode);
      ADD_FAILURE() << failure.fileName;
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), failure.message);
      EXPECT_EQ(dynamic_cast<const EFCreateError*>(&e) != nullptr, failure.mode == fmCreate);
    }
  }
}

// Only a regular file opens: a pipe without a writer is refused at once
// rather than waited for, a device rather than read without end; a regular
// file reads as always, its handle blocking again.
TEST(Streams, ARegularFileOnlyModeRefusesPipesAndDevicesWithoutWaiting) {
  testing_support::TempDir dir;
  const String pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const String& name : {pipe, String("/dev/zero")}) {
    try {
      TFileStream stream(name, fmOpenRead | fmShareDenyNone | fmRegularFileOnly);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\". It is not a regular file.");
    }
  }
  const String file = dir.Write("file.txt", "contents");
  TFileStream stream(file, fmOpenRead | fmRegularFileOnly);
  EXPECT_EQ(fcntl(stream.Handle(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(stream.ReadString(8), "contents");
  EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead | fmRegularFileOnly), EFOpenError);
}

// Every reader of the framework that opens a file by name takes a regular
// file only: a pipe without a writer in its place is refused at once instead
// of waited for, a device instead of read without end, a folder as before;
// each answers as it does for any file it cannot read.
TEST(Streams, EveryReaderOfAFileByNameRefusesPipesFoldersAndDevicesAtOnce) {
  testing_support::TempDir dir;
  const String pipe = dir.File("pipe"), folder = dir.File("folder"), copy = dir.File("copy");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const String isFolder = "Is a directory", notRegular = "It is not a regular file.";
  const auto openError = [](const String& name, const String& reason) {
    return "raises Cannot open file \"" + name + "\". " + reason;
  };
  const auto answers = [](bool answer) { return String(answer ? "true" : "false"); };
  struct Reader {
    const char* name;
    std::function<String(const String& Name)> read;
    std::function<String(const String& Name, const String& Reason)> expected;
  };
  const Reader readers[] = {
      {"a file stream", [](const String& name) { return TFileStream(name, fmOpenRead).FileName(); }, openError},
      {"ReadFileBytes", [](const String& name) { return ReadFileBytes(name, ReadBound::Binary); }, openError},
      {"a memory stream", [](const String& name) { TMemoryStream().LoadFromFile(name, ReadBound::Binary); return String(); }, openError},
      {"a string list", [](const String& name) { TStringList().LoadFromFile(name, ReadBound::Text); return String(); }, openError},
      {"an INI file held in memory", [](const String& name) { return TMemIniFile(name).FileName(); }, openError},
      {"an INI file read", [](const String& name) { return TIniFile(name).ReadString("S", "K", "default"); },
       [](const String&, const String&) { return String("default"); }},
      {"an INI file changed",
       [](const String& name) {
         TIniFile(name).WriteString("S", "K", "V");
         return String();
       },
       [](const String& name, const String& reason) { return "raises Unable to write to " + name + ". " + reason; }},
      {"ReadFileContents",
       [&](const String& name) {
         TFileContents contents;
         return answers(ReadFileContents(name, contents, ReadBound::Text));
       },
       [](const String&, const String&) { return String("false"); }},
      {"OpenForReading",
       [&](const String& name) {
         String why;
         return answers(OpenForReading(name, &why) != nullptr) + " " + why;
       },
       [](const String& name, const String& reason) {
         return "false Cannot open file \"" + name + "\". " + reason;
       }},
      {"CopyFile", [&](const String& name) { return answers(CopyFile(name, copy, false) || FileExists(copy)); },
       [](const String&, const String&) { return String("false"); }},
      {"a version resource",
       [&](const String& name) { return answers(TFileVersionResource().LoadFromFile(name)); },
       [](const String&, const String&) { return String("false"); }},
      {"a mount table", [&](const String& name) { return answers(IsRemovableMedia(dir.File("a.zip"), name)); },
       [](const String&, const String&) { return String("false"); }},
  };
  const struct {
    String name;
    String reason;
  } places[] = {{pipe, notRegular}, {folder, isFolder}, {"/dev/zero", notRegular}};
  testing_support::DeadlockGuard guard("a reader waiting on a pipe or reading a device", std::chrono::seconds(30));
  for (const Reader& reader : readers) {
    for (const auto& place : places) {
      String outcome;
      try {
        outcome = reader.read(place.name);
      } catch (const Exception& e) {
        outcome = "raises " + e.Message();
      }
      EXPECT_EQ(outcome, reader.expected(place.name, place.reason)) << reader.name << " of " << place.name;
    }
  }
}

// A whole read takes no more of a file than its reader's bound: a file
// larger is refused on its size before memory is taken, and a file of the
// system that tells no size stops being read at the bound, each with the
// reason "File too large". Memory that runs out while a file within the
// bound is read is a file that cannot be read, never std::bad_alloc. Each
// read runs in a child with little memory to spare.
TEST(Streams, AWholeReadStopsAtItsBoundAndMemoryThatRunsOutIsAFileError) {
  testing_support::TempDir dir;
  const String huge =
      testing_support::SparseFile(dir.File("huge.txt"), 2 * testing_support::MachineMemory(), {{0, "line\r\n"}});
  const String within = testing_support::SparseFile(dir.File("within.txt"), 4 << 20, {{0, "line\r\n"}});
  const String status = "/proc/self/status";
  const auto openError = [&](const String& Name, const String& Reason) {
    return "raises Cannot open file \"" + testing_support::WithoutFolder(Name, dir.Path()) + "\". " + Reason;
  };
  const auto contents = [](const String& Name, std::int64_t Bound) {
    TFileContents read;
    const bool readWhole = ReadFileContents(Name, read, Bound);
    return String(readWhole ? "read " : "not read ") + IntToStr(read.Bytes.size());
  };
  const std::int64_t enough = testing_support::kChildMemory, little = 1 << 20;
  const struct {
    const char* name;
    std::function<String()> read;
    std::int64_t memory;
    String expected;
  } reads[] = {
      {"ReadFileBytes of a file larger than memory", [&] { return ReadFileBytes(huge, ReadBound::Text); }, enough,
       openError(huge, "File too large")},
      {"ReadFileBytes of a file telling no size", [&] { return ReadFileBytes(status, 64); }, enough,
       openError(status, "File too large")},
      {"ReadFileBytes with too little memory", [&] { return ReadFileBytes(within, ReadBound::Text); }, little,
       openError(within, "Cannot allocate memory")},
      {"a string list with too little memory",
       [&] {
         TStringList lines;
         lines.LoadFromFile(within, ReadBound::Text);
         return String();
       },
       little, openError(within, "Cannot allocate memory")},
      {"ReadFileContents of a file larger than memory", [&] { return contents(huge, ReadBound::Text); }, enough,
       "not read 0"},
      {"ReadFileContents of a file telling no size", [&] { return contents(status, 64); }, enough, "not read 0"},
      {"ReadFileContents with too little memory", [&] { return contents(within, ReadBound::Text); }, little,
       "not read 0"},
  };
  for (const auto& read : reads) {
    if (read.memory == little && !testing_support::kOutOfMemoryRaises) continue;
    EXPECT_EXIT(testing_support::ReportOutcome(read.read, dir.Path(), nullptr, read.memory), ::testing::ExitedWithCode(0),
                testing_support::Outcome(read.expected))
        << read.name;
  }
}
