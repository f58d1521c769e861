// Saving a memo's text, as the profile editors save a profile: the memo's
// lines as text (TStrings::Text) written to a file through the safe writer,
// for profiles of 10,000, 100,000 and 200,000 lines, beside writing the same
// text once through the safe writer. Prints the times and the ratios (the
// goal: the save at most 3 times the plain write, whatever the line count,
// where asking the memo line by line grew with the square of the count) and
// reports the ratios as counters. Each step is timed a few times and the best
// time counts. Run it headless with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdEdits.h"
#include "framework/core/SafeWrite.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;

// A player profile's lines: "Key="value"" pairs in sections.
String ProfileText(int Lines) {
  String text;
  for (int i = 0; i < Lines; ++i)
    text += i % 50 == 0 ? "[SECTION " + IntToStr(i / 50) + "]\r\n"
                        : "Setting" + IntToStr(i) + "=\"" + IntToStr(i * 7) + "\"\r\n";
  return text;
}

void BM_MemoSavedAsAProfileEditorSavesIt(benchmark::State& State) {
  const fs::path work = fs::temp_directory_path() / "vornaxis-memo-save-bench";
  fs::create_directories(work);
  const String file = (work / "profile.plr").string();
  for (auto _ : State) {
    std::printf("\n%-10s %14s %14s %8s\n", "lines", "write (ms)", "save (ms)", "ratio");
    for (const int lines : {10000, 100000, 200000}) {
      auto form = std::make_unique<TForm>(nullptr);
      form->SetClientSize({600, 400});
      auto* memo = new TMemo(form.get());
      memo->SetBoundsRect(Bounds(0, 0, 600, 400));
      memo->SetParent(form.get());
      form->Show();
      const String text = ProfileText(lines);
      memo->Lines()->SetText(text);
      const double write = BestSeconds(kRounds, [] {}, [&] { WriteFileAtomically(file, text); });
      const double save = BestSeconds(kRounds, [] {}, [&] { WriteFileAtomically(file, memo->Lines()->Text()); });
      State.counters["save_vs_write_" + std::to_string(lines)] = save / write;
      std::printf("%-10d %14.2f %14.2f %8.2f\n", lines, write * 1e3, save * 1e3, save / write);
    }
    std::printf("(goal: the save at most 3 times the write)\n");
  }
  fs::remove_all(work);
}

BENCHMARK(BM_MemoSavedAsAProfileEditorSavesIt)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
