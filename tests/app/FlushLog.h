#pragma once
// The flushes the program asks for while a test records: the test program
// puts its own fsync and syncfs in place of the C library's (both still
// reach the kernel), so a test sees what was flushed, in order.

#include <vector>

#include "framework/core/Strings.h"

struct TFlushLog {
  bool Recording = false;
  std::vector<String> Flushes;  // "file", "folder" or "syncfs" (the whole file system)
};

extern TFlushLog gFlushes;

// Records from when it is made until it goes.
class TFlushRecording {
public:
  TFlushRecording();
  ~TFlushRecording() { gFlushes.Recording = false; }
  TFlushRecording(const TFlushRecording&) = delete;
  TFlushRecording& operator=(const TFlushRecording&) = delete;
};
