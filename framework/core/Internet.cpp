#include "framework/core/Internet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "framework/core/Classes.h"

namespace {

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl knows no "<local>" (names without a dot); the loopback names are
// the part of it that can be said to libcurl.
String BypassForCurl(const String& bypass) {
  String list = StringReplace(bypass, ";", ",", {rfReplaceAll});
  list = StringReplace(list, "<local>", "localhost,127.0.0.1,::1", {rfReplaceAll});
  return list;
}

String FirstProxy(const String& proxies) {
  const String trimmed = Trim(proxies);
  const auto end = trimmed.find_first_of(" ;");
  return trimmed.substr(0, end);
}

constexpr const char* InvalidLengthText = "The server's reply has an invalid Content-Length.";

// A length is a plain decimal count of bytes that fits 64 bits. libcurl
// refuses "abc" or "-5" itself, but reads "+5" or "5 5" as 5 and a count that
// overflows as no length at all; those are refused here too, so that every
// length is either a number of bytes or an error.
bool IsByteCount(const String& text) {
  std::int64_t value = 0;
  return !text.empty() && text.find_first_not_of("0123456789") == String::npos && TryStrToInt64(text, value);
}

// The FTP command that asks for the size of the file the URL names, in the
// folder libcurl has gone to by then (libcurl refuses a name that would break
// the command line before it sends any); "" when the URL names no file.
String FtpSizeCommand(CURL* easy, const String& url) {
  const String escaped = url.substr(url.rfind('/') + 1);
  int length = 0;
  char* name = curl_easy_unescape(easy, escaped.c_str(), static_cast<int>(escaped.size()), &length);
  const String file = name ? String(name, static_cast<size_t>(length)) : String();
  curl_free(name);
  if (file.empty()) return String();
  // "*": a server that knows no SIZE does not fail the transfer.
  return "*SIZE " + file;
}

}  // namespace

struct TInternetTransfer::Impl {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* ftpCommands = nullptr;
  String url;
  bool isHttp = true;
  bool ftpText = false;
  bool followRedirects = true;
  String pending;
  size_t pendingPos = 0;
  bool headersDone = false;
  bool anyHeader = false;
  bool finished = false;
  CURLcode result = CURLE_OK;
  String contentLengthText;
  bool hasContentLength = false;
  String ftpSizeText;  // the size the FTP server's SIZE reply gave
  std::int64_t bodyBytes = 0;
  std::int64_t lineFeedsReceived = 0;  // counted in an FTP text transfer only
  bool sawLocation = false;
  bool socketMade = false;
  bool connected = false;
  // Why this side ended the transfer, in place of libcurl's words.
  String failure;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // Ends the transfer from a libcurl callback (any other count than the one
  // handed over does), with Why as its error text.
  size_t Fail(const String& Why) {
    failure = Why;
    return 0;
  }
  String FailureText() const {
    if (!failure.empty()) return failure;
    const String words = errorBuffer[0] ? String(errorBuffer) : String(curl_easy_strerror(result));
    // The lengths libcurl refuses itself never reach the header callback.
    if (result == CURLE_WEIRD_SERVER_REPLY && words.find("Content-Length") != String::npos) return InvalidLengthText;
    return words;
  }
};

TInternetTransfer::TInternetTransfer(const TInternetSessionOptions& Session, const TInternetRequestOptions& Request,
                                     TInternetStatusCallback OnStatus)
    : FImpl(std::make_unique<Impl>()), FOnStatus(std::move(OnStatus)) {
  InitialiseCurlOnce();
  Impl& d = *FImpl;
  d.url = !Request.Url.empty() ? Request.Url
                                : LowerCase(Request.Scheme) + "://" + Request.Host +
                                      (Request.Port ? ":" + std::to_string(Request.Port) : String()) + "/" +
                                      Request.Path;
  d.isHttp = !StartsText("ftp:", d.url);
  d.followRedirects = Request.FollowRedirects;
  d.easy = curl_easy_init();
  d.multi = curl_multi_init();
  CURL* e = d.easy;
  curl_easy_setopt(e, CURLOPT_URL, d.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, d.errorBuffer);
  curl_easy_setopt(e, CURLOPT_USERAGENT, Session.Agent.c_str());
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, Request.FollowRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, Request.ConnectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, Request.LowSpeedSeconds);
  if (Request.TimeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Request.TimeoutMs);
  if (!Request.UserName.empty()) curl_easy_setopt(e, CURLOPT_USERNAME, Request.UserName.c_str());
  if (!Request.Password.empty()) curl_easy_setopt(e, CURLOPT_PASSWORD, Request.Password.c_str());

  switch (Session.Access) {
    case TInternetAccess::Direct:
      curl_easy_setopt(e, CURLOPT_PROXY, "");
      break;
    case TInternetAccess::SystemConfig:
      break;  // libcurl reads the usual proxy variables of the environment
    case TInternetAccess::NamedProxy:
      curl_easy_setopt(e, CURLOPT_PROXY, FirstProxy(Session.ProxyList).c_str());
      curl_easy_setopt(e, CURLOPT_NOPROXY, BypassForCurl(Session.ProxyBypass).c_str());
      break;
  }
  if (Session.Access != TInternetAccess::Direct) {
    if (!Session.ProxyUserName.empty()) curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, Session.ProxyUserName.c_str());
    if (!Session.ProxyPassword.empty()) curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, Session.ProxyPassword.c_str());
  }

  if (d.isHttp) {
    if (Request.Http10) curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    if (Request.NoCache) d.headers = curl_slist_append(d.headers, "Pragma: no-cache");
    if (!Request.Accept.empty()) d.headers = curl_slist_append(d.headers, ("Accept: " + Request.Accept).c_str());
    if (!Request.Referer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, Request.Referer.c_str());
    if (d.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, d.headers);
  } else {
    if (!Request.FtpPassive) curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    d.ftpText = Request.FtpAscii;
    if (d.ftpText) curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 1L);
    // Read until the server's data ends: libcurl would otherwise stop at the
    // size the server announced, and hand over a file that grew since (or
    // whose size the server understates) cut short as if whole. The size is
    // still asked for, as the total the transfer announces.
    curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    const String sizeCommand = FtpSizeCommand(e, d.url);
    if (!sizeCommand.empty()) {
      d.ftpCommands = curl_slist_append(d.ftpCommands, sizeCommand.c_str());
      curl_easy_setopt(e, CURLOPT_PREQUOTE, d.ftpCommands);
    }
  }
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &TInternetTransfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TInternetTransfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TInternetTransfer::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
  curl_sockopt_callback socketMade = [](void* self, curl_socket_t, curlsocktype) {
    static_cast<TInternetTransfer*>(self)->SocketMade();
    return static_cast<int>(CURL_SOCKOPT_OK);
  };
  curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, socketMade);
  curl_easy_setopt(e, CURLOPT_SOCKOPTDATA, this);
  curl_prereq_callback connectionMade = [](void* self, char*, char*, int, int) {
    static_cast<TInternetTransfer*>(self)->ConnectionMade();
    return static_cast<int>(CURL_PREREQFUNC_OK);
  };
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, connectionMade);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
}

TInternetTransfer::~TInternetTransfer() {
  Impl& d = *FImpl;
  curl_multi_remove_handle(d.multi, d.easy);
  curl_easy_cleanup(d.easy);
  curl_multi_cleanup(d.multi);
  curl_slist_free_all(d.headers);
  curl_slist_free_all(d.ftpCommands);
}

void TInternetTransfer::Notify(int Status) {
  if (!FOnStatus || FCallbackError) return;
  // Most notifications come from inside libcurl, which an exception must not
  // cross: it ends the transfer and is raised again once libcurl has returned.
  try {
    Fire(FOnStatus, Status);
  } catch (...) {
    FCallbackError = std::current_exception();
    FAborted = true;
  }
}

void TInternetTransfer::RaiseCallbackError() {
  if (!FCallbackError) return;
  std::exception_ptr error;
  std::swap(error, FCallbackError);
  std::rethrow_exception(error);
}

size_t TInternetTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<TInternetTransfer*>(self);
  Impl& d = *transfer->FImpl;
  const String line(data, size * count);
  if (!d.anyHeader) {
    d.anyHeader = true;
    transfer->Notify(InternetStatus::RequestSent);
    transfer->Notify(InternetStatus::ReceivingResponse);
  }
  if (!d.isHttp) {
    transfer->FLastResponse = TrimRight(line);
    // Only the SIZE asked for answers 213 with a number alone.
    if (StartsText("213 ", transfer->FLastResponse) && IsByteCount(transfer->FLastResponse.substr(4)))
      d.ftpSizeText = transfer->FLastResponse.substr(4);
    return size * count;
  }
  if (StartsText("HTTP/", line)) {
    // A new response begins (after a redirect, or a 100 Continue).
    d.hasContentLength = false;
    d.sawLocation = false;
    d.contentLengthText.clear();
    transfer->FLastResponse = TrimRight(line);
    const auto blank = line.find(' ');
    transfer->FStatusCode = blank == String::npos ? 0 : StrToIntDef(line.substr(blank + 1, 3), 0);
  } else if (StartsText("Content-Length:", line)) {
    d.hasContentLength = true;
    d.contentLengthText = Trim(line.substr(15));
    if (!IsByteCount(d.contentLengthText)) return d.Fail(InvalidLengthText);
  } else if (StartsText("Location:", line)) {
    d.sawLocation = !Trim(line.substr(9)).empty();
  } else if (Trim(line).empty()) {
    const bool redirectStatus = transfer->FStatusCode >= 300 && transfer->FStatusCode < 400;
    const bool redirect = redirectStatus && d.sawLocation;
    const bool interim = transfer->FStatusCode >= 100 && transfer->FStatusCode < 200;
    // Its body is no part of what was asked for.
    if (redirectStatus && !redirect && d.followRedirects)
      return d.Fail("The server redirected without naming a target (" + transfer->FLastResponse + ").");
    if (redirect) transfer->Notify(InternetStatus::Redirect);
    if (!redirect && !interim) {
      d.headersDone = true;
      transfer->Notify(InternetStatus::ResponseReceived);
    }
  }
  return size * count;
}

size_t TInternetTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<TInternetTransfer*>(self);
  Impl& d = *transfer->FImpl;
  if (transfer->FAborted) return 0;
  if (d.pendingPos > 0 && d.pendingPos == d.pending.size()) {
    d.pending.clear();
    d.pendingPos = 0;
  }
  d.pending.append(data, size * count);
  d.bodyBytes += static_cast<std::int64_t>(size * count);
  if (d.ftpText) d.lineFeedsReceived += std::count(data, data + size * count, '\n');
  d.headersDone = true;
  return size * count;
}

int TInternetTransfer::OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
  return static_cast<TInternetTransfer*>(self)->FAborted ? 1 : 0;
}

// A socket for the address found, made before it connects: the name is
// resolved. (Later sockets, an FTP data connection, tell nothing new.)
void TInternetTransfer::SocketMade() {
  if (FImpl->socketMade) return;
  FImpl->socketMade = true;
  Notify(InternetStatus::NameResolved);
  Notify(InternetStatus::ConnectingToServer);
}

// The connection stands and the request is about to go out.
void TInternetTransfer::ConnectionMade() {
  if (FImpl->connected) return;
  FImpl->connected = true;
  Notify(InternetStatus::ConnectedToServer);
  Notify(InternetStatus::SendingRequest);
}

bool TInternetTransfer::Pump() {
  Impl& d = *FImpl;
  if (d.finished) return false;
  int running = 0;
  curl_multi_perform(d.multi, &running);
  if (running == 0) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(d.multi, &left))
      if (message->msg == CURLMSG_DONE) d.result = message->data.result;
    d.finished = true;
    if (d.result == CURLE_OK) CheckFtpDataWhole();
    if (d.result != CURLE_OK) {
      FLastResponse = d.FailureText();
    } else {
      Notify(InternetStatus::RequestComplete);
    }
    return false;
  }
  curl_multi_poll(d.multi, nullptr, 0, 100, nullptr);
  return true;
}

// An FTP server's data may run past the size it announced (a file still
// growing), but data that ends short of it is a file cut off, not a whole one.
// A text transfer's line ends arrive converted: a whole file of CR LF lines
// arrives shorter than the size the server has on disk by exactly one byte a
// line, a whole file of LF lines not shorter at all. Anything between is a
// file cut off, however many lines it had.
void TInternetTransfer::CheckFtpDataWhole() {
  Impl& d = *FImpl;
  std::int64_t announced = 0;
  if (d.isHttp || !QueryContentLength(announced)) return;
  if (d.bodyBytes >= announced) return;
  if (d.ftpText && d.bodyBytes + d.lineFeedsReceived == announced) return;
  d.result = CURLE_PARTIAL_FILE;
  d.failure = "The transfer ended after " + IntToStr(d.bodyBytes) + " of the " + IntToStr(announced) +
              " bytes the server announced.";
}

bool TInternetTransfer::Open() {
  Impl& d = *FImpl;
  Notify(InternetStatus::ResolvingName);
  curl_multi_add_handle(d.multi, d.easy);
  while (!d.headersDone && !FAborted && Pump()) {
  }
  RaiseCallbackError();
  if (FAborted) return false;
  return !(d.finished && d.result != CURLE_OK);
}

bool TInternetTransfer::QueryContentLengthText(String& Text) const {
  const Impl& d = *FImpl;
  if (d.isHttp) {
    Text = d.contentLengthText;
    return d.hasContentLength;
  }
  std::int64_t length = -1;
  if (!QueryContentLength(length)) return false;
  Text = std::to_string(length);
  return true;
}

bool TInternetTransfer::QueryContentLength(std::int64_t& Length) const {
  const Impl& d = *FImpl;
  if (d.isHttp) {
    if (!d.hasContentLength || !IsByteCount(d.contentLengthText)) return false;
    Length = StrToInt64(d.contentLengthText);
    return true;
  }
  if (d.ftpSizeText.empty()) return false;
  Length = StrToInt64(d.ftpSizeText);
  return true;
}

std::int64_t TInternetTransfer::Read(void* Buffer, std::int64_t Count) {
  Impl& d = *FImpl;
  while (d.pendingPos == d.pending.size() && !FAborted && Pump()) {
  }
  RaiseCallbackError();
  if (FAborted) return -1;
  const std::int64_t available = static_cast<std::int64_t>(d.pending.size() - d.pendingPos);
  if (available == 0) return d.result == CURLE_OK ? 0 : -1;
  const std::int64_t n = std::min(Count, available);
  std::memcpy(Buffer, d.pending.data() + d.pendingPos, static_cast<size_t>(n));
  d.pendingPos += static_cast<size_t>(n);
  return n;
}
