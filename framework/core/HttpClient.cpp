#include "framework/core/HttpClient.h"

#include <algorithm>
#include <iterator>

#include "framework/core/Internet.h"
#include "framework/core/SysUtils.h"

THTTPClient::THTTPClient(TComponent* AOwner) : TComponent(AOwner) {}

void THTTPClient::DoWorkBegin(TWorkMode AWorkMode, std::int64_t AWorkCountMax) {
  Fire(OnWorkBegin, this, AWorkMode, AWorkCountMax);
}

void THTTPClient::DoWorkEnd(TWorkMode AWorkMode) {
  Fire(OnWorkEnd, this, AWorkMode);
}

String THTTPClient::Get(const String& AURL) {
  TInternetSessionOptions session;
  session.Agent = FRequest.UserAgent;
  TInternetRequestOptions request;
  request.Url = AURL;
  request.Http10 = false;
  request.NoCache = false;
  request.FollowRedirects = FHandleRedirects;
  request.Accept = FRequest.Accept;
  request.TimeoutMs = FReadTimeout;
  TInternetTransfer transfer(session, request);

  // A work handler may free the client: the request ends there, silently.
  const TLiveGuard alive(this);
  DoWorkBegin(TWorkMode::wmRead, 0);
  if (!alive) Abort();
  String body;
  bool ok = transfer.Open();
  char buffer[16 * 1024];
  // One byte past the bound is enough to know that the body is longer.
  const auto wanted = [this, &body]() -> std::int64_t {
    if (FMaxResponseSize <= 0) return sizeof buffer;
    return std::min<std::int64_t>(sizeof buffer, FMaxResponseSize + 1 - static_cast<std::int64_t>(body.size()));
  };
  const auto tooLarge = [this, &body] { return FMaxResponseSize > 0 && std::ssize(body) > FMaxResponseSize; };
  for (std::int64_t n; ok && !tooLarge() && (n = transfer.Read(buffer, wanted())) != 0;) {
    if (n < 0) ok = false;
    else body.append(buffer, static_cast<size_t>(n));
  }
  // The work-end handler may run another request on this client, which
  // answers by its own status: this one answers by its own, kept here.
  const int status = static_cast<int>(transfer.StatusCode());
  const bool overBound = tooLarge();
  FResponseCode = status;
  DoWorkEnd(TWorkMode::wmRead);
  if (!alive) Abort();
  FResponseCode = status;

  if (!ok) throw EHTTPConnectionError(transfer.LastResponseInfo());
  if (status >= 400) throw EHTTPProtocolError(transfer.LastResponseInfo(), status);
  if (overBound) throw EHTTPResponseTooLarge("The reply is longer than " + IntToStr(FMaxResponseSize) + " bytes.");
  return body;
}
