#pragma once
// What the X server of the virtual display shows: its viewable top-level
// windows with the titles it holds for them, as a window manager or task
// bar would read them. Kept apart from the tests, as the X headers' macros
// clash with the test framework's names.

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
