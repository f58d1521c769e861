#include "framework/core/SingleInstance.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "framework/core/Shell.h"
#include "support/ProcessUntil.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UnopenableFile.h"

extern char** environ;

namespace fs = std::filesystem;
using testing_support::ProcessUntil;

namespace {

const String kName = "KV7_RF_VORNAXIS";

// A data folder of the test's own, and a first instance on it that counts
// how often later starts reached it.
struct SingleInstance : testing::Test {
  testing_support::TempDir Data;
  struct TFirstInstance {
    TSingleInstance Guard;
    int Activations = 0;
    explicit TFirstInstance(const String& Folder) : Guard(kName, Folder) {
      Guard.SetOnActivate([this](TObject*) { ++Activations; });
    }
  };
  TInstanceClaim LaterStart() const { return TSingleInstance(kName, Data.Path()).Claim(); }
};

}  // namespace

TEST_F(SingleInstance, ALaterStartOnTheFolderReachesTheFirstAndLearnsToExit) {
  TFirstInstance first(Data.Path());
  ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
  EXPECT_EQ(first.Guard.LockPath(), Data.File(kName + ".lock"));
  EXPECT_EQ(fs::path(first.Guard.SocketPath()).parent_path(), fs::path(GetEnvironmentVariable("XDG_RUNTIME_DIR")));
  EXPECT_EQ(Data.Read(kName + ".lock"), first.Guard.SocketPath() + "\n") << "where later starts find it";
  for (int start = 1; start <= 2; ++start) {
    EXPECT_EQ(LaterStart(), TInstanceClaim::icForwarded);
    EXPECT_TRUE(ProcessUntil([&] { return first.Activations == start; }));
  }
  testing_support::TempDir otherData;
  TFirstInstance other(otherData.Path());
  EXPECT_EQ(other.Guard.Claim(), TInstanceClaim::icFirst) << "another user's folder has its own instance";
  EXPECT_NE(other.Guard.SocketPath(), first.Guard.SocketPath());
  EXPECT_EQ(first.Activations, 2);
}

// The first listens in its own runtime folder; later starts with another
// one, or none, still reach it through the data folder.
TEST_F(SingleInstance, StartsWithOtherRuntimeFoldersReachTheFirst) {
  TFirstInstance first(Data.Path());
  ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
  testing_support::TempDir otherRuntime;
  {
    testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", otherRuntime.Path());
    EXPECT_EQ(LaterStart(), TInstanceClaim::icForwarded);
  }
  {
    testing_support::ScopedEnv temporary("TMPDIR", otherRuntime.Path());
    const String runtime = GetEnvironmentVariable("XDG_RUNTIME_DIR");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(LaterStart(), TInstanceClaim::icForwarded);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  EXPECT_TRUE(ProcessUntil([&] { return first.Activations == 2; }));
}

TEST_F(SingleInstance, AFirstThatCannotBeReachedIsToldApartFromNone) {
  TFirstInstance first(Data.Path());
  ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
  fs::remove(first.Guard.SocketPath());
  EXPECT_EQ(LaterStart(), TInstanceClaim::icUnanswered);
  EXPECT_EQ(first.Activations, 0);
}

TEST_F(SingleInstance, TheFolderIsFreeAgainOnceTheFirstHasEnded) {
  {
    TFirstInstance first(Data.Path());
    ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
  }
  EXPECT_EQ(LaterStart(), TInstanceClaim::icFirst);
}

// A program the first instance started (rFactor, say) runs on after it:
// the lock is not handed down to it.
TEST_F(SingleInstance, AProgramTheFirstStartedDoesNotKeepTheLock) {
  pid_t child = -1;
  {
    TFirstInstance first(Data.Path());
    ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
    char sleep[] = "sleep", seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  }
  // The child holds what it inherited until its start has closed it; a
  // moment after that the folder is free while the child runs on.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  TInstanceClaim later = LaterStart();
  while (later != TInstanceClaim::icFirst && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    later = LaterStart();
  }
  EXPECT_EQ(later, TInstanceClaim::icFirst);
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the child still runs";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST_F(SingleInstance, ASocketLeftByACrashedInstanceDoesNotBlock) {
  String path;
  {
    // Leave a socket nobody listens on, as a crash would.
    TFirstInstance crashed(Data.Path());
    ASSERT_EQ(crashed.Guard.Claim(), TInstanceClaim::icFirst);
    path = crashed.Guard.SocketPath();
    fs::rename(path, path + ".kept");
  }
  fs::rename(path + ".kept", path);
  ASSERT_TRUE(fs::is_socket(path));

  TFirstInstance first(Data.Path());
  EXPECT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
  EXPECT_EQ(LaterStart(), TInstanceClaim::icForwarded);
  EXPECT_TRUE(ProcessUntil([&] { return first.Activations == 1; }));
}

TEST_F(SingleInstance, WithoutARuntimeFolderASocketLiesInAPrivateTemporaryFolder) {
  testing_support::TempDir temp;  // a temporary folder of this test's own
  const String runtime = GetEnvironmentVariable("XDG_RUNTIME_DIR");
  String folder;
  {
    testing_support::ScopedEnv temporary("TMPDIR", temp.Path());
    unsetenv("XDG_RUNTIME_DIR");
    TFirstInstance first(Data.Path());
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
    folder = fs::path(first.Guard.SocketPath()).parent_path();
  }
  EXPECT_EQ(fs::path(folder), fs::path(temp.File("vornaxis-" + std::to_string(getuid()))));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The lock file is the program's own: whatever else stands at its name (a
// pipe, a socket, a read-only file left behind) gives way to one, and later
// starts reach the first through it.
TEST_F(SingleInstance, WhateverStandsAtTheLockFilesNameGivesWayToALockFile) {
  const String lock = Data.File(kName + ".lock");
  const std::function<bool()> makers[] = {
      [&] { return mkfifo(lock.c_str(), 0600) == 0; },
      [&] { return testing_support::MakeUnopenableFile(lock); },
      [&] {
        Data.Write(kName + ".lock", "/nowhere/left-by-another\n");
        return chmod(lock.c_str(), 0400) == 0;
      },
  };
  for (const auto& make : makers) {
    fs::remove(lock);
    ASSERT_TRUE(make());
    TFirstInstance first(Data.Path());
    ASSERT_EQ(first.Guard.Claim(), TInstanceClaim::icFirst);
    ASSERT_TRUE(fs::is_regular_file(lock));
    EXPECT_EQ(Data.Read(kName + ".lock"), first.Guard.SocketPath() + "\n");
    EXPECT_EQ(LaterStart(), TInstanceClaim::icForwarded);
    EXPECT_TRUE(ProcessUntil([&] { return first.Activations == 1; }));
  }
  for (const auto& entry : fs::directory_iterator(Data.Path()))
    EXPECT_EQ(entry.path().filename(), kName + ".lock") << "no temporary file is left";
}
