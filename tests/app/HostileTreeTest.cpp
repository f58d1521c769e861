// The launcher run as the program, as another user, on an rFactor tree and a
// data folder filled from the internet and hand-edited: a mod file with a
// line break in its name, a known-mods entry without its extension, notes
// the user cannot read, a logo claiming 65,535 x 65,535 pixels, an RFM file
// larger than the machine's memory, a pipe named like an RFM file, a listed
// showroom name that leads out of the database, pipes in place of a profile
// and of a mod's settings, a profile that links to a device, a showroom
// preview larger than the machine's memory, and a config.ini the user cannot
// read. Its start, first scan and exit keep every user file,
// show the window and end normally, with a bound on the memory it takes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LauncherFixture.h"
#include "LauncherProcess.h"
#include "ShownWindows.h"
#include "support/AnotherUser.h"
#include "support/ClaimingTga.h"
#include "support/SparseFile.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The most memory the launcher may hold over its whole run on the tree.
constexpr long kMemoryBoundKilobytes = 1024 * 1024;

using testing_support::MachineMemory;

class HostileTreeOnScreen : public ::testing::Test {
protected:
  HostileTreeOnScreen() {
    for (const char* folder : {"runtime", "tmp", "cache", "config"}) mkdir(Dir.File(folder).c_str(), 0700);
    Tree.Mod("A.rfm", "Alpha").Mod("B.rfm", "Beta").Player("Driver", "Name=Driver\r\n");
    Tree.File("rFm/A\nx.rfm", "Mod Name=Intruder\r\n");
    // A logo of 118 bytes whose header claims 65,535 x 65,535 pixels.
    Tree.File("rFm/A_logo.tga", testing_support::ClaimingTga(65535, 65535, 32));
    MakeSparseRFM(Tree.Root() + "rFm/Huge.rfm");
    ForceDirectories(Tree.Root() + "UserData/Piped");
    ForceDirectories(Tree.Root() + "UserData/Zero");
    mkfifo((Tree.Root() + "rFm/Pipe.rfm").c_str(), 0644);
    mkfifo((Tree.Root() + "UserData/Piped/Piped.PLR").c_str(), 0644);
    symlink("/dev/zero", (Tree.Root() + "UserData/Zero/Zero.PLR").c_str());

    Data("Vornaxis.ini", "[General]\r\nRFRootPath=" + Tree.Root() +
                             "\r\nSelectedMod=Alpha\r\nSelectedShowroom=Garage\r\n");
    Data("db/knownmods.dat", "A\r\nA.rfm\r\nB.rfm\r\n");
    Data("db/mods/A/A.rfm", "Mod Name=Alpha\r\n");
    Data("db/mods/A/settings.ini", "[Settings]\r\nShowroom=Garage\r\nFOV=1000000\r\n");
    Data("db/mods/A/modnotes.dat", "Alpha's notes\r\n");
    Data("db/mods/B/B.rfm", "Mod Name=Beta\r\n");
    mkfifo(Dir.File("data/.Vornaxis/db/mods/B/settings.ini").c_str(), 0644);
    Data("db/showrooms.dat", "Garage\r\n../../escape\r\n");
    Data("db/showrooms/Garage/showroom.ini", "[Showroom]\r\nName=Garage\r\nMASFile=g.mas\r\nSCNFile=VView.SCN\r\n");
    Data("db/showrooms/Garage/showroomnotes.dat", "Night\r\n");
    testing_support::SparseFile(DataFile("db/showrooms/Garage/preview.jpg"), 2 * MachineMemory(),
                                {{0, "\xFF\xD8\xFF\xE0"}});
    Data("escape/secret.txt", "outside the database");
    Kept = Snapshot();
  }

  // Twice the machine's memory, its MOD NAME line after a hole: no disk taken.
  static void MakeSparseRFM(const std::string& Path) {
    const std::int64_t size = 2 * MachineMemory();
    testing_support::SparseFile(Path, size, {{0, "// a big one\r\n"}, {size / 2, "\r\nMod Name=Huge Mod\r\n"}});
  }

  void Data(const std::string& Relative, const std::string& Bytes) const {
    Dir.Write("data/.Vornaxis/" + Relative, Bytes);
  }
  std::string DataFile(const std::string& Relative) const { return Dir.File("data/.Vornaxis/" + Relative); }

  // The user's files that no run may change, by path: their bytes, or what
  // stands there instead of a regular file.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    const auto keep = [&](const std::string& Path) {
      struct stat info {};
      if (lstat(Path.c_str(), &info) != 0) files[Path] = "(missing)";
      else if (S_ISFIFO(info.st_mode)) files[Path] = "(pipe)";
      else if (S_ISLNK(info.st_mode)) files[Path] = "(link)";
      else if (info.st_size > (1 << 20)) files[Path] = "(" + std::to_string(info.st_size) + " bytes)";
      else files[Path] = Dir.Read(Path.substr(Dir.Path().size()));
    };
    for (const char* file : {"db/mods/A/settings.ini", "db/mods/A/modnotes.dat", "db/mods/B/settings.ini",
                             "db/showrooms.dat", "db/showrooms/Garage/showroom.ini",
                             "db/showrooms/Garage/showroomnotes.dat", "db/showrooms/Garage/preview.jpg",
                             "escape/secret.txt"})
      keep(DataFile(file));
    for (const char* file : {"config.ini", "rFm/A.rfm", "rFm/B.rfm", "rFm/A\nx.rfm", "rFm/A_logo.tga", "rFm/Huge.rfm",
                             "rFm/Pipe.rfm", "UserData/Driver/Driver.PLR", "UserData/Piped/Piped.PLR",
                             "UserData/Zero/Zero.PLR"})
      keep(Tree.Root() + file);
    return files;
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> environment =
        EnvironmentWithout({"QT_QPA_PLATFORM", "HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                            "XDG_CONFIG_HOME", "TMPDIR", "SESSION_MANAGER"});
    for (const std::string& variable :
         {std::string("QT_QPA_PLATFORM=xcb"), "HOME=" + Dir.Path(), "XDG_RUNTIME_DIR=" + Dir.File("runtime"),
          "XDG_DATA_HOME=" + Dir.File("data"), "XDG_CACHE_HOME=" + Dir.File("cache"),
          "XDG_CONFIG_HOME=" + Dir.File("config"), "TMPDIR=" + Dir.File("tmp")})
      environment.push_back(variable);
    return environment;
  }

  std::string Log() const { return Dir.Read("data/.Vornaxis/LOG/debug.log"); }

  // Serves the launcher while Until is false, within Limit: the memory it
  // holds is watched, and a dialog of its own that shows is answered with
  // Return. False when Limit passed or the launcher ended.
  bool Serve(LauncherProcess& Launcher, std::chrono::seconds Limit, const std::function<bool()>& Until) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < end && Launcher.Running()) {
      PeakKilobytes = std::max(PeakKilobytes, Launcher.PeakMemoryKilobytes());
      // Past the bound the launcher is stopped at once, before it takes the
      // machine's memory.
      if (PeakKilobytes > kMemoryBoundKilobytes) {
        Launcher.Signal(SIGKILL);
        return false;
      }
      if (Until()) return true;
      AnswerDialogs();
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // The main window: the first window titled as the program.
  std::optional<unsigned long> MainWindow() const {
    for (const TShownWindow& window : ShownWindows())
      if (window.Title == "rFactor Vornaxis") return window.Id;
    return std::nullopt;
  }

  // A dialog of the launcher's (its task dialogs bear its title, the box of
  // an error "Error") shows above the main window.
  void AnswerDialogs() {
    const std::vector<TShownWindow> shown = ShownWindows();
    const auto main = std::find_if(shown.begin(), shown.end(),
                                   [](const TShownWindow& w) { return w.Title == "rFactor Vornaxis"; });
    for (auto window = main == shown.end() ? shown.end() : main + 1; window != shown.end(); ++window) {
      if (window->Title != "rFactor Vornaxis" && window->Title != "Error") continue;
      ++DialogsAnswered;
      PressKeyIn(window->Id, "Return");
      return;
    }
  }

  // Ends the launcher as the desktop does and expects its normal exit.
  void ExpectNormalExit(LauncherProcess& Launcher) {
    PeakKilobytes = std::max(PeakKilobytes, Launcher.PeakMemoryKilobytes());
    Launcher.Signal(SIGTERM);
    const std::optional<int> code = Launcher.WaitForExit(60s);
    ASSERT_TRUE(code.has_value()) << "still running";
    EXPECT_EQ(*code, 0) << ReadAll(Dir.File("err"));
    EXPECT_NE(Log().find("END SESSION"), std::string::npos) << Log();
    EXPECT_LT(PeakKilobytes, kMemoryBoundKilobytes) << "kilobytes held at the most";
  }

  const std::shared_ptr<void> WindowSystem = HoldWindowSystem();
  testing_support::TempDir Dir;
  TRFactorTreeBuilder Tree{Dir, "rFactor/"};
  std::map<std::string, std::string> Kept;
  long PeakKilobytes = 0;
  int DialogsAnswered = 0;
};

}  // namespace

TEST_F(HostileTreeOnScreen, TheStartScanAndExitKeepEveryUserFileShowTheWindowAndEndNormally) {
  const std::string notes = DataFile("db/mods/A/modnotes.dat");
  const std::string config = Tree.Root() + "config.ini";
  // First with a config.ini the user cannot read: the mods cannot be found,
  // and the start says so and goes on.
  {
    const TAsAnotherUser user({Dir.Path()}, {notes, config});
    LauncherProcess launcher(Environment(), Dir.File("err"), LauncherProcess::TUser::Another);
    ASSERT_TRUE(launcher.Started()) << LauncherProcess::Path();
    EXPECT_TRUE(Serve(launcher, 60s, [&] { return MainWindow().has_value(); })) << ReadAll(Dir.File("err"));
    // The first scan's error is shown in a box of its own over the window.
    EXPECT_TRUE(Serve(launcher, 60s, [&] { return DialogsAnswered > 0; })) << "the config.ini's error shown";
    ExpectNormalExit(launcher);
  }
  EXPECT_EQ(Snapshot(), Kept);

  // Then with every other fault: the scan, the selected mod and showroom,
  // the profile lists.
  PeakKilobytes = 0;
  {
    const TAsAnotherUser user({Dir.Path()}, {notes});
    LauncherProcess launcher(Environment(), Dir.File("err"), LauncherProcess::TUser::Another);
    ASSERT_TRUE(launcher.Started());
    EXPECT_TRUE(Serve(launcher, 120s, [&] {
      return MainWindow().has_value() && Log().find("Loading showroom database") != std::string::npos;
    })) << ReadAll(Dir.File("err"));
    // A while longer, for what the start does last (the selected showroom,
    // the alerts).
    Serve(launcher, 3s, [] { return false; });
    EXPECT_TRUE(launcher.Running());
    ExpectNormalExit(launcher);
  }
  EXPECT_EQ(Snapshot(), Kept);
  // The known mods: the installed ones, and neither the entry without its
  // extension nor anything of the name with a line break.
  std::vector<std::string> known;
  const std::string list = Dir.Read("data/.Vornaxis/db/knownmods.dat");
  for (size_t start = 0, end; (end = list.find("\r\n", start)) != std::string::npos; start = end + 2)
    known.push_back(list.substr(start, end - start));
  std::sort(known.begin(), known.end());
  EXPECT_EQ(known, (std::vector<std::string>{"A.rfm", "B.rfm", "Huge.rfm", "Pipe.rfm"})) << list;
  struct stat copy {};
  ASSERT_EQ(stat(DataFile("db/mods/Huge/Huge.rfm").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, 2 * MachineMemory());
  EXPECT_LT(copy.st_blocks, 1024) << "the copy keeps the hole";
}
