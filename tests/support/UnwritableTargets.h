#pragma once
// What may stand where a writer saves a file and must stay as it is: a pipe,
// a device and a file no one may write. Each is made at a path, and what
// stands there is told as text, to compare before and after a write.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

struct TUnwritableTarget {
  const char* Kind;
  // Makes the target at Path; false when it could not be made.
  bool (*Make)(const std::string& Path);
  // The system's reason a writer gives for refusing it.
  const char* Reason;
};

// The bytes a read-only target holds.
inline const std::string kReadOnlyBytes = "kept as it was\r\n";

// A device made as the null device is (a character device 1:3), or, where
// devices cannot be made (no superuser), a link to the null device.
inline bool MakeNullDevice(const std::string& Path) {
  ::unlink(Path.c_str());
  return ::mknod(Path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 || ::symlink("/dev/null", Path.c_str()) == 0;
}

inline bool MakePipe(const std::string& Path) {
  ::unlink(Path.c_str());
  return ::mkfifo(Path.c_str(), 0666) == 0;
}

inline bool MakeReadOnlyFile(const std::string& Path) {
  ::unlink(Path.c_str());
  std::ofstream(Path, std::ios::binary) << kReadOnlyBytes;
  return ::chmod(Path.c_str(), 0444) == 0;
}

inline const std::vector<TUnwritableTarget>& UnwritableTargets() {
  static const std::vector<TUnwritableTarget> targets = {
      {"a pipe", MakePipe, "It is not a regular file."},
      {"a device", MakeNullDevice, "It is not a regular file."},
      {"a read-only file", MakeReadOnlyFile, "Permission denied"},
  };
  return targets;
}

// What stands at Path: "pipe", "device", "missing", or "file" with its mode
// and bytes.
inline std::string WhatStandsAt(const std::string& Path) {
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0) return "missing";
  if (S_ISFIFO(info.st_mode)) return "pipe";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "device";
  std::ifstream file(Path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return "file " + std::to_string(info.st_mode & 07777) + " " + bytes;
}

}  // namespace testing_support
