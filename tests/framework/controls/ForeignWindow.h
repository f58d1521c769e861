#pragma once
// A window of another program on the virtual display: a client of the X
// server of its own, which the window manager frames and may make active,
// and which the program under test knows nothing of. Kept apart from the
// tests, as the X headers' macros clash with the test framework's names.

#include <string>

struct TRect;

class TForeignWindow {
public:
  // Shows a plain window titled Title at Bounds (screen coordinates).
  TForeignWindow(const std::string& Title, const TRect& Bounds);
  ~TForeignWindow();
  TForeignWindow(const TForeignWindow&) = delete;
  TForeignWindow& operator=(const TForeignWindow&) = delete;

  // The window's id on the server; 0 when it could not be made.
  unsigned long Id() const { return FWindow; }

private:
  void* FDisplay = nullptr;
  unsigned long FWindow = 0;
};
