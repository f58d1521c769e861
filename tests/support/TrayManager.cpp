#include "support/TrayManager.h"

#include <unistd.h>

#include <QGuiApplication>

#include <sstream>

#include "framework/controls/TrayIcon.h"
#include "support/ProcessUntil.h"

namespace testing_support {

TrayManager::TrayManager() : FHelper(VORNAXIS_TRAY_MANAGER) {
  ProcessUntil([this] { return !Poll() || FReady; });
  if (FReady) HearTheAnnouncement();
}

// A new area announces itself to the running programs. Qt answers the
// announcement by docking its icons afresh, on new windows, so an icon shown
// before Qt has heard it would be replaced while a test clicks it. Qt hears
// it here, once it listens for areas at all and has everything the X server
// sent so far.
void TrayManager::HearTheAnnouncement() {
  TTrayIcon::TrayAvailable();
  QGuiApplication::sync();
  EventLoop::ProcessMessages();
}

std::optional<TDockedIcon> TrayManager::WaitForIcon() {
  ProcessUntil([this] { return !Poll() || FIconCount > 0; });
  if (FIconCount == 0) return std::nullopt;
  return FLastIcon;
}

bool TrayManager::WaitUntilEmpty() {
  return ProcessUntil([this] { return !Poll() || FIconCount == 0; }) && FIconCount == 0;
}

void TrayManager::Click(int Button, int X, int Y) {
  const int before = FClicks;
  FHelper.Send("click " + std::to_string(Button) + " " + std::to_string(X) + " " + std::to_string(Y));
  // The helper answers by itself, whatever this program's loop does: no
  // need to run the loop while waiting, and a click made inside a modal
  // loop's start waits the same way.
  for (int i = 0; i < 2000 && FClicks == before && Poll(); ++i) usleep(5000);
}

bool TrayManager::Poll() {
  while (const std::optional<std::string> line = FHelper.NextLine()) Handle(*line);
  return !FHelper.Ended();
}

void TrayManager::Handle(const std::string& Line) {
  std::istringstream words(Line);
  std::string what;
  words >> what;
  if (what == "ready") {
    FReady = true;
  } else if (what == "clicked") {
    ++FClicks;
  } else if (what == "docked") {
    TDockedIcon icon;
    words >> icon.Window >> icon.X >> icon.Y >> icon.Width >> icon.Height;
    FLastIcon = icon;
    ++FIconCount;
  } else if (what == "undocked") {
    --FIconCount;
  }
}

}  // namespace testing_support
