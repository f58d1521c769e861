// The program entry, run as the real executable: the message on a machine
// without a display, and one running launcher per user's data folder; and
// run inside the test: the component sets set up for the whole run, and a
// start whose running launcher does not answer.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LauncherFixture.h"
#include "app/Entry.h"
#include "components/logalert/LaBaseUnits.h"
#include "components/logalert/LuUnitVersioning.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Shell.h"
#include "framework/core/SingleInstance.h"
#include "support/GuiTestSupport.h"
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

// Starts of the launcher on one data folder, each with the runtime folder it
// is given ("" for none).
class EntryStarts : public testing::Test {
protected:
  testing_support::TempDir Dir;

  std::vector<std::string> Environment(const std::string& Runtime) const {
    std::vector<std::string> extra = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + Dir.File("data"),
                                      "TMPDIR=" + Dir.File("tmp")};
    if (!Runtime.empty()) extra.push_back("XDG_RUNTIME_DIR=" + Dir.File(Runtime));
    std::vector<std::string> environment =
        EnvironmentWithout({"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "TMPDIR"});
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
  }
  EntryStarts() {
    for (const char* folder : {"runtime1", "runtime2", "tmp"}) mkdir(Dir.File(folder).c_str(), 0700);
  }
  // The first start is up once it has written where it answers later starts.
  bool Answering(Launcher& First) const {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (ReadAll(LockFile()).empty() && First.Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    return First.Running() && !ReadAll(LockFile()).empty();
  }
  std::string LockFile() const { return Dir.File("data/.Vornaxis/KV7_RF_VORNAXIS.lock"); }
};

TEST_F(EntryStarts, LaterStartsOnTheDataFolderHandOverToTheRunningLauncherAndEnd) {
  Launcher first(Environment("runtime1"), Dir.File("first"));
  ASSERT_TRUE(first.Started()) << LauncherPath();
  ASSERT_TRUE(Answering(first)) << ReadAll(Dir.File("first"));
  for (const char* runtime : {"runtime1", "runtime2", ""}) {
    Launcher later(Environment(runtime), Dir.File("later"));
    const std::optional<int> code = later.WaitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "a later start with runtime folder \"" << runtime << "\" keeps running";
    EXPECT_EQ(*code, 0) << runtime;
  }
  EXPECT_TRUE(first.Running());
}

// The system lets go of the lock however the first ends.
TEST_F(EntryStarts, AfterALauncherWasKilledTheNextStartRuns) {
  {
    Launcher killed(Environment("runtime1"), Dir.File("first"));
    ASSERT_TRUE(Answering(killed)) << ReadAll(Dir.File("first"));
  }
  Launcher next(Environment("runtime2"), Dir.File("next"));
  EXPECT_FALSE(next.WaitForExit(3s).has_value()) << ReadAll(Dir.File("next"));
}

// ---------------------------------------------------------------------------
// The run inside this process

namespace {

class ProgramRun : public LauncherFixture {};

std::vector<char*> ProgramArguments() {
  static char name[] = "vornaxis";
  return {name, nullptr};
}

}  // namespace

TEST_F(ProgramRun, TheComponentSetsAreStartedForTheWholeRun) {
  bool inPlace = false;
  // Once the main window is up: asks, and closes it.
  std::function<void()> whenUp = [&] {
    if (!FrmMain || !FrmMain->Showing()) return EventLoop::PostToMainThread(whenUp);
    inPlace = PropertyEngineRegistry() != nullptr && Screen->Cursors(crLaDrag) == Screen->Cursors(crDrag) &&
              SharedUnitRegistry()->ModuleCount() > 0;
    FrmMain->Close();
  };
  EventLoop::PostToMainThread(whenUp);
  AnswerNextModal([](TCustomForm* InvalidRoot) { InvalidRoot->Close(); });
  std::vector<char*> arguments = ProgramArguments();
  EXPECT_EQ(LauncherMain(1, arguments.data()), 0);
  EXPECT_TRUE(inPlace);
  EXPECT_EQ(PropertyEngineRegistry(), nullptr) << "undone at the end";
}

TEST_F(ProgramRun, AStartWhoseRunningLauncherDoesNotAnswerSaysSoAndEnds) {
  TSingleInstance running("KV7_RF_VORNAXIS", DataStore());
  ASSERT_EQ(running.Claim(), TInstanceClaim::icFirst);
  std::filesystem::remove(running.SocketPath());
  TAnsweredDialog told;
  AnswerNextModal([&](TCustomForm* Box) {
    told = {true, Box->Caption(), Find<TControl>(Box, "Message")->Caption()};
    Box->Close();
  });
  std::vector<char*> arguments = ProgramArguments();
  EXPECT_EQ(LauncherMain(1, arguments.data()), 1);
  EXPECT_TRUE(told.Shown);
  EXPECT_EQ(told.Caption, "rFactor Vornaxis");
  EXPECT_NE(told.Message.find("already running"), String::npos) << told.Message;
  EXPECT_EQ(FrmMain, nullptr) << "no window of its own";
}
