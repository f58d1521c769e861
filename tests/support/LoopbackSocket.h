#pragma once
// Socket chores shared by the loopback servers of the tests.

#include <string>

namespace testing_support {

// A listening socket on 127.0.0.1 at a free port, which is stored in port.
int ListenOnLoopback(int& port);
// The accepted connection, or -1 when none came within the time.
int AcceptWithin(int listener, int milliseconds);
// Sends every byte; false when the peer went away.
bool SendAll(int fd, const std::string& bytes);

}  // namespace testing_support
