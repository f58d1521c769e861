#include "framework/controls/TrayIcon.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"
#include "support/TrayManager.h"

namespace {

// Stands in for the desktop telling of a release over the icon.
class TTestTray : public TTrayIcon {
public:
  using TTrayIcon::TTrayIcon;
  using TTrayIcon::MouseReleased;
};

}  // namespace

TEST(TrayIcon, NoNotificationAreaOffscreenAndPropertiesStillKept) {
  EXPECT_FALSE(TTrayIcon::TrayAvailable());
  TTrayIcon tray(nullptr);
  EXPECT_FALSE(tray.Visible());
  EXPECT_TRUE(tray.Icon()->Empty()) << "the application's icon is shown while empty";
  tray.SetHint("Vornaxis");
  tray.SetVisible(true);
  EXPECT_TRUE(tray.Visible());
  EXPECT_EQ(tray.Hint(), "Vornaxis");
  tray.SetVisible(false);
  EXPECT_FALSE(tray.Visible());
}

TEST(TrayIcon, ARightReleaseOpensThePopupMenu) {
  TTestTray tray(nullptr);
  auto* menu = new TPopupMenu(nullptr);
  auto* item = new TMenuItem(menu);
  item->SetCaption("&Restore");
  menu->Items()->Add(item);
  std::vector<String> events;
  item->OnClick = [&](TObject*) { events.push_back("restore"); };
  tray.OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
    events.push_back("up " + IntToStr(static_cast<int>(button)) + " " + IntToStr(x) + "," + IntToStr(y));
  };
  tray.SetPopupMenu(menu);
  SetMenuStartHook([](TMenuWindow* window) { GuiTest::PressKey('R', {}, window); });
  tray.MouseReleased(TMouseButton::mbRight, {40, 30});
  EXPECT_EQ(menu->PopupComponent(), &tray);
  tray.MouseReleased(TMouseButton::mbLeft, {40, 30});
  EXPECT_EQ(events, (std::vector<String>{"up 1 40,30", "restore", "up 0 40,30"}));
  delete menu;
  EXPECT_EQ(tray.PopupMenu(), nullptr) << "a freed menu is forgotten";
}

// ---------------------------------------------------------------------------
// A real notification area on the virtual display: the icon docks in it and
// the user's clicks reach it through the window system.

namespace {

struct TrayIconOnScreen : testing::Test {
  testing_support::TrayManager Area;

  // The icon that docked once the tray icon was shown; fails the test
  // without one.
  testing_support::TDockedIcon Shown(TTrayIcon& Tray) {
    Tray.SetVisible(true);
    const std::optional<testing_support::TDockedIcon> icon = Area.WaitForIcon();
    EXPECT_TRUE(icon.has_value()) << "the icon did not dock";
    return icon.value_or(testing_support::TDockedIcon{});
  }
  // Gives the menu its one item, "Restore".
  static TMenuItem* RestoreItem(TPopupMenu& Menu) {
    auto* item = new TMenuItem(&Menu);
    item->SetCaption("Restore");
    Menu.Items()->Add(item);
    return item;
  }
};

// What a right click on the icon showed, with its first item clicked.
struct TOpenedMenu {
  bool Opened = false;
  TRect Bounds;
};

TOpenedMenu RightClickAndChooseFirst(testing_support::TrayManager& Area, const testing_support::TDockedIcon& Icon) {
  TOpenedMenu seen;
  SetMenuStartHook([&](TMenuWindow* Window) {
    // The window manager maps the menu's window a little later: a click
    // before would go to what lies below.
    EXPECT_TRUE(TXDriver().WaitUntilShown(Window));
    seen = {Window->Showing(), Window->BoundsRect()};
    const TRect first = Window->ItemRect(0);
    const TPoint item = Window->ClientToScreen({(first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2});
    Area.Click(testing_support::TrayManager::kLeft, item.X, item.Y);
  });
  Area.Click(testing_support::TrayManager::kRight, Icon.CentreX(), Icon.CentreY());
  testing_support::ProcessUntil([&] { return seen.Opened && !ActiveMenuWindow(); });
  SetMenuStartHook(nullptr);
  return seen;
}

}  // namespace

TEST_F(TrayIconOnScreen, TheMenuOpensAtThePointerOverTheIconNotWhereTheProgramLastSawIt) {
  ASSERT_TRUE(Area.Ready());
  ASSERT_TRUE(TTrayIcon::TrayAvailable());
  TForm form(nullptr);
  form.SetBounds(40, 40, 200, 150);
  form.Show();
  GuiTest::MouseMove(&form, {20, 20});
  TTrayIcon tray(nullptr);
  TPopupMenu menu(nullptr);
  RestoreItem(menu);
  tray.SetPopupMenu(&menu);
  const testing_support::TDockedIcon icon = Shown(tray);

  const TOpenedMenu opened = RightClickAndChooseFirst(Area, icon);
  ASSERT_TRUE(opened.Opened);
  const TPoint pointer{icon.CentreX(), icon.CentreY()};
  TRect around = opened.Bounds;
  InflateRect(around, 1, 1);
  EXPECT_TRUE(PtInRect(around, pointer)) << "the menu (" << opened.Bounds.Left << "," << opened.Bounds.Top << ")-("
                                         << opened.Bounds.Right << "," << opened.Bounds.Bottom
                                         << ") has a corner at the pointer " << pointer.X << "," << pointer.Y;
}

// Qt delivers the user's click to the icon's own window: a handler of the
// click, or of the menu it opens, that hides or frees the icon must not
// take that window away while the delivery is still under way.
TEST_F(TrayIconOnScreen, HandlersOfItsClicksAndOfItsMenuMayHideOrFreeTheIcon) {
  ASSERT_TRUE(Area.Ready());
  enum class TEnd { Hide, Free };
  enum class TWay { LeftClick, MenuItem };
  // A left click follows a click elsewhere, or it would be the second half
  // of a double click.
  for (const TEnd end : {TEnd::Hide, TEnd::Free}) {
    for (const TWay way : {TWay::LeftClick, TWay::MenuItem}) {
      SCOPED_TRACE(testing::Message() << (way == TWay::LeftClick ? "left click, " : "menu item, ")
                                      << (end == TEnd::Hide ? "hidden" : "freed"));
      auto* tray = new TTrayIcon(nullptr);
      TPopupMenu menu(nullptr);
      TMenuItem* item = RestoreItem(menu);
      tray->SetPopupMenu(&menu);
      int handled = 0;
      const auto finish = [&] {
        ++handled;
        if (end == TEnd::Hide) {
          tray->SetVisible(false);
        } else {
          delete tray;
          tray = nullptr;
        }
      };
      if (way == TWay::LeftClick) tray->OnClick = [&](TObject*) { finish(); };
      else item->OnClick = [&](TObject*) { finish(); };
      const testing_support::TDockedIcon icon = Shown(*tray);

      if (way == TWay::LeftClick) {
        Area.Click(testing_support::TrayManager::kLeft, icon.CentreX(), icon.CentreY());
        testing_support::ProcessUntil([&] { return handled > 0; });
      } else {
        EXPECT_TRUE(RightClickAndChooseFirst(Area, icon).Opened);
      }
      EXPECT_EQ(handled, 1);
      EXPECT_TRUE(Area.WaitUntilEmpty()) << "the icon left the notification area";
      delete tray;
    }
  }
}
