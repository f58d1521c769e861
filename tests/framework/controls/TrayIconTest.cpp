#include "framework/controls/TrayIcon.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/GuiTest.h"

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
