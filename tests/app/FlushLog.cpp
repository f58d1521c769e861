#include "FlushLog.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

TFlushLog gFlushes;

TFlushRecording::TFlushRecording(const std::vector<String>& Watched, int FailSyncfs) {
  gFlushes = TFlushLog();
  gFlushes.Watched = Watched;
  gFlushes.FailSyncfs = FailSyncfs;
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
  if (gFlushes.Recording) {
    gFlushes.Flushes.push_back("syncfs");
    for (const String& watched : gFlushes.Watched) {
      struct stat info {};
      gFlushes.WatchedAtSyncfs.push_back(stat(watched.c_str(), &info) == 0);
    }
    if (gFlushes.FailSyncfs) {
      errno = gFlushes.FailSyncfs;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_syncfs, fd));
}
