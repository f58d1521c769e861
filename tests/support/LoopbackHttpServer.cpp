/*
 * Serves one connection at a time from its own thread. Handle reads the request head, records it,
 * looks up the canned response by path (404 when there is none), and writes a status line, headers
 * and body, then the connection is closed. A response with stallAfter sends that many body bytes
 * and waits on released_ until Release() or the destructor lets it end.
 */
#include "support/LoopbackHttpServer.h"

#include "support/LoopbackSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  // Waking a handler stalled mid-body before the join lets the thread finish.
  Release();
  thread_.join();
  ::close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Answer(const std::string& path, CannedResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  responses_[path] = std::move(response);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  release_ = true;
  released_.notify_all();
}

void LoopbackHttpServer::Serve() {
  while (!stopping_) {
    const int client = AcceptWithin(listener_, 50);
    if (client < 0) continue;
    Handle(client);
    ::close(client);
  }
}


void LoopbackHttpServer::Handle(int client) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<size_t>(n));
  }
  const auto firstSpace = head.find(' ');
  // The path is what lies between the first two spaces: "GET /a?x=1 HTTP/1.1" gives "/a?x=1", so a
  // query is part of the key.
  const std::string path = head.substr(firstSpace + 1, head.find(' ', firstSpace + 1) - firstSpace - 1);
  CannedResponse response;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The head is stored without its closing blank line.
    requests_.push_back(head.substr(0, head.find("\r\n\r\n")));
    auto found = responses_.find(path);
    if (found != responses_.end())
      response = found->second;
    else
      response = CannedResponse(404, "Not Found", "missing");
  }
  std::string reply = "HTTP/1.0 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  if (response.sendContentLength) reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  for (const std::string& header : response.extraHeaders) reply += header + "\r\n";
  reply += "Connection: close\r\n\r\n";
  // stallAfter of -1 sends the whole reply at once.
  if (response.stallAfter < 0) {
    SendAll(client, reply + response.body);
    return;
  }
  // A 1000-byte body with stallAfter 100 sends 100 bytes now and 900 after Release();
  // Content-Length still announces 1000.
  if (!SendAll(client, reply + response.body.substr(0, response.stallAfter))) return;
  std::unique_lock<std::mutex> lock(mutex_);
  released_.wait(lock, [this] { return release_; });
  // Resetting the flag makes each Release() end one stall; a Release() made before a stall starts
  // lets that stall pass without waiting.
  release_ = false;
  lock.unlock();
  // When woken by the destructor, the rest of the body is not sent and the connection just closes.
  if (!stopping_) SendAll(client, response.body.substr(response.stallAfter));
}

}  // namespace testing_support
