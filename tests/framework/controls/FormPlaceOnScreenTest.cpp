// Where a form's window is, as the program knows it (its bounds, and the
// screen points of its client area) and as the X server shows it. The
// window system's reports of the place can be wrong: while a window manager
// that has just started takes in the first window it frames, the report
// names the corner of the screen, and no later one corrects it. This suite
// runs on a virtual X display (its name ends in OnScreen), never offscreen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "support/XDriver.h"

namespace {

std::string Described(const std::optional<TRect>& R) {
  if (!R) return "nothing";
  std::ostringstream text;
  text << R->Left << "," << R->Top << " " << R->Width() << "x" << R->Height();
  return text.str();
}

TMenuBar* MenuBarOf(TCustomForm* Form) {
  for (int i = 0; i < Form->ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(Form->Controls(i))) return bar;
  return nullptr;
}

// A form with a main menu, shown at a chosen place, framed by the window
// manager or not, is then told by a window manager that it stands at the
// screen's corner (as openbox, just started, tells the first window it
// frames): while it is on the screen, or while it is minimised and so not
// mapped, the word coming before the window manager maps it again. The
// form's bounds and its client area's screen points stay (or come back to)
// where the server shows the window, and its menu drops under the menu bar.
// (Independent of the order the tests run in: the wrong word is sent, not
// waited for.)
TEST(FormPlaceOnScreen, AFormKnowsWhereTheScreenShowsItWhateverTheWindowSystemReports) {
  const struct {
    const char* Kind;
    TFormBorderStyle Border;
  } kinds[] = {{"framed", TFormBorderStyle::bsSizeable}, {"borderless", TFormBorderStyle::bsNone}};
  const struct {
    const char* When;
    bool Minimised;
  } whens[] = {{"on the screen", false}, {"minimised", true}};
  for (const auto& kind : kinds)
    for (const auto& when : whens) {
      // The script's failures name the row: a trace is its thread's own.
      const std::string row = std::string(kind.Kind) + ", told " + when.When + ": ";
      auto form = std::make_unique<TForm>(nullptr);
      form->SetCaption("Placed form");
      form->SetBorderStyle(kind.Border);
      form->SetBounds(400, 300, 320, 200);
      auto* menu = new TMainMenu(form.get());
      auto* file = new TMenuItem(menu);
      file->SetCaption("File");
      menu->Items()->Add(file);
      auto* open = new TMenuItem(menu);
      open->SetCaption("Open");
      file->Add(open);
      form->SetMenu(menu);
      TXDriver::Run([&](TXDriver& User) {
        ASSERT_TRUE(User.ShowActive(form.get()));
        const unsigned long window = User.WindowOf(form.get());
        std::optional<TRect> shown;
        TRect known;
        TPoint corner;
        const auto agree = [&] {
          shown.reset();
          for (const TXWindow& top : User.ShownWindows())
            if (top.Id == window) shown = top.Bounds;
          User.Gui([&] {
            known = form->BoundsRect();
            corner = form->ClientToScreen({0, 0});
          });
          return shown && *shown == known && corner == User.ScreenPoint(form.get(), {0, 0});
        };
        ASSERT_TRUE(User.WaitFor(agree)) << row << "the screen shows " << Described(shown) << ", the form says "
                                         << Described(known);
        if (when.Minimised) {
          User.RequestMinimise(window);
          ASSERT_TRUE(User.WaitForGui([&] { return form->WindowState() == TWindowState::wsMinimized; }));
          ASSERT_TRUE(User.WaitFor([&] { return !User.WindowAt(User.WindowToScreen(window, {10, 10})) ||
                                                User.WindowAt(User.WindowToScreen(window, {10, 10}))->Id != window; }));
        }
        User.TellPlace(window, Bounds(0, 0, known.Width(), known.Height()));
        if (when.Minimised) {
          // The program takes the word while the window is away.
          ASSERT_TRUE(User.WaitForGui([&] { return form->Left() == 0 && form->Top() == 0; }));
          User.RequestActivation(window);
          ASSERT_TRUE(User.WaitForGui([&] { return form->WindowState() == TWindowState::wsNormal; }));
        }
        // The pointer moved over the window after the word reaches the
        // program after it: once the program heard of the pointer, it has
        // had the word.
        const TPoint inside = User.WindowToScreen(window, {10, 40});
        User.MoveTo(inside);
        ASSERT_TRUE(User.WaitForGui([&] { return GetCursorPos() == inside; }));
        EXPECT_TRUE(User.WaitFor(agree)) << row << "the screen shows " << Described(shown) << ", the form says "
                                         << Described(known) << ", its client area starts at " << corner.X << ","
                                         << corner.Y;

        TMenuBar* bar = nullptr;
        TRect item;
        User.Gui([&] {
          bar = MenuBarOf(form.get());
          if (bar) item = bar->ItemRect(0);
        });
        ASSERT_NE(bar, nullptr);
        const TPoint under = User.ScreenPoint(bar, {item.Left, item.Bottom});
        User.Click(User.ScreenPoint(bar, {(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2}));
        TMenuWindow* dropped = nullptr;
        ASSERT_TRUE(User.WaitForGui([&] { return (dropped = ActiveMenuWindow()) != nullptr; })) << row << "File's menu drops";
        ASSERT_TRUE(User.WaitUntilShown(dropped));
        const TPoint landed = User.WindowToScreen(User.WindowOf(dropped), {0, 0});
        EXPECT_LE(std::abs(landed.X - under.X) + std::abs(landed.Y - under.Y), 8)
            << row << "the menu lands at " << landed.X << "," << landed.Y << ", the menu bar's item ends at " << under.X
            << "," << under.Y;
      });
    }
}

}  // namespace
