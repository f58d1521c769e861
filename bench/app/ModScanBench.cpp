// The mod scan on a generated rFactor tree of 500 RFM files: the first scan
// into an empty database, a rescan of the unchanged tree, and beside them a
// bare walk of the same folder reading every file whole. Prints the times
// and the ratios scan / bare walk (the goals: the first scan at most 5 times
// and a rescan at most 1.5 times the bare walk), and reports the ratios as
// counters. Each step is timed a few times and the best time counts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/app/GeneratedRFactorTree.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMods = 500;
constexpr int kRounds = 5;

std::size_t BareWalk(const fs::path& Folder) {
  std::size_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(Folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    bytes += String(std::istreambuf_iterator<char>(file), {}).size();
  }
  return bytes;
}

void BM_ModScanAgainstBareWalk(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("vornaxis-modscan-" + std::to_string(std::random_device()()));
  const fs::path root = work / "rFactor", store = work / "store";
  MakeRFactorTree(root, kMods);
  TNxRFactorCore core(nullptr);
  core.SetRootPath(root.string() + "/");
  const String storePath = store.string() + "/";
  TStringList known;
  auto emptyDatabase = [&] {
    fs::remove_all(store);
    fs::create_directories(store / "db" / "mods");
    known.Clear();
  };
  for (auto _ : state) {
    std::size_t walked = 0;
    const double walk = BestSeconds(kRounds, [] {}, [&] { walked = BareWalk(root / "rFm"); });
    int listed = 0;
    auto scan = [&] { listed = ScanIntoDatabase(core, storePath, known); };
    const double first = BestSeconds(kRounds, emptyDatabase, scan);
    const double rescan = BestSeconds(kRounds, [] {}, scan);
    if (listed != kMods || walked == 0) state.SkipWithError("the scan did not list every mod");
    state.counters["first_scan_vs_walk"] = first / walk;
    state.counters["rescan_vs_walk"] = rescan / walk;
    std::printf("\n%d RFM files, %zu bytes\n", kMods, walked);
    std::printf("%-32s %10.2f ms\n", "bare walk and read", walk * 1e3);
    std::printf("%-32s %10.2f ms\n", "scan into an empty database", first * 1e3);
    std::printf("%-32s %10.2f ms\n", "rescan, nothing changed", rescan * 1e3);
    std::printf("ratios to the bare walk: first scan %.2f, rescan %.2f (goals: first scan <= 5, rescan <= 1.5)\n\n", first / walk,
                rescan / walk);
  }
  fs::remove_all(work);
}

BENCHMARK(BM_ModScanAgainstBareWalk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
