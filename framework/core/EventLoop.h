#pragma once
// The application's event loop on the main (GUI) thread. Everything that runs
// "later on the main thread" - timer ticks, posted calls, calls synchronised
// from worker threads, socket notifications - is dispatched here.
//
// The loop stands on Qt's application object. When nobody has made one yet
// (non-visual components, tests), the first use makes a core application; the
// GUI layer makes its own GUI application first, and the loop then runs on it.

#include <exception>
#include <functional>
#include <memory>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

namespace EventLoop {

// Makes the core application object unless one exists. The thread that makes
// it (or made the GUI application) is the main thread.
void EnsureApplication();
bool IsMainThread();
// Makes the application object in EnsureApplication's place; the GUI layer
// installs one that makes the GUI application.
void SetApplicationMaker(std::function<void()> Maker);

// Handles events until Terminate is called. Returns at once when the
// application has already been told to terminate.
void Run();
// Handles every event that is pending now, without waiting for more.
void ProcessMessages();
// Waits for at least one event and handles what is pending.
void HandleMessage();
// Marks the application as terminating and leaves every running loop,
// including modal ones; callable from any thread.
void Terminate();
bool Terminated();

// While one lives, the requests from outside to stop the program - the
// signals SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, the terminal or the
// login session going away) and the window system's quit request (the
// desktop session ending) - terminate the application as Terminate does, so
// that its loops end and it does its exit work, instead of the process
// ending where it stands. A signal the process was started ignoring stays
// ignored. Made and freed on the main thread; the handling before it comes
// back with its end.
class TStopRequests {
public:
  TStopRequests();
  ~TStopRequests();
  TStopRequests(const TStopRequests&) = delete;
  TStopRequests& operator=(const TStopRequests&) = delete;

private:
  class TListener;
  std::unique_ptr<TListener> FListener;
};

// Runs Call later on the main thread, in the order posted; callable from any
// thread. An exception escaping Call goes to HandleException.
void PostToMainThread(std::function<void()> Call);

// What happens to an exception that escapes a handler run by the loop: it
// reaches the installed handler (the GUI layer's exception box); without one
// its message is written to the standard error stream. EAbort is silent.
using TExceptionHandler = std::function<void(const std::exception& E)>;
TExceptionHandler SetExceptionHandler(TExceptionHandler Handler);
void HandleException(std::exception_ptr E);
// Runs Call and hands an escaping exception to HandleException.
void RunGuarded(const std::function<void()>& Call);

}  // namespace EventLoop
