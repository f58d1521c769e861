/*
 * Starts the launcher executable as a child process and follows it until it ends. The constructor
 * turns the caller's strings into null-terminated argument and environment arrays. When root asks
 * for another user, it forks and drops to nobody; otherwise it uses posix_spawn, with standard
 * error going to a file and standard output to /dev/null. Running reaps the child with a
 * non-blocking waitpid and caches its exit code. Once Running has seen the end, Signal,
 * PeakMemoryKilobytes and WaitForExit treat the process as gone, and the destructor only kills and
 * reaps a child still running.
 */
#include "LauncherProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <sstream>
#include <thread>

#include "framework/core/Shell.h"
#include "support/AnotherUser.h"

extern char** environ;

// An entry's name is its text before the first '=', or the whole entry if it has none. Entries
// whose name matches no dropped name are kept in environ's order, and Extra is appended unchanged.
// An Extra entry naming a kept variable therefore gives two entries with that name.
std::vector<std::string> EnvironmentWithout(std::initializer_list<std::string> Dropped,
                                            std::initializer_list<std::string> Extra) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool drop = false;
    for (const std::string& dropped : Dropped) drop = drop || name == dropped;
    if (!drop) result.push_back(text);
  }
  result.insert(result.end(), Extra);
  return result;
}

// A file that cannot be opened yields no characters to copy, so the result is an empty string.
std::string ReadAll(const std::string& FileName) {
  std::ifstream in(FileName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LauncherProcess::Path() { return ExecutableFolder() + "../app/vornaxis"; }

LauncherProcess::LauncherProcess(const std::vector<std::string>& Environment, const std::string& ErrorFile,
                                 TUser User) {
  std::vector<char*> env;
  // The pointers point into Environment's strings, which stay alive for the whole constructor and
  // so past the exec or spawn call; both calls need the null that ends the array.
  for (const std::string& entry : Environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  const std::string path = Path();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  if (User == TUser::Another && geteuid() == 0) {
    // Only calls a forked child of a threaded program may make.
    pid_ = fork();
    // The parent returns with the child's pid. A failed fork returns -1 into pid_, which Started
    // then reports as false.
    if (pid_ != 0) return;
    const int error = open(ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = open("/dev/null", O_WRONLY);
    // Groups must be dropped before the uid changes, because after setuid the process may no
    // longer change them. Any failed step ends the child with 127, which WaitForExit reports.
    if (error < 0 || none < 0 || dup2(error, STDERR_FILENO) < 0 || dup2(none, STDOUT_FILENO) < 0 ||
        setgroups(0, nullptr) != 0 || setgid(TAsAnotherUser::kNobody) != 0 || setuid(TAsAnotherUser::kNobody) != 0)
      _exit(127);
    // execve returns only when it failed.
    execve(path.c_str(), argv, env.data());
    _exit(127);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // A failed spawn sets pid_ to -1 so that Started, Running and the destructor never act on an
  // unset pid.
  if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

LauncherProcess::~LauncherProcess() {
  if (Running()) {
    // The kill is followed by a blocking waitpid so that no zombie remains.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool LauncherProcess::Running() {
  if (pid_ <= 0 || exited_) return false;
  int status = 0;
  // waitpid returns 0 while the child runs and -1 on error; anything other than the pid counts as
  // still running.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exited_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

void LauncherProcess::Signal(int Number) const {
  if (pid_ > 0 && !exited_) kill(pid_, Number);
}

long LauncherProcess::PeakMemoryKilobytes() const {
  if (pid_ <= 0 || exited_) return -1;
  const std::string status = ReadAll("/proc/" + std::to_string(pid_) + "/status");
  const size_t line = status.find("\nVmHWM:");
  // The search includes the newline so that only a line starting with VmHWM matches. The 7 skips
  // that prefix, and strtol skips the padding and reads the kilobyte count before " kB".
  return line == std::string::npos ? -1 : std::strtol(status.c_str() + line + 7, nullptr, 10);
}

std::optional<int> LauncherProcess::WaitForExit(std::chrono::milliseconds Limit) {
  const auto end = std::chrono::steady_clock::now() + Limit;
  // Polls every 20 ms. A zero Limit skips the loop, and the check below then reads the state once.
  while (Running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // This last check catches an exit between the final poll and the deadline.
  if (Running()) return std::nullopt;
  return exitCode_;
}
