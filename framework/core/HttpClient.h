#pragma once
// The HTTP client component: one synchronous GET that answers the body as
// text, with a user agent, an accept header, redirects followed, no cookies
// and a timeout, and work begin / end events around the transfer.

#include <cstdint>
#include <functional>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

// The server answered with a status of 400 or above; Message is its status line.
class EHTTPProtocolError : public Exception {
public:
  EHTTPProtocolError(const String& message, int code) : Exception(message), FErrorCode(code) {}
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};
// The server could not be reached or the transfer broke off.
VORNAXIS_EXCEPTION(EHTTPConnectionError, Exception)
// The body was longer than the client's MaxResponseSize.
VORNAXIS_EXCEPTION(EHTTPResponseTooLarge, Exception)

enum class TWorkMode { wmRead, wmWrite };

class THTTPRequest {
public:
  String UserAgent = "Mozilla/3.0 (compatible; Vornaxis HTTP client)";
  String Accept = "text/html, */*";
};

class THTTPClient : public TComponent {
public:
  using TWorkBeginEvent = std::function<void(TObject* Sender, TWorkMode AWorkMode, std::int64_t AWorkCountMax)>;
  using TWorkEndEvent = std::function<void(TObject* Sender, TWorkMode AWorkMode)>;

  explicit THTTPClient(TComponent* AOwner);

  // Raises EHTTPProtocolError for a status of 400 or above,
  // EHTTPConnectionError when no answer came and EHTTPResponseTooLarge when
  // the body goes on past MaxResponseSize.
  String Get(const String& AURL);

  THTTPRequest& Request() { return FRequest; }
  bool HandleRedirects() const { return FHandleRedirects; }
  void SetHandleRedirects(bool Value) { FHandleRedirects = Value; }
  bool AllowCookies() const { return false; }
  // Milliseconds; 0 waits as long as the library's defaults allow.
  int ReadTimeout() const { return FReadTimeout; }
  void SetReadTimeout(int Value) { FReadTimeout = Value; }
  int ResponseCode() const { return FResponseCode; }
  // The most bytes of body Get reads; the transfer ends at the first byte
  // past them. 0: no bound.
  std::int64_t MaxResponseSize() const { return FMaxResponseSize; }
  void SetMaxResponseSize(std::int64_t Value) { FMaxResponseSize = Value; }

  TWorkBeginEvent OnWorkBegin;
  TWorkEndEvent OnWorkEnd;

protected:
  virtual void DoWorkBegin(TWorkMode AWorkMode, std::int64_t AWorkCountMax);
  virtual void DoWorkEnd(TWorkMode AWorkMode);

private:
  THTTPRequest FRequest;
  bool FHandleRedirects = true;
  int FReadTimeout = 0;
  int FResponseCode = 0;
  std::int64_t FMaxResponseSize = 0;
};
