/*
 * Exercises the file-system helpers on '/' paths in temporary folders: path string splitting and
 * normalising, creating, renaming and removing files and folders, wildcard searches with attribute
 * masks, attributes mapped to permissions, file times in several forms, copying, temporary files,
 * folder listings through symbolic links, and line reading. Failures come back as false, -1, a
 * nonzero code or an empty result rather than exceptions, except ChDir. Searches go through
 * FindFirst, then FindNext while it returns 0, then FindClose, as Search does.
 */
#include "framework/core/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "framework/core/Streams.h"
#include "support/SparseFile.h"
#include "support/TempDir.h"

namespace {

// Expected results of the four Extract functions for one input.
struct PathCase {
  const char* input;
  const char* path;
  const char* dir;
  const char* name;
  const char* ext;
};

// Every entry FindFirst/FindNext yields for a pattern, name -> attributes.
std::map<String, int> Search(const String& pattern, int attr) {
  std::map<String, int> found;
  TSearchRec rec;
  // Keys by name, so the order entries come in does not matter; a pattern with no match yields an
  // empty map.
  for (int result = FindFirst(pattern, attr, rec); result == 0; result = FindNext(rec)) found[rec.Name] = rec.Attr;
  FindClose(rec);
  return found;
}

}  // namespace

// The path keeps its trailing slash while the dir drops it except at the root; the extension
// starts at the last dot of the name only, so a dot in a folder name does not count and ".bashrc"
// is all extension.
TEST(FileSystem, PathPartsTable) {
  const PathCase cases[] = {
      {"/games/rFactor/GameData/x.RFM", "/games/rFactor/GameData/", "/games/rFactor/GameData", "x.RFM", ".RFM"},
      {"/games/rFactor/", "/games/rFactor/", "/games/rFactor", "", ""},
      {"/config.ini", "/", "/", "config.ini", ".ini"},
      {"name.tar.gz", "", "", "name.tar.gz", ".gz"},
      {"dir.d/noext", "dir.d/", "dir.d", "noext", ""},
      {".bashrc", "", "", ".bashrc", ".bashrc"},
      {"", "", "", "", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ExtractFilePath(c.input), c.path);
    EXPECT_EQ(ExtractFileDir(c.input), c.dir);
    EXPECT_EQ(ExtractFileName(c.input), c.name);
    EXPECT_EQ(ExtractFileExt(c.input), c.ext);
  }
  // ChangeFileExt replaces an existing extension, adds one when there is none, and an empty one
  // strips it.
  EXPECT_EQ(ChangeFileExt("dir.d/player.PLR", ".bak"), "dir.d/player.bak");
  EXPECT_EQ(ChangeFileExt("dir.d/player", ".bak"), "dir.d/player.bak");
  EXPECT_EQ(ChangeFileExt("a.rfm", ""), "a");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  // An empty path becomes the root, and the root keeps its slash when excluding.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  // Paths here have no drive, so the drive part is always empty.
  EXPECT_EQ(ExtractFileDrive("/a/b"), "");
}

TEST(FileSystem, ExpandAndRelativePaths) {
  // "." and doubled slashes drop out and ".." removes the folder before it; ".." at the root stays
  // at the root, a trailing slash is kept, and a relative name is joined to the current folder.
  EXPECT_EQ(ExpandFileName("/a/./b//c/../d"), "/a/b/d");
  EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
  EXPECT_EQ(ExpandFileName("/.."), "/");
  EXPECT_EQ(ExpandFileName(""), "");
  EXPECT_EQ(ExpandFileName("x.ini"), GetCurrentDir() + "/x.ini");

  // The base counts only up to its last slash, so "/a/b/base.ini" acts as "/a/b/"; a relative
  // destination comes back unchanged.
  EXPECT_EQ(ExtractRelativePath("/a/b/", "/a/c/f.txt"), "../c/f.txt");
  EXPECT_EQ(ExtractRelativePath("/a/b/base.ini", "/a/b/sub/f.txt"), "sub/f.txt");
  EXPECT_EQ(ExtractRelativePath("/a/", "rel/f.txt"), "rel/f.txt");
}

TEST(FileSystem, FilesAndFoldersAnswerFalseOnFailure) {
  testing_support::TempDir dir;
  const String file = dir.Write("f.txt", "12345");
  EXPECT_TRUE(FileExists(file));
  // Each check answers false for the other kind of entry.
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_EQ(GetFileSize(file), 5);
  EXPECT_EQ(GetFileSize(dir.File("none")), -1);

  // CreateDir makes a single level and fails when it exists or its parent is missing;
  // ForceDirectories makes every level, accepts a trailing slash and succeeds when the folder
  // exists.
  EXPECT_TRUE(CreateDir(dir.File("one")));
  EXPECT_FALSE(CreateDir(dir.File("one")));
  EXPECT_FALSE(CreateDir(dir.File("x/y")));
  EXPECT_TRUE(ForceDirectories(dir.File("x/y/z/")));
  EXPECT_TRUE(DirectoryExists(dir.File("x/y/z")));
  EXPECT_TRUE(ForceDirectories(dir.File("x/y")));
  EXPECT_FALSE(ForceDirectories(""));
  // A file in the way of the path makes ForceDirectories fail.
  EXPECT_FALSE(ForceDirectories(file + "/sub"));

  EXPECT_FALSE(RemoveDir(dir.File("x")));  // not empty
  // DeleteFile refuses folders; RemoveDir is needed for them.
  EXPECT_FALSE(DeleteFile(dir.File("one")));  // a folder
  EXPECT_TRUE(RemoveDir(dir.File("one")));

  dir.Write("g.txt", "other");
  EXPECT_FALSE(RenameFile(file, dir.File("g.txt")));  // never replaces
  EXPECT_EQ(dir.Read("g.txt"), "other");
  EXPECT_TRUE(RenameFile(file, dir.File("h.txt")));
  // Renaming a folder carries its whole tree along.
  EXPECT_TRUE(RenameFile(dir.File("x"), dir.File("x2")));
  EXPECT_TRUE(DirectoryExists(dir.File("x2/y/z")));
  EXPECT_TRUE(DeleteFile(dir.File("h.txt")));
  EXPECT_FALSE(DeleteFile(dir.File("h.txt")));

  // The current folder is saved so ChDir can put it back for later tests.
  const String before = GetCurrentDir();
  EXPECT_TRUE(SetCurrentDir(dir.Path()));
  EXPECT_TRUE(FileExists("g.txt"));
  // SetCurrentDir reports a missing folder with false, ChDir with EInOutError.
  EXPECT_FALSE(SetCurrentDir(dir.File("none")));
  EXPECT_THROW(ChDir(dir.File("none")), EInOutError);
  ChDir(before);
  EXPECT_EQ(GetCurrentDir(), before);
}

TEST(FileSystem, FindFirstMasksAttributesAndDotEntries) {
  testing_support::TempDir dir;
  dir.Write("Mod.RFM", "x");
  dir.Write("other.rfm", "xy");
  dir.Write("noext", "");
  dir.Write("readme.txt", "");
  dir.Write("Folder.RFM/inner", "");
  // Removing every write permission makes the entry report faReadOnly.
  chmod(dir.File("readme.txt").c_str(), 0444);

  using Found = std::map<String, int>;
  // Wildcards match names without regard to case; faAnyFile also returns folders.
  EXPECT_EQ(Search(dir.File("*.rfm"), faAnyFile), (Found{{"Mod.RFM", faArchive}, {"other.rfm", faArchive}, {"Folder.RFM", faDirectory}}));
  // A mask of 0 still returns plain files but leaves folders out.
  EXPECT_EQ(Search(dir.File("*.RFM"), 0), (Found{{"Mod.RFM", faArchive}, {"other.rfm", faArchive}}));
  EXPECT_EQ(Search(dir.File("?od.*"), faAnyFile), (Found{{"Mod.RFM", faArchive}}));
  EXPECT_EQ(Search(dir.File("README.TXT"), faAnyFile), (Found{{"readme.txt", faArchive | faReadOnly}}));

  // "*.*" also matches names without a dot, so it finds the same entries as "*".
  const Found all = Search(dir.File("*.*"), faAnyFile);
  EXPECT_EQ(all.size(), 7u);  // five entries, "." and ".."
  EXPECT_EQ(all.at("."), faDirectory);
  EXPECT_EQ(all.at(".."), faDirectory);
  EXPECT_EQ(all.count("noext"), 1u);
  EXPECT_EQ(Search(dir.File("*"), faAnyFile), all);
  // Asking for faArchive alone leaves out the folder and both dot entries, leaving the four plain
  // files.
  EXPECT_EQ(Search(dir.File("*"), faArchive).size(), 4u);

  TSearchRec rec;
  // A pattern that matches nothing and a folder that does not exist give different codes.
  EXPECT_EQ(FindFirst(dir.File("*.zip"), faAnyFile, rec), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirst(dir.File("none/*.*"), faAnyFile, rec), ERROR_PATH_NOT_FOUND);
  ASSERT_EQ(FindFirst(dir.File("other.rfm"), faAnyFile, rec), 0);
  EXPECT_EQ(rec.Size, 2);
  // The Windows-style find data carries the same size as Size.
  EXPECT_EQ(rec.FindData.nFileSizeLow, 2u);
  EXPECT_EQ(rec.Time, FileAge(dir.File("other.rfm")));
  // An exact name matches once, so the next call reports no more files.
  EXPECT_EQ(FindNext(rec), ERROR_NO_MORE_FILES);
  FindClose(rec);
}

// A plain file reads as faArchive, a folder as faDirectory, a missing name as -1; faReadOnly
// follows the write permission both ways.
TEST(FileSystem, AttributesFollowTheWritePermission) {
  testing_support::TempDir dir;
  const String file = dir.Write("f", "");
  EXPECT_EQ(FileGetAttr(file), faArchive);
  EXPECT_EQ(FileGetAttr(dir.Path()), faDirectory);
  EXPECT_EQ(FileGetAttr(dir.File("none")), -1);
  EXPECT_EQ(FileSetAttr(file, faArchive | faReadOnly), 0);
  EXPECT_EQ(FileGetAttr(file), faArchive | faReadOnly);
  EXPECT_EQ(FileSetAttr(file, faArchive), 0);
  EXPECT_EQ(FileGetAttr(file), faArchive);
  EXPECT_NE(FileSetAttr(dir.File("none"), 0), 0);
}

TEST(FileSystem, ClearingExecuteLeavesTheOtherPermissions) {
  testing_support::TempDir dir;
  const String file = dir.Write("setup.exe", "MZ");
  // 0754 gives execute to owner and group; clearing it must leave 0644, so only execute bits
  // change.
  ASSERT_EQ(::chmod(file.c_str(), 0754), 0);
  EXPECT_EQ(FileClearExecute(file), 0);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file-type bits from st_mode and keeps permission and special bits.
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  EXPECT_NE(FileClearExecute(dir.File("none")), 0);
}

TEST(FileSystem, LastWriteTimesRoundTrip) {
  testing_support::TempDir dir;
  const String file = dir.Write("f", "");
  // Includes 250 milliseconds to see what each way of reading the time keeps.
  const TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
  ASSERT_TRUE(FileSetLastWriteTime(file, when));
  TDateTime back = 0;
  ASSERT_TRUE(FileGetLastWriteTime(file, back));
  // TDateTime counts days, so 0.001 / 86400 allows one millisecond.
  EXPECT_NEAR(back, when, 0.001 / 86400);
  // FileAge keeps whole seconds only, so the milliseconds are dropped on the way back.
  EXPECT_EQ(FileDateToDateTime(FileAge(file)), EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 0));

  ASSERT_TRUE(FileSetUnixTime(file, 1000000000));
  std::int64_t seconds = 0;
  ASSERT_TRUE(FileGetUnixTime(file, seconds));
  EXPECT_EQ(seconds, 1000000000);
  // UnixToFileTime and FileTimeToUnix undo each other for whole seconds.
  EXPECT_EQ(FileTimeToUnix(UnixToFileTime(seconds)), seconds);
  EXPECT_EQ(UnixToFileTime(0).dwHighDateTime, 0x019DB1DEu);  // 1970 in 100-ns steps since 1601
  EXPECT_EQ(UnixToFileTime(0).dwLowDateTime, 0xD53E8000u);

  // A whole-second time survives the file-date round trip exactly.
  EXPECT_EQ(FileSetDate(file, DateTimeToFileDate(EncodeDate(2001, 5, 6) + EncodeTime(7, 8, 10, 0))), 0);
  EXPECT_EQ(FileDateToDateTime(FileAge(file)), EncodeDate(2001, 5, 6) + EncodeTime(7, 8, 10, 0));
  // Missing files fail in each form: -1, false and a nonzero code.
  EXPECT_EQ(FileAge(dir.File("none")), -1);
  EXPECT_FALSE(FileSetLastWriteTime(dir.File("none"), when));
  EXPECT_NE(FileSetDate(dir.File("none"), FileAge(file)), 0);
}

TEST(FileSystem, CopyFileKeepsTimeAndHonoursFailIfExists) {
  testing_support::TempDir dir;
  const String src = dir.Write("src.ini", "content");
  ASSERT_TRUE(FileSetUnixTime(src, 1234567890));
  const String dst = dir.Write("dst.ini", "old");

  // With FailIfExists true the existing target is left untouched; with false it is overwritten and
  // gets the source's modification time.
  EXPECT_FALSE(CopyFile(src, dst, true));
  EXPECT_EQ(dir.Read("dst.ini"), "old");
  EXPECT_TRUE(CopyFile(src, dst, false));
  EXPECT_EQ(dir.Read("dst.ini"), "content");
  std::int64_t seconds = 0;
  ASSERT_TRUE(FileGetUnixTime(dst, seconds));
  EXPECT_EQ(seconds, 1234567890);

  EXPECT_TRUE(CopyFile(src, dir.File("new.ini"), true));
  // A missing source, a missing target folder and a folder as source all fail.
  EXPECT_FALSE(CopyFile(dir.File("none"), dir.File("x"), false));
  EXPECT_FALSE(CopyFile(src, dir.File("no/folder/x"), false));
  EXPECT_FALSE(CopyFile(dir.Path(), dir.File("x"), false));
}

TEST(FileSystem, TemporaryFiles) {
  EXPECT_EQ(GetTempPath().back(), '/');
  testing_support::TempDir dir;
  // Two calls with one prefix give different names, each starting with the prefix and ending in
  // ".tmp"; the size of 0 shows the file was created.
  const String first = GetTempFileName(dir.Path(), "FC");
  const String second = GetTempFileName(dir.Path(), "FC");
  EXPECT_NE(first, second);
  EXPECT_EQ(ExtractFileName(first).substr(0, 2), "FC");
  EXPECT_EQ(ExtractFileExt(first), ".tmp");
  EXPECT_EQ(GetFileSize(first), 0);
  // A folder that does not exist gives an empty name.
  EXPECT_EQ(GetTempFileName(dir.File("none"), "FC"), "");
  EXPECT_GT(DiskFreeBytes(dir.Path()), 0);
}

// FindFirst and the listing that reads no status for plain entries tell
// folders from files alike: a link counts as what it leads to, one that leads
// nowhere as a file, and FindFirst marks links.
TEST(FileSystem, ListingsTellFoldersFromFilesThroughLinks) {
  testing_support::TempDir dir;
  dir.Write("real/file.txt", "x");
  dir.Write("plain.txt", "x");
  // Link targets are relative, so they resolve against the link's own folder.
  ASSERT_EQ(symlink("real", dir.File("folderlink").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", dir.File("filelink").c_str()), 0);
  ASSERT_EQ(symlink("gone", dir.File("brokenlink").c_str()), 0);
  const struct {
    const char* Name;
    bool Folder;
    bool Link;
  } cases[] = {{".", true, false},         {"..", true, false},       {"real", true, false},
               {"plain.txt", false, false}, {"folderlink", true, true}, {"filelink", false, true},
               {"brokenlink", false, true}};

  const std::map<String, int> attributes = Search(dir.File("*"), faAnyFile);
  std::map<String, bool> listed;
  // ListDirectory includes "." and "..", which is why both maps must hold all seven cases.
  for (const TDirectoryEntry& entry : ListDirectory(dir.Path())) listed[entry.Name] = entry.IsFolder;
  ASSERT_EQ(attributes.size(), std::size(cases));
  ASSERT_EQ(listed.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(listed.at(c.Name), c.Folder);
    // Only the folder, file and link bits are compared, so bits like faReadOnly do not matter
    // here.
    EXPECT_EQ(attributes.at(c.Name) & (faDirectory | faArchive | faSymLink),
              (c.Folder ? faDirectory : faArchive) | (c.Link ? faSymLink : 0));
    EXPECT_EQ(IsSymbolicLink(dir.File(c.Name)), c.Link);
  }
  // A missing folder lists as empty rather than failing.
  EXPECT_TRUE(ListDirectory(dir.File("none/")).empty());
}

TEST(FileSystem, SameFileFollowsLinksAndOtherSpellings) {
  testing_support::TempDir dir;
  const String file = dir.Write("real/file.txt", "x");
  const String twin = dir.Write("real/twin.txt", "x");
  ASSERT_EQ(symlink("real/file.txt", dir.File("link").c_str()), 0);
  EXPECT_TRUE(SameFile(file, dir.File("link")));
  EXPECT_TRUE(SameFile(file, dir.File("real/../real/./file.txt")));
  // SameFile compares the files themselves, not their contents or spellings.
  EXPECT_FALSE(SameFile(file, twin));  // the same bytes, another file
  EXPECT_FALSE(SameFile(file, dir.File("none")));
  // A missing file never matches, not even its own name.
  EXPECT_FALSE(SameFile(dir.File("none"), dir.File("none")));
}

namespace {

using testing_support::MachineMemory;
using testing_support::SparseFile;

std::vector<String> LinesOf(const String& FileName, std::size_t MaxLength, std::size_t StopAfter = 1000) {
  TFileStream file(FileName, fmOpenRead);
  std::vector<String> lines;
  ReadFileLines(file, MaxLength, [&](const String& Line) {
    lines.push_back(Line);
    // Visit returning false stops the reading; e.g. with StopAfter 2, after "a" the size is 1 and
    // reading goes on, after "b" it is 2 and reading stops.
    return lines.size() < StopAfter;
  });
  return lines;
}

}  // namespace

// Lines come without their ends, whatever the ends (a CR LF split between
// two of the reader's blocks too); a line longer than the limit is passed
// over, and Visit stops the reading.
TEST(FileSystem, FileLinesComeWithoutTheirEndsAndWithoutOverlongOnes) {
  testing_support::TempDir dir;
  const String block(65535, 'x');
  const struct {
    String Text;
    std::size_t MaxLength;
    std::vector<String> Lines;
  } cases[] = {
      {"a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
      {"\r\n\r\n\n", 10, {"", "", ""}},
      {"", 10, {}},
      {"short\n" + String(11, 'y') + "\nnext\n" + String(11, 'z'), 10, {"short", "next"}},
      {"exactly ten\n", 11, {"exactly ten"}},
      {block + "\r\nafter", 70000, {block, "after"}},
      {block + "\r\r\nafter", 70000, {block, "", "after"}},
      {String(70000, 'w') + "\nafter", 100, {"after"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinesOf(dir.Write("lines.txt", c.Text), c.MaxLength), c.Lines) << c.Text.substr(0, 30);
  }
  dir.Write("lines.txt", "a\nb\nc\n");
  // Reading stops after two lines though a third is in the file.
  EXPECT_EQ(LinesOf(dir.File("lines.txt"), 10, 2), (std::vector<String>{"a", "b"}));
}

// A line as long as a sparse file larger than the machine's memory, most of
// it hole, is passed over in little memory, its hole not read: the lines
// around it come.
TEST(FileSystem, AnOverlongLineOfASparseFileIsSkippedUnread) {
  testing_support::TempDir dir;
  // Twice the machine's memory, so buffering the long line could not succeed.
  const std::int64_t size = 2 * MachineMemory();
  // Only the first six and last six bytes hold text; everything between is hole and forms one
  // overlong line.
  const String file = SparseFile(dir.File("huge.rfm"), size, {{0, "first\n"}, {size - 6, "\nlast\n"}});
  EXPECT_EQ(LinesOf(file, 64 * 1024), (std::vector<String>{"first", "last"}));
}
