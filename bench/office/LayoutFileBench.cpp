// Reading a damaged toolbar layout file: a section whose item count is huge
// and whose keys name nothing, as the toolbar customizer reads it at every
// load of its toolbar, and the same section as a dock panel's stored layout.
// Files of 149 KB (16,000 stray keys) up to 64 MB; the customizer's up to
// the bound of a text read, past which it refuses the file. Then a layout
// that lists many buttons the toolbar does not have yet (1,000 to 16,000 of
// them), which the customizer makes, and a layout file of nothing but blank
// lines (1 MB to the bound). Prints the time of one load and the most memory it held beyond
// what was in use before, each also per megabyte of file: loading should
// grow about linearly with the file and hold a small multiple of it. The best
// of a few loads counts. Then the toolbar's own work with a layout as the
// user meets it, for 1,000 to 20,000 items (about the most whose layout file stays
// within the bound the program reads of a text file): the toolbar's load
// (which stores the designed layout and applies the customized one), the
// customize dialog's save, and freeing the form that holds them; each should
// grow about linearly with the items. The same toolbar's first show, which
// makes the windows of the toolbar and its items, and freeing its form once
// shown, grow so too. A load that was not applied or a save
// that failed ends the benchmark with the reason, since timing it would
// measure a refusal. Runs headless on the offscreen platform.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "components/office/CustomizerU.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Streams.h"

// The heap in use and the most of it held since the last reset, counted by
// every allocation of the program.
namespace {
std::atomic<std::size_t> InUse{0}, Peak{0};

void Counted(void* Block) {
  if (!Block) throw std::bad_alloc();
  const std::size_t now = InUse += malloc_usable_size(Block);
  std::size_t peak = Peak.load();
  while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

void* operator new(std::size_t Size) {
  void* block = std::malloc(std::max<std::size_t>(Size, 1));
  Counted(block);
  return block;
}
void* operator new[](std::size_t Size) { return operator new(Size); }
// Kept out of line: inlined into a delete expression, the free below would
// look to the compiler like a mismatch with the new expression it pairs with.
[[gnu::noinline]] void operator delete(void* Block) noexcept {
  if (!Block) return;
  InUse -= malloc_usable_size(Block);
  std::free(Block);
}
void operator delete[](void* Block) noexcept { operator delete(Block); }
void operator delete(void* Block, std::size_t) noexcept { operator delete(Block); }
void operator delete[](void* Block, std::size_t) noexcept { operator delete(Block); }

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;
constexpr long kDamagedSize = 149 * 1024;

// A section that claims two billion entries and holds stray keys ("K7=1")
// to about Size bytes.
std::string DamagedSection(const std::string& Section, const std::string& CountKey, long Size) {
  std::string text = "[" + Section + "]\r\n" + CountKey + "=2000000000\r\n";
  text.reserve(static_cast<std::size_t>(Size) + 64);
  for (long i = 0; static_cast<long>(text.size()) < Size; ++i) text += "K" + std::to_string(i) + "=1\r\n";
  return text;
}

fs::path WorkFolder() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return fs::temp_directory_path() / ("vornaxis-layout-" + std::to_string(std::random_device()()));
}

// Times Load, each time after Prepare, and measures what it held; reports
// both per megabyte.
void Measure(benchmark::State& State, const char* What, long Size, const std::function<void()>& Load,
             const std::function<void()>& Prepare = [] {}) {
  std::size_t held = 0;
  const double seconds = BestSeconds(kRounds, Prepare, [&] {
    const std::size_t before = InUse.load();
    Peak = before;
    Load();
    held = std::max(held, Peak.load() - before);
  });
  const double megabytes = static_cast<double>(Size) / (1 << 20);
  State.counters["file_MB"] = megabytes;
  State.counters["load_ms"] = seconds * 1e3;
  State.counters["ms_per_MB"] = seconds * 1e3 / megabytes;
  State.counters["held_per_file"] = static_cast<double>(held) / static_cast<double>(Size);
  std::printf("%s, %8.2f MB file: %10.1f ms (%8.1f ms per MB), held %8.1f MB (%5.1f times the file)\n", What,
              megabytes, seconds * 1e3, seconds * 1e3 / megabytes, static_cast<double>(held) / (1 << 20),
              static_cast<double>(held) / static_cast<double>(Size));
}

// A section that lists Count toolbar buttons named Item0, Item1, ...
std::string ListedButtons(int Count) {
  std::string text = "[Custom]\r\nToolBarItemCount=" + std::to_string(Count) + "\r\n";
  for (int i = 0; i < Count; ++i) {
    const std::string key = "Name" + std::to_string(i);
    text += key + "=Item" + std::to_string(i) + "\r\n" + key + ".ClassName=OXTOOLBARBUTTON\r\n";
  }
  return text;
}

// Loads the customizer's layout from Text, each round into a new toolbar of
// a new form (made and freed untimed).
void LoadCustomizerLayout(benchmark::State& State, const char* What, const std::string& Text) {
  const fs::path work = WorkFolder();
  WriteFile(work / "layout.ini", Text);
  std::unique_ptr<TForm> form;
  TOxToolBarCustomizer* customizer = nullptr;
  const auto prepare = [&] {
    form.reset();
    form = std::make_unique<TForm>(nullptr);
    auto* toolBar = new TOxToolBar(form.get());
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    customizer = new TOxToolBarCustomizer(form.get());
    customizer->SetName("Custom");
    customizer->SetFileName((work / "layout.ini").string());
    customizer->SetOxToolBar(toolBar);
  };
  for (auto _ : State) Measure(State, What, static_cast<long>(Text.size()), [&] { customizer->LoadLayout(); }, prepare);
  form.reset();
  fs::remove_all(work);
}

void BM_CustomizerLayout(benchmark::State& State) {
  LoadCustomizerLayout(State, "customizer layout", DamagedSection("Custom", "ToolBarItemCount", State.range(0)));
}

void BM_CustomizerNewItems(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  State.counters["items"] = count;
  LoadCustomizerLayout(State, ("customizer, " + std::to_string(count) + " new items").c_str(), ListedButtons(count));
}

void BM_CustomizerBlankLines(benchmark::State& State) {
  const long size = State.range(0);
  std::string text = "[Custom]\r\nToolBarItemCount=1\r\n";
  text.reserve(static_cast<std::size_t>(size) + 64);
  while (static_cast<long>(text.size()) < size) text += "\r\n";
  LoadCustomizerLayout(State, "customizer, blank lines", text);
}

void BM_DockPanelLayout(benchmark::State& State) {
  const long size = State.range(0);
  const fs::path work = WorkFolder();
  WriteFile(work / "dock.ini", DamagedSection("Layout", "ToolBarCount", size));
  for (auto _ : State)
    Measure(State, "dock panel layout", size, [&] {
      TForm form(nullptr);
      auto* panel = new TOxDockPanel(&form);
      panel->SetName("Dock");
      panel->Persistence()->SetLocation(TPersistenceLocation::plIniFile);
      panel->Persistence()->SetKey((work / "dock.ini").string());
      panel->Persistence()->SetSection("Layout");
      panel->Persistence()->SetEnabled(true);
      panel->SetParent(&form);
      panel->BeginLoading();
      for (int i = 0; i < 3; ++i) {
        auto* bar = new TOxToolBar(&form);
        bar->SetName("Bar" + std::to_string(i));
        static_cast<TControl*>(bar)->SetParent(panel);
      }
      panel->EndLoading();
      // The store stays as it was for the next load.
      panel->Persistence()->SetEnabled(false);
    });
  fs::remove_all(work);
}

// Ends the benchmark, saying why: what it would time is not the work it names.
[[noreturn]] void Fail(const std::string& Step, const std::string& Reason) {
  std::fprintf(stderr, "%s failed: %s\n", Step.c_str(), Reason.c_str());
  std::exit(1);
}

// Runs Step; an error it reports, or one that escapes it, ends the benchmark.
void MustSucceed(const std::string& What, const std::function<void()>& Step) {
  const EventLoop::TExceptionHandler previous =
      EventLoop::SetExceptionHandler([&What](const std::exception& E) { Fail(What, E.what()); });
  EventLoop::RunGuarded(Step);
  EventLoop::SetExceptionHandler(previous);
}

// A form whose toolbar holds Count designed buttons named Item0, Item1, ...
// as a form resource makes it: everything is created while the form loads,
// and EndLoading runs the toolbar's load with its customizer.
struct TDesignedToolBar {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TOxToolBar* ToolBar = nullptr;
  TOxToolBarCustomizer* Customizer = nullptr;

  TDesignedToolBar(int Count, const fs::path& File) {
    Form->BeginLoading();
    ToolBar = new TOxToolBar(Form.get());
    ToolBar->BeginLoading();
    static_cast<TControl*>(ToolBar)->SetParent(Form.get());
    for (int i = 0; i < Count; ++i) {
      auto* button = new TOxToolBarButton(Form.get());
      button->BeginLoading();
      button->SetName("Item" + std::to_string(i));
      button->SetCaption("Item " + std::to_string(i));
      button->SetLeft(i + 1);
      static_cast<TControl*>(button)->SetParent(ToolBar);
    }
    Customizer = new TOxToolBarCustomizer(Form.get());
    Customizer->SetName("Custom");
    Customizer->SetFileName(File.string());
    Customizer->SetOxToolBar(ToolBar);
  }
  // Loads the form; the toolbar's items must then be Expected, the ones
  // the layout file lists in its order.
  void Load(const std::vector<std::string>& Expected) {
    MustSucceed("the toolbar's load", [this] { Form->EndLoading(); });
    if (ItemNames() != Expected)
      Fail("the toolbar's load", "the layout file's items are not the toolbar's (" +
                                     std::to_string(ToolBar->GetItemCount()) + " items; " +
                                     std::to_string(Expected.size()) + " listed)");
  }
  std::vector<std::string> ItemNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < ToolBar->GetItemCount(); ++i) names.push_back(ToolBar->GetItem(i)->Name());
    return names;
  }
};

// Item0 ... Item(Count - 1), reversed when Reversed.
std::vector<std::string> ItemNames(int Count, bool Reversed) {
  std::vector<std::string> names;
  for (int i = 0; i < Count; ++i) names.push_back("Item" + std::to_string(Reversed ? Count - 1 - i : i));
  return names;
}

// Reports the time of Step for Count items, also per thousand items.
void MeasureItems(benchmark::State& State, const char* What, const std::function<void()>& Prepare,
                  const std::function<void()>& Step) {
  const int count = static_cast<int>(State.range(0));
  const double seconds = BestSeconds(kRounds, Prepare, Step);
  State.counters["items"] = count;
  State.counters["ms"] = seconds * 1e3;
  State.counters["ms_per_1000"] = seconds * 1e6 / count;
  std::printf("%s, %7d items: %10.1f ms (%7.2f ms per 1,000 items)\n", What, count, seconds * 1e3,
              seconds * 1e6 / count);
}

// The customized layout the dialog saves for Count items, reversed.
std::string CustomizedReversed(int Count) {
  std::string text = "[Custom]\r\nToolBarItemCount=" + std::to_string(Count) + "\r\n";
  for (int i = 0; i < Count; ++i) {
    const std::string key = "Name" + std::to_string(i), item = "Item" + std::to_string(Count - 1 - i);
    text += key + "=" + item + "\r\n" + key + ".ClassName=OXTOOLBARBUTTON\r\n" + key + ".Caption=" + item +
            "\r\n" + key + ".Hint=\r\n" + key + ".ShowCaption=0\r\n";
  }
  return text;
}

// The toolbar's load: the designed layout stored as the reset section, then
// the customized one applied (the items in reverse order).
void BM_ToolBarLoad(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const fs::path work = WorkFolder();
  const std::vector<std::string> reversed = ItemNames(count, true);
  std::unique_ptr<TDesignedToolBar> designed;
  for (auto _ : State)
    MeasureItems(
        State, "toolbar load with its layout",
        [&] {
          designed.reset();
          WriteFile(work / "layout.ini", CustomizedReversed(count));
          designed = std::make_unique<TDesignedToolBar>(count, work / "layout.ini");
        },
        [&] { designed->Load(reversed); });
  designed.reset();
  fs::remove_all(work);
}

// The customize dialog's save of a loaded toolbar's items.
void BM_CustomizeDialogSave(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const fs::path work = WorkFolder();
  WriteFile(work / "layout.ini", CustomizedReversed(count));
  TDesignedToolBar designed(count, work / "layout.ini");
  designed.Load(ItemNames(count, true));
  TCustomizerForm dialog(nullptr);
  dialog.SetCustomizer(designed.Customizer);
  dialog.LoadToolBarItems();
  for (auto _ : State)
    MeasureItems(
        State, "customize dialog save", [&] { fs::remove(work / "layout.ini"); },
        [&] { MustSucceed("the customize dialog's save", [&] { dialog.SaveLayout(); }); });
  // What it saved loads back as the toolbar's layout.
  TDesignedToolBar(count, work / "layout.ini").Load(ItemNames(count, true));
  fs::remove_all(work);
}

// Freeing a form whose toolbar's customizer made Count new buttons.
void BM_FormFree(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const fs::path work = WorkFolder();
  WriteFile(work / "layout.ini", ListedButtons(count));
  const std::vector<std::string> made = ItemNames(count, false);
  std::unique_ptr<TDesignedToolBar> designed;
  for (auto _ : State)
    MeasureItems(
        State, "freeing the form of a customized toolbar",
        [&] {
          designed = std::make_unique<TDesignedToolBar>(0, work / "layout.ini");
          designed->Load(made);
        },
        [&] { designed.reset(); });
  fs::remove_all(work);
}

// A form whose toolbar of Count items has loaded its customized layout.
std::unique_ptr<TDesignedToolBar> LoadedToolBar(int Count, const fs::path& Work) {
  WriteFile(Work / "layout.ini", CustomizedReversed(Count));
  auto designed = std::make_unique<TDesignedToolBar>(Count, Work / "layout.ini");
  designed->Load(ItemNames(Count, true));
  return designed;
}

// The form's first show with the events it brings: the windows of the
// toolbar and of its items are made then.
void FirstShow(TDesignedToolBar& Designed) {
  MustSucceed("the form's first show", [&Designed] {
    Designed.Form->Show();
    Application->ProcessMessages();
  });
}

void BM_ToolBarFirstShow(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const fs::path work = WorkFolder();
  std::unique_ptr<TDesignedToolBar> designed;
  for (auto _ : State)
    MeasureItems(
        State, "first show of the toolbar's form",
        [&] {
          designed.reset();
          designed = LoadedToolBar(count, work);
        },
        [&] { FirstShow(*designed); });
  designed.reset();
  fs::remove_all(work);
}

// Freeing the shown form, windows and all.
void BM_ShownFormFree(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const fs::path work = WorkFolder();
  std::unique_ptr<TDesignedToolBar> designed;
  for (auto _ : State)
    MeasureItems(
        State, "freeing the shown form of a loaded toolbar",
        [&] {
          designed = LoadedToolBar(count, work);
          FirstShow(*designed);
        },
        [&] { designed.reset(); });
  fs::remove_all(work);
}

void Sizes(benchmark::internal::Benchmark* B) {
  B->Arg(kDamagedSize)->Arg(1L << 20)->Arg(4L << 20)->Arg(16L << 20)->Arg(64L << 20);
}

// The customizer refuses a layout file past the bound of a text read, and
// says why: its largest file is the largest it reads.
constexpr long kLargestLayout = ReadBound::Text - 1024;

void CustomizerSizes(benchmark::internal::Benchmark* B) {
  B->Arg(kDamagedSize)->Arg(1L << 20)->Arg(4L << 20)->Arg(kLargestLayout);
}

BENCHMARK(BM_CustomizerLayout)->Apply(CustomizerSizes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DockPanelLayout)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CustomizerNewItems)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CustomizerBlankLines)
    ->Arg(1L << 20)
    ->Arg(kLargestLayout)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ItemCounts(benchmark::internal::Benchmark* B) {
  B->Arg(1000)->Arg(4000)->Arg(16000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ToolBarLoad)->Apply(ItemCounts);
BENCHMARK(BM_CustomizeDialogSave)->Apply(ItemCounts);
BENCHMARK(BM_FormFree)->Apply(ItemCounts);
BENCHMARK(BM_ToolBarFirstShow)->Apply(ItemCounts);
BENCHMARK(BM_ShownFormFree)->Apply(ItemCounts);

}  // namespace
