// Where the framework says the pointer is, once the user moved it off the
// program's windows: a window hears nothing of the pointer after it left, so
// only the window system knows. This suite runs on a virtual X display (its
// name ends in OnScreen), never offscreen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/controls/Forms.h"
#include "support/XDriver.h"

namespace {

// The pointer moved into a form, then off it to a place no window of the
// program covers, in one motion or gliding: the cursor position is the
// pointer's, not the last place a window heard of.
TEST(PointerOnScreen, TheCursorPositionFollowsAPointerThatLeftTheProgramsWindows) {
  using TMove = std::function<void(TXDriver&, const TPoint&)>;
  const std::vector<std::pair<const char*, TMove>> moves = {
      {"in one motion", [](TXDriver& user, const TPoint& to) { user.MoveTo(to); }},
      {"gliding", [](TXDriver& user, const TPoint& to) { user.Glide(to); }},
  };
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(form.get()));
      const TPoint inside = User.ScreenPoint(form.get(), {40, 40});
      User.MoveTo(inside);
      ASSERT_TRUE(User.WaitForGui([&] { return GetCursorPos() == inside; }));
      const TPoint away{inside.X + 500, inside.Y + 350};
      move(User, away);
      EXPECT_TRUE(User.WaitForGui([&] { return GetCursorPos() == away; }));
    });
  }
}

}  // namespace
