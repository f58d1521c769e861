#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/TrayIcon.h"
#include "framework/controls/WinApi.h"
#include "WindowEvents.h"
#include "support/GuiTestSupport.h"
#include "support/TrayManager.h"
#include "support/XDriver.h"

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

// ---------------------------------------------------------------------------
// A program that minimises to the tray, on the virtual display with a
// notification area: minimising shows the tray icon and hides the
// application's window, which takes the minimised main window off the
// screen and the task bar; a click on the icon restores the application,
// which hides the icon and shows the application's window again.

struct ApplicationWindowOnScreen : testing::Test {
  testing_support::TrayManager Area;
  TTrayIcon Tray{nullptr};

  ApplicationWindowOnScreen() {
    Application->OnMinimize = [this](TObject*) {
      Tray.SetVisible(true);
      ShowWindow(Application->Handle(), SW_HIDE);
    };
    Application->OnRestore = [this](TObject*) {
      Tray.SetVisible(false);
      ShowWindow(Application->Handle(), SW_SHOW);
    };
    Tray.OnClick = [](TObject*) {
      Application->Restore();
      Application->BringToFront();
    };
  }
  ~ApplicationWindowOnScreen() override {
    Application->OnMinimize = nullptr;
    Application->OnRestore = nullptr;
    Application->Restore();
    ShowWindow(Application->Handle(), SW_SHOW);
  }

  // ICCCM's WM_STATE, which a window manager keeps on the windows it
  // manages: normal or iconic; none once withdrawn, or without a manager.
  static constexpr unsigned long kNormalState = 1;
  static constexpr unsigned long kIconicState = 3;
  static std::optional<unsigned long> ManagedState(TXDriver& User, unsigned long Window) {
    const std::vector<unsigned long> state = User.Numbers(Window, "WM_STATE");
    if (state.empty() || (state[0] != kNormalState && state[0] != kIconicState)) return std::nullopt;
    return state[0];
  }
  static bool Viewable(TXDriver& User, unsigned long Window) {
    for (const TXWindow& shown : User.ShownWindows())
      if (shown.Id == Window) return true;
    return false;
  }
  // A left click on the icon, after one elsewhere (two on the icon in a
  // row could make a double click), until the program hears it: the
  // icon's window may take a click only some time after it docked.
  void ClickIcon(TXDriver& User, const testing_support::TDockedIcon& Icon) {
    const TRect screen = User.ScreenRect();
    for (int attempt = 0; attempt < 10 && Tray.Visible(); ++attempt) {
      Area.Click(testing_support::TrayManager::kLeft, screen.Left, screen.Bottom - 1);
      Area.Click(testing_support::TrayManager::kLeft, Icon.CentreX(), Icon.CentreY());
      User.WaitFor([&] { return !Tray.Visible(); }, 2000);
    }
  }
};

// Each way the program minimises the main window takes it into the tray,
// withdrawn from the screen (not iconified on the task bar); the icon's
// click brings it back in the normal state, on the screen, active, as the
// window system shows it, and the icon leaves. On the way back the window
// manager never takes the window in as iconic: the program would hear of
// its main window minimised and go back to the tray, unless the manager
// heeded the ask to activate the window soon enough.
TEST_F(ApplicationWindowOnScreen, AWindowRestoredFromTheTrayComesBackNormal) {
  ASSERT_TRUE(Area.Ready());
  const struct {
    const char* Way;
    std::function<void(TForm* Form)> Minimise;
  } ways[] = {
      {"the application minimised", [](TForm*) { Application->Minimize(); }},
      {"the main window given the minimised state",
       [](TForm* Form) { Form->SetWindowState(TWindowState::wsMinimized); }},
      {"the main window's handle minimised", [](TForm* Form) { ShowWindow(Form->Handle(), SW_MINIMIZE); }},
  };
  TXDriver user;
  const bool managed = user.ManagerRuns();
  TWindowEvents events;
  ASSERT_TRUE(events.Listening());
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    TForm* main = nullptr;
    Application->CreateForm(main);
    const std::unique_ptr<TForm> freed(main);
    ASSERT_EQ(Application->MainForm(), main);
    main->SetCaption("Goes to the tray");
    main->SetBounds(80, 70, 260, 180);
    ASSERT_TRUE(user.ShowActive(main));
    unsigned long window = user.WindowOf(main);

    way.Minimise(main);
    EXPECT_FALSE(IsWindowVisible(main->Handle())) << "the window stays hidden";
    const std::optional<testing_support::TDockedIcon> icon = Area.WaitForIcon();
    ASSERT_TRUE(icon.has_value()) << "the icon docked";
    EXPECT_TRUE(user.WaitFor([&] { return !Viewable(user, window) && !ManagedState(user, window); }))
        << "withdrawn from the screen and the task bar";

    const size_t beforeRestore = events.Of("Goes to the tray").size();
    ClickIcon(user, *icon);
    EXPECT_TRUE(user.WaitFor([&] {
      window = user.WindowOf(main);
      return window && Viewable(user, window) && user.HasKeyboardFocus(window) &&
             (!managed || (ManagedState(user, window) == kNormalState && user.ActiveWindow() == window));
    })) << "back on the screen, normal and active";
    EXPECT_EQ(main->WindowState(), TWindowState::wsNormal);
    EXPECT_FALSE(IsIconic(main->Handle()));
    EXPECT_EQ(Screen->ActiveForm(), main);
    EXPECT_TRUE(Area.WaitUntilEmpty()) << "the icon left the notification area";
    const std::vector<TWindowEvents::TEvent> seen = events.Of("Goes to the tray");
    const std::string back = TWindowEvents::Story({seen.begin() + std::min(beforeRestore, seen.size()), seen.end()});
    EXPECT_EQ(back.find("iconic"), std::string::npos) << "never iconic on the way back: " << back;
  }
}

}  // namespace
