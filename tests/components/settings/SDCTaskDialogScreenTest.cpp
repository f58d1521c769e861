// The task dialog on the screens of a desktop: on the monitor it stands on,
// and taller than that monitor holds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tests/components/settings/SDCTaskDialogByUser.h"

namespace {

// Many lines of text.
std::string Lines(int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i) text += "Line " + std::to_string(i) + "\n";
  return text;
}

std::string Describe(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + " " + std::to_string(R.Width()) + "x" +
         std::to_string(R.Height());
}

bool Holds(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// Two monitors side by side, the primary one on the right and larger: a
// small one at the desktop's origin, where a form not placed yet stands.
const TRect kSmall = Rect(0, 0, 800, 600);
const TRect kPrimary = Rect(800, 0, 2080, 1024);

std::string MonitorsConfig() {
  return R"({"screens": [
    {"name": "Primary", "x": 800, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "Small", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]})";
}

// What a row does to a dialog shown where it puts it, and the monitor the
// dialog must then lie on.
struct TMonitorRow {
  const char* Title;
  std::optional<TPoint> PlacedAt;  // none: not shown, centred on the screen as the entry point shows it
  std::function<void(TSDCCustomTaskDialog&)> Act;
  TRect Monitor;
  // The dialog is taller than the small monitor (sized for the primary).
  bool TallerThanTheSmall = false;
};

// Runs the rows in a program of its own whose desktop has the two monitors
// (the offscreen platform made with them); answers the failures it saw.
int RunMonitorRows(const std::vector<TMonitorRow>& Rows) {
  int failures = 0;
  const TMonitor small = Screen->MonitorFromPoint({10, 10});
  if (small.BoundsRect != kSmall || Screen->WorkAreaRect() != kPrimary) {
    std::fprintf(stderr, "the desktop has not the two monitors: %s, primary %s\n", Describe(small.BoundsRect).c_str(),
                 Describe(Screen->WorkAreaRect()).c_str());
    return 1;
  }
  for (const TMonitorRow& row : Rows) {
    TSDCTaskDialogConfig config = TitledConfig(row.Title, 0, TDCBF_OK_BUTTON);
    config.Content = "Content";
    auto* dialog = new TSDCCustomTaskDialog(nullptr);
    dialog->SetConfig(config);
    if (!row.PlacedAt) {
      dialog->SetPosition(TPosition::poScreenCenter);
      row.Act(*dialog);
    } else {
      dialog->BuildDialog();
      dialog->Show();
      GuiTest::ProcessEvents();
      dialog->SetBounds(row.PlacedAt->X, row.PlacedAt->Y, dialog->Width(), dialog->Height());
      row.Act(*dialog);
    }
    GuiTest::ProcessEvents();
    const TRect placed = dialog->BoundsRect();
    const bool tall = placed.Height() > kSmall.Height();
    if (!Holds(row.Monitor, placed) || tall != row.TallerThanTheSmall) {
      ++failures;
      std::fprintf(stderr, "%s: the dialog lies at %s, not on the monitor at %s%s\n", row.Title,
                   Describe(placed).c_str(), Describe(row.Monitor).c_str(),
                   tall != row.TallerThanTheSmall ? " (sized for the wrong monitor)" : "");
    }
    delete dialog;
  }
  return failures;
}

TSDCTaskDialogConfig TallPage() {
  static const std::string text = Lines(120);
  TSDCTaskDialogConfig page = TitledConfig("Tall page", 0, TDCBF_CANCEL_BUTTON);
  page.Content = text.c_str();
  return page;
}

// The rows: the dialog on the small monitor, moved or made larger there,
// and one not shown yet.
std::vector<TMonitorRow> MonitorRows() {
  return {
      {"Moved past the small monitor's corner", TPoint{500, 450},
       [](TSDCCustomTaskDialog& D) {
         SendMessage(D.Handle(), TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>("Moved"));
       },
       kSmall},
      {"A tall page on the small monitor", TPoint{100, 100},
       [](TSDCCustomTaskDialog& D) {
         const TSDCTaskDialogConfig page = TallPage();
         SendMessage(D.Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&page));
       },
       kSmall},
      {"A wide page on the small monitor", TPoint{300, 100},
       [](TSDCCustomTaskDialog& D) {
         TSDCTaskDialogConfig page = TitledConfig("Wide page", 0, TDCBF_CANCEL_BUTTON);
         page.Width = 3000;
         SendMessage(D.Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&page));
       },
       kSmall},
      {"A tall dialog not shown yet, over the small monitor", std::nullopt,
       [](TSDCCustomTaskDialog& D) {
         D.SetConfig(TallPage());
         D.BuildDialog();
         D.Show();
       },
       kPrimary, true},
  };
}

}  // namespace

// A desktop of two monitors of unlike sizes: the dialog keeps to the work
// area of the monitor it stands on, placed and sized for it, whatever makes
// it move or grow (its text, a new page, the page's width); a dialog not
// shown yet is sized for the monitor it opens on, the primary one at whose
// centre it shows. Run in a program of its own, whose platform has the two
// monitors.
TEST(SDCCustomTaskDialogMonitors, TheDialogKeepsToTheWorkAreaOfItsOwnMonitor) {
  testing_support::TempDir folder;
  const std::string configFile = folder.Write("monitors.json", MonitorsConfig());
  const testing_support::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen:configfile=" + configFile);
  EXPECT_EXIT(std::_Exit(RunMonitorRows(MonitorRows())),      ::testing::ExitedWithCode(0), "");
}

namespace {

// The scroll bar the dialog shows, none while it shows none.
TControl* ShownScrollBar(TCustomForm* Form) {
  for (int i = 0; i < Form->ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TScrollBar*>(Form->Controls(i)); bar && bar->Visible()) return bar;
  return nullptr;
}

// The X button numbers of the wheel's turns.
constexpr unsigned kWheelDown = 5;

}  // namespace

// A dialog with more command links than the screen's height holds: the user
// brings the last one into view with the pointer alone, turning the wheel
// over the links or clicking the dialog's scroll bar, and clicks it.
TEST(SDCCustomTaskDialogOnScreen, ThePointerReachesEveryLinkOfADialogTallerThanTheScreen) {
  const TManyLinks many(30);
  for (const bool wheel : {true, false}) {
    const char* title = wheel ? "Tall, by the wheel" : "Tall, by the scroll bar";
    SCOPED_TRACE(title);
    TSDCTaskDialogConfig config = TitledConfig(title, TDF_USE_COMMAND_LINKS, TDCBF_CANCEL_BUTTON);
    config.Buttons = many.Links.data();
    config.ButtonCount = static_cast<unsigned>(many.Links.size());
    const int pressed = PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
      auto* dialog = static_cast<TSDCCustomTaskDialog*>(Form);
      TControl *first = nullptr, *last = nullptr, *bar = nullptr;
      User.Gui([&] {
        first = dialog->CustomButtons().front();
        last = dialog->CustomButtons().back();
        bar = ShownScrollBar(dialog);
      });
      const auto lastInView = [&] {
        return last->Top() >= 0 && last->BoundsRect().Bottom <= dialog->BottomPanel()->Top();
      };
      EXPECT_FALSE(User.WaitForGui(lastInView, 100)) << "the last link lies out of view at first";
      if (!wheel && !bar) ADD_FAILURE() << "the dialog shows no scroll bar";
      if (wheel || !bar) User.MoveTo(User.ScreenPoint(first));
      for (int turn = 0; turn < 60 && !User.WaitForGui(lastInView, 50); ++turn) {
        if (wheel || !bar) {
          User.FakeButton(kWheelDown, true);
          User.FakeButton(kWheelDown, false);
        } else {
          // The scroll bar's track above its lower arrow: a page down.
          TRect track;
          User.Gui([&] { track = bar->ClientRect(); });
          User.Click(User.ScreenPoint(bar, {track.Width() / 2, track.Height() - track.Width() - 4}));
        }
      }
      User.Click(last);
      // A click that missed leaves the dialog open: Escape ends it.
      if (!User.WaitFor([&] { return !User.WindowTitled(title).has_value(); }, 5000)) User.Key("Escape");
    });
    EXPECT_EQ(pressed, 529);
  }
}
