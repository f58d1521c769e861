// A form of 50 standard controls (buttons, check boxes, radio buttons, group
// boxes, labels, edits, list boxes, combo boxes, a memo, scroll bars and a
// panel) built with the framework, themes on and off, beside the same form
// built from plain Qt Widgets. Measures building and showing the form (up to
// its first paint) and 100 full repaints, and prints the time ratios
// (framework / Qt), also reported as counters. Each step is timed a few
// times and the best time counts. Run it headless with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/graphics/Themes.h"

namespace {

// Builds one 50-control form twice, once with the framework (Place, FrameworkForm) and once with
// Qt Widgets (Put, QtForm). A shared TLayout grid puts the n-th control of either form in the same
// cell. Measure takes a form factory plus show and repaint callables, so both toolkits go through
// the same timed steps, and BestSeconds keeps the fastest round of each step. The benchmark warms
// up first, then times Qt, then the framework with themes on and off, and finally turns themes
// back on.
constexpr int kRounds = 5;
constexpr int kForms = 10;
constexpr int kRepaints = 100;

// Runs Step kRounds times and returns the smallest wall-clock duration; the 1e9 start is larger
// than any real round, so the first round always replaces it.
double BestSeconds(const std::function<void()>& Step) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    Step();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Where each control goes: the same grid for both forms.
struct TLayout {
  // The number of cells handed out so far; each form builder uses a fresh TLayout, so control
  // order alone decides placement.
  int Next = 0;
  TRect Cell(int Width = 110, int Height = 21) {
    // Five columns 120 pixels apart and rows 30 apart from an 8-pixel margin: Next = 7 gives
    // column 2, row 1, so left 248, top 38, 110 x 21. The 50th cell (row 9) ends at y 299 and the
    // fifth column at x 598, both inside the 620 x 320 client area.
    const int column = Next % 5, row = Next / 5;
    ++Next;
    return Bounds(8 + column * 120, 8 + row * 30, Width, Height);
  }
};

// --- the framework's form ---

template <class T>
T* Place(TWinControl* Parent, TLayout& Layout, const String& Caption = "") {
  // Bounds and caption are set on the new control before SetParent attaches it to the form.
  auto* control = new T(Parent);
  control->SetBoundsRect(Layout.Cell());
  control->SetCaption(Caption);
  control->SetParent(Parent);
  return control;
}

std::unique_ptr<TForm> FrameworkForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientSize({620, 320});
  TLayout layout;
  for (int i = 0; i < 10; ++i) Place<TButton>(form.get(), layout, "Button " + IntToStr(i));
  for (int i = 0; i < 8; ++i) Place<TCheckBox>(form.get(), layout, "Check " + IntToStr(i))->SetChecked(i % 2 == 0);
  for (int i = 0; i < 6; ++i) Place<TRadioButton>(form.get(), layout, "Radio " + IntToStr(i))->SetChecked(i == 0);
  for (int i = 0; i < 8; ++i) Place<TLabel>(form.get(), layout, "Label " + IntToStr(i));
  for (int i = 0; i < 8; ++i) Place<TEdit>(form.get(), layout)->SetText("Edit " + IntToStr(i));
  for (int i = 0; i < 2; ++i) {
    auto* list = Place<TListBox>(form.get(), layout);
    for (int item = 0; item < 20; ++item) list->Items()->Add("Item " + IntToStr(item));
    list->SetItemIndex(1);
    auto* combo = Place<TComboBox>(form.get(), layout);
    combo->Items()->Add("Choice");
    combo->SetItemIndex(0);
    Place<TGroupBox>(form.get(), layout, "Group " + IntToStr(i));
    Place<TScrollBar>(form.get(), layout);
  }
  Place<TMemo>(form.get(), layout)->Lines()->Add("Memo");
  Place<TPanel>(form.get(), layout, "Panel");
  return form;
}

// --- the same form in plain Qt Widgets ---

template <class W>
W* Put(QWidget* Parent, TLayout& Layout, const QString& Text = {}) {
  auto* widget = new W(Parent);
  const TRect r = Layout.Cell();
  widget->setGeometry(r.Left, r.Top, r.Width(), r.Height());
  // Only widget types with a setText(QString) member get Text; group boxes get their title through
  // setTitle in QtForm, and lists, combos, scroll bars, the memo and the frame get no text here.
  if constexpr (requires { widget->setText(Text); }) widget->setText(Text);
  return widget;
}

std::unique_ptr<QWidget> QtForm() {
  auto form = std::make_unique<QWidget>();
  form->resize(620, 320);
  QWidget* w = form.get();
  TLayout layout;
  for (int i = 0; i < 10; ++i) Put<QPushButton>(w, layout, QStringLiteral("Button %1").arg(i));
  for (int i = 0; i < 8; ++i) Put<QCheckBox>(w, layout, QStringLiteral("Check %1").arg(i))->setChecked(i % 2 == 0);
  for (int i = 0; i < 6; ++i) Put<QRadioButton>(w, layout, QStringLiteral("Radio %1").arg(i))->setChecked(i == 0);
  for (int i = 0; i < 8; ++i) Put<QLabel>(w, layout, QStringLiteral("Label %1").arg(i));
  for (int i = 0; i < 8; ++i) Put<QLineEdit>(w, layout, QStringLiteral("Edit %1").arg(i));
  for (int i = 0; i < 2; ++i) {
    auto* list = Put<QListWidget>(w, layout);
    for (int item = 0; item < 20; ++item) list->addItem(QStringLiteral("Item %1").arg(item));
    list->setCurrentRow(1);
    Put<QComboBox>(w, layout)->addItem(QStringLiteral("Choice"));
    Put<QGroupBox>(w, layout)->setTitle(QStringLiteral("Group %1").arg(i));
    Put<QScrollBar>(w, layout)->setOrientation(Qt::Horizontal);
  }
  Put<QPlainTextEdit>(w, layout)->setPlainText(QStringLiteral("Memo"));
  Put<QFrame>(w, layout)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return form;
}

struct TTimes {
  double CreateAndShow, Repaint;
};

template <class MakeForm, class Show, class Repaint>
TTimes Measure(MakeForm&& Make, Show&& ShowForm, Repaint&& RepaintForm) {
  TTimes times{};
  // Each form is built, shown and given its pending events, then destroyed when the loop body
  // ends, so destruction of all kForms forms is inside the timed span too.
  times.CreateAndShow = BestSeconds([&] {
    for (int i = 0; i < kForms; ++i) {
      auto form = Make();
      ShowForm(*form);
      GuiTest::ProcessEvents();
    }
  });
  // A separate form stays alive for the repaint step; processing its events first keeps the first
  // paint out of the repaint timing.
  auto form = Make();
  ShowForm(*form);
  GuiTest::ProcessEvents();
  times.Repaint = BestSeconds([&] {
    // Each round is a batch of kRepaints repaints, and the batch with the lowest total counts.
    for (int i = 0; i < kRepaints; ++i) RepaintForm(*form);
  });
  return times;
}

TTimes MeasureFramework(bool Themed) {
  // Set before any form is built, so every form in this measurement is created and painted under
  // the same theme setting.
  ThemeServices()->SetThemesEnabled(Themed);
  return Measure(FrameworkForm, [](TForm& Form) { Form.Show(); }, [](TForm& Form) { Form.Repaint(); });
}

TTimes MeasureQt() {
  return Measure(QtForm, [](QWidget& Form) { Form.show(); }, [](QWidget& Form) { Form.repaint(); });
}

void BM_FormAgainstQtWidgets(benchmark::State& state) {
  for (auto _ : state) {
    FrameworkForm();  // makes the application object and loads the fonts before anything is timed
    const TTimes qt = MeasureQt();
    const TTimes themed = MeasureFramework(true);
    const TTimes classic = MeasureFramework(false);
    // Turns themes back on, since the last MeasureFramework call left them off.
    ThemeServices()->SetThemesEnabled(true);
    // A ratio above 1 means the framework took longer: 15 ms against Qt's 10 ms gives 1.5.
    state.counters["create_show_themed_vs_qt"] = themed.CreateAndShow / qt.CreateAndShow;
    state.counters["repaint_themed_vs_qt"] = themed.Repaint / qt.Repaint;
    state.counters["create_show_classic_vs_qt"] = classic.CreateAndShow / qt.CreateAndShow;
    state.counters["repaint_classic_vs_qt"] = classic.Repaint / qt.Repaint;
    std::printf("\n%-24s %22s %22s\n", "50 controls", "create+show x10 (ms)", "100 repaints (ms)");
    std::printf("%-24s %22.2f %22.2f\n", "Qt Widgets", qt.CreateAndShow * 1e3, qt.Repaint * 1e3);
    std::printf("%-24s %22.2f %22.2f\n", "framework, themes on", themed.CreateAndShow * 1e3, themed.Repaint * 1e3);
    std::printf("%-24s %22.2f %22.2f\n", "framework, themes off", classic.CreateAndShow * 1e3, classic.Repaint * 1e3);
    std::printf("ratios framework/Qt: themes on: create+show %.2fx, repaint %.2fx; themes off: create+show %.2fx, "
                "repaint %.2fx (goals, themes on and off: create+show at most 1.5x, repaint at most 1.2x)\n\n",
                themed.CreateAndShow / qt.CreateAndShow, themed.Repaint / qt.Repaint,
                classic.CreateAndShow / qt.CreateAndShow, classic.Repaint / qt.Repaint);
  }
}

}  // namespace

// One iteration is enough because the body already takes the best of kRounds for every step;
// UseRealTime reports wall time instead of CPU time.
BENCHMARK(BM_FormAgainstQtWidgets)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
