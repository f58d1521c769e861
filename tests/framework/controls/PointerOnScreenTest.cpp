// Where the framework says the pointer is, once the user moved it off the
// program's windows: a window hears nothing of the pointer after it left, so
// only the window system knows. A press on a window's caption moves the
// window only as the pointer moves with the button held. This suite runs on
// a virtual X display (its name ends in OnScreen), never offscreen.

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

// A form whose top strip is its caption (its hit test answers so): a click
// on the strip without a move stays a click, after which the window follows
// no pointer and the next click reaches the form; a press moved with the
// button held moves the window, as a title bar does.
TEST(PointerOnScreen, APressOnACaptionMovesTheWindowOnlyAsThePointerMovesHeld) {
  auto form = std::make_unique<TForm>(nullptr);
  TForm* f = form.get();
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  f->SetBounds(300, 250, 300, 200);
  f->WindowProc = [f, original = f->WindowProc](TMessage& Message) {
    original(Message);
    if (Message.Msg == WM_NCHITTEST && f->ScreenToClient(LParamToPoint(Message.LParam)).Y < 30)
      Message.Result = HTCAPTION;
  };
  int presses = 0;
  f->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(f));
    // The window manager may still move the window it has just shown.
    ASSERT_TRUE(User.WaitFor([&] { return User.ScreenPoint(f, {0, 0}) == TPoint(300, 250); }))
        << User.ScreenPoint(f, {0, 0}).X << "," << User.ScreenPoint(f, {0, 0}).Y;
    const TPoint from = User.ScreenPoint(f, {0, 0});
    User.Click(User.ScreenPoint(f, {40, 10}));
    User.Glide({from.X - 150, from.Y - 100}, 6);
    User.Gui([] {});
    EXPECT_EQ(User.ScreenPoint(f, {0, 0}), from) << "a click moves nothing";
    EXPECT_EQ(presses, 0);
    User.Click(User.ScreenPoint(f, {40, 100}));
    EXPECT_TRUE(User.WaitForGui([&] { return presses == 1; }, 3000)) << "the next click reaches the form";
    const TPoint grip = User.ScreenPoint(f, {40, 10}), to{grip.X - 200, grip.Y - 150};
    const bool followed = User.DragWindow(grip, to, [&] { return User.ScreenPoint(f, {0, 0}).X < from.X - 100; });
    EXPECT_TRUE(followed) << "a press moved with the button held moves the window";
  });
}

}  // namespace
