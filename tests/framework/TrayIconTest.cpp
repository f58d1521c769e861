/*
 * Checks that with no notification area, the tray icon is never shown, yet it still keeps the
 * Visible and Hint values it is given.
 */
#include "framework/TrayIcon.h"

#include <gtest/gtest.h>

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
