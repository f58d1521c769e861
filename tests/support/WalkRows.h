#pragma once
// The rows of a walk (FreeingHandlers.h, ComponentLinks.h), numbered in the
// order they run. The sanitizer build stops a test program at the first read
// of freed memory, so the rows of a walk that fails are gathered one run at
// a time: with VORNAXIS_WALK_FROM=N in the environment the rows before N are
// passed over, and with VORNAXIS_WALK_TRACE set each row's number and name
// go to the standard error before it runs.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

class TWalkRows {
public:
  TWalkRows()
      : FFrom(std::getenv("VORNAXIS_WALK_FROM") ? std::atoi(std::getenv("VORNAXIS_WALK_FROM")) : 0),
        FTrace(std::getenv("VORNAXIS_WALK_TRACE") != nullptr) {}

  // Numbers the next row; false when it is to be passed over.
  bool Take(const std::string& Name) {
    const int row = FNext++;
    if (row < FFrom) return false;
    if (FTrace) std::fprintf(stderr, "walk row %d: %s\n", row, Name.c_str());
    return true;
  }

private:
  int FNext = 0;
  int FFrom;
  bool FTrace;
};

}  // namespace testing_support
