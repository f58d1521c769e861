/*
 * Implements the HTTP, FTP and local-file grabbers and their workers. Each worker's constructor
 * copies what it needs from its grabber (session, request, path, flags), so later changes to the
 * grabber do not reach a run already made. Download then drives the shared base steps: RunTransfer
 * for HTTP and FTP, or a direct file read for local files. RegisterUrlGrabberClasses adds one list
 * entry per grabber class, built from a sample instance.
 */
#include "components/logalert/LaUrlGrabbers.h"

#include <mutex>

#include "framework/core/FileSystem.h"
#include "framework/core/Internet.h"
#include "framework/core/Streams.h"

namespace {

// pmSysConfig, and any value outside the enum, fall through to the system configuration.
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
  const TRunWatch run(*this);
  // The base fires OnStatusChange first, so StateChange fires it a second time below; a status
  // that is not listed fires nothing more.
  TLaCustomUrlGrabber::NotifyStatusChange(Status);
  if (!run.RunGoesOn()) return;
  switch (Status) {
    case InternetStatus::ResolvingName: return Fire(OnResolvingName, this);
    case InternetStatus::NameResolved: return Fire(OnNameResolved, this);
    case InternetStatus::ConnectingToServer: return Fire(OnConnectingToServer, this);
    case InternetStatus::ConnectedToServer: return Fire(OnConnectedToServer, this);
    case InternetStatus::SendingRequest: return Fire(OnSendingRequest, this);
    case InternetStatus::RequestSent: return Fire(OnRequestSent, this);
    case InternetStatus::ReceivingResponse: return Fire(OnReceivingResponse, this);
    case InternetStatus::ResponseReceived: return Fire(OnResponseReceived, this);
    case InternetStatus::ClosingConnection: return Fire(OnClosingConnection, this);
    case InternetStatus::ConnectionClosed: return Fire(OnConnectionClosed, this);
    case InternetStatus::RequestComplete: return Fire(OnRequestComplete, this);
    case InternetStatus::Redirect: return Fire(OnRedirect, this);
    case InternetStatus::StateChange: return Fire(OnStatusChange, this);
  }
}

// ---------------------------------------------------------------------------
// Proxying workers

TLaProxyingUrlGrabberThread::TLaProxyingUrlGrabberThread(TLaProxyingUrlGrabber& Grabber, const String& Scheme)
    : TLaCustomUrlGrabberThread(&Grabber) {
  FSession.Agent = Grabber.Agent();
  FSession.Access = AccessFor(Grabber.ProxyMode());
  FSession.ProxyList = Grabber.ProxyAddresses();
  FSession.ProxyBypass = Grabber.ProxyIgnoreList();
  FSession.ProxyUserName = Grabber.ProxyUserName();
  FSession.ProxyPassword = Grabber.ProxyPassword();
  const TLaUrlParts parts = Grabber.SplitUrl(Grabber.Url());
  FRequest.Scheme = Scheme;
  FRequest.Host = parts.Host;
  FRequest.Path = parts.Path;
  // Credentials and port written in the URL take precedence; the grabber's properties fill in only
  // what the URL leaves empty or zero.
  FRequest.UserName = parts.UserName.empty() ? Grabber.UserName() : parts.UserName;
  FRequest.Password = parts.Password.empty() ? Grabber.Password() : parts.Password;
  // Keeps the low 16 bits: a port of 65616 becomes 80.
  FRequest.Port = (parts.Port == 0 ? Grabber.Port() : parts.Port) & 0xFFFF;
}

void TLaProxyingUrlGrabberThread::Transfer(std::int64_t BlockSize, bool ContinueChecksWithoutLength) {
  // Each status the transfer reports goes through SyncStatus, which sends progress and then the
  // status event to the grabber.
  TInternetTransfer transfer(FSession, FRequest, [this](int status) { SyncStatus(status); });
  RunTransfer(transfer, BlockSize, ContinueChecksWithoutLength);
}

TLaHttpUrlGrabberThread::TLaHttpUrlGrabberThread(TLaCustomUrlGrabber* Grabber)
    : TLaProxyingUrlGrabberThread(static_cast<TLaHttpUrlGrabber&>(*Grabber), "http") {
  FRequest.Referer = static_cast<TLaHttpUrlGrabber&>(*Grabber).Referer();
}

// Uses 1025-byte blocks; with false, the progress handler's Continue is checked only when the
// server announced a length.
void TLaHttpUrlGrabberThread::Download() { Transfer(1025, false); }

TLaFtpUrlGrabberThread::TLaFtpUrlGrabberThread(TLaCustomUrlGrabber* Grabber)
    : TLaProxyingUrlGrabberThread(static_cast<TLaFtpUrlGrabber&>(*Grabber), "ftp") {
  const auto& grabber = static_cast<TLaFtpUrlGrabber&>(*Grabber);
  if (grabber.ProxyMode() != TLaProxyMode::pmManual) {
    FSession.ProxyUserName.clear();
    FSession.ProxyPassword.clear();
  }
  FRequest.FtpPassive = grabber.Passive();
  FRequest.FtpAscii = grabber.Mode() == TLaFtpDownloadMode::hmAscii;
}

// Uses 1024-byte blocks, and Continue is checked even when no length was announced.
void TLaFtpUrlGrabberThread::Download() { Transfer(1024, true); }

// A stored port of 80 is left out and reads back as 0, which the transfer
// takes as the service's standard port, 80.
const TMetaClass* TLaHttpUrlGrabber::StaticClass() {
  using C = TLaHttpUrlGrabber;
  // Built once, on the first call; every name must be one that PublishedUrlSetting knows for this
  // class, or that first call throws.
  static const TMetaClass Class = DeclareClass<C, TLaProxyingUrlGrabber>(PublishedUrlSettings<C>(
      {"Referer", "UserName", "Password", "FileName", "OutputMode", "Agent", "Url", "Port", "ProxyMode",
       "ProxyAddresses", "ProxyIgnoreList", "ProxyUserName", "ProxyPassword"},
      80));
  return &Class;
}

bool TLaHttpUrlGrabber::AcceptsUrl(const String& Url) const { return StartsText("http://", Url); }

const TMetaClass* TLaFtpUrlGrabber::StaticClass() {
  using C = TLaFtpUrlGrabber;
  // Port's default of 21 matches the constructor below, so a port left at 21 is not stored.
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

TLaLocalFileUrlGrabberThread::TLaLocalFileUrlGrabberThread(TLaCustomUrlGrabber* Grabber)
    : TLaCustomUrlGrabberThread(Grabber),
      FPath(Grabber->SplitUrl(Grabber->Url()).Path),
      FPreserveAttributes(static_cast<TLaLocalFileUrlGrabber&>(*Grabber).PreserveAttributes()) {}

void TLaLocalFileUrlGrabberThread::Download() {
  // Both failures are reported through SyncError before the status becomes Connecting; Execute
  // then still reports the closed connection.
  if (!FileExists(FPath)) return SyncError(Format("File \"%s\" not found", {FPath}));
  if (!IsRegularFile(FPath)) return SyncError(Format("File \"%s\" is not a regular file", {FPath}));
  // Read before the copy, so the kept attributes are those of the file when the run began; 0 when
  // attributes are not kept.
  FAttributes = FPreserveAttributes ? FileGetAttr(FPath) : 0;
  FErrorText.clear();
  SetGrabberStatus(TLaGrabberStatus::Connecting);
  // Opened for reading, so as a regular file only: what was checked above
  // may have been replaced by a pipe since.
  TFileStream source(FPath, fmOpenRead | fmShareDenyNone);
  // False when the size exceeds the grabber's MaxDataSize, and the error has already been
  // reported.
  if (!BeginData(source.Size())) return;
  SyncProgress();
  SetGrabberStatus(TLaGrabberStatus::Receiving);
  char buffer[1024];
  // Starts at 1 so the loop is entered; the read that returns 0 at the end still goes through
  // AppendBlock, which adds nothing but sends one more progress event.
  std::int64_t n = 1;
  while (n > 0 && ShouldGoOn()) {
    n = source.Read(buffer, sizeof buffer);
    if (!AppendBlock(buffer, n)) return;
  }
  SetGrabberStatus(TLaGrabberStatus::Received);
  // Received is set even for a run that was stopped; the completion is sent only while ShouldGoOn
  // holds.
  if (ShouldGoOn()) SyncCompletion();
}

// Only the file this grabber saved takes the source's attributes.
void TLaLocalFileUrlGrabberThread::FileSaved(const String& FileName) {
  // DoCompletion calls this after the file has been written, and not for stream output.
  if (FPreserveAttributes) FileSetAttr(FileName, FAttributes);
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
      // The sample, made without an owner, lives as long as the AcceptsUrl lambda holds its copy
      // of this pointer.
      std::shared_ptr<TLaCustomUrlGrabber> sample(prototype);
      // The name, prefix, worker factory and default-set factory are read from the sample's
      // overrides; create makes a fresh grabber for each owner.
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
