#pragma once
// A desktop session for programs that a test starts: the helper program
// session-manager (session-manager.cpp), started with this object and ended
// with it. A program started with SESSION_MANAGER set to Address() joins
// the session; End() ends the session as a logout does.

#include <string>

#include "support/HelperProgram.h"

namespace testing_support {

class SessionManager {
public:
  SessionManager();

  // The value of SESSION_MANAGER for the programs of the session; empty
  // when the session could not be opened.
  const std::string& Address() const { return FAddress; }
  // Whether a program has joined, once one has.
  bool WaitForProgram();
  // Asks every program of the session to save itself for the shutdown, and
  // tells each that has done so to die.
  void End() { FHelper.Send("end"); }

private:
  // Waits (without running this program's loop) for a line it writes.
  bool WaitFor(const std::string& Line);

  HelperProgram FHelper;
  std::string FAddress;
};

}  // namespace testing_support
