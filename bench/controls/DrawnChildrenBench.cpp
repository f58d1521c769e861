// Drawn children (speed buttons) put into a panel whose window is shown,
// one after the other, as a program adds items to a shown toolbar: with no
// windowed sibling beside them, and with one (an edit), under which each
// drawn child's widget goes. Then each is brought to the front in turn.
// Prints the time per 1,000 children: a time that grows with the count means
// each placement walks the siblings. Run it headless with
// QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"

namespace {

constexpr int kRounds = 3;

// A shown form holding a panel, with a windowed child in it when asked.
struct TShownPanel {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TPanel* Panel = new TPanel(Form.get());
  std::vector<TSpeedButton*> Buttons;

  explicit TShownPanel(bool WindowedSibling) {
    Form->SetBounds(0, 0, 640, 480);
    Panel->SetBounds(0, 0, 600, 400);
    Panel->SetParent(Form.get());
    if (WindowedSibling) {
      auto* edit = new TEdit(Form.get());
      edit->SetBounds(4, 4, 100, 21);
      edit->SetParent(Panel);
    }
    Form->Show();
    GuiTest::ProcessEvents();
  }
  void AddButtons(int Count) {
    for (int i = 0; i < Count; ++i) {
      auto* button = new TSpeedButton(Form.get());
      button->SetBounds(i % 600, 40 + i % 300, 23, 22);
      button->SetParent(Panel);
      Buttons.push_back(button);
    }
  }
};

void Report(benchmark::State& State, const char* What, double Seconds) {
  const int count = static_cast<int>(State.range(0));
  State.counters["ms"] = Seconds * 1e3;
  State.counters["ms_per_1000"] = Seconds * 1e6 / count;
  std::printf("%s, %s, %6d children: %9.1f ms (%7.2f ms per 1,000)\n", What,
              State.range(1) ? "one windowed sibling" : "no windowed sibling", count, Seconds * 1e3,
              Seconds * 1e6 / count);
}

void BM_DrawnChildrenIntoShownWindow(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  std::unique_ptr<TShownPanel> shown;
  for (auto _ : State) {
    const double seconds = BestSeconds(
        kRounds, [&] { shown = std::make_unique<TShownPanel>(State.range(1) != 0); },
        [&] { shown->AddButtons(count); });
    Report(State, "drawn children put into a shown window", seconds);
  }
  shown.reset();
}

void BM_DrawnChildrenBroughtToFront(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  std::unique_ptr<TShownPanel> shown;
  for (auto _ : State) {
    const double seconds = BestSeconds(
        kRounds,
        [&] {
          shown = std::make_unique<TShownPanel>(State.range(1) != 0);
          shown->AddButtons(count);
        },
        [&] {
          for (TSpeedButton* button : shown->Buttons) button->BringToFront();
        });
    Report(State, "drawn children of a shown window brought to the front", seconds);
  }
  shown.reset();
}

void Counts(benchmark::internal::Benchmark* B) {
  for (int windowed : {0, 1})
    for (int count : {1000, 4000, 16000}) B->Args({count, windowed});
  B->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_DrawnChildrenIntoShownWindow)->Apply(Counts);
BENCHMARK(BM_DrawnChildrenBroughtToFront)->Apply(Counts);
