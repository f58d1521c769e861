#pragma once
// The transfer service the download components stand on, over libcurl: a
// session (agent and proxy), one transfer per request (HTTP or FTP), read in
// pieces of the caller's size, with status notifications.
//
// Status notifications (InternetStatus below) are synthesised from what
// libcurl reports, each when it happens: resolving as the transfer starts,
// resolved and connecting when the first socket is made for the address
// found, connected and sending once the connection stands, sent and receiving
// at the first byte of the response, received when a response's headers are
// in, redirect for each redirect followed, and request complete when the body
// has ended. A host that cannot be found gets no further than resolving, one
// that cannot be reached no further than connecting. Closing a transfer reports nothing
// (the components report the end of a run themselves). Which of them fire, and
// how often, is ours, not the system's the components once ran on.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

enum class TInternetAccess { Direct, SystemConfig, NamedProxy };

struct TInternetSessionOptions {
  String Agent;
  TInternetAccess Access = TInternetAccess::SystemConfig;
  String ProxyList;    // for NamedProxy: "host:port" (several separated by blanks or ";": the first is used)
  String ProxyBypass;  // for NamedProxy: hosts that go direct; "<local>" stands for names without a dot
  String ProxyUserName;
  String ProxyPassword;
};

struct TInternetRequestOptions {
  String Url;              // a whole URL; when set, Scheme, Host, Port and Path are not used
  String Scheme = "http";  // "http" or "ftp"
  String Host;
  unsigned Port = 0;       // 0: the scheme's standard port
  String Path;             // without the leading "/"
  String UserName;         // empty: none
  String Password;
  String Referer;
  String Accept;           // an "Accept" header when set
  bool Http10 = true;      // HTTP/1.0
  bool NoCache = true;     // "Pragma: no-cache"
  bool FollowRedirects = true;
  bool FtpPassive = true;
  bool FtpAscii = false;
  long ConnectTimeoutSeconds = 30;
  long TimeoutMs = 0;      // the whole transfer; 0: no limit
  // A transfer that moves fewer than 1 byte a second for this long is ended.
  long LowSpeedSeconds = 60;
};

// The status codes a transfer reports. The download components key their
// events on these values; the closing ones and StateChange are never reported
// by a transfer here.
namespace InternetStatus {
inline constexpr int ResolvingName = 10;
inline constexpr int NameResolved = 11;
inline constexpr int ConnectingToServer = 20;
inline constexpr int ConnectedToServer = 21;
inline constexpr int SendingRequest = 30;
inline constexpr int RequestSent = 31;
inline constexpr int ReceivingResponse = 40;
inline constexpr int ResponseReceived = 41;
inline constexpr int ClosingConnection = 50;
inline constexpr int ConnectionClosed = 51;
inline constexpr int RequestComplete = 100;
inline constexpr int Redirect = 110;
inline constexpr int StateChange = 200;
}  // namespace InternetStatus

using TInternetStatusCallback = std::function<void(int Status)>;

// One transfer. Reading pulls the body in pieces; the object is used by one
// thread, apart from Abort, which any thread may call.
class TInternetTransfer {
public:
  TInternetTransfer(const TInternetSessionOptions& Session, const TInternetRequestOptions& Request,
                    TInternetStatusCallback OnStatus = nullptr);
  ~TInternetTransfer();
  TInternetTransfer(const TInternetTransfer&) = delete;
  TInternetTransfer& operator=(const TInternetTransfer&) = delete;

  // Connects, sends the request and waits for the response's headers (FTP:
  // for the file's size). False when that failed; LastResponseInfo says why.
  // A response whose "Content-Length" is not a plain decimal number fails
  // the transfer ("The server's reply has an invalid Content-Length."), and
  // so does a redirect without a target while redirects are followed: the
  // body of either is not what was asked for. An exception raised by the
  // status callback ends the transfer and is raised again here or by Read.
  bool Open();
  // The announced size ("Content-Length" of the final response, or the size
  // the FTP server's SIZE reply gave); false when none was announced. An FTP
  // transfer reads on to the end of the server's data past the size it
  // announced; data that ends short of it fails the transfer (Read answers
  // -1 once the data received has been read).
  bool QueryContentLength(std::int64_t& Length) const;
  // The raw "Content-Length" text of the final response, as the server sent it.
  bool QueryContentLengthText(String& Text) const;
  // The HTTP status code of the final response (0 before one arrived; FTP 0).
  long StatusCode() const { return FStatusCode; }
  // Up to Count bytes of the body: > 0 bytes read, 0 at the end, -1 on failure.
  std::int64_t Read(void* Buffer, std::int64_t Count);
  // The server's or the library's last words, for error texts.
  String LastResponseInfo() const { return FLastResponse; }
  // Ends the transfer as soon as possible; safe from any thread.
  void Abort() { FAborted = true; }
  bool Aborted() const { return FAborted; }

private:
  struct Impl;
  void Notify(int Status);
  void RaiseCallbackError();
  bool Pump();  // moves the transfer on; false when it has ended
  void CheckFtpDataWhole();
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t);
  void SocketMade();
  void ConnectionMade();

  std::unique_ptr<Impl> FImpl;
  TInternetStatusCallback FOnStatus;
  std::atomic<bool> FAborted{false};
  std::exception_ptr FCallbackError;
  long FStatusCode = 0;
  String FLastResponse;
};
