#pragma once
// A small FTP server on 127.0.0.1 for tests of the download code: passive
// mode only, one session at a time, files served from memory, and the
// commands it received kept for the test to look at.

#include <atomic>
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
  std::vector<std::string> Commands() const;

private:
  void Serve();
  void Session(int control);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> commands_;
};

}  // namespace testing_support
