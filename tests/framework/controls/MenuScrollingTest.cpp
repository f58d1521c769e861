// A menu taller than the work area: its window is cut to the work area and
// its items scroll between two arrows, by the keys, the wheel and the
// pointer resting on an arrow.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/core/ScopeGuard.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"

namespace {

constexpr int kEntries = 100;

TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

void AddEntries(TMenuItem* Parent) {
  for (int i = 1; i <= kEntries; ++i) AddItem(Parent, "Entry " + IntToStr(i));
}

TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

TRect ScreenRectOf(const TMenuWindow* Window) {
  return Bounds(Window->Left(), Window->Top(), Window->Width(), Window->Height());
}

// Whether the item shows wholly between the window's arrows.
bool ShowsWhole(const TMenuWindow* Window, int Index) {
  const TRect item = Window->ItemRect(Index);
  return item.Top >= Window->ScrollArrowRect(true).Bottom && item.Bottom <= Window->ScrollArrowRect(false).Top;
}

struct TKeysCase {
  const char* Name;
  std::vector<int> Keys;
  int Selected;
};

// Whatever the keys select comes into view, at either end and past the
// items shown when the menu opened.
TEST(MenuScrolling, ATallMenuIsCutToTheWorkAreaAndTheKeysScrollTheSelectionIntoView) {
  const TRect work = Screen->WorkAreaRect();
  TPopupMenu menu(nullptr);
  AddEntries(menu.Items());
  const std::vector<int> downs(60, VK_DOWN);
  const std::vector<TKeysCase> cases = {
      {"End", {VK_END}, kEntries - 1},
      {"Up from none wraps to the last", {VK_UP}, kEntries - 1},
      {"Down past the items shown", downs, 59},
      {"Home after End", {VK_END, VK_HOME}, 0},
      {"Down after End wraps to the first", {VK_END, VK_DOWN}, 0},
  };
  for (const TKeysCase& row : cases) {
    SCOPED_TRACE(row.Name);
    bool checked = false;
    SetMenuStartHook([&](TMenuWindow* window) {
      const TScopeExit close([] { EndMenu(); });
      EXPECT_TRUE(window->Scrolls());
      EXPECT_EQ(ScreenRectOf(window), Rect(window->Left(), work.Top, window->Left() + window->Width(), work.Bottom))
          << "cut to the work area";
      EXPECT_EQ(window->ScrollPos(), 0);
      EXPECT_TRUE(ShowsWhole(window, 0));
      EXPECT_FALSE(ShowsWhole(window, kEntries - 1));
      for (const int key : row.Keys) GuiTest::PressKey(key, {}, window);
      EXPECT_EQ(window->ItemIndex(), row.Selected);
      EXPECT_TRUE(ShowsWhole(window, row.Selected)) << "the selection is in view";
      const TPoint onArrow = Centre(window->ScrollArrowRect(false));
      EXPECT_EQ(window->ItemAtPos(onArrow), -1) << "no item is reached through an arrow";
      checked = true;
    });
    menu.Popup(work.Left + 100, (work.Top + work.Bottom) / 2);
    EXPECT_TRUE(checked);
  }
}

// A menu that fits shows no arrows and does not move its items.
TEST(MenuScrolling, AMenuThatFitsDoesNotScroll) {
  TPopupMenu menu(nullptr);
  AddItem(menu.Items(), "Open");
  AddItem(menu.Items(), "Close");
  bool checked = false;
  SetMenuStartHook([&](TMenuWindow* window) {
    const TScopeExit close([] { EndMenu(); });
    EXPECT_FALSE(window->Scrolls());
    EXPECT_TRUE(window->ScrollArrowRect(true).IsEmpty());
    EXPECT_EQ(window->ItemRect(0).Top, 3);
    EXPECT_EQ(window->ItemAtPos({10, 4}), 0);
    checked = true;
  });
  menu.Popup(100, 100);
  EXPECT_TRUE(checked);
}

// ---------------------------------------------------------------------------
// On the screen

// The form sits at the bottom of the work area with a menu of a hundred
// entries in its bar; the user opens it with a click.
struct MenuScrollingOnScreen : ::testing::Test {
  TForm Form{nullptr};
  TMainMenu* Menu = new TMainMenu(&Form);
  TMenuItem* Tall = AddItem(Menu->Items(), "&Tall");
  String Chosen;

  MenuScrollingOnScreen() {
    AddEntries(Tall);
    for (int i = 0; i < Tall->Count(); ++i)
      Tall->Items(i)->OnClick = [this](TObject* Sender) { Chosen = static_cast<TMenuItem*>(Sender)->Caption(); };
    Form.SetMenu(Menu);
    const TRect work = Screen->WorkAreaRect();
    Form.SetCaption("Tall menu");
    Form.SetBounds(work.Left + 200, work.Bottom - 120, 240, 100);
  }

  TMenuBar* Bar() {
    for (int i = 0; i < Form.ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TMenuBar*>(Form.Controls(i))) return bar;
    return nullptr;
  }

  // Opens the menu with a click on its bar item; answers its window.
  TMenuWindow* Open(TXDriver& User) {
    EXPECT_TRUE(User.ShowActive(&Form));
    TMenuBar* bar = Bar();
    EXPECT_NE(bar, nullptr);
    if (!bar) return nullptr;
    TPoint item;
    User.Gui([&] { item = bar->ClientToScreen(Centre(bar->ItemRect(0))); });
    User.Click(item);
    TMenuWindow* window = nullptr;
    EXPECT_TRUE(User.WaitForGui([&] { return (window = ActiveMenuWindow()) != nullptr; }));
    if (window) EXPECT_TRUE(User.WaitUntilShown(window));
    return window;
  }
};

// The bar item it opens from stays free: the window, as the server shows
// it, ends above the item, cut to the room there.
TEST_F(MenuScrollingOnScreen, TheWindowLeavesItsBarItemFree) {
  TXDriver::Run([&](TXDriver& User) {
    TMenuWindow* window = Open(User);
    ASSERT_NE(window, nullptr);
    unsigned long id = 0;
    TMenuBar* bar = nullptr;
    TRect item;
    User.Gui([&] {
      id = User.WindowOf(window);
      bar = Bar();
      item = bar->ItemRect(0);
    });
    TRect shown;
    for (const TXWindow& w : User.ShownWindows())
      if (w.Id == id) shown = w.Bounds;
    ASSERT_FALSE(shown.IsEmpty());
    const TPoint itemTop = User.ScreenPoint(bar, item.TopLeft());
    EXPECT_EQ(shown.Bottom, itemTop.Y) << "it ends on the item's top";
    EXPECT_GE(shown.Top, User.ScreenRect().Top);
  });
}

// The window lies on the screen; with the pointer resting on its bottom
// arrow, or the wheel turned towards the user, the items scroll up until
// the last one shows, and a click on it chooses it.
TEST_F(MenuScrollingOnScreen, TheLastItemIsBroughtIntoViewByThePointerForAClick) {
  for (const bool byWheel : {false, true}) {
    SCOPED_TRACE(byWheel ? "the wheel turned" : "the pointer resting on the bottom arrow");
    Chosen = String();
    TXDriver::Run([&](TXDriver& User) {
      TMenuWindow* window = Open(User);
      ASSERT_NE(window, nullptr);
      const TRect screen = User.ScreenRect();
      const unsigned long shown = User.WindowOf(window);
      ASSERT_NE(shown, 0u);
      TRect bounds;
      TPoint arrow;
      User.Gui([&] {
        bounds = ScreenRectOf(window);
        arrow = window->ClientToScreen(Centre(window->ScrollArrowRect(false)));
      });
      EXPECT_GE(bounds.Top, screen.Top);
      EXPECT_LE(bounds.Bottom, screen.Bottom) << "the whole window is on the screen";
      if (byWheel) {
        User.MoveTo(Centre(bounds));
        User.Wheel(-kEntries);
      } else {
        User.MoveTo(arrow);
      }
      ASSERT_TRUE(User.WaitForGui([&] { return ShowsWhole(window, kEntries - 1); })) << "the last item scrolled in";
      TRect last;
      User.Gui([&] {
        const TRect r = window->ItemRect(kEntries - 1);
        const TPoint from = window->ClientToScreen(r.TopLeft());
        last = Bounds(from.X, from.Y, r.Width(), r.Height());
      });
      ASSERT_TRUE(screen.Contains(Centre(last)));
      const std::optional<TXWindow> top = User.WindowAt(Centre(last));
      ASSERT_TRUE(top.has_value());
      EXPECT_EQ(top->Id, shown) << "the menu shows the last item there";
      EXPECT_TRUE(User.WaitFor([&] { return User.Grab(last).Count(clBlack) > 0; })) << "its caption is seen";
      if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR"); folder && !byWheel)
        EXPECT_TRUE(User.Grab(bounds).SavePng(std::string(folder) + "/menu-scrolled-to-the-end.png"));
      User.Click(Centre(last));
      EXPECT_TRUE(User.WaitForGui([&] { return Chosen == "Entry " + IntToStr(kEntries); }));
    });
  }
}

}  // namespace
