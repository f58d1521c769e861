#include "support/TrayManager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>

#include <cstdio>
#include <sstream>

#include "framework/controls/TrayIcon.h"
#include "support/ProcessUntil.h"

extern char** environ;

namespace testing_support {

TrayManager::TrayManager() {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char program[] = VORNAXIS_TRAY_MANAGER;
  char* argv[] = {program, nullptr};
  if (posix_spawn(&FPid, program, &actions, nullptr, argv, environ) != 0) FPid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  FToHelper = in[1];
  FFromHelper = out[0];
  fcntl(FFromHelper, F_SETFL, O_NONBLOCK);
  if (FPid > 0) ProcessUntil([this] { return !Poll() || FReady; });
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

// Its input closing ends it; it gives up the notification area as it goes.
TrayManager::~TrayManager() {
  if (FToHelper >= 0) close(FToHelper);
  if (FFromHelper >= 0) close(FFromHelper);
  if (FPid <= 0) return;
  for (int i = 0; i < 500 && waitpid(FPid, nullptr, WNOHANG) == 0; ++i) usleep(10000);
  if (kill(FPid, 0) == 0) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
}

std::optional<TDockedIcon> TrayManager::WaitForIcon() {
  ProcessUntil([this] { return !Poll() || FIconCount > 0; });
  if (FIconCount == 0) return std::nullopt;
  return FLastIcon;
}

bool TrayManager::WaitUntilEmpty() { return ProcessUntil([this] { return !Poll() || FIconCount == 0; }) && FIconCount == 0; }

void TrayManager::Click(int Button, int X, int Y) {
  const int before = FClicks;
  Send("click " + std::to_string(Button) + " " + std::to_string(X) + " " + std::to_string(Y));
  // The helper answers by itself, whatever this program's loop does: no
  // need to run the loop while waiting, and a click made inside a modal
  // loop's start waits the same way.
  for (int i = 0; i < 2000 && FClicks == before && Poll(); ++i) usleep(5000);
}

void TrayManager::MovePointer(int X, int Y) { Send("move " + std::to_string(X) + " " + std::to_string(Y)); }

void TrayManager::Send(const std::string& Command) {
  const std::string line = Command + "\n";
  if (FToHelper >= 0 && write(FToHelper, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    std::fprintf(stderr, "tray-manager: could not send \"%s\"\n", Command.c_str());
}

bool TrayManager::Poll() {
  if (FFromHelper < 0) return false;
  char buffer[512];
  ssize_t got;
  while ((got = read(FFromHelper, buffer, sizeof buffer)) > 0) FPending.append(buffer, static_cast<size_t>(got));
  for (size_t end; (end = FPending.find('\n')) != std::string::npos;) {
    Handle(FPending.substr(0, end));
    FPending.erase(0, end + 1);
  }
  return got != 0;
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
