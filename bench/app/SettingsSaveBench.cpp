// Settings files saved on disk key by key: the launcher's settings at exit
// (the keys the data module writes when it closes) and a toolbar layout (the
// keys a dock panel writes for its toolbars, and a customized toolbar's
// items), each written to a file of its own through TIniFile, once key by
// key as single changes and once as one batch, beside writing the same text
// once through the safe writer. Prints the times and the ratios to writing
// the text once (the goal: the batch at most 2 times it), and reports the
// ratios as counters. Each step is timed a few times and the best time
// counts; every round starts from a missing file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <tuple>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/core/IniFiles.h"
#include "framework/core/SafeWrite.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;

using TKey = std::tuple<String, String, String>;  // section, key, value

// What the data module writes at exit: the general settings, then the window
// and the two toolbars' states.
std::vector<TKey> ExitSettings() {
  std::vector<TKey> keys = {
      {"General", "RFRootPath", "/home/driver/.wine/drive_c/Program Files/rFactor/"},
      {"General", "CmdlineOptions", "+fullproc"},
      {"General", "SelectedMod", "Generated Mod 17"},
      {"General", "SelectedShowroom", "Night Garage"},
      {"Player", "LastProfile", "Driver"},
      {"GlobalModSettings", "DisableNetworkPlay", "0"},
      {"GlobalModSettings", "RebuildHATFiles", "1"},
      {"Telemetry", "Tool", "/opt/telemetry/viewer"},
      {"WebUpdate", "UpdateServer", "https://updates.example.org/vornaxis/"},
      {"Window", "RememberPosition", "1"},
      {"Window", "Top", "120"},
      {"Window", "Left", "240"},
      {"Window", "CloseWhenLaunching", "1"},
      {"Window", "MinimiseWhenLaunching", "0"},
      {"Window", "EditorFont", "Courier New, 9"},
  };
  for (const char* toolBar : {"ToolBarMain", "ToolBarRF"})
    for (const auto& [key, value] : {std::pair{"Top", "2"}, {"Left", "11"}, {"Hidden", "0"}})
      keys.emplace_back(toolBar, key, value);
  keys.emplace_back("SBar", "Hidden", "0");
  return keys;
}

// A dock panel's layout of three toolbars and the customized layout of a
// toolbar of twelve buttons.
std::vector<TKey> ToolBarLayout() {
  std::vector<TKey> keys = {{"Layout", "ToolBarCount", "3"}, {"Layout", "RowCount", "2"}};
  for (int bar = 1; bar <= 3; ++bar) {
    const String name = "ToolBar" + std::to_string(bar);
    keys.emplace_back("Layout", "Name" + std::to_string(bar), name);
    for (const char* key : {".Row", ".Left", ".Top", ".Width", ".Height", ".Visible"})
      keys.emplace_back("Layout", name + key, std::to_string(bar * 23 % 400));
  }
  const String section = "ToolBarMain.Customized";
  keys.emplace_back(section, "ATBCaption", "Main");
  keys.emplace_back(section, "GlyphPosition", "0");
  keys.emplace_back(section, "LargeIcon", "0");
  keys.emplace_back(section, "ToolBarItemCount", "12");
  for (int item = 0; item < 12; ++item) {
    const String key = "Name" + std::to_string(item);
    keys.emplace_back(section, key, "Button" + std::to_string(item));
    keys.emplace_back(section, key + ".ClassName", "OXTOOLBARBUTTON");
    keys.emplace_back(section, key + ".ImageIndex", std::to_string(item));
    keys.emplace_back(section, key + ".Visible", "1");
    keys.emplace_back(section, key + ".ShowCaption", "0");
    keys.emplace_back(section, key + ".Caption", "Action " + std::to_string(item));
    keys.emplace_back(section, key + ".Hint", "Runs action " + std::to_string(item));
  }
  return keys;
}

void WriteKeys(TIniFile& File, const std::vector<TKey>& Keys) {
  for (const auto& [section, key, value] : Keys) File.WriteString(section, key, value);
}

void Measure(benchmark::State& State, const fs::path& Work, const char* Name, const std::vector<TKey>& Keys) {
  const String file = (Work / (String(Name) + ".ini")).string();
  const auto removeFile = [&] { fs::remove(file); };
  const double keyByKey = BestSeconds(kRounds, removeFile, [&] {
    TIniFile ini(file);
    WriteKeys(ini, Keys);
  });
  const double batched = BestSeconds(kRounds, removeFile, [&] {
    TIniFile ini(file);
    TIniUpdate batch(ini);
    WriteKeys(ini, Keys);
    batch.Commit();
  });
  const String text = ReadFileBytes(file, ReadBound::Binary);
  const double once = BestSeconds(kRounds, removeFile, [&] { WriteFileAtomically(file, text); });
  State.counters[String(Name) + "_batched_vs_once"] = batched / once;
  State.counters[String(Name) + "_key_by_key_vs_once"] = keyByKey / once;
  std::printf("\n%s: %zu keys, %zu bytes\n", Name, Keys.size(), text.size());
  std::printf("%-32s %10.2f ms\n", "the text written once", once * 1e3);
  std::printf("%-32s %10.2f ms\n", "key by key", keyByKey * 1e3);
  std::printf("%-32s %10.2f ms\n", "one batch", batched * 1e3);
  std::printf("ratios to writing the text once: key by key %.2f, batch %.2f (goal: batch <= 2)\n", keyByKey / once,
              batched / once);
}

void BM_SettingsSavedKeyByKeyAndBatched(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("vornaxis-settings-" + std::to_string(std::random_device()()));
  fs::create_directories(work);
  for (auto _ : state) {
    Measure(state, work, "exit_settings", ExitSettings());
    Measure(state, work, "toolbar_layout", ToolBarLayout());
    std::printf("\n");
  }
  fs::remove_all(work);
}

BENCHMARK(BM_SettingsSavedKeyByKeyAndBatched)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
