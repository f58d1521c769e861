#include "components/logalert/LaUrlListGrabber.h"

#include "components/logalert/LaUrlGrabberProperties.h"
#include "framework/core/Internet.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"

#include <utility>

namespace {

// The text read as a decimal number (a sign and digits), as an unsigned 32-bit
// value; 0 when it is no decimal number.
unsigned DecimalPort(const String& Text) {
  const String digits = Text.starts_with("-") || Text.starts_with("+") ? Text.substr(1) : Text;
  int value = 0;
  if (digits.empty() || digits.find_first_not_of("0123456789") != String::npos || !TryStrToInt(Text, value)) return 0;
  return static_cast<unsigned>(value);
}

}  // namespace

TLaUrlParts SplitUrlWithPrefix(const String& Url, const String& Prefix) {
  TLaUrlParts parts;
  String rest = StartsText(Prefix, Url) ? Url.substr(Prefix.size()) : Url;
  const auto slash = rest.find('/');
  parts.Host = rest.substr(0, slash);
  if (slash != String::npos) parts.Path = rest.substr(slash + 1);
  const auto at = parts.Host.find('@');
  if (at != String::npos) {
    const String user = parts.Host.substr(0, at);
    parts.Host = parts.Host.substr(at + 1);
    const auto colon = user.find(':');
    parts.UserName = user.substr(0, colon);
    if (colon != String::npos) parts.Password = user.substr(colon + 1);
  }
  const auto colon = parts.Host.find(':');
  if (colon != String::npos) {
    parts.Port = DecimalPort(parts.Host.substr(colon + 1));
    parts.Host = parts.Host.substr(0, colon);
  }
  return parts;
}

// ---------------------------------------------------------------------------
// The grabber

TLaCustomUrlGrabber::TLaCustomUrlGrabber(TComponent* AOwner)
    : TLaComponent(AOwner) {}

TLaCustomUrlGrabber::~TLaCustomUrlGrabber() {
  // A grabber that was not made with new (a member, a local) ends its runs
  // here, with what is left of it.
  TLaCustomUrlGrabber::BeforeDestruction();
  // A handler of those last events may have started a run again: it goes
  // without a word.
  if (FWorker) WaitForRunEnd(true);
}

void TLaCustomUrlGrabber::BeforeDestruction() {
  if (FFreeing) return;
  FFreeing = true;
  EndRuns(true);
}

void TLaCustomUrlGrabber::SetUrl(const String& Value) {
  if (Status() != TLaGrabberStatus::Stopped) throw EGrabberNotStopped();
  const TLaUrlParts parts = SplitUrl(Value);
  if (!parts.UserName.empty()) SetUserName(parts.UserName);
  if (!parts.Password.empty()) SetPassword(parts.Password);
  if (parts.Port != 0) SetPort(parts.Port);
  FUrl = UrlPrefix() + parts.Host + (parts.Host.empty() ? String() : "/") + parts.Path;
}

void TLaCustomUrlGrabber::Start() {
  const TLiveGuard alive(this);
  Stop();
  // A handler of the old run's last events may have freed the grabber, or
  // started the next run: that run is the new one, never replaced.
  if (!alive || FWorker) return;
  const TLaUrlGrabberThreadClass workerClass = WorkerThreadClass();
  if (!workerClass) return;
  // Running from here on (the worker starts as connecting), so that the URL
  // cannot change under the worker.
  FWorker.reset(workerClass(this));
  FOwnerLife = TLiveGuard(Owner());
  FOwned = Owner() != nullptr;
  FWorker->Start();
}

void TLaCustomUrlGrabber::Stop() { EndRuns(false); }

const TLaCustomUrlGrabberThread* TLaCustomUrlGrabber::RunInEvent() const {
  if (FWorker && FWorker->InEvent()) return FWorker.get();
  for (const TLaCustomUrlGrabberThread* run : FWaitedFor)
    if (run->InEvent()) return run;
  return nullptr;
}

void TLaCustomUrlGrabber::EndRuns(bool Freeing) {
  const TLiveGuard alive(this);
  bool owesClose = LetGoWaitedRuns(Freeing);
  if (FWorker && FWorker->InEvent()) {
    // The same for the current run, which then ends on its own and frees
    // itself.
    owesClose = LetGo(*FWorker) || owesClose;
    FWorker.release()->SetFreeOnTerminate(true);
  }
  if (owesClose && !Freeing) {
    DoConnectionClosed();
    if (!alive) return;
  }
  // The last statement: the run's events may free the grabber.
  if (FWorker) WaitForRunEnd(Freeing && FOwned && !FOwnerLife);
}

// A run another Stop waits for is owned by that Stop. One handling its event
// now (a handler of it stops, restarts or frees the grabber) cannot end before
// the handler returns; as the grabber goes, every one of them is let go, so
// that none of their later events reaches the grabber.
bool TLaCustomUrlGrabber::LetGoWaitedRuns(bool All) {
  bool owesClose = false;
  std::erase_if(FWaitedFor, [&](TLaCustomUrlGrabberThread* Run) {
    if (!All && !Run->InEvent()) return false;
    owesClose = LetGo(*Run) || owesClose;
    return true;
  });
  return owesClose;
}

void TLaCustomUrlGrabber::WaitForRunEnd(bool Silently) {
  const TLiveGuard alive(this);
  std::unique_ptr<TLaCustomUrlGrabberThread> run = std::move(FWorker);
  if (Silently)
    LetGo(*run);
  else
    FWaitedFor.push_back(run.get());
  run->Terminate();
  run->AbortTransfer();
  if (!run->Suspended()) run->WaitFor();  // its events meanwhile reach the grabber unless it was let go
  if (!alive) return;
  std::erase(FWaitedFor, run.get());
  KeepCounts(*run);
  // A run stopped before its worker began fires nothing of its own.
  if (!run->Released() && !run->Closed()) DoConnectionClosed();
}

bool TLaCustomUrlGrabber::LetGo(TLaCustomUrlGrabberThread& Run) {
  KeepCounts(Run);
  Run.Release();
  Run.Terminate();
  Run.AbortTransfer();
  return !Run.Closed();
}

void TLaCustomUrlGrabber::KeepCounts(const TLaCustomUrlGrabberThread& Run) {
  FTotalSize = Run.TotalSize();
  FBytesRead = Run.BytesRead();
}

void TLaCustomUrlGrabber::NotifyStatusChange(int) { Fire(OnStatusChange, this); }

void TLaCustomUrlGrabber::DoProgress(std::int64_t Position, std::int64_t TotalSize, bool& Continue) {
  Fire(OnProgress, this, Position, TotalSize, FUrl, Continue);
}

void TLaCustomUrlGrabber::DoCompletion(TLaCustomUrlGrabberThread& Run, TMemoryStream& Data) {
  Data.SetPosition(0);
  const std::int64_t size = Data.Size();
  if (OutputMode() == TLaOutputMode::omStream) {
    Fire(OnDoneStream, this, &Data, size, FUrl);
    return;
  }
  try {
    // A download makes a new file of its name: a link standing there is
    // replaced, never written through to wherever it points.
    WriteFileAtomically(FileName(), String(Data.Memory(), static_cast<size_t>(size)), TLinkWrite::ReplaceLink);
  } catch (const Exception& E) {
    // No completion for a file that is not there: the owner hears why, as
    // from any failed step.
    DoError(E.Message());
    return;
  }
  Run.FileSaved(FileName());
  Fire(OnDoneFile, this, FileName(), size, FUrl);
}

void TLaCustomUrlGrabber::DoError(const String& Text) {
  Fire(OnError, this, Text);
}

void TLaCustomUrlGrabber::DoConnectionClosed() { Fire(OnConnectionClosed, this); }

// ---------------------------------------------------------------------------
// The worker

TLaCustomUrlGrabberThread::TLaCustomUrlGrabberThread(TLaCustomUrlGrabber* AGrabber)
    : TThread(true), FGrabber(AGrabber), FMaxDataSize(AGrabber->MaxDataSize()) {}

void TLaCustomUrlGrabberThread::AbortTransfer() {
  std::lock_guard<std::mutex> lock(FTransferLock);
  if (FTransfer) FTransfer->Abort();
}

TInternetTransfer* TLaCustomUrlGrabberThread::Watch(TInternetTransfer* Transfer) {
  std::lock_guard<std::mutex> lock(FTransferLock);
  FTransfer = Transfer;
  if (FTransfer && Terminated()) FTransfer->Abort();
  return Transfer;
}

void TLaCustomUrlGrabberThread::Sync(const std::function<void(TLaCustomUrlGrabber& Grabber)>& Event) {
  if (Released()) return;
  Synchronize([this, &Event] {
    TLaCustomUrlGrabber* grabber = FGrabber;
    if (!grabber) return;
    FInEvent = true;
    const TScopeExit handled([this] { FInEvent = false; });
    Event(*grabber);
  });
}

void TLaCustomUrlGrabberThread::Execute() {
  try {
    Download();
  } catch (const std::exception&) {
    // A failing handler, a file that cannot be saved or read: the transfer
    // ends without a word; the owner still hears that the connection closed.
  }
  FData.reset();
  SetGrabberStatus(TLaGrabberStatus::Stopped);
  try {
    Sync([this](TLaCustomUrlGrabber& Grabber) {
      FClosed = true;
      Grabber.DoConnectionClosed();
    });
  } catch (const std::exception&) {
  }
}

void TLaCustomUrlGrabberThread::FileSaved(const String&) {}

void TLaCustomUrlGrabberThread::SyncProgress() {
  Sync([this](TLaCustomUrlGrabber& Grabber) { Grabber.DoProgress(FBytesRead, FTotalSize, FContinue); });
}

void TLaCustomUrlGrabberThread::SyncStatus(int Status) {
  FLastStatus = Status;
  SyncProgress();
  Sync([Status](TLaCustomUrlGrabber& Grabber) { Grabber.NotifyStatusChange(Status); });
}

// The run is stopped before the completion's and the error's handlers run,
// so that they may point the grabber elsewhere and start again. A completion
// the worker sent before Stop, Start or freeing the grabber ended the run, and
// that reaches the grabber while that call waits, is dropped: the download
// was cancelled, and nothing of it is saved or handed over.
void TLaCustomUrlGrabberThread::SyncCompletion() {
  Sync([this](TLaCustomUrlGrabber& Grabber) {
    if (Terminated()) return;
    SetGrabberStatus(TLaGrabberStatus::Stopped);
    Grabber.DoCompletion(*this, *FData);
  });
}

void TLaCustomUrlGrabberThread::SyncError(const String& Text) {
  FErrorText = Text;
  Sync([this](TLaCustomUrlGrabber& Grabber) {
    SetGrabberStatus(TLaGrabberStatus::Stopped);
    Grabber.DoError(FErrorText);
  });
}

namespace {

String TooLargeText(std::int64_t MaxDataSize) {
  return "The download is larger than the " + IntToStr(MaxDataSize) + " bytes it may take.";
}

}  // namespace

bool TLaCustomUrlGrabberThread::BeginData(std::int64_t TotalSize) {
  FTotalSize = TotalSize;
  FBytesRead = 0;
  if (TotalSize > FMaxDataSize) {
    SyncError(TooLargeText(FMaxDataSize));
    return false;
  }
  FData = std::make_unique<TMemoryStream>();
  return true;
}

bool TLaCustomUrlGrabberThread::AppendBlock(const char* Data, std::int64_t Count) {
  if (Count > FMaxDataSize - FBytesRead) {
    SyncError(TooLargeText(FMaxDataSize));
    return false;
  }
  FBytesRead += Count;
  FData->WriteBuffer(Data, Count);
  SyncProgress();
  return true;
}

void TLaCustomUrlGrabberThread::RunTransfer(TInternetTransfer& Transfer, std::int64_t BlockSize,
                                           bool ContinueChecksWithoutLength) {
  // Stop may abort the transfer from the GUI thread while it is watched.
  struct WatchGuard {
    TLaCustomUrlGrabberThread* worker;
    ~WatchGuard() { worker->Watch(nullptr); }
  } guard{this};
  Watch(&Transfer);
  FErrorText.clear();
  SetGrabberStatus(TLaGrabberStatus::Connecting);
  const bool opened = Transfer.Open();
  if (Terminated()) return;
  if (!opened) return SyncError(Transfer.LastResponseInfo());
  if (Transfer.StatusCode() >= 400) return SyncError(Transfer.LastResponseInfo());

  std::int64_t length = 0;
  const bool announced = Transfer.QueryContentLength(length);
  if (!BeginData(announced ? length : 0)) return;
  SetGrabberStatus(TLaGrabberStatus::Receiving);

  std::string buffer(static_cast<size_t>(BlockSize), '\0');
  const bool checkContinue = announced || ContinueChecksWithoutLength;
  std::int64_t n = 1;
  while (!Terminated() && (!checkContinue || FContinue)) {
    n = Transfer.Read(buffer.data(), BlockSize);
    if (n <= 0) break;
    if (!AppendBlock(buffer.data(), n)) return;
  }
  // A broken transfer is an error: the target file is left as it was.
  if (n < 0 && !Terminated()) return SyncError(Transfer.LastResponseInfo());
  SetGrabberStatus(TLaGrabberStatus::Received);
  if (ShouldGoOn()) SyncCompletion();
}

TLaUrlGrabberClassList& GetUrlGrabberClassList() {
  static TLaUrlGrabberClassList list;
  return list;
}
