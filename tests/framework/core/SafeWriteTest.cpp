#include "framework/core/SafeWrite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "framework/core/FileSystem.h"
#include "framework/core/IniFiles.h"
#include "framework/core/Strings.h"
#include "support/DeadlockGuard.h"
#include "support/SparseFile.h"
#include "support/TempDir.h"
#include "support/UnwritableTargets.h"

namespace {

// What the writer asks of the system while a test records: this program puts
// its own fsync and umask in place of the C library's (both still reach the
// kernel), so a test sees which files and folders were flushed, and when.
struct TCallLog {
  bool Recording = false;
  String Watched;                // a file whose bytes each folder flush notes
  std::vector<String> Flushes;   // "file", or "folder: " and the watched bytes
  int UmaskCalls = 0;
};
TCallLog gCalls;

void StartRecording(const String& Watched = String()) {
  gCalls = TCallLog();
  gCalls.Recording = true;
  gCalls.Watched = Watched;
}

String ReadAll(const String& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

mode_t ModeOf(const String& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info.st_mode & 07777;
}

bool IsLink(const String& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int Leftovers(const String& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.path().filename().string().rfind(".vornaxis-write-", 0) == 0;
  return count;
}

}  // namespace

extern "C" int fsync(int fd) {
  if (gCalls.Recording) {
    struct stat info {};
    fstat(fd, &info);
    gCalls.Flushes.push_back(S_ISDIR(info.st_mode) ? "folder: " + ReadAll(gCalls.Watched) : String("file"));
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" mode_t umask(mode_t mask) noexcept {
  if (gCalls.Recording) ++gCalls.UmaskCalls;
  return static_cast<mode_t>(syscall(SYS_umask, mask));
}

TEST(SafeWrite, ReplacesTheFileOrKeepsTheOldOne) {
  testing_support::TempDir dir;
  const String name = dir.Write("settings.ini", "old");
  WriteFileAtomically(name, "new");
  EXPECT_EQ(dir.Read("settings.ini"), "new");

  // A folder that cannot be written to: the write fails and the old file stays.
  if (geteuid() != 0) {
    chmod(dir.Path().c_str(), 0500);
    EXPECT_THROW(WriteFileAtomically(name, "lost"), EFCreateError);
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(dir.Read("settings.ini"), "new");
  }
  // The target is a folder: rename fails, nothing else changes, no temporary remains.
  dir.Write("sub/keep", "x");
  EXPECT_THROW(WriteFileAtomically(dir.File("sub"), "y"), EFCreateError);
  EXPECT_EQ(dir.Read("sub/keep"), "x");
  EXPECT_EQ(Leftovers(dir.Path()), 0);
}

TEST(SafeWrite, FlushesTheFolderOnceTheNewFileIsInPlace) {
  testing_support::TempDir dir;
  const String name = dir.Write("settings.ini", "old");
  StartRecording(name);
  WriteFileAtomically(name, "new");
  gCalls.Recording = false;
  EXPECT_EQ(gCalls.Flushes, (std::vector<String>{"file", "folder: new"}));
}

TEST(SafeWrite, TakesThePermissionsWithoutChangingTheUmask) {
  testing_support::TempDir dir;
  const String existing = dir.Write("kept.ini", "old");
  chmod(existing.c_str(), 0604);
  const mode_t previous = umask(027);
  StartRecording();
  WriteFileAtomically(existing, "new");
  WriteFileAtomically(dir.File("fresh.ini"), "new");
  gCalls.Recording = false;
  umask(previous);
  EXPECT_EQ(gCalls.UmaskCalls, 0);
  EXPECT_EQ(ModeOf(existing), 0604u);
  EXPECT_EQ(ModeOf(dir.File("fresh.ini")), 0640u);
}

TEST(SafeWrite, WritesTheTargetOfASymbolicLink) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<String, String>> Links;  // link, what it points at
    String Target;                                 // below the test folder
  };
  const std::vector<TCase> cases = {
      {"beside it", {{"link.ini", "data/real.ini"}}, "data/real.ini"},
      {"from another folder", {{"links/link.ini", "../data/real.ini"}}, "data/real.ini"},
      {"absolute", {{"link.ini", "<root>data/real.ini"}}, "data/real.ini"},
      {"through a chain", {{"link.ini", "links/next.ini"}, {"links/next.ini", "../data/real.ini"}}, "data/real.ini"},
      {"to a file not there yet", {{"link.ini", "data/missing.ini"}}, "data/missing.ini"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    testing_support::TempDir dir;
    chmod(dir.Write("data/real.ini", "old").c_str(), 0600);
    std::filesystem::create_directories(dir.File("links"));
    for (const auto& [link, pointee] : c.Links) {
      const String text = pointee.rfind("<root>", 0) == 0 ? dir.Path() + pointee.substr(6) : pointee;
      std::filesystem::create_symlink(text, dir.File(link));
    }
    const String link = c.Links.front().first;
    WriteFileAtomically(dir.File(link), "new");
    EXPECT_TRUE(IsLink(dir.File(link)));
    EXPECT_EQ(dir.Read(c.Target), "new");
    if (c.Target == "data/real.ini") {
      EXPECT_EQ(ModeOf(dir.File(c.Target)), 0600u);
    }
    EXPECT_EQ(Leftovers(dir.Path()) + Leftovers(dir.File("data")), 0);
  }
}

// Asked to, a stream puts its file in a link's place, whatever the link
// leads to, and leaves that alone.
TEST(SafeWrite, ALinkIsReplacedWhenAsked) {
  testing_support::TempDir dir;
  const String real = dir.Write("elsewhere/real.ini", "old");
  const std::pair<String, String> links[] = {
      {"to a file", real}, {"to nothing", dir.File("elsewhere/none.ini")}, {"to a folder", dir.File("elsewhere")}};
  for (const auto& [name, pointee] : links) {
    SCOPED_TRACE(name);
    const String link = dir.File("here/" + name);
    std::filesystem::create_directories(dir.File("here"));
    std::filesystem::create_symlink(pointee, link);
    TSafeFileStream file(link, TLinkWrite::ReplaceLink);
    file.WriteString("new");
    file.Commit();
    EXPECT_FALSE(IsLink(link));
    EXPECT_EQ(dir.Read("here/" + name), "new");
  }
  EXPECT_EQ(dir.Read("elsewhere/real.ini"), "old");
  EXPECT_FALSE(dir.Exists("elsewhere/none.ini"));
  EXPECT_EQ(Leftovers(dir.File("here")) + Leftovers(dir.File("elsewhere")), 0);
}

TEST(SafeWrite, ALoopOfLinksFailsAndChangesNothing) {
  testing_support::TempDir dir;
  std::filesystem::create_symlink("b.ini", dir.File("a.ini"));
  std::filesystem::create_symlink("a.ini", dir.File("b.ini"));
  EXPECT_THROW(WriteFileAtomically(dir.File("a.ini"), "new"), EFCreateError);
  EXPECT_TRUE(IsLink(dir.File("a.ini")));
  EXPECT_TRUE(IsLink(dir.File("b.ini")));
  EXPECT_EQ(Leftovers(dir.Path()), 0);
}

// A file new to its folder goes into place without a flush; a file that
// appeared at its name meanwhile stays, and the commit fails leaving nothing.
TEST(SafeWrite, ANewFileIsRenamedIntoPlaceWithoutAFlush) {
  testing_support::TempDir dir;
  StartRecording();
  {
    TSafeFileStream file(dir.File("fresh.bin"));
    file.WriteString("new");
    file.CommitNew();
  }
  gCalls.Recording = false;
  EXPECT_TRUE(gCalls.Flushes.empty());
  EXPECT_EQ(dir.Read("fresh.bin"), "new");

  TSafeFileStream late(dir.File("taken.bin"));
  late.WriteString("late");
  dir.Write("taken.bin", "first");
  EXPECT_THROW(late.CommitNew(), EFCreateError);
  EXPECT_EQ(dir.Read("taken.bin"), "first");
  EXPECT_EQ(Leftovers(dir.Path()), 0);
}

// New files made below one folder: a copy keeps its source's bytes,
// permissions and last-write time and goes into place unflushed; a name that
// exists or a missing folder fail with the system's reason and leave nothing
// behind, a source that cannot be read says why. A replacement goes over the
// file of its name.
TEST(SafeWrite, NewFilesBelowAFolderAreCopiedWholeAndReplaceNothing) {
  testing_support::TempDir dir;
  dir.Write("src/mod.rfm", String("Mod Name=A\r\n\0end", 17));
  chmod(dir.File("src/mod.rfm").c_str(), 0640);
  const struct timespec old[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
  utimensat(AT_FDCWD, dir.File("src/mod.rfm").c_str(), old, 0);
  std::filesystem::create_directory(dir.File("db"));
  dir.Write("db/taken/mod.rfm", "first");
  TFileStream source(dir.File("src/mod.rfm"), fmOpenRead | fmShareDenyNone);
  TFileContents none;
  EXPECT_FALSE(ReadFileContents(dir.File("src/missing.rfm"), none, ReadBound::Text));
  EXPECT_FALSE(ReadFileContents(dir.File("src/"), none, ReadBound::Text));
  TFileFailure failure;
  StartRecording();
  {
    TNewFilesFolder folder(dir.File("db/"));
    EXPECT_TRUE(folder.CreateDir("A", failure));
    EXPECT_FALSE(folder.CreateDir("A", failure));
    EXPECT_EQ(failure.Reason, "File exists");
    EXPECT_TRUE(folder.CopyNewFile(source, "A/mod.rfm", failure));
    EXPECT_FALSE(folder.CopyNewFile(source, "taken/mod.rfm", failure));
    EXPECT_EQ(failure.Reason, "File exists");
    EXPECT_FALSE(folder.CopyNewFile(source, "nofolder/mod.rfm", failure));
    EXPECT_EQ(failure.Reason, "No such file or directory");
    EXPECT_FALSE(failure.NoRoom);
  }
  gCalls.Recording = false;
  EXPECT_TRUE(gCalls.Flushes.empty());
  EXPECT_EQ(dir.Read("db/A/mod.rfm"), String("Mod Name=A\r\n\0end", 17));
  EXPECT_EQ(ModeOf(dir.File("db/A/mod.rfm")), 0640u);
  struct stat copy {};
  stat(dir.File("db/A/mod.rfm").c_str(), &copy);
  EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(copy.st_mtim.tv_nsec, 5);
  EXPECT_EQ(dir.Read("db/taken/mod.rfm"), "first");
  EXPECT_EQ(Leftovers(dir.File("db/A")) + Leftovers(dir.File("db/taken")), 0);

  TNewFilesFolder again(dir.File("db/"));
  EXPECT_TRUE(again.ReplaceFile(source, "taken/mod.rfm", failure));
  EXPECT_EQ(dir.Read("db/taken/mod.rfm"), String("Mod Name=A\r\n\0end", 17));
  EXPECT_FALSE(again.ReplaceFile(source, "nofolder/mod.rfm", failure));
  EXPECT_EQ(Leftovers(dir.File("db/taken")), 0);

  TNewFilesFolder missing(dir.File("gone/"));
  EXPECT_FALSE(missing.CreateDir("A", failure));
  EXPECT_EQ(failure.Reason, "No such file or directory");
  EXPECT_FALSE(missing.CopyNewFile(source, "mod.rfm", failure));
  EXPECT_EQ(missing.FileStamp("mod.rfm").Size, -1);
}

// A copy gets its source's permissions whether or not the umask would have
// taken some of them, the special bits included, and leaves the umask alone.
TEST(SafeWrite, NewCopiesKeepTheirSourcesPermissionsWhateverTheUmask) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir.File("db"));
  const mode_t previous = umask(022);
  StartRecording();
  for (const mode_t mode : {0644u, 0600u, 0666u, 0777u, 04755u}) {
    const String name = "m" + std::to_string(mode) + ".rfm";
    chmod(dir.Write("src/" + name, "x").c_str(), mode);
    TFileStream source(dir.File("src/" + name), fmOpenRead | fmShareDenyNone);
    TNewFilesFolder folder(dir.File("db/"));
    TFileFailure failure;
    ASSERT_TRUE(folder.CopyNewFile(source, name, failure));
    EXPECT_EQ(ModeOf(dir.File("db/" + name)), mode) << std::oct << mode;
  }
  gCalls.Recording = false;
  umask(previous);
  EXPECT_EQ(gCalls.UmaskCalls, 0);
}

// The size and last-write time of a file there, looked up by its exact name
// relative to the folder; size -1 for what is no file.
TEST(SafeWrite, ANewFilesFolderTellsTheStampsOfTheFilesItHolds) {
  testing_support::TempDir dir;
  dir.Write("db/A/mod.rfm", "four");
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
  utimensat(AT_FDCWD, dir.File("db/A/mod.rfm").c_str(), times, 0);
  const TNewFilesFolder folder(dir.File("db/"));
  const TFileStamp stamp = folder.FileStamp("A/mod.rfm");
  EXPECT_EQ(stamp.Size, 4);
  EXPECT_EQ(stamp.WriteSeconds, 1000000000);
  EXPECT_EQ(stamp.WriteNanoseconds, 5);
  for (const char* none : {"A/MOD.RFM", "A", "A/other.rfm"}) EXPECT_EQ(folder.FileStamp(none).Size, -1) << none;
}

// Copies go a block at a time and keep the holes of sparse files: files of
// data, of holes, and larger than the machine's memory with data at their
// ends or middle are copied whole, by name or below a folder, with no more
// disk than their sources take.
TEST(SafeWrite, CopiesGoByBlocksAndKeepTheHolesOfSparseFiles) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir.File("db"));
  const std::int64_t large = 2 * testing_support::MachineMemory();
  String dense;
  for (int i = 0; i < 700000; ++i) dense += char('a' + i % 26);
  const struct {
    const char* Name;
    std::int64_t Size;
    std::vector<std::pair<std::int64_t, String>> Extents;
  } cases[] = {
      {"empty", 0, {}},
      {"dense", 700000, {{0, dense}}},
      {"hole", large, {}},
      {"ends", large, {{0, "Mod Name=Huge\r\n"}, {large - 5, "end\r\n"}}},
      {"middle", large, {{large / 2 - 3, "middle"}}},
  };
  for (const auto& c : cases) {
    const String source = testing_support::SparseFile(dir.File(c.Name), c.Size, c.Extents);
    TFileFailure failure;
    TNewFilesFolder folder(dir.File("db/"));
    TFileStream opened(source, fmOpenRead | fmShareDenyNone);
    ASSERT_TRUE(folder.CopyNewFile(opened, c.Name, failure)) << c.Name << ": " << failure.Reason;
    ASSERT_TRUE(CopyFile(source, dir.File(String(c.Name) + ".copy"), false)) << c.Name;
    struct stat original {};
    stat(source.c_str(), &original);
    for (const String& copy : {dir.File("db/") + c.Name, dir.File(String(c.Name) + ".copy")}) {
      struct stat copied {};
      stat(copy.c_str(), &copied);
      EXPECT_EQ(copied.st_size, c.Size) << copy;
      EXPECT_LE(copied.st_blocks, original.st_blocks + 8) << copy;
      const int fd = open(copy.c_str(), O_RDONLY);
      for (const auto& [offset, bytes] : c.Extents) {
        String back(bytes.size(), '\0');
        EXPECT_EQ(pread(fd, back.data(), back.size(), offset), ssize_t(back.size())) << copy;
        EXPECT_EQ(back, bytes) << copy << " at " << offset;
      }
      close(fd);
    }
  }
}

// Every writer of the framework replaces or rewrites only a regular file the
// user may write: a pipe, a device or a read-only file at the name stays as
// it is, and the writer says why it did not write, as it does for any file it
// cannot write; none waits on the pipe.
TEST(SafeWrite, EveryWriterLeavesPipesDevicesAndReadOnlyFilesAsTheyAre) {
  testing_support::TempDir dir;
  const String source = dir.Write("source.txt", "new bytes\r\n");
  const auto createError = [](const String& Name, const String& Reason) {
    return "raises Cannot create file \"" + Name + "\". " + Reason;
  };
  struct Writer {
    const char* name;
    std::function<String(const String& Name)> write;
    std::function<String(const String& Name, const String& Reason)> expected;
  };
  const Writer writers[] = {
      {"the safe writer",
       [](const String& Name) {
         WriteFileAtomically(Name, "new");
         return String("written");
       },
       createError},
      {"a safe stream",
       [](const String& Name) {
         TSafeFileStream stream(Name);
         stream.WriteString("new");
         stream.Commit();
         return String("written");
       },
       createError},
      {"a file stream created",
       [](const String& Name) {
         TFileStream(Name, fmCreate).WriteString("new");
         return String("written");
       },
       createError},
      {"a regular file written in place",
       [](const String& Name) {
         TFileStream(Name, fmOpenReadWrite | fmRegularFileOnly).WriteString("new");
         return String("written");
       },
       [](const String& Name, const String& Reason) { return "raises Cannot open file \"" + Name + "\". " + Reason; }},
      {"a string list",
       [](const String& Name) {
         TStringList lines;
         lines.Add("new");
         lines.SaveToFile(Name);
         return String("written");
       },
       createError},
      {"a memory stream",
       [](const String& Name) {
         TMemoryStream bytes;
         bytes.WriteString("new");
         bytes.SaveToFile(Name);
         return String("written");
       },
       createError},
      {"an INI file held in memory",
       [](const String& Name) {
         TMemIniFile ini(String(""));
         ini.Rename(Name, false);
         ini.WriteString("S", "K", "V");
         ini.UpdateFile();
         return String("written");
       },
       createError},
      {"an INI file changed",
       [](const String& Name) {
         TIniFile(Name).WriteString("S", "K", "V");
         return String("written");
       },
       [](const String& Name, const String& Reason) { return "raises Unable to write to " + Name + ". " + Reason; }},
      {"a copy", [&](const String& Name) { return String(CopyFile(source, Name, false) ? "copied" : "not copied"); },
       [](const String&, const String&) { return String("not copied"); }},
  };
  testing_support::DeadlockGuard guard("a writer waiting on a pipe", std::chrono::seconds(60));
  for (const Writer& writer : writers) {
    for (const testing_support::TUnwritableTarget& target : testing_support::UnwritableTargets()) {
      const String name = dir.File("target");
      ASSERT_TRUE(target.Make(name)) << target.Kind;
      const String before = testing_support::WhatStandsAt(name);
      String outcome;
      try {
        outcome = writer.write(name);
      } catch (const Exception& E) {
        outcome = String("raises ") + E.Message();
      }
      EXPECT_EQ(outcome, writer.expected(name, target.Reason)) << writer.name << " over " << target.Kind;
      EXPECT_EQ(testing_support::WhatStandsAt(name), before) << writer.name << " over " << target.Kind;
      EXPECT_EQ(Leftovers(dir.Path()), 0) << writer.name << " over " << target.Kind;
    }
  }
}
