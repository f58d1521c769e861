#pragma once
// Ends the test program with a message when the scope it guards is still
// running after a generous bound: a main thread that waits for itself can
// neither fail an assertion nor return, and would otherwise hang until the
// runner gives up without saying where. The bound is never a timing
// assertion.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class DeadlockGuard {
public:
  explicit DeadlockGuard(std::string What, std::chrono::seconds Bound = std::chrono::seconds(60))
      : what_(std::move(What)), watcher_([this, Bound] { Watch(Bound); }) {}
  ~DeadlockGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    watcher_.join();
  }
  DeadlockGuard(const DeadlockGuard&) = delete;
  DeadlockGuard& operator=(const DeadlockGuard&) = delete;

private:
  void Watch(std::chrono::seconds Bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ended_.wait_for(lock, Bound, [this] { return done_; })) return;
    std::fprintf(stderr, "Deadlocked: %s\n", what_.c_str());
    std::fflush(stderr);
    std::abort();
  }

  std::string what_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace testing_support
