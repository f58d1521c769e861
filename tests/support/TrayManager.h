#pragma once
// A notification area on the virtual display, for the tests of the tray
// icon: the helper program tray-manager (tray-manager.cpp), started with this
// object and ended with it, docks the icons that ask for a place and clicks
// as a user does. While a test waits for what it reports, the test's event
// loop runs, so the program under test answers the X server meanwhile.

#include <optional>
#include <string>

#include "support/HelperProgram.h"

namespace testing_support {

// An icon in the area, in the screen's coordinates.
struct TDockedIcon {
  unsigned long Window = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int CentreX() const { return X + Width / 2; }
  int CentreY() const { return Y + Height / 2; }
};

class TrayManager {
public:
  // X's button numbers.
  static constexpr int kLeft = 1;
  static constexpr int kRight = 3;

  TrayManager();

  // It owns the screen's notification area.
  bool Ready() const { return FReady; }
  // The icon that came last, once one is there.
  std::optional<TDockedIcon> WaitForIcon();
  // Whether no icon is docked any more, once that is so.
  bool WaitUntilEmpty();
  // Moves the pointer to a screen point and presses and releases a button
  // there; returns once the X server has the click.
  void Click(int Button, int X, int Y);

private:
  void HearTheAnnouncement();
  // Handles the lines it wrote so far; false once it ended.
  bool Poll();
  void Handle(const std::string& Line);

  HelperProgram FHelper;
  bool FReady = false;
  int FClicks = 0;
  int FIconCount = 0;
  std::optional<TDockedIcon> FLastIcon;
};

}  // namespace testing_support
