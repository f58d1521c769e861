// Where a form's window is, as the program knows it (its bounds, and the
// screen points of its client area) and as the X server shows it. The
// window system's reports of the place can be wrong: while a window manager
// that has just started takes in the first window it frames, the report
// names the corner of the screen, and no later one corrects it. This suite
// runs on a virtual X display (its name ends in OnScreen), never offscreen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "framework/controls/Forms.h"
#include "support/XDriver.h"

namespace {

std::string Described(const std::optional<TRect>& R) {
  if (!R) return "nothing";
  std::ostringstream text;
  text << R->Left << "," << R->Top << " " << R->Width() << "x" << R->Height();
  return text.str();
}

// A form shown at a chosen place, framed by the window manager or not, is
// then told by a window manager that it stands at the screen's corner (as
// openbox, just started, tells the first window it frames): the form's
// bounds and its client area's screen points stay where the server shows
// the window. (Independent of the order the tests run in: the wrong word
// is sent, not waited for.)
TEST(FormPlaceOnScreen, AFormKnowsWhereTheScreenShowsItWhateverTheWindowSystemReports) {
  const struct {
    const char* Kind;
    TFormBorderStyle Border;
  } kinds[] = {{"framed", TFormBorderStyle::bsSizeable}, {"borderless", TFormBorderStyle::bsNone}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Kind);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("Placed form");
    form->SetBorderStyle(kind.Border);
    form->SetBounds(400, 300, 320, 200);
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
        return shown && *shown == known && corner == User.WindowToScreen(window, {0, 0});
      };
      ASSERT_TRUE(User.WaitFor(agree)) << "the screen shows " << Described(shown) << ", the form says "
                                       << Described(known);
      User.TellPlace(window, Bounds(0, 0, known.Width(), known.Height()));
      // The pointer moved over the window after the word reaches the program
      // after it: once the program heard of the pointer, it has had the word.
      const TPoint inside = User.WindowToScreen(window, {10, 10});
      User.MoveTo(inside);
      ASSERT_TRUE(User.WaitForGui([&] { return GetCursorPos() == inside; }));
      EXPECT_TRUE(User.WaitFor(agree)) << "the screen shows " << Described(shown) << ", the form says "
                                       << Described(known) << ", its client area starts at " << corner.X << ","
                                       << corner.Y;
    });
  }
}

}  // namespace
