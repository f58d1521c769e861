#include "framework/core/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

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

}  // namespace

void WriteFileAtomically(const String& FileName, const String& Bytes) {
  const auto slash = FileName.rfind('/');
  const String folder = slash == String::npos ? String("./") : FileName.substr(0, slash + 1);
  String temporary = folder + ".vornaxis-write-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) Fail(FileName, errno);

  // The new file keeps the old one's permissions, else the usual 0666 less umask.
  struct stat old {};
  if (::stat(FileName.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  const bool written = WriteAll(fd, Bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(temporary.c_str());
    Fail(FileName, written ? errno : writeError);
  }
  if (::rename(temporary.c_str(), FileName.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    Fail(FileName, renameError);
  }
}
