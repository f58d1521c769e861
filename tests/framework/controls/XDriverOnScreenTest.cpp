// The test driver that works the program through the X server as a user
// does (support/XDriver.h): what it does reaches the program by the window
// system's path, and what it reads back is what the window system shows.

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"

namespace {

// The caption is what the driver finds the form's window by, and the bounds place it on the screen
// at 200, 150.
struct XDriverOnScreen : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  void SetUp() override {
    Form->SetCaption("Driven form");
    Form->SetBounds(200, 150, 320, 200);
  }
};

TEST_F(XDriverOnScreen, ClicksAndKeysReachTheProgramAndTheScreenShowsItsWindow) {
  auto* button = AddTo<TButton>(Form.get(), "Button", Bounds(10, 10, 90, 25));
  auto* edit = AddTo<TEdit>(Form.get(), "Edit", Bounds(10, 50, 150, 21));
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // Clicks and keys travel through the X server, so each effect on the program is awaited with
  // WaitForGui and not read at once.
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    const std::optional<TXWindow> shown = User.WindowTitled("Driven form");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Managed);
    EXPECT_TRUE(shown->Bounds.Contains(User.ScreenPoint(button)));

    User.Click(button);
    EXPECT_TRUE(User.WaitForGui([&] { return clicks == 1; }));
    User.Click(edit);
    // Asserted, because the typing goes to whichever control has the focus, and the text check
    // would mean nothing without it.
    ASSERT_TRUE(User.WaitForGui([&] { return edit->Focused(); }));
    User.Type("Typed Text!");
    EXPECT_TRUE(User.WaitForGui([&] { return edit->Text() == "Typed Text!"; }));
  });
  // After the script ends, the count is still exactly one: the single click did not arrive twice.
  EXPECT_EQ(clicks, 1);
}

TEST_F(XDriverOnScreen, TheScriptGoesOnWhileTheProgramSitsInAMenuLoop) {
  auto* menu = new TPopupMenu(Form.get());
  String chosen;
  for (const char* caption : {"First", "Second"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = [&chosen, item](TObject*) { chosen = item->Caption(); };
    menu->Items()->Add(item);
  }
  Form->SetPopupMenu(menu);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    const TPoint at = User.ScreenPoint(Form.get(), {40, 40});
    User.Click(at, TMouseButton::mbRight);
    const unsigned long form = User.WindowOf(Form.get());
    // The menu's window is another, at the pointer, over the form's.
    ASSERT_TRUE(User.WaitFor([&] {
      const std::optional<TXWindow> top = User.WindowAt({at.X + 5, at.Y + 5});
      return top && top->Id != form;
    }));
    User.Key("Down");
    User.Key("Down");
    // Two Down presses land on the second item, as the expected "Second" shows, and Return chooses
    // it.
    User.Key("Return");
    EXPECT_TRUE(User.WaitForGui([&] { return chosen == "Second"; }));
    // Once the choice is made, the form's window is again the top one at that point.
    EXPECT_TRUE(User.WaitFor([&] {
      const std::optional<TXWindow> top = User.WindowAt({at.X + 5, at.Y + 5});
      return top && top->Id == form;
    })) << "the menu's window is gone";
  });
}

TEST_F(XDriverOnScreen, AMenuLeftOpenByTheScriptIsClosedAfterIt) {
  auto* menu = new TPopupMenu(Form.get());
  auto* item = new TMenuItem(menu);
  item->SetCaption("Only");
  menu->Items()->Add(item);
  Form->SetPopupMenu(menu);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    // ClickAt takes the point in the form's own coordinates, where the other test first turned it
    // into a screen point.
    User.ClickAt(Form.get(), {40, 40}, TMouseButton::mbRight);
    ASSERT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() != nullptr; }));
  });
  // The menu opened in the script is still open when the script returns, and must be closed by the
  // time Run has finished.
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
}

}  // namespace
