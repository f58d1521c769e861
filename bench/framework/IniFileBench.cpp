// Writing many keys of one INI text: a batch of a file written at every
// change (TIniFile, as the toolbar customizer and the dock panel write their
// layouts) and a file held in memory (TMemIniFile, as the launcher keeps its
// settings), 1,000 to 100,000 keys into one section and into two sections in
// turn, in a file that already holds the same number of other keys. Prints
// the time of one run and the time per 1,000 keys: writing should take about
// the same per key however many there are. The best of a few runs counts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "framework/core/IniFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;

// A file of Count keys in a section of its own, written once as a start.
std::string OtherKeys(int Count) {
  std::string text = "[Other]\r\n";
  for (int i = 0; i < Count; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  return text;
}

// Count keys, into one section or into two in turn.
void WriteKeys(TCustomIniFile& File, int Count, bool TwoSections) {
  for (int i = 0; i < Count; ++i) {
    const String section = TwoSections && i % 2 == 1 ? "Second" : "First";
    File.WriteString(section, "Name" + std::to_string(i) + ".Caption", "Item " + std::to_string(i));
  }
}

void Report(benchmark::State& State, const char* What, double Seconds) {
  const int count = static_cast<int>(State.range(0));
  State.counters["keys"] = count;
  State.counters["ms"] = Seconds * 1e3;
  State.counters["ms_per_1000"] = Seconds * 1e6 / count;
  std::printf("%s, %7d keys: %10.1f ms (%7.3f ms per 1,000 keys)\n", What, count, Seconds * 1e3,
              Seconds * 1e6 / count);
}

fs::path WorkFile() {
  return fs::temp_directory_path() / ("vornaxis-ini-" + std::to_string(std::random_device()())) / "file.ini";
}

void Measure(benchmark::State& State, const char* What, const std::function<void(const fs::path&)>& Write) {
  const int count = static_cast<int>(State.range(0));
  const fs::path file = WorkFile();
  for (auto _ : State)
    Report(State, What,
           BestSeconds(kRounds, [&] { WriteFile(file, OtherKeys(count)); }, [&] { Write(file); }));
  fs::remove_all(file.parent_path());
}

void BM_FileBatch(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const bool two = State.range(1) != 0;
  Measure(State, two ? "file batch, two sections" : "file batch, one section", [&](const fs::path& Path) {
    TIniFile file(Path.string());
    TIniUpdate batch(file);
    WriteKeys(file, count, two);
    batch.Commit();
  });
}

void BM_MemoryFile(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const bool two = State.range(1) != 0;
  Measure(State, two ? "memory file, two sections" : "memory file, one section", [&](const fs::path& Path) {
    TMemIniFile file(Path.string());
    WriteKeys(file, count, two);
    file.UpdateFile();
  });
}

void KeyCounts(benchmark::internal::Benchmark* B) {
  for (const int two : {0, 1})
    for (const int count : {1000, 10000, 100000}) B->Args({count, two});
  B->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_FileBatch)->Apply(KeyCounts);
BENCHMARK(BM_MemoryFile)->Apply(KeyCounts);

}  // namespace
