// The menu loop as a user drives it through the X server under the window
// manager: the button pressed on a menu-bar item or a menu item and released
// on an item of the menu that opened chooses it; a click anywhere outside
// the menus (the desktop, another program's window) or another program
// becoming active closes the menu and ends the loop.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ForeignWindow.h"
#include "framework/controls/AppEvnts.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/core/EventLoop.h"
#include "support/XDriver.h"

namespace {

struct MenuLoopOnScreen : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TPopupMenu* Popup = new TPopupMenu(Form.get());
  TMainMenu* Main = new TMainMenu(Form.get());
  String Chosen;

  void SetUp() override {
    Form->SetCaption("Menu loop form");
    Form->SetBounds(200, 150, 360, 240);
    AddItem(Popup->Items(), "First");
    AddItem(Popup->Items(), "Second");
    TMenuItem* more = AddItem(Popup->Items(), "More");
    AddItem(more, "Inner one");
    AddItem(more, "Inner two");
    TMenuItem* file = AddItem(Main->Items(), "File");
    AddItem(file, "Open");
    AddItem(file, "Save");
    Form->SetPopupMenu(Popup);
    Form->SetMenu(Main);
  }

  TMenuItem* AddItem(TMenuItem* Parent, const char* Caption) {
    auto* item = new TMenuItem(Form.get());
    item->SetCaption(Caption);
    item->OnClick = [this](TObject* Sender) {
      if (static_cast<TMenuItem*>(Sender)->Count() == 0) Chosen = static_cast<TMenuItem*>(Sender)->Caption();
    };
    Parent->Add(item);
    return item;
  }

  TMenuBar* Bar() const {
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TMenuBar*>(Form->Controls(i))) return bar;
    return nullptr;
  }

  // The open menu's window at Level, once the screen shows it.
  static TMenuWindow* ShownMenu(TXDriver& User, int Level) {
    TMenuWindow* window = nullptr;
    const bool open = User.WaitForGui([&] {
      window = ActiveMenuWindow();
      while (window && window->Level() > Level) window = window->ParentWindow();
      return window && window->Level() == Level;
    });
    return open && User.WaitUntilShown(window) ? window : nullptr;
  }

  // The screen point of an item of an open menu window.
  static TPoint ItemPoint(TXDriver& User, TMenuWindow* Window, int Index) {
    TRect item;
    User.Gui([&] { item = Window->ItemRect(Index); });
    return User.ScreenPoint(Window, {(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2});
  }

  // Opens the form's popup menu with the right button and waits for it.
  TMenuWindow* OpenPopup(TXDriver& User) {
    User.ClickAt(Form.get(), {60, 80}, TMouseButton::mbRight);
    return ShownMenu(User, 0);
  }
};

// The button goes down where a menu opens and comes up on an item of it.
struct TDragRow {
  const char* Name;
  // Presses where the menu opens; answers the point pressed on.
  std::function<TPoint(TXDriver& User, MenuLoopOnScreen& Test)> PressOpening;
  int Level;  // the menu window the pointer moves into
  int Item;
  const char* Chosen;
};

TEST_F(MenuLoopOnScreen, AButtonPressedWhereAMenuOpensAndReleasedOnItsItemChoosesTheItem) {
  const TDragRow rows[] = {
      {"from the bar's item into its menu",
       [](TXDriver& User, MenuLoopOnScreen& Test) {
         TRect item;
         User.Gui([&] { item = Test.Bar()->ItemRect(0); });
         User.MoveTo(Test.Bar(), {(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2});
         User.Press();
         return User.PointerPos();
       },
       0, 1, "Save"},
      {"from a popup menu's item into its sub-menu",
       [](TXDriver& User, MenuLoopOnScreen& Test) {
         TMenuWindow* popup = Test.OpenPopup(User);
         EXPECT_NE(popup, nullptr);
         if (!popup) return TPoint{};
         User.MoveTo(ItemPoint(User, popup, 2));
         User.Press();
         return User.PointerPos();
       },
       1, 1, "Inner two"},
  };
  for (const TDragRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Chosen = String();
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(Form.get()));
      row.PressOpening(User, *this);
      TMenuWindow* menu = ShownMenu(User, row.Level);
      ASSERT_NE(menu, nullptr);
      User.Glide(ItemPoint(User, menu, row.Item));
      User.Release();
      EXPECT_TRUE(User.WaitForGui([&] { return Chosen == row.Chosen; })) << "chosen: " << Chosen.c_str();
      EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; })) << "the loop has ended";
    });
  }
}

// What the user does outside the open menu.
struct TOutsideRow {
  const char* Name;
  std::function<void(TXDriver& User, const TForeignWindow& Other, const TPoint& OtherCentre)> Act;
};

TEST_F(MenuLoopOnScreen, AClickOutsideTheProgramOrAnotherProgramMadeActiveClosesTheMenu) {
  const TRect otherBounds = Rect(700, 150, 900, 350);
  const TForeignWindow other("Another program", otherBounds);
  ASSERT_NE(other.Id(), 0u);
  const TOutsideRow rows[] = {
      {"a click on the desktop",
       [](TXDriver& User, const TForeignWindow&, const TPoint&) {
         User.Click({User.ScreenRect().Right - 30, User.ScreenRect().Bottom - 30});
       }},
      {"a click on another program's window",
       [](TXDriver& User, const TForeignWindow&, const TPoint& OtherCentre) { User.Click(OtherCentre); }},
      {"another program made active",
       [](TXDriver& User, const TForeignWindow& Other, const TPoint&) { User.RequestActivation(Other.Id()); }},
  };
  for (const TOutsideRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Chosen = String();
    TXDriver::Run([&](TXDriver& User) {
      std::optional<TXWindow> shown;
      ASSERT_TRUE(User.WaitFor([&] { return (shown = User.WindowTitled("Another program")).has_value(); }));
      const TPoint otherCentre{(shown->Bounds.Left + shown->Bounds.Right) / 2,
                               (shown->Bounds.Top + shown->Bounds.Bottom) / 2};
      ASSERT_TRUE(User.ShowActive(Form.get()));
      ASSERT_NE(OpenPopup(User), nullptr);
      row.Act(User, other, otherCentre);
      EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; })) << "the menu is still open";
    });
    EXPECT_EQ(Chosen, "");
  }
}

// A program that sits hidden in the notification area opens its menu there
// while the window system still counts it active; the word that it is active
// no more comes only after the menu has opened, and must leave the menu open.
TEST_F(MenuLoopOnScreen, AMenuOpenedWhileTheFormIsHiddenOutlivesALateDeactivation) {
  bool deactivated = false;
  TApplicationEvents events(nullptr);
  events.OnDeactivate = [&](TObject*) { deactivated = true; };
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    User.Gui([&] {
      EventLoop::PostToMainThread([&] {
        SetMenuStartHook([&](TMenuWindow*) { GuiTest::ReportDeactivated(Form.get()); });
        Form->Hide();
        // At the screen's corner: a menu window shown in the batch that hid
        // the form may take a stale position report of the screen's origin.
        Popup->Popup(0, 0);
      });
    });
    TMenuWindow* menu = ShownMenu(User, 0);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(User.WaitForGui([&] { return deactivated; }));
    bool open = false;
    User.Gui([&] { open = ActiveMenuWindow() == menu; });
    ASSERT_TRUE(open) << "the late report closed the menu";
    User.Click(ItemPoint(User, menu, 1));
    EXPECT_TRUE(User.WaitForGui([&] { return Chosen == "Second"; })) << "chosen: " << Chosen.c_str();
  });
}

}  // namespace
