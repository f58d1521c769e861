#pragma once
// A read run in a child process (a death test's fresh run of the program)
// with bounds of its own: the memory it may take beyond what the program
// holds by then, and a time. A reader that takes a file larger than memory
// then fails in the child, not on the machine, and one that waits ends. What
// came of the read is written to the child's standard error as one line,
// "outcome: ...", which the parent compares:
//
//   EXPECT_EXIT(testing_support::ReportOutcome(Read, Dir.Path()), ::testing::ExitedWithCode(0),
//               testing_support::Outcome("raises Cannot open file \"<folder>/huge.txt\". ..."));

#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <new>
#include <string>

namespace testing_support {

// Whether memory that runs out shows as std::bad_alloc here: under a
// sanitizer the allocator ends the program instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kOutOfMemoryRaises = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kOutOfMemoryRaises = false;
#else
inline constexpr bool kOutOfMemoryRaises = true;
#endif
#else
inline constexpr bool kOutOfMemoryRaises = true;
#endif

// The memory a child may take beyond what it holds when the read begins.
inline constexpr std::int64_t kChildMemory = std::int64_t(512) << 20;

// Bounds this process's address space to what it maps now and Extra bytes
// more: an allocation beyond fails, as on a machine without more memory.
inline void LimitMemory(std::int64_t Extra) {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::int64_t mappedKilobytes = 0;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) mappedKilobytes = std::strtoll(line.c_str() + 7, nullptr, 10);
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(mappedKilobytes * 1024 + Extra);
  setrlimit(RLIMIT_AS, &limit);
}

// What the parent expects the child to write.
inline ::testing::Matcher<const std::string&> Outcome(const std::string& Expected) {
  return ::testing::HasSubstr("outcome: " + Expected + "\n");
}

// Text with every Folder in it written "<folder>/": the child's folders are
// not the parent's, as each run of a test makes its own.
inline std::string WithoutFolder(std::string Text, const std::string& Folder) {
  if (Folder.empty()) return Text;
  for (auto at = Text.find(Folder); at != std::string::npos; at = Text.find(Folder, at))
    Text.replace(at, Folder.size(), "<folder>/");
  return Text;
}

// Runs Prepare, then Read within Memory bytes more and Seconds, writes
// "outcome: " and what Read answered, "raises " and the message of what it
// raised, or "std::bad_alloc escaped" (with the test's Folder, which ends
// with "/", written "<folder>/"), and ends the process with code 0.
[[noreturn]] inline void ReportOutcome(const std::function<std::string()>& Read, const std::string& Folder,
                                       const std::function<void()>& Prepare = nullptr,
                                       std::int64_t Memory = kChildMemory, unsigned Seconds = 60) {
  if (Prepare) Prepare();
  alarm(Seconds);
  LimitMemory(Memory);
  std::string outcome;
  try {
    outcome = Read();
  } catch (const std::bad_alloc&) {
    outcome = "std::bad_alloc escaped";
  } catch (const std::exception& E) {
    outcome = std::string("raises ") + E.what();
  }
  std::fprintf(stderr, "outcome: %s\n", WithoutFolder(outcome, Folder).c_str());
  std::fflush(stderr);
  _exit(0);
}

}  // namespace testing_support
