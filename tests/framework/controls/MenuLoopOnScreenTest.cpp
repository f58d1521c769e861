// The menu loop as a user drives it through the X server under the window
// manager: the button pressed on a menu-bar item or a menu item and released
// on an item of the menu that opened chooses it; a press anywhere outside
// the menus (the desktop, another program's window, the program's own
// window), wherever the button comes up, or another program becoming active
// closes the menu and ends the loop.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ForeignWindow.h"
#include "framework/controls/AppEvnts.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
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
    TMenuItem* tall = AddItem(Popup->Items(), "Tall");
    for (int i = 1; i <= 100; ++i) AddItem(tall, "Entry " + IntToStr(i));
    TMenuItem* file = AddItem(Main->Items(), "File");
    AddItem(file, "Open");
    AddItem(file, "Save");
    Form->SetPopupMenu(Popup);
    Form->SetMenu(Main);
  }

  TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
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

  // Opens the popup menu and moves onto its tall item: answers the sub-menu
  // of a hundred entries, cut to the screen, once shown.
  TMenuWindow* OpenTallSubMenu(TXDriver& User) {
    TMenuWindow* popup = OpenPopup(User);
    if (!popup) return nullptr;
    User.MoveTo(ItemPoint(User, popup, 3));
    TMenuWindow* tall = ShownMenu(User, 1);
    bool scrolls = false;
    if (tall) User.Gui([&] { scrolls = tall->Scrolls(); });
    EXPECT_TRUE(scrolls) << "the sub-menu is cut to the screen";
    return scrolls ? tall : nullptr;
  }

  static int ScrollPos(TXDriver& User, TMenuWindow* Window) {
    int pos = 0;
    User.Gui([&] { pos = Window->ScrollPos(); });
    return pos;
  }

  static bool IsShown(TXDriver& User, unsigned long Window) {
    for (const TXWindow& window : User.ShownWindows())
      if (window.Id == Window) return true;
    return false;
  }

  // A place on the desktop, away from the form and its menus.
  static TPoint Desktop(TXDriver& User) {
    return {User.ScreenRect().Right - 30, User.ScreenRect().Bottom - 30};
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

TEST_F(MenuLoopOnScreen, APressOutsideTheMenuOrAnotherProgramMadeActiveClosesTheMenu) {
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
      {"pressed on the desktop, released on another program's window",
       [](TXDriver& User, const TForeignWindow&, const TPoint& OtherCentre) {
         User.MoveTo(Desktop(User));
         User.Press();
         User.Glide(OtherCentre);
         User.Release();
       }},
      {"pressed on the program's form, released on another program's window",
       [this](TXDriver& User, const TForeignWindow&, const TPoint& OtherCentre) {
         TMenuWindow* menu = nullptr;
         User.Gui([&] { menu = ActiveMenuWindow(); });
         const unsigned long shown = User.WindowOf(menu);
         User.MoveTo(Form.get(), {Form->ClientWidth() - 30, Form->ClientHeight() - 30});
         User.Press();
         // The press closed the menu, which held the pointer: the button
         // comes up where the pointer is then.
         EXPECT_TRUE(User.WaitFor([&] { return !IsShown(User, shown); })) << "the menu still shows";
         User.Glide(OtherCentre);
         User.Release();
       }},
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

// A click outside the open menu on one of the program's own controls closes
// the menu and is the control's whole click: pressed and released, it is
// clicked once and is up again, so the next click clicks it again. Pressed
// there and released over another program's window (where the program hears
// nothing of the release), it is let go unclicked, as the window system lets
// go of a control whose button came up elsewhere: it holds the pointer no
// more, and the next click clicks it.
struct TOwnControlRow {
  const char* Name;
  std::function<TControl*(TForm* Form, int& Clicks)> Make;
  bool Held = false;              // the button held down a moment before it comes up
  bool ReleasedElsewhere = false;  // ... and comes up over another program's window
};

TEST_F(MenuLoopOnScreen, AClickOutsideTheMenuOnTheProgramsOwnControlClicksItWhole) {
  const auto counting = [](TControl* Control, int& Clicks) {
    Control->SetBounds(230, 120, 100, 30);
    Control->OnClick = [&Clicks](TObject*) { ++Clicks; };
    return Control;
  };
  const auto makeButton = [&](TForm* Form, int& Clicks) {
    auto* button = new TButton(Form);
    button->SetCaption("Button");
    button->SetParent(Form);
    return counting(button, Clicks);
  };
  const TOwnControlRow rows[] = {
      {"a button", makeButton},
      {"a button held down a moment", makeButton, true},
      {"a button released over another program's window", makeButton, true, true},
      {"a check box",
       [&](TForm* Form, int& Clicks) {
         auto* check = new TCheckBox(Form);
         check->SetCaption("Check");
         check->SetParent(Form);
         return counting(check, Clicks);
       }},
      {"a speed button (no window of its own)",
       [&](TForm* Form, int& Clicks) {
         auto* speed = new TSpeedButton(Form);
         speed->SetCaption("Speed");
         speed->SetParent(Form);
         return counting(speed, Clicks);
       }},
      {"a speed button released over another program's window",
       [&](TForm* Form, int& Clicks) {
         auto* speed = new TSpeedButton(Form);
         speed->SetCaption("Speed");
         speed->SetParent(Form);
         return counting(speed, Clicks);
       },
       true, true},
  };
  const TForeignWindow other("Another program", Rect(700, 150, 900, 350));
  ASSERT_NE(other.Id(), 0u);
  for (const TOwnControlRow& row : rows) {
    SCOPED_TRACE(row.Name);
    int clicks = 0;
    std::unique_ptr<TControl> control(row.Make(Form.get(), clicks));
    TXDriver::Run([&](TXDriver& User) {
      std::optional<TXWindow> otherShown;
      ASSERT_TRUE(User.WaitFor([&] { return (otherShown = User.WindowTitled("Another program")).has_value(); }));
      ASSERT_TRUE(User.ShowActive(Form.get()));
      TMenuWindow* menu = OpenPopup(User);
      ASSERT_NE(menu, nullptr);
      const unsigned long shown = User.WindowOf(menu);
      User.MoveTo(User.ScreenPoint(control.get()));
      User.Press();
      if (row.Held)
        EXPECT_TRUE(User.WaitFor([&] { return !IsShown(User, shown); })) << row.Name << ": the menu still shows";
      if (row.ReleasedElsewhere)
        User.Glide({(otherShown->Bounds.Left + otherShown->Bounds.Right) / 2,
                    (otherShown->Bounds.Top + otherShown->Bounds.Bottom) / 2});
      User.Release();
      EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; })) << row.Name << ": the menu is open";
      const int clicked = row.ReleasedElsewhere ? 0 : 1;
      // The control is let go as the click ends, heard or not: its clicks
      // are counted by then.
      EXPECT_TRUE(User.WaitForGui([] { return GetCaptureControl() == nullptr; }))
          << row.Name << ": the control still holds the pointer";
      User.Gui([&] { EXPECT_EQ(clicks, clicked) << row.Name; });
      User.Click(control.get());
      // The next click clicks it once.
      EXPECT_TRUE(User.WaitForGui([&] { return clicks > clicked; })) << row.Name << ": the next click is lost";
      User.Gui([&] { EXPECT_EQ(clicks, clicked + 1) << row.Name << ", the next click"; });
    });
    EXPECT_EQ(Chosen, "");
  }
}

// The wheel turned over a sub-menu taller than the screen scrolls that
// sub-menu, not the first window of the menu.
TEST_F(MenuLoopOnScreen, TheWheelOverATallSubMenuScrollsIt) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    TMenuWindow* tall = OpenTallSubMenu(User);
    ASSERT_NE(tall, nullptr);
    TRect bounds;
    User.Gui([&] { bounds = Bounds(tall->Left(), tall->Top(), tall->Width(), tall->Height()); });
    User.MoveTo({(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    User.Wheel(-3);
    EXPECT_TRUE(User.WaitForGui([&] { return tall->ScrollPos() > 0; })) << "the sub-menu did not scroll";
  });
}

// The pointer resting on a scroll arrow scrolls the items; moved off the
// menu onto the desktop, it scrolls them no further.
TEST_F(MenuLoopOnScreen, ThePointerLeavingAScrollArrowForTheDesktopStopsTheScrolling) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    TMenuWindow* tall = OpenTallSubMenu(User);
    ASSERT_NE(tall, nullptr);
    TPoint arrow;
    User.Gui([&] {
      const TRect r = tall->ScrollArrowRect(false);
      arrow = tall->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    });
    User.MoveTo(arrow);
    ASSERT_TRUE(User.WaitForGui([&] { return tall->ScrollPos() > 0; })) << "the arrow scrolls";
    User.MoveTo(Desktop(User));
    // The scrolling steps ten times a second while the pointer rests on
    // the arrow: a second away from it would show several steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int left = ScrollPos(User, tall);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(ScrollPos(User, tall), left) << "still scrolling with the pointer on the desktop";
  });
}

// Escape closes the menu dropped from the bar and leaves the bar in menu
// mode (its item selected for the keys); a click on the desktop then ends
// menu mode as it ends an open menu.
TEST_F(MenuLoopOnScreen, AClickOnTheDesktopAfterEscapeInABarMenuEndsMenuMode) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    TRect item;
    User.Gui([&] { item = Bar()->ItemRect(0); });
    User.ClickAt(Bar(), {(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2});
    TMenuWindow* menu = ShownMenu(User, 0);
    ASSERT_NE(menu, nullptr);
    User.Key("Escape");
    ASSERT_TRUE(User.WaitForGui([&] { return !menu->Visible(); })) << "Escape closed the menu";
    ASSERT_TRUE(User.WaitForGui([&] { return ActiveMenuWindow() == menu; })) << "the bar stays in menu mode";
    User.Click(Desktop(User));
    EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; })) << "still in menu mode";
  });
  EXPECT_EQ(Chosen, "");
}

// A menu popped up while another is open (from a timer, a handler) ends the
// other: its windows go at once, and the button coming up where they were
// chooses nothing of it.
struct TNestedRow {
  const char* Name;
  // Acts on the point of the first menu's second item, the second menu
  // showing its first item at Other.
  std::function<void(TXDriver& User, const TPoint& Second, const TPoint& Other)> Act;
};

TEST_F(MenuLoopOnScreen, AMenuPoppedUpOverAnOpenOneTakesTheOthersWindowsAway) {
  TPopupMenu* other = new TPopupMenu(Form.get());
  AddItem(other->Items(), "Alpha");
  AddItem(other->Items(), "Beta");
  const TNestedRow rows[] = {
      {"a click there", [](TXDriver& User, const TPoint& Second, const TPoint&) { User.Click(Second); }},
      {"pressed on the second menu's item and released there",
       [](TXDriver& User, const TPoint& Second, const TPoint& Other) {
         User.MoveTo(Other);
         User.Press();
         User.Glide(Second);
         User.Release();
         User.Key("Escape");
       }},
  };
  for (const TNestedRow& row : rows) {
    Chosen = String();
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(Form.get()));
      TMenuWindow* outer = OpenPopup(User);
      ASSERT_NE(outer, nullptr);
      const TPoint second = ItemPoint(User, outer, 1);
      const unsigned long outerShown = User.WindowOf(outer);
      ASSERT_NE(outerShown, 0u);
      User.Gui([&] {
        const TPoint at = Form->ClientToScreen({Form->ClientWidth() + 60, 20});
        EventLoop::PostToMainThread([other, at] { other->Popup(at.X, at.Y); });
      });
      ASSERT_TRUE(User.WaitForGui([&] { return ActivePopupMenu() == other; })) << row.Name;
      TMenuWindow* inner = ShownMenu(User, 0);
      ASSERT_NE(inner, nullptr) << row.Name;
      EXPECT_TRUE(User.WaitFor([&] {
        const std::optional<TXWindow> top = User.WindowAt(second);
        return !top || top->Id != outerShown;
      })) << row.Name << ": the first menu still shows";
      row.Act(User, second, ItemPoint(User, inner, 0));
      EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; })) << row.Name;
    });
    EXPECT_EQ(Chosen, "") << row.Name;
  }
}

}  // namespace
