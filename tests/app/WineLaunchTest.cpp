// A launch as a user's machine runs it: rFactor.exe is a real Windows
// program (tests/app/winprobe) started through Debian's Wine, the default
// runner, and what it was started with is read from the record it leaves
// in its working folder. The build leaves this test out when it finds no
// cross compiler or no Wine.
#ifdef VORNAXIS_WINPROBE_EXE

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LauncherFixture.h"
#include "support/ProcessUntil.h"

extern char** environ;

namespace {

using testing_support::ScopedEnv;

// Long enough for Wine to create a fresh prefix on a busy machine.
constexpr int RecordBoundMs = 120000;

String ReadProbeProgram() {
  std::ifstream file(VORNAXIS_WINPROBE_EXE, std::ios::binary);
  return String(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The folder as a Windows program under Wine sees it: on drive Z:, which
// Wine maps to "/", with backslashes and without a trailing one.
String AsWineSeesIt(const String& Folder) {
  String path = std::filesystem::canonical(Folder).string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

// Runs "wineserver Argument" for the prefix in WINEPREFIX and waits for it.
void RunWineServer(const char* Argument) {
  char program[] = "wineserver";
  char* argv[] = {program, const_cast<char*>(Argument), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  posix_spawn_file_actions_destroy(&actions);
}

class WineLaunch : public LauncherFixture {
protected:
  WineLaunch() { Root.File("rFactor.exe", ReadProbeProgram()); }

  // Wine's server outlives the programs it ran and keeps the test's output
  // open; stopping it (and waiting until it is gone) lets the test end, and
  // the prefix folder be removed, at once.
  ~WineLaunch() override {
    RunWineServer("-k");
    RunWineServer("-w");
  }

  // What the probe recorded, once it has recorded all of it ("" when it did
  // not within the bound).
  String WaitForRecord() const {
    const String name = "Program Files/rFactor/winprobe.txt";
    const auto complete = [&] {
      const String record = Dir.Read(name);
      return record.size() >= 4 && record.compare(record.size() - 4, 4, "end\n") == 0;
    };
    return testing_support::ProcessUntil(complete, RecordBoundMs) ? Dir.Read(name) : String();
  }

  // The rFactor root; its path has a blank, as "Program Files" has.
  TRFactorTreeBuilder Root{Dir, "Program Files/rFactor/"};

private:
  // A prefix of the test's own, created on the first start, without the
  // dialogs that offer to install Mono and Gecko; the default runner.
  ScopedEnv FPrefix{"WINEPREFIX", Dir.File("wineprefix")};
  ScopedEnv FDebug{"WINEDEBUG", "-all"};
  ScopedEnv FOverrides{"WINEDLLOVERRIDES", "mscoree,mshtml="};
  ScopedEnv FRunner{"VORNAXIS_EXE_RUNNER", ""};
};

TEST_F(WineLaunch, RFactorGetsEachOptionAsOneArgumentAndTheRootAsItsWorkingFolder) {
  Root.Mod("MyMod.rfm", "My Mod");
  WriteSettings("[General]\nRFRootPath=" + Root.Root() + "\n"
                "CmdlineOptions=+fullproc +path=\"C:\\Program Files\\My Mods\\\" \"two  blanks\" \\\\server\\share\n"
                "[Window]\nCloseWhenLaunching=0\n");
  StartLauncher();
  RunFirstScan();

  const int mod = DMod->RFMList->IndexOf("MyMod.rfm");
  ASSERT_GE(mod, 0);

  DMod->LaunchRFactor(mod, true);

  EXPECT_EQ(WaitForRecord(), "folder: " + AsWineSeesIt(Root.Root()) +
                                 "\n"
                                 "argument: +fullproc\n"
                                 "argument: +path=C:\\Program Files\\My Mods\\\n"
                                 "argument: two  blanks\n"
                                 "argument: \\\\server\\share\n"
                                 "end\n");
}

}  // namespace

#endif
