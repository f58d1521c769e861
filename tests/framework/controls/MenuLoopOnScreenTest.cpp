// The menu loop worked through the X server as a user does: where the
// pointer's presses and releases go while a menu is open.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "OtherProgramWindow.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"

namespace {

TMenuItem* AddItem(TMenuItem* Parent, const String& Caption, String* Chosen) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  item->OnClick = [Chosen, item](TObject*) { *Chosen = item->Caption(); };
  Parent->Add(item);
  return item;
}

struct MenuLoopOnScreen : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TMainMenu* Menu = new TMainMenu(Form.get());
  TPopupMenu* Popup = new TPopupMenu(Form.get());
  TButton* Button = AddTo<TButton>(Form.get(), "Button", Bounds(10, 30, 150, 80));
  TMenuBar* Bar = nullptr;
  String Chosen;

  MenuLoopOnScreen() {
    Form->SetCaption("Menu loop form");
    Form->SetBounds(200, 150, 320, 200);
    TMenuItem* file = AddItem(Menu->Items(), "&File", &Chosen);
    AddItem(file, "&Open", &Chosen);
    AddItem(file, "&Save", &Chosen);
    Form->SetMenu(Menu);
    AddItem(Popup->Items(), "&Cut", &Chosen);
    AddItem(Popup->Items(), "&Paste", &Chosen);
    // The menu opens from the right button's press, as it is still held.
    Button->OnMouseDown = [this](TObject*, TMouseButton Pressed, TShiftState, int X, int Y) {
      if (Pressed != TMouseButton::mbRight) return;
      const TPoint at = Button->ClientToScreen({X, Y});
      Popup->Popup(at.X, at.Y);
    };
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TMenuBar*>(Form->Controls(i))) Bar = bar;
  }

  TPoint BarItem(TXDriver& User) {
    TRect r;
    User.Gui([&] { r = Bar->ItemRect(0); });
    return User.ScreenPoint(Bar, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  // Waits until the menu's first window shows on the screen; its item's centre.
  bool MenuShown(TXDriver& User) {
    TMenuWindow* window = nullptr;
    return User.WaitForGui([&] { return (window = ActiveMenuWindow()) != nullptr; }) && User.WaitUntilShown(window);
  }
  TPoint MenuItem(TXDriver& User, int Index) {
    TPoint at;
    User.Gui([&] {
      TMenuWindow* window = ActiveMenuWindow();
      const TRect r = window->ItemRect(Index);
      at = window->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    });
    return at;
  }
  bool MenuClosed(TXDriver& User) {
    return User.WaitForGui([] { return ActiveMenuWindow() == nullptr; });
  }
};

// The button is held from the press that opens the menu to the release
// over the item: that item is chosen and the menu closes.
TEST_F(MenuLoopOnScreen, APressDragReleaseChoosesTheItemReleasedOn) {
  struct TCase {
    const char* Name;
    TMouseButton Held;
    std::function<TPoint(MenuLoopOnScreen&, TXDriver&)> PressAt;
    const char* Chosen;
  };
  const TCase cases[] = {
      {"the bar's item", TMouseButton::mbLeft, [](MenuLoopOnScreen& T, TXDriver& User) { return T.BarItem(User); },
       "&Save"},
      {"a popup opened by the press", TMouseButton::mbRight,
       [](MenuLoopOnScreen& T, TXDriver& User) { return User.ScreenPoint(T.Button); }, "&Paste"},
  };
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      User.Gui([&] { Chosen = ""; });
      User.MoveTo(c.PressAt(*this, User));
      User.Press(c.Held);
      ASSERT_TRUE(MenuShown(User));
      User.Glide(MenuItem(User, 1));
      User.Release(c.Held);
      EXPECT_TRUE(User.WaitForGui([&] { return Chosen == c.Chosen; })) << "chosen: " << Chosen.c_str();
      EXPECT_TRUE(MenuClosed(User));
      User.Gui([] { EndMenu(); });
    }
  });
}

// A click on the bar's item opens its menu and leaves it open; then a press
// anywhere outside the program, or another program becoming active, closes
// it, choosing nothing.
TEST_F(MenuLoopOnScreen, APressOutsideTheProgramOrAnotherProgramActiveClosesTheMenu) {
  const TRect other = Bounds(700, 520, 200, 150);
  const TPoint otherCentre{800, 595};
  TOtherProgramWindow program(other, "Another program");
  ASSERT_NE(program.Window(), 0u);
  struct TCase {
    const char* Name;
    std::function<void(TXDriver&)> Act;
  };
  const TCase cases[] = {
      {"a click on the desktop", [](TXDriver& User) { User.Click(TPoint{1150, 80}); }},
      {"a click on another program's window", [&](TXDriver& User) { User.Click(otherCentre); }},
      {"another program made active", [&](TXDriver& User) { User.RequestActivation(program.Window()); }},
  };
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.WaitFor([&] {
      const std::optional<TXWindow> shown = User.WindowAt(otherCentre);
      return shown && shown->Id == program.Window();
    }));
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      ASSERT_TRUE(User.ShowActive(Form.get()));
      User.Gui([&] { Chosen = ""; });
      User.Click(BarItem(User));
      ASSERT_TRUE(MenuShown(User));
      bool open = false;
      User.Gui([&] { open = ActiveMenuWindow() != nullptr; });
      EXPECT_TRUE(open) << "a plain click leaves the menu open";
      c.Act(User);
      EXPECT_TRUE(MenuClosed(User));
      EXPECT_EQ(Chosen, "&File") << "only the bar's item ran";
      User.Gui([] { EndMenu(); });
    }
  });
}

}  // namespace
