#include "framework/core/EventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <cstdio>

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
  return gettid() == getpid();
}

void Run() {
  EnsureApplication();
  // Qt may leave a loop on its own (for example when its last window closes);
  // the application only ends when it is told to terminate.
  while (!Terminated()) {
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
  if (IsMainThread())
    QCoreApplication::exit(0);
  else
    PostToMainThread([] { QCoreApplication::exit(0); });
}

bool Terminated() { return gTerminated; }

void PostToMainThread(std::function<void()> Call) {
  if (IsMainThread()) EnsureApplication();
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) throw EInvalidOperation("No application object to post a call to");
  QMetaObject::invokeMethod(app, [call = std::move(Call)] { RunGuarded(call); }, Qt::QueuedConnection);
}

TExceptionHandler SetExceptionHandler(TExceptionHandler Handler) {
  TExceptionHandler previous = std::move(ExceptionHandler());
  ExceptionHandler() = std::move(Handler);
  return previous;
}

void HandleException(std::exception_ptr E) {
  const TExceptionHandler& handler = ExceptionHandler();
  const auto show = [&](const std::exception& e) { handler ? handler(e) : WriteToStandardError(e); };
  try {
    std::rethrow_exception(E);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    show(e);
  } catch (...) {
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
