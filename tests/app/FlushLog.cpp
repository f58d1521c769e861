/*
 * Replaces the C library's fsync and syncfs: while gFlushes.Recording is set, fsync logs "folder"
 * or "file" by fstat, syncfs logs "syncfs", and both then call the kernel.
 */
#include "FlushLog.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

TFlushLog gFlushes;

TFlushRecording::TFlushRecording() {
  gFlushes = TFlushLog();
  gFlushes.Recording = true;
}

extern "C" int fsync(int fd) {
  if (gFlushes.Recording) {
    struct stat info {};
    fstat(fd, &info);
    gFlushes.Flushes.push_back(S_ISDIR(info.st_mode) ? "folder" : "file");
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int syncfs(int fd) noexcept {
  if (gFlushes.Recording) gFlushes.Flushes.push_back("syncfs");
  return static_cast<int>(syscall(SYS_syncfs, fd));
}
