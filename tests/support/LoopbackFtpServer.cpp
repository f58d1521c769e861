/*
 * Runs an FTP server on its own thread. Serve accepts one control connection at a time, polling
 * every 50 ms so it sees stopping_, and Session answers that connection's commands until QUIT, the
 * peer leaving, or stop. Each EPSV or PASV opens a fresh data listener; the next RETR accepts on
 * it once and then closes it. mutex_ guards files_, announced_ and commands_, which the test
 * thread reaches through AddFile, AnnounceSize and Commands.
 */
#include "support/LoopbackFtpServer.h"

#include "support/LoopbackSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// One command line, without its CR LF; false when the peer went away.
bool ReadLine(int fd, std::string& pending, std::string& line) {
  char buffer[512];
  // Reads until a CR LF is buffered, waiting at most five seconds for each read; bytes past the
  // line stay in pending for the next call.
  while (pending.find("\r\n") == std::string::npos) {
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, 5000) <= 0) return false;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
  }
  const auto end = pending.find("\r\n");
  line = pending.substr(0, end);
  pending.erase(0, end + 2);
  return true;
}

}  // namespace

LoopbackFtpServer::LoopbackFtpServer() {
  // The listener is made before the thread starts, so Port() already holds the chosen port when
  // the constructor returns.
  listener_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackFtpServer::~LoopbackFtpServer() {
  // Session checks stopping_ only between commands, so the join can wait out a ReadLine poll of up
  // to five seconds.
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

void LoopbackFtpServer::AddFile(const std::string& path, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = std::move(bytes);
}

void LoopbackFtpServer::AnnounceSize(const std::string& path, std::size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  announced_[path] = size;
}

// Called with the lock held, for a file that exists.
std::string LoopbackFtpServer::AnnouncedSize(const std::string& path) const {
  const auto announced = announced_.find(path);
  // An announced size wins over the stored length: a 10-byte file announced as 100 is reported as
  // "100".
  return std::to_string(announced != announced_.end() ? announced->second : files_.at(path).size());
}

std::vector<std::string> LoopbackFtpServer::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void LoopbackFtpServer::Serve() {
  while (!stopping_) {
    const int control = AcceptWithin(listener_, 50);
    if (control < 0) continue;
    Session(control);
    ::close(control);
  }
}

void LoopbackFtpServer::Session(int control) {
  std::string pending, line, folder = "/";
  int dataListener = -1;
  SendAll(control, "220 loopback ready\r\n");
  while (!stopping_ && ReadLine(control, pending, line)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      commands_.push_back(line);
    }
    // "RETR a.txt" splits into verb "RETR" and argument "a.txt"; with folder "/pub/" the path
    // becomes "/pub/a.txt", while an argument starting with "/" is used as is.
    const std::string verb = line.substr(0, line.find(' '));
    const std::string argument = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    const std::string path = argument.empty() || argument[0] == '/' ? argument : folder + argument;
    // The lock is held for the rest of the command, RETR's transfer included, so AddFile and
    // Commands wait meanwhile.
    std::lock_guard<std::mutex> lock(mutex_);
    const auto file = files_.find(path);
    if (verb == "USER") {
      SendAll(control, "331 password please\r\n");
    } else if (verb == "PASS") {
      SendAll(control, "230 logged in\r\n");
    } else if (verb == "PWD") {
      SendAll(control, "257 \"/\"\r\n");
    } else if (verb == "CWD") {
      // The trailing slash lets relative names join: "CWD pub" from "/" gives "/pub/".
      folder = (argument[0] == '/' ? argument : folder + argument) + "/";
      SendAll(control, "250 ok\r\n");
    } else if (verb == "TYPE") {
      SendAll(control, "200 type set\r\n");
    } else if (verb == "EPSV" || verb == "PASV") {
      if (dataListener >= 0) ::close(dataListener);
      int dataPort = 0;
      dataListener = ListenOnLoopback(dataPort);
      // PASV splits the port into two bytes: port 50000 is sent as 195,80, since 195*256+80 =
      // 50000.
      SendAll(control, verb == "EPSV" ? "229 Entering Extended Passive Mode (|||" + std::to_string(dataPort) + "|)\r\n"
                                   : "227 Entering Passive Mode (127,0,0,1," + std::to_string(dataPort / 256) + "," +
                                         std::to_string(dataPort % 256) + ")\r\n");
    } else if (verb == "SIZE") {
      SendAll(control, file == files_.end() ? "550 no such file\r\n" : "213 " + AnnouncedSize(path) + "\r\n");
    } else if (verb == "RETR") {
      if (file == files_.end() || dataListener < 0) {
        SendAll(control, "550 no such file\r\n");
        // Skips the 226 reply; any open data listener is kept for a later RETR.
        continue;
      }
      // As servers do, with the size it announces.
      SendAll(control, "150 Opening BINARY mode data connection for " + path + " (" + AnnouncedSize(path) + " bytes)\r\n");
      // The client gets five seconds to connect; if it does not, no body is sent, but 226 still
      // follows.
      const int data = AcceptWithin(dataListener, 5000);
      if (data >= 0) {
        SendAll(data, file->second);
        ::close(data);
      }
      ::close(dataListener);
      dataListener = -1;
      SendAll(control, "226 done\r\n");
    } else if (verb == "QUIT") {
      SendAll(control, "221 bye\r\n");
      break;
    } else {
      SendAll(control, "502 not here\r\n");
    }
  }
  // Closes a listener left by a passive command that no RETR used.
  if (dataListener >= 0) ::close(dataListener);
}

}  // namespace testing_support
