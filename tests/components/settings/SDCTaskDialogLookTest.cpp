// The task dialog as the screen shows it, with the visual themes on and
// off: a usual one (expanded text, command links, radio buttons, a footer)
// and two taller than the screen, scrolled (by their links, by their
// footer). Its grey frame runs round the
// whole client area, whatever is scrolled under its edge. With
// VORNAXIS_RENDER_DIR set, each look is also written there as a PNG file,
// to look at beside the dialog's description.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "support/ScopedThemes.h"
#include "tests/components/settings/SDCTaskDialogByUser.h"

namespace {

const TColor kFrame = RGB(140, 140, 140);

// The pixels of the client area's edge rows and columns (corners left out)
// that are not the frame's colour, by edge.
std::string FrameGaps(const TXImage& Client) {
  const int w = Client.Width(), h = Client.Height();
  const struct {
    const char* Edge;
    int X0, Y0, DX, DY, Count;
  } edges[] = {{"top", 1, 0, 1, 0, w - 2}, {"bottom", 1, h - 1, 1, 0, w - 2}, {"left", 0, 1, 0, 1, h - 2},
               {"right", w - 1, 1, 0, 1, h - 2}};
  std::string gaps;
  for (const auto& edge : edges) {
    int missing = 0;
    for (int i = 0; i < edge.Count; ++i) missing += Client.Pixel(edge.X0 + i * edge.DX, edge.Y0 + i * edge.DY) != kFrame;
    if (missing > 0) gaps += std::string(" ") + edge.Edge + ": " + std::to_string(missing) + " pixels;";
  }
  return gaps;
}

struct TLookRow {
  const char* Name;
  std::function<TSDCTaskDialogConfig()> Config;
  // Done to the shown dialog before it is looked at.
  std::function<void(TSDCCustomTaskDialog&)> Act;
};

const TSDCTaskDialogButton kLinks[] = {{300, "&Save the changes\nThey go to the profile"}, {301, "&Discard them"}};
const TSDCTaskDialogButton kRadios[] = {{400, "Once"}, {401, "Always"}};

TSDCTaskDialogConfig UsualConfig() {
  TSDCTaskDialogConfig config =
      TitledConfig("Usual", TDF_USE_COMMAND_LINKS | TDF_EXPANDED_BY_DEFAULT, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON);
  config.MainIcon = TD_ICON_INFORMATION;
  config.MainInstruction = "The profile has changed";
  config.Content = "The changes you made to the profile are not saved yet.";
  config.ExpandedInformation = "The profile lies in the user's folder; its older copy stays beside it.";
  config.CollapsedControlText = "Show details";
  config.ExpandedControlText = "Hide details";
  config.VerificationText = "Do not ask again";
  config.Footer = "A footer with a note";
  config.FooterIcon = TD_ICON_WARNING;
  config.Buttons = kLinks;
  config.ButtonCount = 2;
  config.RadioButtons = kRadios;
  config.RadioButtonCount = 2;
  return config;
}

std::vector<TLookRow> LookRows() {
  static const TManyLinks many(30);
  return {
      {"task-dialog-usual", UsualConfig, [](TSDCCustomTaskDialog&) {}},
      {"task-dialog-tall-scrolled",
       [] {
         TSDCTaskDialogConfig config = UsualConfig();
         config.Buttons = many.Links.data();
         config.ButtonCount = static_cast<unsigned>(many.Links.size());
         return config;
       },
       // A command link straddles the top edge.
       [](TSDCCustomTaskDialog& D) {
         TWinControl* link = D.CustomButtons()[5];
         D.ScrollBar()->SetPosition(D.ScrollBar()->Position() + link->Top() + link->Height() / 2);
       }},
      {"task-dialog-long-footer-scrolled-to-the-end",
       [] {
         static const std::string footer = [] {
           std::string text;
           for (int i = 0; i < 90; ++i) text += "Footnote " + std::to_string(i) + "\n";
           return text;
         }();
         TSDCTaskDialogConfig config = UsualConfig();
         config.Footer = footer.c_str();
         return config;
       },
       [](TSDCCustomTaskDialog& D) { D.ScrollBar()->SetPosition(D.ScrollBar()->Max()); }},
  };
}

class SDCTaskDialogLookOnScreen : public testing::TestWithParam<bool> {};

}  // namespace

TEST_P(SDCTaskDialogLookOnScreen, TheFrameRunsRoundTheDialogWhateverIsScrolledUnderIt) {
  const TScopedThemes themes(GetParam());
  for (const TLookRow& row : LookRows()) {
    SCOPED_TRACE(row.Name);
    const TSDCTaskDialogConfig config = row.Config();
    PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
      auto* dialog = static_cast<TSDCCustomTaskDialog*>(Form);
      User.Gui([&] { row.Act(*dialog); });
      TXImage shown;
      // The screen shows the change some time after it.
      User.WaitFor([&] {
        shown = OnScreen(User, dialog);
        return FrameGaps(shown).empty();
      }, 3000);
      EXPECT_EQ(FrameGaps(shown), "");
      if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR"))
        EXPECT_TRUE(shown.SavePng(std::string(folder) + "/" + row.Name + (GetParam() ? "-themed" : "-classic") + ".png"));
      User.Key("Escape");
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, SDCTaskDialogLookOnScreen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Themed" : "Classic"; });
