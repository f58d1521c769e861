#pragma once
// Handles the main thread's events until a condition holds, for tests of
// anything that happens "later on the main thread". The bound only keeps a
// broken test from hanging; it is never a timing assertion.

#include <chrono>
#include <functional>
#include <thread>

#include "framework/core/EventLoop.h"

namespace testing_support {

// Answers whether Done became true before BoundMs passed.
inline bool ProcessUntil(const std::function<bool()>& Done, int BoundMs = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    EventLoop::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Handles events for a while, for checks that something does not happen.
inline void ProcessFor(int Milliseconds) {
  ProcessUntil([] { return false; }, Milliseconds);
}

}  // namespace testing_support
