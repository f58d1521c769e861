#pragma once
// The launcher run as the real executable, from a test: started with an
// environment of the test's choosing, its standard error in a file, and
// ended (killed) with the object if it still runs.

#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The test's environment without the variables named, plus Extra.
std::vector<std::string> EnvironmentWithout(std::initializer_list<std::string> Dropped,
                                            std::initializer_list<std::string> Extra = {});

// The bytes of a file ("" when it cannot be read).
std::string ReadAll(const std::string& FileName);

class LauncherProcess {
public:
  // As another user: where the tests run as root, the program runs as user
  // nobody (group nogroup), whom file modes stop, as TAsAnotherUser's
  // files are made for; otherwise as the user running the tests.
  enum class TUser { Same, Another };

  LauncherProcess(const std::vector<std::string>& Environment, const std::string& ErrorFile,
                  TUser User = TUser::Same);
  ~LauncherProcess();
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  // The executable the tests start.
  static std::string Path();
  bool Started() const { return pid_ > 0; }
  bool Running();
  // Sends the process a signal.
  void Signal(int Number) const;
  // The exit code once the process ended within the time, else nothing; a
  // process that a signal ended has no exit code (-1).
  std::optional<int> WaitForExit(std::chrono::milliseconds Limit);
  // The most memory the running process has held so far (its resident high
  // water mark), in kilobytes; -1 once it has ended.
  long PeakMemoryKilobytes() const;

private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
};
