#include "framework/core/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "framework/core/EventLoop.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Streams.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/core/Shell.h"

namespace {

// What a later start sends; anything else is ignored.
const QByteArray kActivateRequest = "activate\n";
// Bound on each step of talking to the running instance, and how often a
// later start looks for where the first listens.
constexpr int kWaitMs = 3000;
constexpr int kPollMs = 50;
// Times a start tries the lock file's name when the first instance replaces
// the file there meanwhile.
constexpr int kLockAttempts = 5;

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

// A key of the data folder for the socket's name: instances of different
// folders listen at different paths.
String FolderKey(const String& Folder) {
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(Folder)));
  return key;
}

bool ReplaceContents(int Handle, const String& Text) {
  return ::ftruncate(Handle, 0) == 0 && ::pwrite(Handle, Text.data(), Text.size(), 0) == static_cast<ssize_t>(Text.size());
}

// True while Name leads to the file Handle has open: the instance holding
// the lock may put a new lock file in its place (see ReplaceLockFile).
bool NamesHandle(const String& Name, int Handle) {
  struct stat named {}, held {};
  return ::stat(Name.c_str(), &named) == 0 && ::fstat(Handle, &held) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// What stands at the lock file's name, opened to be locked: whatever it is,
// without waiting on it (a pipe) or making it the process's terminal (a
// device). Read only when it may not be written: it is then replaced.
int OpenLockFile(const String& Name) {
  const int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  const int handle = ::open(Name.c_str(), O_RDWR | O_CREAT | flags, 0600);
  return handle >= 0 || errno != EACCES ? handle : ::open(Name.c_str(), O_RDONLY | flags);
}

// A new lock file holding Note, locked before it takes Name's place, so that
// the name never leads to a file nobody holds. Answers its handle, or -1.
int ReplaceLockFile(const String& Name, const String& Note) {
  String temporary = Name + ".XXXXXX";
  const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (handle < 0) return -1;
  if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && ReplaceContents(handle, Note) &&
      ::rename(temporary.c_str(), Name.c_str()) == 0)
    return handle;
  ::unlink(temporary.c_str());
  ::close(handle);
  return -1;
}

// The lock file is the program's own scratch file: anything but a regular
// file this user may write at its name (a pipe, a device, a socket, a
// read-only file left behind) is replaced by one. A folder is not.
bool IsUsableLockFile(int Handle) {
  struct stat info {};
  return ::fstat(Handle, &info) == 0 && S_ISREG(info.st_mode) && (::fcntl(Handle, F_GETFL) & O_ACCMODE) == O_RDWR;
}

String FirstLine(const String& FileName) {
  String text;
  try {
    text = ReadFileBytes(FileName, ReadBound::SystemFile);
  } catch (const Exception&) {
    return "";
  }
  return text.substr(0, text.find('\n'));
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

TSingleInstance::TSingleInstance(const String& Name, const String& DataFolder) {
  const String folder = IncludeTrailingPathDelimiter(DataFolder);
  FLockPath = folder + Name + ".lock";
  const String socketFolder = SocketFolder();
  if (!socketFolder.empty()) FSocketPath = socketFolder + Name + "-" + FolderKey(folder);
}

TSingleInstance::~TSingleInstance() {
  FListener.reset();
  if (FLockHandle >= 0) ::close(FLockHandle);
}

TInstanceClaim TSingleInstance::Claim() {
  if (FLockHandle >= 0) return TInstanceClaim::icFirst;
  EventLoop::EnsureApplication();
  ForceDirectories(ExtractFileDir(FLockPath));
  // A lock taken on a file the name no longer leads to (the first instance
  // replaced it meanwhile) is let go and the name tried again.
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    // Not inherited by the programs the instance starts, which would keep
    // the lock after it ended.
    int handle = OpenLockFile(FLockPath);
    // Nothing that can be opened stands there (a socket): a lock file of
    // our own takes its place, unless it is a folder.
    if (handle < 0 && !DirectoryExists(FLockPath)) handle = ReplaceLockFile(FLockPath, "");
    if (handle < 0) return TInstanceClaim::icFirst;
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(handle);
      if (!held) return TInstanceClaim::icFirst;
      return ReachRunningInstance() ? TInstanceClaim::icForwarded : TInstanceClaim::icUnanswered;
    }
    if (!NamesHandle(FLockPath, handle)) {
      ::close(handle);
      continue;
    }
    FLockHandle = handle;
    Listen();
    return TInstanceClaim::icFirst;
  }
  return TInstanceClaim::icFirst;
}

// Writes where it listens into the locked file itself, or into a new locked
// file that takes the name when the one there cannot hold it (not through
// a file renamed over it unlocked, which would leave the lock on a file
// nobody reads).
void TSingleInstance::Listen() {
  String note;
  if (!FSocketPath.empty()) {
    // Whatever lies at the socket's path was left by an instance that
    // crashed: a running one would hold the lock.
    QLocalServer::removeServer(ToQString(FSocketPath));
    auto listener = std::make_unique<TListener>([this] { DoActivate(); });
    if (listener->listen(ToQString(FSocketPath))) {
      FListener = std::move(listener);
      note = FSocketPath + "\n";
    }
  }
  // Should that fail, later starts find no path and say that they could not
  // reach this one.
  if (IsUsableLockFile(FLockHandle) && ReplaceContents(FLockHandle, note)) return;
  const int replaced = ReplaceLockFile(FLockPath, note);
  if (replaced < 0) return;
  ::close(FLockHandle);
  FLockHandle = replaced;
}

void TSingleInstance::DoActivate() {
  Fire(FOnActivate, this);
}

bool TSingleInstance::ReachRunningInstance() const {
  // The first start writes where it listens right after taking the lock; a
  // start in between waits for it a little.
  String socketPath;
  for (int waited = 0; waited <= kWaitMs; waited += kPollMs) {
    socketPath = FirstLine(FLockPath);
    if (!socketPath.empty()) break;
    Sleep(kPollMs);
  }
  if (socketPath.empty()) return false;
  QLocalSocket socket;
  socket.connectToServer(ToQString(socketPath));
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(kActivateRequest);
  socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
  return true;
}
