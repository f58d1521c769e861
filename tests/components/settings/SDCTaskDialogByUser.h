#pragma once
// A task dialog shown as the entry point shows it, driven by the user on
// the virtual display.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/core/EventLoop.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"

inline TSDCTaskDialogConfig TitledConfig(const char* Title, unsigned Flags, unsigned CommonButtons) {
  TSDCTaskDialogConfig config;
  config.WindowTitle = Title;
  config.Flags = Flags;
  config.CommonButtons = CommonButtons;
  return config;
}

// Shows the dialog of the record modally as the task dialog entry point
// does, lets the user act on it once it is the active window, and answers
// the pressed id it reported (and the verification state, when asked).
inline int PressedByUser(const TSDCTaskDialogConfig& Config, const std::function<void(TXDriver&, TCustomForm*)>& Act,
                         bool* Verification = nullptr) {
  TCustomForm* dialog = nullptr;
  AnswerNextModal([&](TCustomForm* Form) { dialog = Form; });
  int pressed = -1;
  bool returned = false;
  TXDriver::Run([&](TXDriver& User) {
    EventLoop::PostToMainThread([&] {
      EmulatedTaskDialogIndirect(&Config, &pressed, nullptr, Verification);
      returned = true;
    });
    ASSERT_TRUE(User.WaitForGui([&] { return dialog != nullptr; }));
    ASSERT_TRUE(User.ShowActive(dialog));
    Act(User, dialog);
    EXPECT_TRUE(User.WaitForGui([&] { return returned; })) << "the dialog closed";
  });
  return pressed;
}

inline int DifferentPixels(const TXImage& One, const TXImage& Other) {
  int count = 0;
  for (int y = 0; y < std::min(One.Height(), Other.Height()); ++y)
    for (int x = 0; x < std::min(One.Width(), Other.Width()); ++x) count += One.Pixel(x, y) != Other.Pixel(x, y);
  return count;
}

// The control as the screen shows it.
inline TXImage OnScreen(TXDriver& User, TControl* Control) {
  TRect client;
  User.Gui([&] { client = Control->ClientRect(); });
  const TPoint topLeft = User.ScreenPoint(Control, {0, 0});
  return User.Grab({topLeft.X, topLeft.Y, topLeft.X + client.Width(), topLeft.Y + client.Height()});
}

// More command links than the screen's height holds.
struct TManyLinks {
  std::vector<std::string> Captions;
  std::vector<TSDCTaskDialogButton> Links;
  explicit TManyLinks(int Count) {
    for (int i = 0; i < Count; ++i) Captions.push_back("Choice " + std::to_string(i));
    for (int i = 0; i < Count; ++i) Links.push_back({500 + i, Captions[i].c_str()});
  }
};
