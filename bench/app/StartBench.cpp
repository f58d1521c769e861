// The launcher's start with 500 mods in its database: from creating the main
// window and the data module, as the program entry does, to the main window
// shown with the first scan done (its timer has fired and the progress panel
// is hidden again). The rFactor tree and the per-user folders are generated
// in a temporary folder and the database already holds every mod, as after
// an earlier run. Prints the time (the goal: under half a second); the best
// of a few starts counts. Runs headless on the offscreen platform.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "bench/app/GeneratedRFactorTree.h"
#include "framework/core/EventLoop.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMods = 500;
constexpr int kRounds = 5;
// Only keeps a broken start from hanging the benchmark.
constexpr auto kStartBound = std::chrono::seconds(30);

// HOME and the XDG folders below Work, so that the launcher finds its
// settings and database there and touches nothing of the user's.
void UsePrivateFolders(const fs::path& Work) {
  setenv("HOME", Work.c_str(), 1);
  for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                         {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}}) {
    fs::create_directories(Work / folder);
    setenv(variable, (Work / folder).c_str(), 1);
  }
  fs::permissions(Work / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Settings naming the tree, and a database that already holds its mods.
void PrepareDataFolder(const fs::path& Store, const fs::path& Root) {
  WriteFile(Store / "Vornaxis.ini", "[General]\nRFRootPath=" + Root.string() + "/\n");
  fs::create_directories(Store / "db" / "mods");
  TNxRFactorCore core(nullptr);
  core.SetRootPath(Root.string() + "/");
  TStringList known;
  ScanIntoDatabase(core, Store.string() + "/", known);
}

bool FirstScanDone() { return !DMod->TimerInitScan->Enabled() && !FrmMain->PnlProgress->Visible(); }

// Answers whether the start got as far as the shown window with its first
// scan done.
bool StartLauncher() {
  Application->CreateForm(FrmMain);
  Application->CreateForm(DMod);
  FrmMain->Show();
  const auto deadline = std::chrono::steady_clock::now() + kStartBound;
  while (!FirstScanDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    EventLoop::ProcessMessages();
  }
  return FrmMain->Showing();
}

void CloseLauncher() {
  delete DMod;
  DMod = nullptr;
  delete FrmMain;
  FrmMain = nullptr;
}

void BM_StartWithFullDatabase(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("vornaxis-start-" + std::to_string(std::random_device()()));
  const fs::path root = work / "rFactor";
  UsePrivateFolders(work);
  MakeRFactorTree(root, kMods);
  PrepareDataFolder(work / "data" / ".Vornaxis", root);
  for (auto _ : state) {
    bool started = true;
    const double start = BestSeconds(kRounds, CloseLauncher, [&] { started = StartLauncher() && started; });
    const int listed = DMod->RFMList->Count();
    CloseLauncher();
    if (!started || listed != kMods) state.SkipWithError("the launcher did not start with every mod listed");
    state.counters["start_ms"] = start * 1e3;
    std::printf("\nstart to the main window shown, %d mods in the database: %.1f ms (goal: under 500 ms)\n\n",
                kMods, start * 1e3);
  }
  fs::remove_all(work);
}

BENCHMARK(BM_StartWithFullDatabase)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
