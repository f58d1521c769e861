#include "framework/core/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "framework/core/Shell.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::ProcessUntil;

namespace {

const String kName = "KV7_RF_VORNAXIS";

// A first instance that counts how often later starts reached it.
struct TFirstInstance {
  TSingleInstance Guard{kName};
  int Activations = 0;
  TFirstInstance() {
    Guard.SetOnActivate([this](TObject*) { ++Activations; });
  }
};

}  // namespace

TEST(SingleInstance, ALaterStartReachesTheFirstAndLearnsToExit) {
  TFirstInstance first;
  ASSERT_TRUE(first.Guard.Claim());
  EXPECT_EQ(first.Guard.SocketPath(), GetEnvironmentVariable("XDG_RUNTIME_DIR") + "/" + kName);
  for (int start = 1; start <= 2; ++start) {
    TSingleInstance later(kName);
    EXPECT_FALSE(later.Claim());
    EXPECT_TRUE(ProcessUntil([&] { return first.Activations == start; }));
  }
  TSingleInstance otherProgram("SOME_OTHER_PROGRAM");
  EXPECT_TRUE(otherProgram.Claim());
  EXPECT_EQ(first.Activations, 2);
}

TEST(SingleInstance, TheNameIsFreeAgainOnceTheFirstHasEnded) {
  { TFirstInstance first; ASSERT_TRUE(first.Guard.Claim()); }
  TSingleInstance next(kName);
  EXPECT_TRUE(next.Claim());
}

TEST(SingleInstance, ASocketLeftByACrashedInstanceDoesNotBlock) {
  String path;
  {
    // Leave a socket nobody listens on, as a crash would.
    TSingleInstance crashed(kName);
    ASSERT_TRUE(crashed.Claim());
    path = crashed.SocketPath();
    fs::rename(path, path + ".kept");
  }
  fs::rename(path + ".kept", path);
  ASSERT_TRUE(fs::is_socket(path));

  TFirstInstance first;
  EXPECT_TRUE(first.Guard.Claim());
  TSingleInstance later(kName);
  EXPECT_FALSE(later.Claim());
  EXPECT_TRUE(ProcessUntil([&] { return first.Activations == 1; }));
}

TEST(SingleInstance, WithoutARuntimeFolderASocketLiesInAPrivateTemporaryFolder) {
  testing_support::TempDir temp;  // a temporary folder of this test's own
  const String runtime = GetEnvironmentVariable("XDG_RUNTIME_DIR");
  const String tmpdir = GetEnvironmentVariable("TMPDIR");
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", temp.Path().c_str(), 1);
  TFirstInstance first;
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  tmpdir.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", tmpdir.c_str(), 1);
  ASSERT_TRUE(first.Guard.Claim());
  const fs::path folder = fs::path(first.Guard.SocketPath()).parent_path();
  EXPECT_EQ(folder, fs::path(temp.File("vornaxis-" + std::to_string(getuid()))));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  TSingleInstance later(kName);
  EXPECT_TRUE(later.Claim());  // looks in the runtime folder again
}
