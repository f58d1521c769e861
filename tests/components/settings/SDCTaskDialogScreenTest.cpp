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

namespace {

// The parts of a dialog a user reads or chooses, in the form's coordinates:
// a part in a panel below the bottom panel counts as its panel.
std::vector<TControl*> ReadableParts(TSDCCustomTaskDialog& D) {
  std::vector<TControl*> parts = {D.MainInstructionLabel(), D.ContentLabel()};
  for (TControl* part : std::initializer_list<TControl*>{D.ProgressBar(), D.FooterPanel(), D.ExpandedAreaPanel()})
    if (part->Visible()) parts.push_back(part);
  if (D.ExpandedInformationLabel()->Parent() == &D && D.ExpandedInformationLabel()->Visible())
    parts.push_back(D.ExpandedInformationLabel());
  for (TSDCRadioButton* radio : D.RadioButtons()) parts.push_back(radio);
  for (TWinControl* link : D.CustomButtons())
    if (link->Parent() == &D) parts.push_back(link);
  return parts;
}

std::vector<TRect> PlacesOf(const std::vector<TControl*>& Parts) {
  std::vector<TRect> places;
  for (TControl* part : Parts) places.push_back(part->BoundsRect());
  return places;
}

void ScrollBarTo(TSDCCustomTaskDialog& D, int Position) {
  D.ScrollBar()->SetPosition(Position);
  GuiTest::ProcessEvents();
}

// What lacks in a dialog taller than the work area: a part out of reach
// (neither wholly below the buttons' panel within the client area, nor
// passing wholly through the room above that panel as the bar scrolls
// from its start to its end), or one the bar covers.
std::string WhatLacks(TSDCCustomTaskDialog& D) {
  TScrollBar* bar = D.ScrollBar();
  if (!bar->Visible() || bar->Height() <= 0) return "no scroll bar to scroll by";
  const std::vector<TControl*> parts = ReadableParts(D);
  ScrollBarTo(D, bar->Min());
  const std::vector<TRect> first = PlacesOf(parts);
  ScrollBarTo(D, bar->Max());
  const std::vector<TRect> last = PlacesOf(parts);
  const TRect buttons = D.BottomPanel()->BoundsRect();
  std::string lacks;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool below = first[i].Top >= buttons.Bottom && first[i].Bottom <= D.ClientHeight();
    const bool scrolls = first[i].Top >= 0 && last[i].Bottom <= buttons.Top;
    if (!below && !scrolls)
      lacks += " part " + std::to_string(i) + " out of reach (" + Describe(first[i]) + " to " + Describe(last[i]) +
               ", buttons at " + Describe(buttons) + ");";
    if (scrolls && last[i].Right > bar->Left())
      lacks += " part " + std::to_string(i) + " under the scroll bar (" + Describe(last[i]) + ");";
  }
  return lacks;
}

std::string ManyLinesOf(const char* Word, int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i) text += std::string(Word) + " " + std::to_string(i) + "\n";
  return text;
}

}  // namespace

// A dialog taller than the work area, whatever makes it so (its texts,
// its choices, a long footer, expanded information below the footer): the
// user reaches every text and choice by the scroll bar, none lying under
// the bar or out of reach below the buttons.
TEST(SDCCustomTaskDialog, EveryPartOfADialogTallerThanTheWorkAreaIsWithinReachBesideTheBar) {
  static const std::string lines = ManyLinesOf("Line", 120), footer = ManyLinesOf("Footnote", 120);
  // A line the dialog's width wraps.
  static const std::string wide = [] {
    std::string text = lines;
    for (int i = 0; i < 40; ++i) text += "wide ";
    return text;
  }();
  static const TManyLinks links(30);
  const struct {
    const char* Title;
    unsigned Flags;
    const char* Content;
    const char* Footer;
    const char* Expanded;
    bool Links;
  } rows[] = {
      {"A long content", 0, lines.c_str(), nullptr, nullptr, false},
      {"Many links", TDF_USE_COMMAND_LINKS, "Choose", nullptr, nullptr, true},
      {"A long footer", 0, "Short", footer.c_str(), nullptr, false},
      {"Long expanded information below the footer", TDF_EXPAND_FOOTER_AREA | TDF_EXPANDED_BY_DEFAULT, "Short",
       "Footer", lines.c_str(), false},
      {"A long content with a wide line", 0, wide.c_str(), "Footer", nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, row.Flags, TDCBF_OK_BUTTON);
    config.Content = row.Content;
    config.Footer = row.Footer;
    config.ExpandedInformation = row.Expanded;
    if (row.Links) {
      config.Buttons = links.Links.data();
      config.ButtonCount = static_cast<unsigned>(links.Links.size());
    }
    TSDCCustomTaskDialog dialog(nullptr);
    dialog.SetConfig(config);
    dialog.BuildDialog();
    dialog.Show();
    GuiTest::ProcessEvents();
    EXPECT_EQ(WhatLacks(dialog), "");
  }
}

// A resize handler of the dialog or of one of its parts that frees the
// dialog, as a layout of a dialog taller than the work area fires it (as
// a short page comes, the content gets short, or the texts make room for
// the bar): the layout stops there, reading nothing freed.
TEST(SDCCustomTaskDialog, AResizeHandlerThatFreesATallDialogEndsItsLayout) {
  static const std::string footer = ManyLinesOf("Footnote", 80), expanded = ManyLinesOf("Detail", 80),
                           content = ManyLinesOf("Content", 20);
  static TSDCTaskDialogConfig shortPage = TitledConfig("Short", 0, TDCBF_OK_BUTTON);
  shortPage.Content = "Tiny";
  using TPart = std::function<TControl*(TSDCCustomTaskDialog&)>;
  using TAct = std::function<void(TSDCCustomTaskDialog&)>;
  const TPart theDialog = [](TSDCCustomTaskDialog& D) -> TControl* { return &D; };
  const TPart footerPanel = [](TSDCCustomTaskDialog& D) -> TControl* { return D.FooterPanel(); };
  const TPart expandedPanel = [](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandedAreaPanel(); };
  const TPart contentLabel = [](TSDCCustomTaskDialog& D) -> TControl* { return D.ContentLabel(); };
  const TPart expandedLabel = [](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandedInformationLabel(); };
  const TAct navigate = [](TSDCCustomTaskDialog& D) {
    SendMessage(D.Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&shortPage));
  };
  const TAct shortenContent = [](TSDCCustomTaskDialog& D) {
    SendMessage(D.Handle(), TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>("Short"));
  };
  struct TRow {
    const char* What;
    bool Tall;
    TPart Part;
    TAct Act;
  };
  const TRow rows[] = {
      {"the dialog, navigating to a short page", true, theDialog, navigate},
      {"the footer panel, navigating to a short page", true, footerPanel, navigate},
      {"the expanded panel, navigating to a short page", true, expandedPanel, navigate},
      {"the content, navigating to a short page", true, contentLabel, navigate},
      {"the content, setting a short content", true, contentLabel, shortenContent},
      {"the expanded text, navigating to a short page", true, expandedLabel, navigate},
      {"the expanded text, setting a short content", true, expandedLabel, shortenContent},
      {"a label's resize during the scroll room's relayout", false,
       [](TSDCCustomTaskDialog& D) -> TControl* { return D.FooterLabel(); },
       [](TSDCCustomTaskDialog& D) {
         SendMessage(D.Handle(), TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>(expanded.c_str()));
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    TSDCTaskDialogConfig config =
        TitledConfig("Freed", row.Tall ? TDF_EXPAND_FOOTER_AREA | TDF_EXPANDED_BY_DEFAULT : 0, TDCBF_OK_BUTTON);
    config.Content = row.Tall ? content.c_str() : "Short";
    config.Footer = row.Tall ? footer.c_str() : "Footer";
    config.ExpandedInformation = expanded.c_str();
    auto* dialog = new TSDCCustomTaskDialog(nullptr);
    const TLiveGuard alive(dialog);
    dialog->SetConfig(config);
    dialog->BuildDialog();
    dialog->Show();
    GuiTest::ProcessEvents();
    ASSERT_EQ(dialog->ScrollBar()->Visible(), row.Tall);
    row.Part(*dialog)->OnResize = [dialog](TObject*) { delete dialog; };
    row.Act(*dialog);
    GuiTest::ProcessEvents();
    EXPECT_FALSE(alive) << "no resize freed the dialog";
    if (alive) delete dialog;
  }
}

// What a caller or a new layout does to a scrolled dialog leaves its parts
// where the scrolling put them: a scroll bar a handler freed comes back
// shown where it stood, at the same place; the parts a layout leaves
// alone (the progress bar the page does not show, the expanded text while
// collapsed) do not creep up with each layout.
TEST(SDCCustomTaskDialog, AScrolledDialogKeepsItsPartsInPlaceWhateverFreesOrLaysItOut) {
  static const std::string lines = ManyLinesOf("Line", 120);
  const struct {
    const char* Title;
    std::function<TControl*(TSDCCustomTaskDialog&)> Part;
    std::function<void(TSDCCustomTaskDialog&)> Act;
  } rows[] = {
      {"A freed scroll bar", [](TSDCCustomTaskDialog& D) -> TControl* { return D.ScrollBar(); },
       [](TSDCCustomTaskDialog& D) { delete D.ScrollBar(); }},
      {"The progress bar the page does not show", [](TSDCCustomTaskDialog& D) -> TControl* { return D.ProgressBar(); },
       [](TSDCCustomTaskDialog& D) {
         for (int i = 0; i < 3; ++i) SendMessage(D.Handle(), TDM_SET_ELEMENT_TEXT, TDE_FOOTER, 0);
       }},
      {"The collapsed expanded text",
       [](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandedInformationLabel(); },
       [](TSDCCustomTaskDialog& D) {
         for (int i = 0; i < 3; ++i) SendMessage(D.Handle(), TDM_SET_ELEMENT_TEXT, TDE_FOOTER, 0);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, 0, TDCBF_OK_BUTTON);
    config.Content = lines.c_str();
    config.ExpandedInformation = "Details";
    TSDCCustomTaskDialog dialog(nullptr);
    dialog.SetConfig(config);
    dialog.BuildDialog();
    dialog.Show();
    GuiTest::ProcessEvents();
    ScrollBarTo(dialog, 100);
    const TRect before = row.Part(dialog)->BoundsRect();
    const bool shown = row.Part(dialog)->Visible();
    row.Act(dialog);
    GuiTest::ProcessEvents();
    const TRect after = row.Part(dialog)->BoundsRect();
    EXPECT_EQ(after.Top, before.Top);
    EXPECT_EQ(after.Bottom, before.Bottom);
    if (shown) EXPECT_EQ(after.Right, before.Right);
    EXPECT_EQ(row.Part(dialog)->Visible(), shown);
    EXPECT_EQ(dialog.ScrollBar()->Position(), 100);
  }
}

// A dialog grows taller than the work area as its content is set: its texts
// narrow for the scroll bar, and a text's resize handler frees the dialog as
// it narrows. The relayout ends there, reading nothing of the dialog.
TEST(SDCCustomTaskDialog, ATextsResizeHandlerMayFreeTheDialogAsItMakesRoomForTheBar) {
  // Lines, the last wrapped by the dialog's width.
  static const std::string wide = [] {
    std::string text = ManyLinesOf("Line", 120);
    for (int i = 0; i < 40; ++i) text += "wide ";
    return text;
  }();
  const struct {
    const char* Title;
    std::function<TControl*(TSDCCustomTaskDialog&)> Text;
  } rows[] = {
      {"The main instruction", [](TSDCCustomTaskDialog& D) -> TControl* { return D.MainInstructionLabel(); }},
      {"The content", [](TSDCCustomTaskDialog& D) -> TControl* { return D.ContentLabel(); }},
      {"The expanded information", [](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandedInformationLabel(); }},
      {"The footer", [](TSDCCustomTaskDialog& D) -> TControl* { return D.FooterLabel(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, TDF_EXPANDED_BY_DEFAULT, TDCBF_OK_BUTTON);
    config.MainInstruction = "Main";
    config.Content = "Short";
    config.ExpandedInformation = "Details";
    config.Footer = "Footer";
    auto* dialog = new TSDCCustomTaskDialog(nullptr);
    dialog->SetConfig(config);
    dialog->BuildDialog();
    dialog->Show();
    GuiTest::ProcessEvents();
    const TLiveGuard alive(dialog);
    TControl* text = row.Text(*dialog);
    // A text shrinks round a short caption and is given the layout's width
    // before it narrows.
    int widest = 0;
    text->OnResize = [dialog, text, &widest](TObject*) {
      widest = std::max(widest, text->Width());
      if (text->Width() < widest) delete dialog;
    };
    SendMessage(dialog->Handle(), TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>(wide.c_str()));
    EXPECT_FALSE(alive) << "the text narrowed for the bar";
    if (alive) delete dialog;
    GuiTest::ProcessEvents();
  }
}
