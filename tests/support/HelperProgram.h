#pragma once
// A helper program of the tests that talks in lines: started with the
// object, reading commands on its standard input and writing what happens
// on its standard output; closing its input ends it, and the object waits
// for that (killing it after a while).

#include <sys/types.h>

#include <optional>
#include <string>

namespace testing_support {

class HelperProgram {
public:
  explicit HelperProgram(const std::string& Path);
  ~HelperProgram();
  HelperProgram(const HelperProgram&) = delete;
  HelperProgram& operator=(const HelperProgram&) = delete;

  bool Started() const { return FPid > 0; }
  void Send(const std::string& Line);
  // The next line it wrote, if one is complete; never waits.
  std::optional<std::string> NextLine();
  // It closed its output (it ended).
  bool Ended() const { return FEnded; }

private:
  pid_t FPid = -1;
  int FToHelper = -1;
  int FFromHelper = -1;
  std::string FPending;
  bool FEnded = false;
};

}  // namespace testing_support
