#include "components/logalert/LaUrlGrabbers.h"

#include <mutex>

#include "framework/core/FileSystem.h"
#include "framework/core/Internet.h"
#include "framework/core/Streams.h"

namespace {

TInternetAccess AccessFor(TLaProxyMode mode) {
  switch (mode) {
    case TLaProxyMode::pmNoProxy: return TInternetAccess::Direct;
    case TLaProxyMode::pmManual: return TInternetAccess::NamedProxy;
    case TLaProxyMode::pmSysConfig: break;
  }
  return TInternetAccess::SystemConfig;
}

}  // namespace

// ---------------------------------------------------------------------------
// Proxying grabbers

TLaProxyingUrlGrabber::TLaProxyingUrlGrabber(TComponent* AOwner) : TLaCustomUrlGrabber(AOwner) {}

void TLaProxyingUrlGrabber::NotifyStatusChange(int Status) {
  TLaCustomUrlGrabber::NotifyStatusChange(Status);
  switch (Status) {
    case InternetStatus::ResolvingName: return Fire(OnResolvingName);
    case InternetStatus::NameResolved: return Fire(OnNameResolved);
    case InternetStatus::ConnectingToServer: return Fire(OnConnectingToServer);
    case InternetStatus::ConnectedToServer: return Fire(OnConnectedToServer);
    case InternetStatus::SendingRequest: return Fire(OnSendingRequest);
    case InternetStatus::RequestSent: return Fire(OnRequestSent);
    case InternetStatus::ReceivingResponse: return Fire(OnReceivingResponse);
    case InternetStatus::ResponseReceived: return Fire(OnResponseReceived);
    case InternetStatus::ClosingConnection: return Fire(OnClosingConnection);
    case InternetStatus::ConnectionClosed: return Fire(OnConnectionClosed);
    case InternetStatus::RequestComplete: return Fire(OnRequestComplete);
    case InternetStatus::Redirect: return Fire(OnRedirect);
    case InternetStatus::StateChange: return Fire(OnStatusChange);
  }
}

// ---------------------------------------------------------------------------
// Proxying workers

TInternetSessionOptions TLaProxyingUrlGrabberThread::Session(const TLaProxyingUrlGrabber& Grabber) const {
  TInternetSessionOptions session;
  session.Agent = Grabber.Agent();
  session.Access = AccessFor(Grabber.ProxyMode());
  session.ProxyList = Grabber.ProxyAddresses();
  session.ProxyBypass = Grabber.ProxyIgnoreList();
  session.ProxyUserName = Grabber.ProxyUserName();
  session.ProxyPassword = Grabber.ProxyPassword();
  return session;
}

TInternetRequestOptions TLaProxyingUrlGrabberThread::Request(const TLaProxyingUrlGrabber& Grabber,
                                                             const String& Scheme) const {
  const TLaUrlParts parts = Grabber.SplitUrl(Grabber.Url());
  TInternetRequestOptions request;
  request.Scheme = Scheme;
  request.Host = parts.Host;
  request.Path = parts.Path;
  request.UserName = parts.UserName.empty() ? Grabber.UserName() : parts.UserName;
  request.Password = parts.Password.empty() ? Grabber.Password() : parts.Password;
  request.Port = (parts.Port == 0 ? Grabber.Port() : parts.Port) & 0xFFFF;
  return request;
}

void TLaHttpUrlGrabberThread::Download() {
  auto& grabber = static_cast<TLaHttpUrlGrabber&>(*FGrabber);
  TInternetRequestOptions request = Request(grabber, "http");
  request.Referer = grabber.Referer();
  TInternetTransfer transfer(Session(grabber), request, [this](int status) { SyncStatus(status); });
  RunTransfer(transfer, 1025, false);
}

void TLaFtpUrlGrabberThread::Download() {
  auto& grabber = static_cast<TLaFtpUrlGrabber&>(*FGrabber);
  TInternetSessionOptions session = Session(grabber);
  if (grabber.ProxyMode() != TLaProxyMode::pmManual) {
    session.ProxyUserName.clear();
    session.ProxyPassword.clear();
  }
  TInternetRequestOptions request = Request(grabber, "ftp");
  request.FtpPassive = grabber.Passive();
  request.FtpAscii = grabber.Mode() == TLaFtpDownloadMode::hmAscii;
  TInternetTransfer transfer(session, request, [this](int status) { SyncStatus(status); });
  RunTransfer(transfer, 1024, true);
}

// A stored port of 80 is left out and reads back as 0, which the transfer
// takes as the service's standard port, 80.
const TMetaClass* TLaHttpUrlGrabber::StaticClass() {
  using C = TLaHttpUrlGrabber;
  static const TMetaClass Class = DeclareClass<C, TLaProxyingUrlGrabber>(PublishedUrlSettings<C>(
      {"Referer", "UserName", "Password", "FileName", "OutputMode", "Agent", "Url", "Port", "ProxyMode",
       "ProxyAddresses", "ProxyIgnoreList", "ProxyUserName", "ProxyPassword"},
      80));
  return &Class;
}

bool TLaHttpUrlGrabber::AcceptsUrl(const String& Url) const { return StartsText("http://", Url); }

const TMetaClass* TLaFtpUrlGrabber::StaticClass() {
  using C = TLaFtpUrlGrabber;
  static const TMetaClass Class = DeclareClass<C, TLaProxyingUrlGrabber>(PublishedUrlSettings<C>(
      {"Passive", "Mode", "UserName", "Password", "FileName", "OutputMode", "Agent", "Url", "ProxyMode",
       "ProxyAddresses", "ProxyIgnoreList", "ProxyUserName", "ProxyPassword", "Port"},
      21));
  return &Class;
}

TLaFtpUrlGrabber::TLaFtpUrlGrabber(TComponent* AOwner) : TLaProxyingUrlGrabber(AOwner) { SetPort(21); }

bool TLaFtpUrlGrabber::AcceptsUrl(const String& Url) const { return StartsText("ftp://", Url); }

// ---------------------------------------------------------------------------
// Local files

void TLaLocalFileUrlGrabberThread::Download() {
  auto& grabber = static_cast<TLaLocalFileUrlGrabber&>(*FGrabber);
  const String path = grabber.SplitUrl(grabber.Url()).Path;
  if (!FileExists(path)) return SyncError(Format("File \"%s\" not found", {path}));
  const int attributes = grabber.PreserveAttributes() ? FileGetAttr(path) : 0;
  FErrorText.clear();
  SetGrabberStatus(TLaGrabberStatus::Connecting);
  TFileStream source(path, fmOpenRead | fmShareDenyNone);
  BeginData(source.Size());
  SyncProgress();
  SetGrabberStatus(TLaGrabberStatus::Receiving);
  char buffer[1024];
  std::int64_t n = 1;
  while (n > 0 && ShouldGoOn()) {
    n = source.Read(buffer, sizeof buffer);
    AppendBlock(buffer, n);
  }
  SetGrabberStatus(TLaGrabberStatus::Received);
  if (!ShouldGoOn()) return;
  SyncCompletion();
  // Only the file this grabber saved takes the source's attributes.
  if (grabber.PreserveAttributes() && grabber.OutputMode() == TLaOutputMode::omFile)
    FileSetAttr(grabber.FileName(), attributes);
}

const TMetaClass* TLaLocalFileUrlGrabber::StaticClass() {
  using C = TLaLocalFileUrlGrabber;
  static const TMetaClass Class = DeclareClass<C, TLaCustomUrlGrabber>(PublishedUrlSettings<C>(
      {"PreserveAttributes", "UserName", "Password", "FileName", "OutputMode", "Agent", "Url"}));
  return &Class;
}

bool TLaLocalFileUrlGrabber::AcceptsUrl(const String& Url) const {
  return StartsText("file://", Url) || Url.rfind("//", 0) == 0 || (Url.size() >= 3 && Url.compare(1, 2, ":\\") == 0) || FileExists(Url);
}

TLaUrlParts TLaLocalFileUrlGrabber::SplitUrl(const String& Url) const {
  TLaUrlParts parts;
  const String native = StringReplace(Url, "\\", "/", {rfReplaceAll});
  parts.Path = StartsText("file://", native) ? native.substr(7) : ExpandFileName(native);
  return parts;
}

void RegisterUrlGrabberClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto add = [](auto* prototype, auto create) {
      std::shared_ptr<TLaCustomUrlGrabber> sample(prototype);
      GetUrlGrabberClassList().Add({sample->ProtocolName(), sample->UrlPrefix(),
                                    [sample](const String& url) { return sample->AcceptsUrl(url); },
                                    sample->WorkerThreadClass(), sample->DefaultPropertiesClass(), create});
    };
    add(new TLaFtpUrlGrabber(nullptr), [](TComponent* owner) -> TLaCustomUrlGrabber* { return new TLaFtpUrlGrabber(owner); });
    add(new TLaHttpUrlGrabber(nullptr), [](TComponent* owner) -> TLaCustomUrlGrabber* { return new TLaHttpUrlGrabber(owner); });
    add(new TLaLocalFileUrlGrabber(nullptr),
        [](TComponent* owner) -> TLaCustomUrlGrabber* { return new TLaLocalFileUrlGrabber(owner); });
  });
}
