#include "framework/core/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/EventLoop.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/core/Shell.h"

namespace {

// What a later start sends; anything else is ignored.
const QByteArray kActivateRequest = "activate\n";
// Bound on each step of talking to the running instance.
constexpr int kWaitMs = 3000;

// A folder only this user can enter: made when missing, refused when it is
// not a folder of this user's or others may enter it. Answers "" when refused.
String PrivateFolder(const String& Path) {
  mkdir(Path.c_str(), 0700);
  struct stat info;
  if (lstat(Path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077))
    return "";
  return Path + "/";
}

String SocketFolder() {
  const String runtime = GetEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return runtime.back() == '/' ? runtime : runtime + "/";
  return PrivateFolder(FromQString(QDir::tempPath()) + "/vornaxis-" + std::to_string(getuid()));
}

}  // namespace

// Listens for later starts and answers each activation request.
class TSingleInstance::TListener : public QLocalServer {
public:
  explicit TListener(std::function<void()> OnRequest) : FOnRequest(std::move(OnRequest)) {
    setSocketOptions(QLocalServer::UserAccessOption);
    connect(this, &QLocalServer::newConnection, [this] { Accept(); });
  }

private:
  void Accept() {
    while (QLocalSocket* connection = nextPendingConnection()) {
      connect(connection, &QLocalSocket::readyRead, [this, connection] { Serve(connection); });
      connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
      Serve(connection);
    }
  }

  void Serve(QLocalSocket* Connection) {
    if (!Connection->canReadLine()) return;
    const bool asked = Connection->readLine() == kActivateRequest;
    Connection->disconnectFromServer();
    if (asked) EventLoop::RunGuarded(FOnRequest);
  }

  std::function<void()> FOnRequest;
};

TSingleInstance::TSingleInstance(const String& Name) {
  const String folder = SocketFolder();
  if (!folder.empty()) FSocketPath = folder + Name;
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Claim() {
  if (FListener || FSocketPath.empty()) return true;
  EventLoop::EnsureApplication();
  // Two starts at the same moment take turns; should the turn not come, the
  // check below still finds an instance that is already listening.
  QLockFile turn(ToQString(FSocketPath + ".lock"));
  turn.tryLock(kWaitMs);
  if (ReachRunningInstance()) return false;
  // Nobody answers: what lies there was left by an instance that crashed.
  QLocalServer::removeServer(ToQString(FSocketPath));
  auto listener = std::make_unique<TListener>([this] { DoActivate(); });
  if (listener->listen(ToQString(FSocketPath))) FListener = std::move(listener);
  return true;
}

void TSingleInstance::DoActivate() {
  if (FOnActivate) FOnActivate(this);
}

bool TSingleInstance::ReachRunningInstance() const {
  QLocalSocket socket;
  socket.connectToServer(ToQString(FSocketPath));
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(kActivateRequest);
  socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
  return true;
}
