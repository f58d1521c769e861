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
#include "framework/graphics/Display.h"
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
// mapped, the word coming before the window manager maps it again (and
// again after the program moved it while it was away), or while the window
// manager keeps its frame hidden with the window mapped inside, the word
// coming before it shows the frame again (as it does when it maps the
// window first and its frame some time after). The form's bounds
// and its client area's screen points stay where the server shows the
// window (while it is away, where the program put it: a place that cannot
// be checked is not taken), and its menu drops under the menu bar.
// (Independent of the order the tests run in: the wrong word is sent, not
// waited for. Run on a screen the toolkit scales too, where the server
// counts device pixels.)
TEST(FormPlaceOnScreen, AFormKnowsWhereTheScreenShowsItWhateverTheWindowSystemReports) {
  const struct {
    const char* Kind;
    TFormBorderStyle Border;
  } kinds[] = {{"framed", TFormBorderStyle::bsSizeable}, {"borderless", TFormBorderStyle::bsNone}};
  const struct {
    const char* When;
    bool Minimised;
    std::optional<TPoint> MovedTo;  // where the program moves the form between two words
    bool FrameHidden = false;
  } whens[] = {{"on the screen", false, std::nullopt},
               {"minimised", true, std::nullopt},
               {"minimised, moved by the program between two words", true, TPoint{260, 130}},
               {"with its frame hidden", false, std::nullopt, true}};
  for (const auto& kind : kinds)
    for (const auto& when : whens) {
      // The script's failures name the row: a trace is its thread's own.
      const std::string row = std::string(kind.Kind) + ", told " + when.When + ": ";
      auto form = std::make_unique<TForm>(nullptr);
      form->SetCaption("Placed form");
      form->SetBorderStyle(kind.Border);
      form->SetBounds(200, 150, 320, 200);
      auto* menu = new TMainMenu(form.get());
      auto* file = new TMenuItem(menu);
      file->SetCaption("File");
      menu->Items()->Add(file);
      auto* open = new TMenuItem(menu);
      open->SetCaption("Open");
      file->Add(open);
      form->SetMenu(menu);
      auto bystander = std::make_unique<TForm>(nullptr);
      bystander->SetBounds(20, 400, 200, 100);
      TXDriver::Run([&](TXDriver& User) {
        ASSERT_TRUE(User.ShowActive(form.get()));
        const unsigned long window = User.WindowOf(form.get());
        // The program's places and sizes in the server's pixels.
        const auto onServer = [&](const TRect& Logical) { return User.ServerPixels(window, Logical); };
        const auto pointOnServer = [&](const TPoint& Logical) {
          const TRect device = onServer(Bounds(Logical.X, Logical.Y, 0, 0));
          return TPoint{device.Left, device.Top};
        };
        // Once the program heard of the pointer at a point of the screen, it
        // has had every word the server sent it before.
        const auto heardPointerAt = [&](const TPoint& At) {
          return User.WaitFor([&] {
            TPoint cursor;
            User.Gui([&] { cursor = GetCursorPos(); });
            return pointOnServer(cursor) == At;
          });
        };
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
          return shown && *shown == onServer(known) && pointOnServer(corner) == User.ScreenPoint(form.get(), {0, 0});
        };
        ASSERT_TRUE(User.WaitFor(agree)) << row << "the screen shows " << Described(shown) << ", the form says "
                                         << Described(known);
        const bool away = when.Minimised || when.FrameHidden;
        const unsigned long frame = User.FrameOf(window);
        if (when.Minimised) {
          User.RequestMinimise(window);
          ASSERT_TRUE(User.WaitForGui([&] { return form->WindowState() == TWindowState::wsMinimized; }));
        }
        if (when.FrameHidden) {
          ASSERT_NE(frame, window) << row << "the window manager framed the window";
          User.UnmapWindow(frame);
        }
        if (away) {
          ASSERT_TRUE(User.WaitFor([&] { return !User.WindowAt(User.WindowToScreen(window, {10, 10})) ||
                                                User.WindowAt(User.WindowToScreen(window, {10, 10}))->Id != window; }));
        }
        User.TellPlace(window, onServer(Bounds(0, 0, known.Width(), known.Height())));
        if (away) {
          // A word reaches the program before the pointer moved over
          // another of its windows after it: once the program heard of the
          // pointer, it has had the word, and with nothing to check it
          // against while the window is away, it keeps the form's place.
          User.Gui([&] { bystander->Show(); });
          ASSERT_TRUE(User.WaitUntilShown(bystander.get()));
          int step = 0;
          const auto keptAfterTheWord = [&] {
            const TPoint over = User.ScreenPoint(bystander.get(), {10 + 20 * step++, 10});
            User.MoveTo(over);
            ASSERT_TRUE(heardPointerAt(over));
            User.Gui([&] {
              EXPECT_EQ(Described(form->BoundsRect()), Described(known)) << row << "the form took the word's place";
            });
          };
          keptAfterTheWord();
          if (when.MovedTo) {
            User.Gui([&] {
              form->SetBounds(when.MovedTo->X, when.MovedTo->Y, known.Width(), known.Height());
              known = form->BoundsRect();
            });
            // The second word is a stale one: it comes after the window
            // manager carried out the move.
            ASSERT_TRUE(User.WaitFor([&] { return User.WindowToScreen(window, {0, 0}) == pointOnServer(*when.MovedTo); }))
                << row << "the window stands at " << User.WindowToScreen(window, {0, 0}).X << ","
                << User.WindowToScreen(window, {0, 0}).Y;
            User.TellPlace(window, onServer(Bounds(0, 0, known.Width(), known.Height())));
            keptAfterTheWord();
          }
        }
        if (when.Minimised) {
          User.RequestActivation(window);
          ASSERT_TRUE(User.WaitForGui([&] { return form->WindowState() == TWindowState::wsNormal; }));
        }
        if (when.FrameHidden) User.MapWindow(frame);
        // The pointer moved over the window after the word reaches the
        // program after it: once the program heard of the pointer, it has
        // had the word.
        const TPoint inside = User.WindowToScreen(window, {10, 40});
        User.MoveTo(inside);
        ASSERT_TRUE(heardPointerAt(inside));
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

// A window the server shows has a place on the screen; one mapped inside a
// frame the window manager has not mapped yet (it maps the window first and
// then the frame) shows nowhere, whatever place its frame stands at, and
// neither does one unmapped inside a shown frame.
TEST(FormPlaceOnScreen, OnlyAWindowTheServerShowsHasAPlace) {
  const struct {
    const char* Kind;
    bool FrameMapped;
    bool WindowMapped;
    std::optional<TPoint> Place;
  } cases[] = {{"in a shown frame", true, true, TPoint{130, 150}},
               {"in a frame not shown yet", false, true, std::nullopt},
               {"unmapped in a shown frame", true, false, std::nullopt}};
  // The place is asked on the program's own connection to the server.
  Application->ProcessMessages();
  TXServer server;
  ASSERT_TRUE(server.Connected()) << "no X server at DISPLAY";
  for (const auto& c : cases) {
    const unsigned long frame = server.MakeWindow(0, Bounds(100, 120, 200, 150));
    const unsigned long window = server.MakeWindow(frame, Bounds(30, 30, 100, 80));
    if (c.WindowMapped) server.MapWindow(window);
    if (c.FrameMapped) server.MapWindow(frame);
    EXPECT_EQ(MappedWindowOrigin(window), c.Place) << c.Kind;
    server.DestroyWindow(frame);
  }
}

}  // namespace
