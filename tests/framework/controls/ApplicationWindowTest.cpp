#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/WinApi.h"
#include "support/GuiTestSupport.h"

namespace {

TEST(ApplicationWindow, HidingItTakesMinimisedWindowsOffTheTaskBarAndShowingItBringsThemBack) {
  HWND app = Application->Handle();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(Application->Handle(), app) << "one window for the run";
  EXPECT_TRUE(IsWindowVisible(app));
  EXPECT_TRUE(GuiTest::WindowKind(FindControl(app)).NoActivate) << "never takes the focus";

  auto minimised = std::make_unique<TForm>(nullptr);
  auto shown = std::make_unique<TForm>(nullptr);
  minimised->Show();
  shown->Show();
  ShowWindow(minimised->Handle(), SW_MINIMIZE);
  GuiTest::ProcessEvents();

  ShowWindow(app, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(app));
  EXPECT_FALSE(IsWindowVisible(minimised->Handle()));
  EXPECT_TRUE(minimised->Visible()) << "the form itself stays shown";
  EXPECT_TRUE(IsWindowVisible(shown->Handle()));

  ShowWindow(app, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(app));
  EXPECT_TRUE(IsWindowVisible(minimised->Handle()));
  EXPECT_TRUE(IsIconic(minimised->Handle()));
}

}  // namespace
