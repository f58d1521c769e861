/*
 * Writes a file whole through a temporary file created beside it, which Commit flushes, closes and
 * renames over the target. Until Commit succeeds the target is untouched, and the destructor
 * removes a temporary that was never committed.
 */
#include "framework/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

[[noreturn]] void Fail(const String& fileName, int error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(error));
}

int CreateTemporarySibling(const String& fileName, String& temporary) {
  const auto slash = fileName.rfind('/');
  // The temporary lies in the target's folder so the rename stays within one filesystem; a bare
  // name uses the current folder.
  const String folder = slash == String::npos ? String("./") : fileName.substr(0, slash + 1);
  temporary = folder + ".vornaxis-write-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) Fail(fileName, errno);

  // The new file keeps the old one's permissions, else the usual 0666 less umask.
  struct stat old {};
  if (::stat(fileName.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  return fd;
}

}  // namespace

TSafeFileStream::TSafeFileStream(const String& AFileName) : THandleStream(-1), FFileName(AFileName) {
  FHandle = CreateTemporarySibling(AFileName, FTemporaryName);
}

TSafeFileStream::~TSafeFileStream() {
  if (FHandle < 0) return;
  ::close(FHandle);
  ::unlink(FTemporaryName.c_str());
}

void TSafeFileStream::Commit() {
  const bool flushed = ::fsync(FHandle) == 0;
  // Each errno is saved right after its call, since the next call may overwrite it; the first
  // failure is the one reported.
  const int flushError = errno;
  const bool closed = ::close(FHandle) == 0;
  const int closeError = errno;
  FHandle = -1;
  if (flushed && closed && ::rename(FTemporaryName.c_str(), FFileName.c_str()) == 0) return;
  const int error = !flushed ? flushError : !closed ? closeError : errno;
  ::unlink(FTemporaryName.c_str());
  Fail(FFileName, error);
}

void WriteFileAtomically(const String& FileName, const String& Bytes) {
  TSafeFileStream file(FileName);
  const auto size = static_cast<std::int64_t>(Bytes.size());
  if (file.Write(Bytes.data(), size) != size) Fail(FileName, errno);
  file.Commit();
}
