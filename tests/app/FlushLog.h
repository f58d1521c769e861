#pragma once
// The flushes the program asks for while a test records: the test program
// puts its own fsync and syncfs in place of the C library's (both still
// reach the kernel unless a test makes syncfs fail), so a test sees what was
// flushed, in order, and which files existed at each flush of a file system.

#include <vector>

#include "framework/core/Strings.h"

struct TFlushLog {
  bool Recording = false;
  int FailSyncfs = 0;               // the error syncfs answers, 0: none
  std::vector<String> Flushes;      // "file", "folder" or "syncfs"
  std::vector<String> Watched;      // files whose existence each syncfs notes
  std::vector<bool> WatchedAtSyncfs;
};

extern TFlushLog gFlushes;

// Records from when it is made until it goes.
class TFlushRecording {
public:
  TFlushRecording(const std::vector<String>& Watched = {}, int FailSyncfs = 0);
  ~TFlushRecording() { gFlushes.Recording = false; }
  TFlushRecording(const TFlushRecording&) = delete;
  TFlushRecording& operator=(const TFlushRecording&) = delete;
};
