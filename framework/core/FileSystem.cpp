/*
 * Implements paths, files, folders, attributes, times and folder searches on POSIX system calls.
 * Path functions work on text alone, splitting on PathDelim through SplitPath and LastDelimiter.
 * File queries go through StatFile, which follows links, and AttributesOf turns a stat result into
 * fa* attributes. Times pass between timespec, TDateTime, packed DOS dates and 100-nanosecond
 * ticks. A search keeps its open directory and mask in a TSearchState shared through
 * TSearchRec::FindHandle: FindFirst creates it and reads the first match through FindNext, and
 * FindClose releases it, the destructor closing the directory.
 */
#include "framework/core/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"

namespace {

// TimespecToDateTime divides by this to turn nanoseconds into the fraction of a day it adds to a
// TDateTime.
constexpr double kSecondsPerDay = 86400.0;
// Seconds between 1601-01-01 and 1970-01-01, the two epochs of file times.
constexpr std::int64_t kFileTimeEpochOffset = 11644473600LL;

// String::npos when the text holds no delimiter, which callers take as "no folder part".
size_t LastDelimiter(const String& s) { return s.rfind(PathDelim); }

// Empty parts are dropped, so "/a//b/" gives {"a", "b"} and "" gives nothing; the loop runs until
// start passes the end, which also handles a path without any delimiter.
std::vector<String> SplitPath(const String& path) {
  std::vector<String> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find(PathDelim, start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// An empty name fails without a system call; stat follows links, so a broken link counts as
// missing.
bool StatFile(const String& name, struct stat& info) { return !name.empty() && ::stat(name.c_str(), &info) == 0; }

// Only the owner's write bit decides faReadOnly; group and other bits play no part.
int AttributesOf(const struct stat& info) {
  int attr = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
  if (!(info.st_mode & S_IWUSR)) attr |= faReadOnly;
  return attr;
}

// The access time is marked UTIME_OMIT so only the modification time changes; flags 0 means a
// link's target is touched, not the link.
bool SetWriteTime(const String& fileName, std::int64_t seconds, long nanoseconds) {
  struct timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = nanoseconds;
  return !fileName.empty() && ::utimensat(AT_FDCWD, fileName.c_str(), times, 0) == 0;
}

// For example, tv_nsec 500000000 adds 0.5 / 86400 of a day to the whole-second value.
TDateTime TimespecToDateTime(const struct timespec& t) {
  return UnixToDateTime(t.tv_sec) + t.tv_nsec / 1e9 / kSecondsPerDay;
}

// A copy gets its source's permissions and last-write time.
bool TakeModeAndWriteTime(const String& fileName, const struct stat& source) {
  ::chmod(fileName.c_str(), source.st_mode & 07777);
  // The answer is whether the last-write time could be set.
  return SetWriteTime(fileName, source.st_mtim.tv_sec, source.st_mtim.tv_nsec);
}

// Only ASCII letters fold; any other byte must match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "*" any run of characters, "?" one character; letters without regard to case.
bool MatchesWildcards(const String& name, const String& mask) {
  // starMask is the last "*" seen and starName where its match began; on a mismatch the star
  // absorbs one more name character and matching resumes after it. "ab.txt" against "*.txt": "a"
  // and "b" fail against "." and are absorbed, then ".txt" matches.
  size_t n = 0, m = 0, starMask = String::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != String::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// As on Windows, a mask ending in ".*" also matches names without an
// extension, so "*.*" matches every name.
bool MatchesFileMask(const String& name, const String& mask) {
  // "readme" fails "*.*" directly (no dot) but matches the shortened mask "*"; "a.b" matches "*.*"
  // at once.
  if (MatchesWildcards(name, mask)) return true;
  return mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
         MatchesWildcards(name, mask.substr(0, mask.size() - 2));
}

}  // namespace

// Owns the open directory; the destructor closes it when the last TSearchRec sharing this state
// lets go, so copies of a search record share one directory position.
struct TSearchState {
  DIR* dir = nullptr;
  String mask;
  ~TSearchState() {
    if (dir) ::closedir(dir);
  }
};

// ---------------------------------------------------------------------------
// Path text

String IncludeTrailingPathDelimiter(const String& S) {
  // An empty string becomes "/"; "a/" is answered unchanged.
  return (!S.empty() && S.back() == PathDelim) ? S : S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
  // Only one delimiter goes: "a//" becomes "a/".
  return (S.size() > 1 && S.back() == PathDelim) ? S.substr(0, S.size() - 1) : S;
}

// "/a/b.txt" gives "/a/"; "b.txt" gives "".
String ExtractFilePath(const String& FileName) {
  const size_t slash = LastDelimiter(FileName);
  return slash == String::npos ? String() : FileName.substr(0, slash + 1);
}

// "/a/b.txt" gives "/a"; "/x" gives "/", since the root keeps its delimiter.
String ExtractFileDir(const String& FileName) { return ExcludeTrailingPathDelimiter(ExtractFilePath(FileName)); }

String ExtractFileName(const String& FileName) {
  const size_t slash = LastDelimiter(FileName);
  return slash == String::npos ? FileName : FileName.substr(slash + 1);
}

// The dot is searched in the file name only, so "/a.d/b" has no extension; "x.tar.gz" gives ".gz"
// and ".bashrc" gives ".bashrc".
String ExtractFileExt(const String& FileName) {
  const String name = ExtractFileName(FileName);
  const size_t dot = name.rfind('.');
  return dot == String::npos ? String() : name.substr(dot);
}

// "a/b.txt" with ".md" gives "a/b.md"; a name without extension simply gets Extension appended.
String ChangeFileExt(const String& FileName, const String& Extension) {
  const size_t extensionLength = ExtractFileExt(FileName).size();
  return FileName.substr(0, FileName.size() - extensionLength) + Extension;
}

String ExtractFileDrive(const String&) { return String(); }

// When the current folder cannot be read, GetCurrentDir answers "" and a relative name is rooted
// at "/".
String ExpandFileName(const String& FileName) {
  if (FileName.empty()) return String();
  const String full = FileName.front() == PathDelim ? FileName : IncludeTrailingPathDelimiter(GetCurrentDir()) + FileName;
  std::vector<String> kept;
  for (const String& part : SplitPath(full)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." above the root is dropped, so "/../x" becomes "/x".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  String result;
  for (const String& part : kept) result += PathDelim + part;
  // With current folder "/home/u", "../x/./y/" gives "/home/x/y/"; a path resolving to nothing,
  // such as "/..", gives "/".
  if (result.empty() || FileName.back() == PathDelim) result += PathDelim;
  return result;
}

// Base "/a/b/f.txt" and dest "/a/c/g.txt": parts {a,b} and {a,c} share one, giving "../" + "c/" +
// "g.txt". Parts compare as exact text, with case.
String ExtractRelativePath(const String& BaseName, const String& DestName) {
  const String basePath = ExtractFilePath(BaseName);
  const String destPath = ExtractFilePath(DestName);
  const bool baseAbsolute = !basePath.empty() && basePath.front() == PathDelim;
  const bool destAbsolute = !destPath.empty() && destPath.front() == PathDelim;
  // One absolute and one relative path have no common start, so DestName is answered unchanged.
  if (baseAbsolute != destAbsolute) return DestName;
  const std::vector<String> base = SplitPath(basePath);
  const std::vector<String> dest = SplitPath(destPath);
  size_t common = 0;
  while (common < base.size() && common < dest.size() && base[common] == dest[common]) ++common;
  String result;
  for (size_t i = common; i < base.size(); ++i) result += String("..") + PathDelim;
  for (size_t i = common; i < dest.size(); ++i) result += dest[i] + PathDelim;
  return result + ExtractFileName(DestName);
}

// ---------------------------------------------------------------------------
// Files and folders

bool FileExists(const String& FileName) {
  // True for anything that is not a folder, pipes and devices included; links are followed.
  struct stat info {};
  return StatFile(FileName, info) && !S_ISDIR(info.st_mode);
}

bool IsRegularFile(const String& FileName) {
  struct stat info {};
  return StatFile(FileName, info) && S_ISREG(info.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat info {};
  return StatFile(Directory, info) && S_ISDIR(info.st_mode);
}

// The process umask still narrows the 0777 mode.
bool CreateDir(const String& Dir) { return !Dir.empty() && ::mkdir(Dir.c_str(), 0777) == 0; }

// Recurses from the deepest missing folder upward: "a/b/c/" makes "a", then "a/b", then "a/b/c". A
// relative name stops at an empty parent; the parent != folder test keeps the recursion from
// repeating a level on itself.
bool ForceDirectories(const String& Dir) {
  const String folder = ExcludeTrailingPathDelimiter(Dir);
  if (folder.empty()) return false;
  if (DirectoryExists(folder)) return true;
  const String parent = ExtractFileDir(folder);
  if (!parent.empty() && parent != folder && !ForceDirectories(parent)) return false;
  // If mkdir fails because the folder appeared meanwhile, the second check still counts it as
  // success.
  return CreateDir(folder) || DirectoryExists(folder);
}

bool DeleteFile(const String& FileName) { return !FileName.empty() && ::unlink(FileName.c_str()) == 0; }

bool RemoveDir(const String& Dir) { return !Dir.empty() && ::rmdir(Dir.c_str()) == 0; }

// With RENAME_NOREPLACE the kernel refuses an existing NewName in the same call as the rename.
bool RenameFile(const String& OldName, const String& NewName) {
  if (OldName.empty() || NewName.empty()) return false;
  if (::renameat2(AT_FDCWD, OldName.c_str(), AT_FDCWD, NewName.c_str(), RENAME_NOREPLACE) == 0) return true;
  // File systems without the no-replace flag: look first, then rename.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info {};
  // lstat, so a link at NewName, even one leading nowhere, counts as taken.
  if (::lstat(NewName.c_str(), &info) == 0) return false;
  return ::rename(OldName.c_str(), NewName.c_str()) == 0;
}

String GetCurrentDir() {
  // getcwd with a null buffer allocates one of the needed size, released below with free; failure
  // gives "".
  char* folder = ::getcwd(nullptr, 0);
  if (!folder) return String();
  String result(folder);
  ::free(folder);
  return result;
}

bool SetCurrentDir(const String& Dir) { return !Dir.empty() && ::chdir(Dir.c_str()) == 0; }

void ChDir(const String& Dir) {
  if (!SetCurrentDir(Dir)) throw EInOutError("Cannot change directory to " + Dir);
}

bool IsSymbolicLink(const String& Path) {
  struct stat info {};
  return !Path.empty() && ::lstat(Path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Device and inode numbers identify the file, so two paths or links to one file compare equal.
bool SameFile(const String& A, const String& B) {
  struct stat a, b;
  return StatFile(A, a) && StatFile(B, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder answers its own st_size rather than -1.
std::int64_t GetFileSize(const String& FileName) {
  struct stat info {};
  return StatFile(FileName, info) ? static_cast<std::int64_t>(info.st_size) : -1;
}

std::int64_t DiskFreeBytes(const String& Path) {
  struct statvfs info {};
  if (Path.empty() || ::statvfs(Path.c_str(), &info) != 0) return -1;
  // Blocks free to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
  // 4096000.
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

bool CopyFile(const String& Src, const String& Dst, bool FailIfExists) {
  struct stat source {};
  // The source must exist and be no folder; FailIfExists also refuses a folder at Dst.
  if (!StatFile(Src, source) || S_ISDIR(source.st_mode)) return false;
  if (FailIfExists && (FileExists(Dst) || DirectoryExists(Dst))) return false;
  try {
    TFileStream from(Src, fmOpenRead | fmShareDenyNone);
    TSafeFileStream to(Dst);
    // A nonzero error from CopyOpenFile goes to RaiseCreateError before Commit is reached; any
    // Exception from opening, copying or committing answers false.
    if (const int error = CopyOpenFile(from, to)) RaiseCreateError(Dst, error);
    to.Commit();
  } catch (const Exception&) {
    return false;
  }
  // Permissions and time are applied after the commit, to the file now named Dst.
  return TakeModeAndWriteTime(Dst, source);
}

TFileFailure FileFailureOf(int Error) {
  // ENOSPC, EDQUOT and EFBIG set NoRoom; EACCES, for example, gives only its text.
  return {std::strerror(Error), Error == ENOSPC || Error == EDQUOT || Error == EFBIG};
}

bool CreateDir(const String& Dir, TFileFailure& Failure) {
  if (CreateDir(Dir)) return true;
  // An empty Dir fails without a system call, leaving errno unrelated, so ENOENT is reported
  // instead.
  Failure = FileFailureOf(Dir.empty() ? ENOENT : errno);
  return false;
}

TFileStamp FileStampOf(const THandleStream& File) {
  struct stat info {};
  // A failed fstat gives the default stamp, Size -1.
  if (::fstat(File.Handle(), &info) != 0) return {};
  return {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::int64_t DataAfter(int Handle, std::int64_t Offset) {
  // Besides answering, a successful SEEK_DATA moves the handle's position to the data found.
  const off_t data = ::lseek(Handle, Offset, SEEK_DATA);
  if (data >= 0) return data;
  // ENXIO means no data lies at or after Offset; any other error, such as a file system without
  // hole support, answers Offset.
  return errno == ENXIO ? -1 : Offset;
}

namespace {

// Moves the file's position past a hole that starts there; the end of the
// file when only a hole is left. Where the file system cannot tell holes, the
// position stays.
void SkipHole(THandleStream& File) {
  const off_t position = ::lseek(File.Handle(), 0, SEEK_CUR);
  if (position < 0) return;
  const std::int64_t data = DataAfter(File.Handle(), position);
  // Seeking to the end makes the next read short, which ends ReadFileLines' loop.
  if (data < 0) ::lseek(File.Handle(), 0, SEEK_END);
  else ::lseek(File.Handle(), data, SEEK_SET);
}

}  // namespace

// A line end split across blocks is handled by afterCR: a block ending "ab\r" gives "ab", and an
// LF opening the next block is dropped as part of that end.
void ReadFileLines(THandleStream& File, std::size_t MaxLength, const std::function<bool(const String& Line)>& Visit) {
  constexpr std::int64_t kBlock = 64 * 1024;
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlock);
  String line;
  bool tooLong = false;   // the line read so far is longer than MaxLength
  bool afterCR = false;   // a line ended with CR: an LF next is part of its end
  // count starts at kBlock so at least one read happens; a file whose size is a multiple of kBlock
  // ends on a zero-byte read.
  for (std::int64_t count = kBlock; count == kBlock;) {
    // Holes are skipped only inside an overlong line, whose bytes are thrown away anyway.
    if (tooLong) SkipHole(File);
    // A read that does not fill the block is the end of the file, so a
    // short file takes one read.
    count = File.ReadOnce(block.get(), kBlock);
    std::string_view rest(block.get(), static_cast<size_t>(count));
    if (afterCR && !rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
    afterCR = false;
    while (!rest.empty()) {
      const size_t end = rest.find_first_of("\r\n");
      const std::string_view text = rest.substr(0, end);
      // With MaxLength 4, "abc" held from the last block plus "de" makes 5, so the line is
      // dropped, and so are its later pieces until its line end.
      tooLong = tooLong || line.size() + text.size() > MaxLength;
      if (tooLong) line.clear();
      else line.append(text);
      // No line end left in this block: the partial line waits for the next one.
      if (end == std::string_view::npos) break;
      if (!tooLong && !Visit(line)) return;
      line.clear();
      tooLong = false;
      const bool cr = rest[end] == '\r';
      rest.remove_prefix(end + 1);
      afterCR = cr && rest.empty();
      if (cr && !rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
    }
  }
  // A last line without a line end is still visited; a file ending in a line end gives no extra
  // empty line.
  if (!tooLong && !line.empty()) Visit(line);
}

bool ReadFileContents(const String& FileName, TFileContents& Contents, std::int64_t MaxBytes) {
  String reason;
  const int fd = OpenFileForReading(FileName, reason);
  if (fd < 0) return false;
  struct stat info {};
  // A size already above MaxBytes fails as EFBIG before any byte is read.
  int error = ::fstat(fd, &info) != 0 ? errno : info.st_size > MaxBytes ? EFBIG : 0;
  String& bytes = Contents.Bytes;
  try {
    // Room for one byte more than the file holds: a read that does not fill
    // it is the end, so an unchanged file takes one read.
    bytes.resize(error == 0 ? static_cast<size_t>(info.st_size) + 1 : 0);
    size_t done = 0;
    while (error == 0) {
      // A full buffer means the file grew since fstat, so it grows by 64 KiB and reading goes on.
      if (done == bytes.size()) bytes.resize(done + 64 * 1024);
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n >= 0) done += static_cast<size_t>(n);
      // A file of MaxBytes at fstat gets MaxBytes + 1 bytes of room, so one extra byte read is
      // enough to fail it.
      if (static_cast<std::int64_t>(done) > MaxBytes) error = EFBIG;
      // A 10-byte file gets an 11-byte buffer; read answers 10, the buffer is not full, and the
      // loop ends.
      if (n >= 0 && done < bytes.size()) break;
    }
    bytes.resize(error == 0 ? done : 0);
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  ::close(fd);
  if (error != 0) bytes.clear();
  return error == 0;
}

String GetTempPath() {
  const char* folder = ::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return IncludeTrailingPathDelimiter(folder && *folder ? String(folder) : String("/tmp"));
}

String GetTempFileName(const String& Dir, const String& Prefix) {
  String pattern = IncludeTrailingPathDelimiter(Dir) + Prefix + "XXXXXX.tmp";
  // The suffix length 4 keeps ".tmp" fixed while the six X are replaced; mkstemps creates the
  // file, so the name is taken before it is answered, and the caller must delete it.
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return String();
  ::close(fd);
  return pattern;
}

// ---------------------------------------------------------------------------
// Attributes

int FileGetAttr(const String& FileName) {
  struct stat info {};
  return StatFile(FileName, info) ? AttributesOf(info) : -1;
}

int FileSetAttr(const String& FileName, int Attr) {
  struct stat info {};
  if (!StatFile(FileName, info)) return errno;
  const mode_t permissions = info.st_mode & 07777;
  // 0664 with faReadOnly gives 0444; 0444 without it gives 0644, leaving group and other write
  // bits off. Other Attr bits are ignored.
  const mode_t wanted = (Attr & faReadOnly) ? (permissions & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (permissions | S_IWUSR);
  return ::chmod(FileName.c_str(), wanted) == 0 ? 0 : errno;
}

int FileClearExecute(const String& FileName) {
  struct stat info {};
  if (!StatFile(FileName, info)) return errno;
  // 0755 becomes 0644; the setuid, setgid and sticky bits are kept.
  return ::chmod(FileName.c_str(), info.st_mode & 07777 & ~(S_IXUSR | S_IXGRP | S_IXOTH)) == 0 ? 0 : errno;
}

// ---------------------------------------------------------------------------
// Times

bool FileGetLastWriteTime(const String& FileName, TDateTime& Value) {
  struct stat info {};
  if (!StatFile(FileName, info)) return false;
  Value = TimespecToDateTime(info.st_mtim);
  return true;
}

bool FileSetLastWriteTime(const String& FileName, TDateTime Value) {
  int hour, minute, second, ms;
  DecodeTime(Value, hour, minute, second, ms);
  // The milliseconds DecodeTime finds become the nanosecond part, so precision is one millisecond.
  return SetWriteTime(FileName, DateTimeToUnix(Value), ms * 1000000L);
}

bool FileGetUnixTime(const String& FileName, std::int64_t& Seconds) {
  struct stat info {};
  if (!StatFile(FileName, info)) return false;
  Seconds = info.st_mtim.tv_sec;
  return true;
}

bool FileSetUnixTime(const String& FileName, std::int64_t Seconds) { return SetWriteTime(FileName, Seconds, 0); }

// The packed value's bit pattern passes through the int cast unchanged, in both directions.
int DateTimeToFileDate(TDateTime Value) { return static_cast<int>(DateTimeToDosDateTime(Value)); }

TDateTime FileDateToDateTime(int FileDate) { return DosDateTimeToDateTime(static_cast<std::uint32_t>(FileDate)); }

int FileAge(const String& FileName) {
  TDateTime age = 0;
  return FileGetLastWriteTime(FileName, age) ? DateTimeToFileDate(age) : -1;
}

bool FileAge(const String& FileName, TDateTime& FileDateTime) { return FileGetLastWriteTime(FileName, FileDateTime); }

int FileSetDate(const String& FileName, int Age) {
  return FileSetLastWriteTime(FileName, FileDateToDateTime(Age)) ? 0 : errno;
}

TFileTime UnixToFileTime(std::int64_t Seconds, std::int64_t Nanoseconds) {
  const std::uint64_t ticks =
      static_cast<std::uint64_t>((Seconds + kFileTimeEpochOffset) * 10000000LL + Nanoseconds / 100);
  return TFileTime{static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu), static_cast<std::uint32_t>(ticks >> 32)};
}

std::int64_t FileTimeToUnix(const TFileTime& Value) {
  const std::uint64_t ticks = (static_cast<std::uint64_t>(Value.dwHighDateTime) << 32) | Value.dwLowDateTime;
  // The sub-second part is dropped; whole seconds come back as UnixToFileTime put them in.
  return static_cast<std::int64_t>(ticks / 10000000ULL) - kFileTimeEpochOffset;
}

// ---------------------------------------------------------------------------
// Searching

namespace {

void FillSearchRec(const String& name, const struct stat& info, TSearchRec& F) {
  F.Name = name;
  F.Size = info.st_size;
  F.Attr = AttributesOf(info);
  F.Time = DateTimeToFileDate(TimespecToDateTime(info.st_mtim));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  F.FindData.dwFileAttributes = static_cast<std::uint32_t>(F.Attr);
  F.FindData.ftCreationTime = UnixToFileTime(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
  F.FindData.ftLastAccessTime = UnixToFileTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
  F.FindData.ftLastWriteTime = UnixToFileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  // A 5368709120-byte file gives high half 1 and low half 1073741824.
  F.FindData.nFileSizeHigh = static_cast<std::uint32_t>(size >> 32);
  F.FindData.nFileSizeLow = static_cast<std::uint32_t>(size & 0xFFFFFFFFu);
  F.FindData.cFileName = name;
}

}  // namespace

int FindFirst(const String& Path, int Attr, TSearchRec& F) {
  // A search already held in F is released first.
  FindClose(F);
  const String folder = ExtractFilePath(Path);
  auto state = std::make_shared<TSearchState>();
  state->dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!state->dir) return ERROR_PATH_NOT_FOUND;
  // A Path ending with the delimiter leaves an empty mask, which no entry name matches.
  state->mask = ExtractFileName(Path);
  // Attr faAnyFile excludes nothing; Attr 0 excludes 0x1E. AttributesOf only yields faDirectory,
  // faArchive and faReadOnly, so of these bits only faDirectory can skip an entry.
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  F.FindHandle = state;
  const int result = FindNext(F);
  // On failure F holds no search, so a later FindNext answers ERROR_NO_MORE_FILES.
  if (result != 0) FindClose(F);
  return result == 0 ? 0 : ERROR_FILE_NOT_FOUND;
}

int FindNext(TSearchRec& F) {
  if (!F.FindHandle || !F.FindHandle->dir) return ERROR_NO_MORE_FILES;
  TSearchState& state = *F.FindHandle;
  const int folder = ::dirfd(state.dir);
  while (const struct dirent* entry = ::readdir(state.dir)) {
    const String name = entry->d_name;
    if (!MatchesFileMask(name, state.mask)) continue;
    struct stat info {};
    // fstatat relative to the searched folder's descriptor resolves names there, not in the
    // current folder; an entry gone since readdir is skipped.
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool link = S_ISLNK(info.st_mode);
    // A link counts as what it leads to; one that leads nowhere is listed as
    // itself.
    struct stat target {};
    if (link && ::fstatat(folder, entry->d_name, &target, 0) == 0) info = target;
    if (AttributesOf(info) & F.ExcludeAttr) continue;
    FillSearchRec(name, info, F);
    if (link) {
      F.Attr |= faSymLink;
      F.FindData.dwFileAttributes |= faSymLink;
    }
    return 0;
  }
  return ERROR_NO_MORE_FILES;
}

std::vector<TDirectoryEntry> ListDirectory(const String& Folder) {
  std::vector<TDirectoryEntry> entries;
  DIR* dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (!dir) return entries;
  const int folder = ::dirfd(dir);
  while (const struct dirent* entry = ::readdir(dir)) {
    // d_type answers without a system call on most entries; only links and file systems reporting
    // DT_UNKNOWN need fstatat.
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(folder, entry->d_name, &info, 0) == 0)
        isFolder = S_ISDIR(info.st_mode);
      else if (entry->d_type == DT_UNKNOWN && ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        continue;  // gone since the folder was read
    }
    entries.push_back({entry->d_name, isFolder});
  }
  ::closedir(dir);
  return entries;
}

// Drops F's share of the search; the directory closes when no record shares it. On an F without a
// search this does nothing.
void FindClose(TSearchRec& F) { F.FindHandle.reset(); }
