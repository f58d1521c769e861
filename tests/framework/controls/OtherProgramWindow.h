#pragma once
// A window of another program on the X server, for the tests that check
// what the program does when the user turns to another one. It has a
// connection of its own, as another program's window would.

#include "framework/core/Types.h"

class TOtherProgramWindow {
public:
  // Shows a plain window with the title at Bounds (as it asks the window
  // manager); Window() is 0 without a server.
  TOtherProgramWindow(const TRect& Bounds, const char* Title);
  ~TOtherProgramWindow();
  TOtherProgramWindow(const TOtherProgramWindow&) = delete;
  TOtherProgramWindow& operator=(const TOtherProgramWindow&) = delete;
  unsigned long Window() const { return FWindow; }

private:
  void* FDisplay;
  unsigned long FWindow = 0;
};
