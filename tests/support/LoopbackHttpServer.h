#pragma once
// A small HTTP server on 127.0.0.1 for tests of the download code: it answers
// each path with a canned response, records the requests it saw, and can
// stall in the middle of a body until told to go on or stop.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct CannedResponse {
  CannedResponse() = default;
  CannedResponse(int status_, std::string reason_, std::string body_)
      : status(status_), reason(std::move(reason_)), body(std::move(body_)) {}
  int status = 200;
  std::string reason = "OK";
  std::string body;
  bool sendContentLength = true;
  std::vector<std::string> extraHeaders;  // "Name: value"
  // Bytes of the body sent before the server waits for Release() (or stop).
  long stallAfter = -1;
};

class LoopbackHttpServer {
public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  void Answer(const std::string& path, CannedResponse response);
  // The raw request heads received so far (request line and headers).
  std::vector<std::string> Requests() const;
  // Lets a stalled body go on.
  void Release();

private:
  void Serve();
  void Handle(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::map<std::string, CannedResponse> responses_;
  std::vector<std::string> requests_;
};

}  // namespace testing_support
