#pragma once
// A small FTP server on 127.0.0.1 for tests of the download code: passive
// mode only, one session at a time, files served from memory, and the
// commands it received kept for the test to look at.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackFtpServer {
public:
  LoopbackFtpServer();
  ~LoopbackFtpServer();

  int Port() const { return port_; }
  void AddFile(const std::string& path, std::string bytes);
  // SIZE and the reply to RETR announce Size for the file instead of what it
  // holds: a server whose file is still growing, or one that lies.
  void AnnounceSize(const std::string& path, std::size_t size);
  std::vector<std::string> Commands() const;

private:
  void Serve();
  void Session(int control);
  std::string AnnouncedSize(const std::string& path) const;

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::size_t> announced_;
  std::vector<std::string> commands_;
};

}  // namespace testing_support
