#include "framework/core/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include "framework/core/FileSystem.h"

namespace {

// Links followed before a path counts as a loop (as the kernel's own limit).
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(const String& fileName, int error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(error));
}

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

// A new file of a fresh name in Folder, created with Mode less the umask,
// which the system applies itself: the process-wide umask is never changed,
// as other threads may create files meanwhile. Answers -1 with errno set on
// failure.
int CreateTemporary(const String& folder, mode_t mode, String& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
    name = folder + ".vornaxis-write-" + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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

}  // namespace

TSafeFileStream::TSafeFileStream(const String& AFileName)
    : THandleStream(-1), FFileName(AFileName), FTarget(ResolvedTarget(AFileName)) {
  // The new file keeps the old one's permissions, and never grants more than
  // they do while it is being written; a file new to the folder gets the usual
  // 0666 less the umask.
  struct stat old {};
  const bool replacing = ::stat(FTarget.c_str(), &old) == 0;
  FHandle = CreateTemporary(FolderOf(FTarget), replacing ? old.st_mode & 0777 : 0666, FTemporaryName);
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

void WriteFileAtomically(const String& FileName, const String& Bytes) {
  TSafeFileStream file(FileName);
  if (!WriteAll(file.Handle(), Bytes)) Fail(FileName, errno);
  file.Commit();
}

TDeferredFlush::~TDeferredFlush() {
  for (const TFileSystem& fileSystem : FFileSystems) ::close(fileSystem.Handle);
}

// A handle opened now sees the I/O errors of its file system from now on.
void TDeferredFlush::Add(const String& Path) {
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0) Fail(Path, errno);
  for (const TFileSystem& fileSystem : FFileSystems)
    if (fileSystem.Device == info.st_dev) return;
  int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fd = ::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(Path, errno);
  FFileSystems.push_back({info.st_dev, fd, Path});
}

// One syncfs per file system writes back every file, folder and journal
// entry on it, the noted ones among them, in one go. (A flush of each file
// and folder written waits for the journal once per path: ten times slower
// for a scan of 500 mods.)
void TDeferredFlush::Flush() {
  const std::vector<TFileSystem> fileSystems = std::move(FFileSystems);
  FFileSystems.clear();
  String failed;
  int error = 0;
  for (const TFileSystem& fileSystem : fileSystems) {
    if (::syncfs(fileSystem.Handle) != 0 && !error) {
      error = errno;
      failed = fileSystem.Path;
    }
    ::close(fileSystem.Handle);
  }
  if (error) Fail(failed, error);
}
