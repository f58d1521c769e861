#pragma once
// What the X server of the virtual display shows: the programs' windows shown
// (support/XServer.h) with the titles it holds for them, as a task
// bar would read them. Kept apart from the tests, as the X headers' macros
// clash with the test framework's names.

#include <memory>
#include <set>
#include <string>
#include <vector>

struct TShownWindow {
  unsigned long Id;
  std::string Title;  // _NET_WM_NAME, "" when the window has none
};

// Bottom to top; empty when no X server can be reached.
std::vector<TShownWindow> ShownWindows();
std::set<unsigned long> ShownWindowIds();
// Gives the window the keyboard focus and presses and releases the key named
// (an X keysym name: "Return", "Escape") in it, as the user would; false when
// no X server can be reached or the key has no code.
bool PressKeyIn(unsigned long Window, const std::string& Key);
// Moves the pointer to the point of the screen and presses and releases the
// first button there, as the user would; false when no X server can be
// reached.
bool ClickAtScreen(int X, int Y);

// A connection to the X server held open while the answer lives: a virtual
// display resets itself whenever its last client leaves, and a program
// started meanwhile cannot reach it.
std::shared_ptr<void> HoldWindowSystem();
