/*
 * Reads the helper's output lines by polling in 5 ms sleeps, without running this program's loop:
 * the constructor takes the address and WaitFor scans later lines.
 */
#include "support/SessionManager.h"

#include <unistd.h>

namespace testing_support {

namespace {

constexpr char kListening[] = "listening ";

}  // namespace

SessionManager::SessionManager() : FHelper(VORNAXIS_SESSION_MANAGER) {
  for (int i = 0; i < 2000 && !FHelper.Ended(); ++i) {
    if (const std::optional<std::string> line = FHelper.NextLine()) {
      // Only the first line counts: when it is not "listening <address>", Address() stays empty.
      if (line->rfind(kListening, 0) == 0) FAddress = line->substr(sizeof kListening - 1);
      return;
    }
    usleep(5000);
  }
}

bool SessionManager::WaitForProgram() { return WaitFor("registered"); }

bool SessionManager::WaitFor(const std::string& Line) {
  for (int i = 0; i < 4000 && !FHelper.Ended(); ++i) {
    while (const std::optional<std::string> line = FHelper.NextLine())
      if (*line == Line) return true;
    usleep(5000);
  }
  return false;
}

}  // namespace testing_support
