/*
 * Starts the helper with two pipes as its standard input and output and talks to it in
 * newline-ended lines. NextLine drains whatever is readable into FPending without blocking. The
 * destructor closes both pipe ends so the helper reads end of input, waits for it, and kills it if
 * it lingers.
 */
#include "support/HelperProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace testing_support {

HelperProgram::HelperProgram(const std::string& Path) {
  int in[2], out[2];
  // O_CLOEXEC keeps the pipe ends out of the child except for the dup2 copies, so closing
  // FToHelper later really gives the helper end of file.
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
  char* argv[] = {const_cast<char*>(Path.c_str()), nullptr};
  // If the spawn fails, FPid is -1 and Started() answers false.
  if (posix_spawn(&FPid, Path.c_str(), &actions, nullptr, argv, environ) != 0) FPid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  FToHelper = in[1];
  FFromHelper = out[0];
  // Non-blocking reads let NextLine take what is there and return at once.
  fcntl(FFromHelper, F_SETFL, O_NONBLOCK);
  // A helper that never started counts as ended, so NextLine never reads from it.
  FEnded = FPid <= 0;
}

HelperProgram::~HelperProgram() {
  if (FToHelper >= 0) close(FToHelper);
  if (FFromHelper >= 0) close(FFromHelper);
  if (FPid <= 0) return;
  // Up to 500 polls 10 ms apart, about five seconds, before the kill.
  for (int i = 0; i < 500 && waitpid(FPid, nullptr, WNOHANG) == 0; ++i) usleep(10000);
  if (kill(FPid, 0) == 0) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
}

void HelperProgram::Send(const std::string& Line) {
  const std::string text = Line + "\n";
  if (FToHelper < 0 || write(FToHelper, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    std::fprintf(stderr, "helper program: could not send \"%s\"\n", Line.c_str());
}

std::optional<std::string> HelperProgram::NextLine() {
  if (!FEnded) {
    char buffer[512];
    ssize_t got;
    while ((got = read(FFromHelper, buffer, sizeof buffer)) > 0) FPending.append(buffer, static_cast<size_t>(got));
    // read answers 0 only at end of file; -1 with nothing buffered yet leaves FEnded false.
    FEnded = got == 0;
  }
  const size_t end = FPending.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = FPending.substr(0, end);
  // Drops the line and its newline; a partial line stays in FPending for a later call.
  FPending.erase(0, end + 1);
  return line;
}

}  // namespace testing_support
