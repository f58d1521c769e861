// The program entry, run as the real executable: the message on a machine
// without a display, and one running launcher per user.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/Shell.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string LauncherPath() { return ExecutableFolder() + "../app/vornaxis"; }

// The environment of this test without the variables named, plus Extra.
std::vector<std::string> EnvironmentWithout(std::initializer_list<std::string> Dropped,
                                            std::initializer_list<std::string> Extra = {}) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool drop = false;
    for (const std::string& dropped : Dropped) drop = drop || name == dropped;
    if (!drop) result.push_back(text);
  }
  result.insert(result.end(), Extra);
  return result;
}

// A start of the launcher whose standard error goes to a file.
class Launcher {
public:
  Launcher(const std::vector<std::string>& Environment, const std::string& ErrorFile) {
    std::vector<char*> env;
    for (const std::string& entry : Environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    const std::string path = LauncherPath();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Launcher() {
    if (Running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exited_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  // The exit code once the process ended within the time, else nothing.
  std::optional<int> WaitForExit(std::chrono::milliseconds Limit) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    if (Running()) return std::nullopt;
    return exitCode_;
  }

private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
};

std::string ReadAll(const std::string& FileName) {
  std::ifstream in(FileName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(Entry, WithoutADisplayTheProgramSaysSoInOneLineAndEnds) {
  testing_support::TempDir dir;
  Launcher launcher(EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}), dir.File("err"));
  ASSERT_TRUE(launcher.Started()) << LauncherPath();
  const std::optional<int> code = launcher.WaitForExit(20s);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 1);
  const std::string error = ReadAll(dir.File("err"));
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_NE(error.find("display"), std::string::npos) << error;
  EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
}

TEST(Entry, ASecondStartHandsOverToTheRunningLauncherAndEnds) {
  testing_support::TempDir dir;
  const std::string runtime = dir.File("runtime");
  mkdir(runtime.c_str(), 0700);
  const auto environment = EnvironmentWithout(
      {"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_DATA_HOME"},
      {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime, "XDG_DATA_HOME=" + dir.File("data")});
  Launcher first(environment, dir.File("first"));
  ASSERT_TRUE(first.Started()) << LauncherPath();
  // The first start is up once it answers later starts at its socket.
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!dir.Exists("runtime/KV7_RF_VORNAXIS") && first.Running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(first.Running()) << ReadAll(dir.File("first"));
  ASSERT_TRUE(dir.Exists("runtime/KV7_RF_VORNAXIS"));
  Launcher second(environment, dir.File("second"));
  const std::optional<int> code = second.WaitForExit(20s);
  ASSERT_TRUE(code.has_value()) << "the second start keeps running";
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(first.Running());
}
