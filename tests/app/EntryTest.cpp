// The program entry, run as the real executable: the message on a machine
// without a display, and one running launcher per user's data folder; and
// run inside the test: the component sets set up for the whole run, and a
// start whose running launcher does not answer.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "LauncherFixture.h"
#include "LauncherProcess.h"
#include "app/Entry.h"
#include "components/logalert/LaBaseUnits.h"
#include "components/logalert/LuUnitVersioning.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Shell.h"
#include "framework/core/SingleInstance.h"
#include "support/GuiTestSupport.h"
#include "support/SessionManager.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

}  // namespace

TEST(Entry, WithoutADisplayTheProgramSaysSoInOneLineAndEnds) {
  testing_support::TempDir dir;
  LauncherProcess launcher(EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}), dir.File("err"));
  ASSERT_TRUE(launcher.Started()) << LauncherProcess::Path();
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
        EnvironmentWithout({"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "TMPDIR", "SESSION_MANAGER"});
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
  }
  EntryStarts() {
    for (const char* folder : {"runtime1", "runtime2", "tmp"}) mkdir(Dir.File(folder).c_str(), 0700);
  }
  // The first start is up once it has written where it answers later starts.
  bool Answering(LauncherProcess& First) const {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (ReadAll(LockFile()).empty() && First.Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    return First.Running() && !ReadAll(LockFile()).empty();
  }
  std::string LockFile() const { return Dir.File("data/.Vornaxis/KV7_RF_VORNAXIS.lock"); }
  std::string Log() const { return Dir.Read("data/.Vornaxis/LOG/debug.log"); }
};

TEST_F(EntryStarts, LaterStartsOnTheDataFolderHandOverToTheRunningLauncherAndEnd) {
  LauncherProcess first(Environment("runtime1"), Dir.File("first"));
  ASSERT_TRUE(first.Started()) << LauncherProcess::Path();
  ASSERT_TRUE(Answering(first)) << ReadAll(Dir.File("first"));
  for (const char* runtime : {"runtime1", "runtime2", ""}) {
    LauncherProcess later(Environment(runtime), Dir.File("later"));
    const std::optional<int> code = later.WaitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "a later start with runtime folder \"" << runtime << "\" keeps running";
    EXPECT_EQ(*code, 0) << runtime;
  }
  EXPECT_TRUE(first.Running());
}

// The system lets go of the lock however the first ends.
TEST_F(EntryStarts, AfterALauncherWasKilledTheNextStartRuns) {
  {
    LauncherProcess killed(Environment("runtime1"), Dir.File("first"));
    ASSERT_TRUE(Answering(killed)) << ReadAll(Dir.File("first"));
  }
  LauncherProcess next(Environment("runtime2"), Dir.File("next"));
  EXPECT_FALSE(next.WaitForExit(3s).has_value()) << ReadAll(Dir.File("next"));
}

// ---------------------------------------------------------------------------
// Requests from outside to stop: a kill, Ctrl+C, the terminal or the login
// session going away, the desktop session's end. Each ends the run through
// the program's exit work, whether the main window is up or a dialog of the
// start still waits for an answer: the settings are saved and the log ends
// with its end marker.

namespace {

class StopRequests : public EntryStarts {
protected:
  // What the launcher is doing when the request comes, and what it logs
  // once it is doing it.
  struct TRunning {
    const char* What;
    std::string Settings;
    std::string LoggedOnceUp;
  };

  StopRequests() { Tree.Mod("One.rfm", "One"); }

  std::vector<TRunning> Situations() const {
    return {{"the main window", "[General]\nRFRootPath=" + Tree.Root() + "\n", "Loading showroom database"},
            {"the invalid-root dialog", "[General]\nRFRootPath=\n", "Loading main INI file"}};
  }
  // Starts the launcher (on the platform, with the variables given) and
  // waits until it does what the situation says.
  std::unique_ptr<LauncherProcess> StartInto(const TRunning& Running, const std::string& Platform,
                                             std::initializer_list<std::string> Extra = {}) {
    Dir.Write("data/.Vornaxis/Vornaxis.ini", Running.Settings);
    Dir.Write("data/.Vornaxis/db/showrooms.dat", "Garage\n");
    std::filesystem::remove(Dir.File("data/.Vornaxis/LOG/debug.log"));
    std::vector<std::string> environment = Environment("runtime1");
    std::erase(environment, "QT_QPA_PLATFORM=offscreen");
    environment.push_back("QT_QPA_PLATFORM=" + Platform);
    environment.insert(environment.end(), Extra);
    auto launcher = std::make_unique<LauncherProcess>(environment, Dir.File("err"));
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (Log().find(Running.LoggedOnceUp) == std::string::npos && launcher->Running() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(launcher->Running()) << ReadAll(Dir.File("err"));
    return launcher;
  }
  void ExpectEndedThroughTheExitWork(LauncherProcess& Launcher) {
    const std::optional<int> code = Launcher.WaitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "still running";
    EXPECT_EQ(*code, 0) << "the process ended normally";
    const std::string settings = Dir.Read("data/.Vornaxis/Vornaxis.ini");
    EXPECT_NE(settings.find("LastProfile="), std::string::npos) << "the settings were saved: " << settings;
    const std::string log = Log();
    EXPECT_NE(log.find("END SESSION"), std::string::npos) << log;
  }

  TRFactorTreeBuilder Tree{Dir, "rFactor/"};
};

// The desktop session exists on a window system only.
class StopRequestsOnScreen : public StopRequests {};

}  // namespace

// Each signal with the main window up; one of them while the dialog waits
// (each start of the launcher is slow under the sanitizers).
TEST_F(StopRequests, AStopSignalEndsTheRunThroughItsExitWork) {
  const std::vector<TRunning> situations = Situations();
  const std::pair<const TRunning&, int> cases[] = {
      {situations[0], SIGTERM}, {situations[0], SIGINT}, {situations[0], SIGHUP}, {situations[1], SIGTERM}};
  for (const auto& [running, signal] : cases) {
    SCOPED_TRACE(std::string(running.What) + ", " + strsignal(signal));
    const std::unique_ptr<LauncherProcess> launcher = StartInto(running, "offscreen");
    launcher->Signal(signal);
    ExpectEndedThroughTheExitWork(*launcher);
  }
}

TEST_F(StopRequestsOnScreen, TheDesktopSessionsEndEndsTheRunThroughItsExitWork) {
  testing_support::SessionManager session;
  ASSERT_FALSE(session.Address().empty());
  for (const TRunning& running : Situations()) {
    SCOPED_TRACE(running.What);
    const std::unique_ptr<LauncherProcess> launcher =
        StartInto(running, "xcb", {"SESSION_MANAGER=" + session.Address()});
    ASSERT_TRUE(session.WaitForProgram()) << "the launcher joined the session";
    session.End();
    ExpectEndedThroughTheExitWork(*launcher);
  }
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

// Ending the application is final for the process, so the run, which ends
// it, is made in a child process that reports what it saw; the application
// of this process stays as it was for the tests after this one.
TEST_F(ProgramRun, TheComponentSetsAreStartedForTheWholeRun) {
  EXPECT_EXIT(
      {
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
        const int code = LauncherMain(1, arguments.data());
        std::fprintf(stderr, "exit code %d; in place %d; undone at the end %d\n", code, inPlace,
                     PropertyEngineRegistry() == nullptr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "exit code 0; in place 1; undone at the end 1");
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
