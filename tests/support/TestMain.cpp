// Every test program runs headless, in a home and XDG folders of its own, so
// tests neither see nor touch the user's files and can run side by side. The
// folders are set up before any static initialiser of the program runs: units
// made at start-up (a lock held while the program runs) already find them.
//
// A death test runs its statement in a fresh run of the program, not in a
// fork: the parent has threads by then (Qt's painting pool among them) that a
// fork would not carry over, and the child would wait on them for ever. The
// fresh run shares its parent's folders, which the parent removes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHomeVariable = "VORNAXIS_TEST_HOME";

std::string MakePrivateHome() {
  if (getenv(kHomeVariable)) return {};
  std::string pattern = (fs::temp_directory_path() / "vornaxis-home-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  for (const char* sub : {"config", "data", "cache", "runtime"}) fs::create_directories(pattern + "/" + sub);
  fs::permissions(pattern + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", pattern.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv(kHomeVariable, pattern.c_str(), 1);
  return pattern;
}

std::string& PrivateHome() {
  static std::string home;
  return home;
}

__attribute__((constructor(101))) void SetUpPrivateHome() { PrivateHome() = MakePrivateHome(); }

}  // namespace

int main(int argc, char** argv) {
  const std::string home = PrivateHome();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (!home.empty()) fs::remove_all(home, ignored);
  return result;
}
