/*
 * Runs the main loop on Qt's application object, with the end of the program decided by the
 * gTerminated flag rather than by Qt leaving a loop. Each loop entry calls EnsureApplication
 * first; an installed maker takes the place of the core application. TListener turns stop signals
 * into a byte on a pipe, which a QSocketNotifier watches on the main thread, and there the byte
 * leads to Terminate; it also turns the application's Quit event into Terminate. Posted calls and
 * loop handlers send escaping exceptions through RunGuarded to the handler set with
 * SetExceptionHandler.
 */
#include "framework/core/EventLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "framework/core/internal/ApplicationObject.h"

namespace EventLoop {

namespace {

std::atomic<bool> gTerminated{false};

TExceptionHandler& ExceptionHandler() {
  static TExceptionHandler handler;
  return handler;
}

void WriteToStandardError(const std::exception& E) { std::fprintf(stderr, "Exception: %s\n", E.what()); }

std::function<void()>& ApplicationMaker() {
  static std::function<void()> maker;
  return maker;
}

}  // namespace

void SetApplicationMaker(std::function<void()> Maker) { ApplicationMaker() = std::move(Maker); }

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (ApplicationMaker()) return ApplicationMaker()();
  MakeApplicationObject<QCoreApplication>();
}

bool IsMainThread() {
  if (QCoreApplication* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
  // Without an application object, the main thread is the one whose thread id equals the process
  // id.
  return gettid() == getpid();
}

void Run() {
  EnsureApplication();
  // Qt may leave a loop on its own (for example when its last window closes);
  // the application only ends when it is told to terminate.
  while (!Terminated()) {
    // Starts a fresh loop each pass: QCoreApplication::exit ends only the current one, and the
    // flag decides whether another starts.
    QEventLoop loop;
    loop.exec();
  }
}

void ProcessMessages() {
  EnsureApplication();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HandleMessage() {
  EnsureApplication();
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Terminate() {
  gTerminated = true;
  if (!QCoreApplication::instance()) return;
  // exit is called directly on the main thread; other threads post it there.
  if (IsMainThread())
    QCoreApplication::exit(0);
  else
    PostToMainThread([] { QCoreApplication::exit(0); });
}

bool Terminated() { return gTerminated; }

// ---------------------------------------------------------------------------
// Requests to stop from outside

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may do next to nothing: it writes a byte into this pipe,
// whose other end the loop watches. Made once, kept for the process.
int gStopPipe[2] = {-1, -1};

// Does only a write, which a signal handler may do. errno is saved and restored so the interrupted
// code does not see it change, and a full pipe just drops the byte, since one pending byte is
// enough.
void OnStopSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gStopPipe[1], &byte, 1);
  errno = saved;
}

bool StopPipeMade() {
  // Non-blocking so the handler never blocks and draining stops once the pipe is empty;
  // close-on-exec so child processes do not inherit the pipe.
  return gStopPipe[0] >= 0 || pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

// Forgets the signals that came while nobody listened.
void DrainStopPipe() {
  char bytes[64];
  while (gStopPipe[0] >= 0 && read(gStopPipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

class TStopRequests::TListener : public QObject {
public:
  TListener() {
    // Installed before the pipe check, so the Quit request is still caught if the pipe cannot be
    // made.
    QCoreApplication::instance()->installEventFilter(this);
    if (!StopPipeMade()) return;
    // Draining before watching keeps signals from an earlier listener's lifetime from terminating
    // at once.
    DrainStopPipe();
    auto* notifier = new QSocketNotifier(gStopPipe[0], QSocketNotifier::Read, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, [] {
      DrainStopPipe();
      Terminate();
    });
    for (const int number : kStopSignals) Catch(number);
  }
  ~TListener() override {
    // Puts back each handler that Catch replaced.
    for (const auto& [number, previous] : FPrevious) sigaction(number, &previous, nullptr);
    DrainStopPipe();
  }

protected:
  // The session manager's farewell reaches the program as a quit request
  // to the application object.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != QCoreApplication::instance() || Event->type() != QEvent::Quit) return false;
    Terminate();
    return true;
  }

private:
  void Catch(int Number) {
    struct sigaction previous {};
    // A signal already set to be ignored is left alone; the earlier action is kept so the
    // destructor can restore it.
    if (sigaction(Number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(Number, &action, nullptr) == 0) FPrevious.emplace_back(Number, previous);
  }

  std::vector<std::pair<int, struct sigaction>> FPrevious;
};

TStopRequests::TStopRequests() {
  EnsureApplication();
  FListener = std::make_unique<TListener>();
}

TStopRequests::~TStopRequests() = default;

void PostToMainThread(std::function<void()> Call) {
  // Only the main thread may make the application, so a worker thread that finds none gets the
  // exception.
  if (IsMainThread()) EnsureApplication();
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) throw EInvalidOperation("No application object to post a call to");
  // A queued invocation runs the call from the application object's event loop on its thread, in
  // the order posted.
  QMetaObject::invokeMethod(app, [call = std::move(Call)] { RunGuarded(call); }, Qt::QueuedConnection);
}

TExceptionHandler SetExceptionHandler(TExceptionHandler Handler) {
  // The earlier handler is returned so the caller can put it back.
  TExceptionHandler previous = std::move(ExceptionHandler());
  ExceptionHandler() = std::move(Handler);
  return previous;
}

void HandleException(std::exception_ptr E) {
  const TExceptionHandler& handler = ExceptionHandler();
  const auto show = [&](const std::exception& e) { handler ? handler(e) : WriteToStandardError(e); };
  // EAbort is swallowed without a message; any other std::exception goes to the handler or to
  // standard error.
  try {
    std::rethrow_exception(E);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    show(e);
  } catch (...) {
    // A thrown value that is not a std::exception is reported with a generic message.
    show(Exception("Unknown exception"));
  }
}

void RunGuarded(const std::function<void()>& Call) {
  try {
    Call();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace EventLoop
