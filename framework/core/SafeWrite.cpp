#include "framework/core/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "framework/core/FileSystem.h"

namespace {

// Links followed before a path counts as a loop (as the kernel's own limit).
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(const String& fileName, int error) { RaiseCreateError(fileName, error); }

// The error of the call that failed just now; a write that wrote nothing
// without saying why counts as an I/O error.
int LastError() { return errno != 0 ? errno : EIO; }

bool WriteAll(int fd, const String& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

String FolderOf(const String& path) {
  const auto slash = path.rfind('/');
  return slash == String::npos ? String("./") : path.substr(0, slash + 1);
}

// The file FileName stands for: a symbolic link is followed, link by link, to
// what it points at, so that the link stays and its target gets the bytes.
String ResolvedTarget(const String& FileName) {
  String path = FileName;
  for (int links = 0; links < kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    String target(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size < 0) Fail(FileName, errno);
    if (static_cast<size_t>(size) == target.size()) Fail(FileName, ENAMETOOLONG);
    target.resize(static_cast<size_t>(size));
    path = target.front() == '/' ? target : FolderOf(path) + target;
  }
  Fail(FileName, ELOOP);
}

// A new file of a fresh name in Folder (relative to the folder handle Base,
// or the current folder for AT_FDCWD), created with Mode less the umask,
// which the system applies itself: the process-wide umask is never changed,
// as other threads may create files meanwhile. Answers -1 with errno set on
// failure.
int CreateTemporary(int base, const String& folder, mode_t mode, String& name) {
  thread_local std::mt19937_64 random{std::random_device()()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    name = folder + ".vornaxis-write-" + suffix;
    const int fd = ::openat(base, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Renames From to To, both relative to the folder handle Base, unless To
// exists.
bool RenameNew(int base, const String& from, const String& to) {
  if (::renameat2(base, from.c_str(), base, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // File systems without the no-replace flag: look first, then rename.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info {};
  if (::fstatat(base, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::renameat(base, from.c_str(), base, to.c_str()) == 0;
}

// Puts the folder's new entry on the disk, so that the renamed file is there
// after a power cut. A folder that cannot be opened for reading, or a file
// system that cannot flush folders, is left as it is; an I/O error answers
// its code.
int FlushFolder(const String& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

// The process's umask as the system reports it, -1 when it does not: asking
// through umask() would change it for a moment under the other threads.
int ReportedUmask() {
  TFileContents status;
  if (!ReadFileContents("/proc/self/status", status, ReadBound::SystemFile)) return -1;
  const size_t line = status.Bytes.find("\nUmask:");
  if (line == String::npos) return -1;
  return static_cast<int>(std::strtol(status.Bytes.c_str() + line + 7, nullptr, 8));
}

}  // namespace

TSafeFileStream::TSafeFileStream(const String& AFileName, TLinkWrite Links, TReadOnlyTarget ReadOnly)
    : THandleStream(-1),
      FFileName(AFileName),
      FTarget(Links == TLinkWrite::ThroughLink ? ResolvedTarget(AFileName) : AFileName) {
  // The new file keeps the old one's permissions, and never grants more than
  // they do while it is being written; a file new to the folder, or one that
  // takes a link's place, gets the usual 0666 less the umask.
  struct stat old {};
  const bool replacing = ::lstat(FTarget.c_str(), &old) == 0 && !S_ISLNK(old.st_mode);
  // Only a regular file the user may write is replaced: a pipe or a device
  // at the name stays what it is, and so does a read-only file unless the
  // writer asked for it to be replaced.
  const bool readOnlyReplaced = ReadOnly == TReadOnlyTarget::Replace && S_ISREG(old.st_mode);
  if (replacing && !readOnlyReplaced) CheckWritableTarget(FFileName, FTarget);
  FHandle = CreateTemporary(AT_FDCWD, FolderOf(FTarget), replacing ? old.st_mode & 0777 : 0666, FTemporaryName);
  if (FHandle < 0) Fail(FFileName, errno);
  if (replacing) ::fchmod(FHandle, old.st_mode & 07777);
}

TSafeFileStream::~TSafeFileStream() {
  if (FHandle < 0) return;
  ::close(FHandle);
  ::unlink(FTemporaryName.c_str());
}

void TSafeFileStream::Commit() {
  const bool flushed = ::fsync(FHandle) == 0;
  const int flushError = errno;
  const bool closed = ::close(FHandle) == 0;
  const int closeError = errno;
  FHandle = -1;
  if (!flushed || !closed || ::rename(FTemporaryName.c_str(), FTarget.c_str()) != 0) {
    const int error = !flushed ? flushError : !closed ? closeError : errno;
    ::unlink(FTemporaryName.c_str());
    Fail(FFileName, error);
  }
  if (const int error = FlushFolder(FolderOf(FTarget))) Fail(FFileName, error);
}

void TSafeFileStream::CommitNew() {
  const bool closed = ::close(FHandle) == 0;
  const int closeError = errno;
  FHandle = -1;
  if (!closed || !RenameFile(FTemporaryName, FTarget)) {
    struct stat taken {};
    const int error = !closed ? closeError : ::lstat(FTarget.c_str(), &taken) == 0 ? EEXIST : errno;
    ::unlink(FTemporaryName.c_str());
    Fail(FFileName, error);
  }
}

namespace {

// Writes Count bytes at Offset; false with errno set when they cannot be.
bool WriteAllAt(int fd, const char* bytes, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Where the data after Offset lies: [Start, End) up to Size; Start == Size
// when only a hole is left. A file system that cannot tell holes has one
// stretch of data to the end.
void NextData(int fd, off_t offset, off_t size, off_t& start, off_t& end) {
  const std::int64_t data = DataAfter(fd, offset);
  start = data < 0 ? size : std::min<off_t>(data, size);
  end = start == size ? size : ::lseek(fd, start, SEEK_HOLE);
  end = end < 0 ? size : std::min(end, size);
}

// Copies the file From, whose status is Source, into the empty file To. Only
// a file with fewer blocks than its size takes is asked where its holes lie.
int CopyBlocks(int from, int to, const struct stat& source) {
  off_t size = source.st_size;
  const bool mayHaveHoles = source.st_blocks * 512 < size;
  // As large as the file, up to a block: a small file takes a small buffer.
  const size_t bufferSize = static_cast<size_t>(std::clamp<off_t>(size, 1, 256 * 1024));
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
  for (off_t at = 0; at < size;) {
    off_t start = at, end = size;
    if (mayHaveHoles) NextData(from, at, size, start, end);
    for (at = start; at < end;) {
      const ssize_t n = ::pread(from, buffer.get(), static_cast<size_t>(std::min<off_t>(end - at, bufferSize)), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return LastError();
      if (n == 0) size = end = at;  // the file is shorter now than it was
      else if (!WriteAllAt(to, buffer.get(), static_cast<size_t>(n), at)) return LastError();
      at += n;
    }
    at = std::max(at, end);
  }
  // A hole at the end is made by the size alone.
  return !mayHaveHoles || ::ftruncate(to, size) == 0 ? 0 : LastError();
}

}  // namespace

int CopyOpenFile(THandleStream& Source, THandleStream& Target) {
  struct stat source {};
  if (::fstat(Source.Handle(), &source) != 0) return LastError();
  return CopyBlocks(Source.Handle(), Target.Handle(), source);
}

void WriteFileAtomically(const String& FileName, const String& Bytes, TLinkWrite Links) {
  TSafeFileStream file(FileName, Links);
  if (!WriteAll(file.Handle(), Bytes)) Fail(FileName, errno);
  file.Commit();
}

TNewFilesFolder::TNewFilesFolder(const String& Folder)
    : FHandle(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      FOpenError(FHandle < 0 ? errno : 0),
      FUmask(ReportedUmask()) {}

TNewFilesFolder::~TNewFilesFolder() {
  if (FHandle >= 0) ::close(FHandle);
}

bool TNewFilesFolder::CreateDir(const String& Name, TFileFailure& Failure) {
  const int error = FHandle < 0 ? FOpenError : ::mkdirat(FHandle, Name.c_str(), 0777) == 0 ? 0 : errno;
  if (error != 0) Failure = FileFailureOf(error);
  return error == 0;
}

bool TNewFilesFolder::CopyNewFile(THandleStream& Source, const String& Name, TFileFailure& Failure) {
  return Copy(Source, Name, false, Failure);
}

bool TNewFilesFolder::ReplaceFile(THandleStream& Source, const String& Name, TFileFailure& Failure) {
  return Copy(Source, Name, true, Failure);
}

bool TNewFilesFolder::Copy(THandleStream& Source, const String& Name, bool Replace, TFileFailure& Failure) {
  struct stat source {};
  const int unusable = FHandle < 0 ? FOpenError : ::fstat(Source.Handle(), &source) != 0 ? errno : 0;
  if (unusable != 0) {
    Failure = FileFailureOf(unusable);
    return false;
  }
  String temporary;
  const mode_t permissions = source.st_mode & 07777;
  const int fd = CreateTemporary(FHandle, FolderOf(Name), permissions & 0777, temporary);
  if (fd < 0) {
    Failure = FileFailureOf(errno);
    return false;
  }
  // Created with the permissions less the umask: only bits the umask took, or
  // the special ones, need setting again.
  const bool createdWhole = FUmask >= 0 && (permissions & 0777 & ~static_cast<mode_t>(FUmask)) == permissions;
  const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  int error = CopyBlocks(Source.Handle(), fd, source);
  if (error == 0 && ((!createdWhole && ::fchmod(fd, permissions) != 0) || ::futimens(fd, times) != 0))
    error = LastError();
  if (::close(fd) != 0 && error == 0) error = LastError();
  const bool renamed = error == 0 && (Replace ? ::renameat(FHandle, temporary.c_str(), FHandle, Name.c_str()) == 0
                                              : RenameNew(FHandle, temporary, Name));
  if (renamed) return true;
  Failure = FileFailureOf(error != 0 ? error : LastError());
  ::unlinkat(FHandle, temporary.c_str(), 0);
  return false;
}

TFileStamp TNewFilesFolder::FileStamp(const String& Name) const {
  struct stat info {};
  if (FHandle < 0 || ::fstatat(FHandle, Name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) return {};
  return {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}
