#pragma once
// URL grabbers: components that download one URL on a worker thread into
// memory and then save it to a file or hand the stream to their owner. Every
// event reaches the owner on the GUI thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "components/logalert/LaComponentBase.h"
#include "components/logalert/LaUrlGrabberProperties.h"
#include "components/logalert/LaTypes.h"
#include "framework/core/Threads.h"

class TMemoryStream;
class TInternetTransfer;
class TLaCustomUrlGrabber;
class TLaCustomUrlGrabberThread;
class TLaCustomUrlGrabberDefaultProperties;

// A class of workers, as a class reference: makes the (suspended) worker of a
// grabber.
using TLaUrlGrabberThreadClass = TLaCustomUrlGrabberThread* (*)(TLaCustomUrlGrabber* Grabber);
template <class T>
TLaCustomUrlGrabberThread* CreateUrlGrabberThread(TLaCustomUrlGrabber* Grabber) {
  return new T(Grabber);
}

// A class of default-property sets: makes a set with the class's defaults.
using TLaUrlGrabberDefaultPropertiesClass = TLaCustomUrlGrabberDefaultProperties* (*)();
template <class T>
TLaCustomUrlGrabberDefaultProperties* CreateUrlGrabberDefaultProperties() {
  return new T();
}

// The most a grabber's download may bring unless told otherwise (256 MiB).
inline constexpr std::int64_t LaGrabberDefaultMaxDataSize = std::int64_t{256} << 20;

class EGrabberNotStopped : public Exception {
public:
  EGrabberNotStopped() : Exception("The grabber is not stopped, you cannot change its URL.") {}
};

using TLaProgressEvent = std::function<void(TObject* Sender, std::int64_t Position, std::int64_t TotalSize,
                                            const String& Url, bool& Continue)>;

// The parts of a URL: the scheme prefix is cut only where the URL starts with
// it. The port is the decimal number after the host's ":" (0 when that is no
// number); a connection uses its low 16 bits.
struct TLaUrlParts {
  String Host;
  String Path;
  String UserName;
  String Password;
  unsigned Port = 0;
};
TLaUrlParts SplitUrlWithPrefix(const String& Url, const String& Prefix);

enum class TLaGrabberStatus : int { Stopped = 0, Connecting = 1, Receiving = 2, Received = 3 };

// The worker: runs the transfer, reaching the grabber's events through
// Synchronize. A run keeps what it has read to itself (the data stream, the
// counts, its status), and what it sends for was read from the grabber when
// the run was made, so that a grabber may let a run go while it still runs:
// from then on the run fires no event and touches nothing of the grabber.
class TLaCustomUrlGrabberThread : public TThread {
public:
  // Made on the GUI thread, suspended: takes what the transfer needs from
  // the grabber now.
  explicit TLaCustomUrlGrabberThread(TLaCustomUrlGrabber* AGrabber);
  // Ends a transfer that is waiting for the network.
  void AbortTransfer();
  const String& ErrorText() const { return FErrorText; }
  int LastStatus() const { return FLastStatus; }
  TLaGrabberStatus Status() const { return static_cast<TLaGrabberStatus>(FStatus.load()); }
  std::int64_t TotalSize() const { return FTotalSize; }
  std::int64_t BytesRead() const { return FBytesRead; }
  // True once the grabber has let this run go.
  bool Released() const { return FGrabber == nullptr; }

protected:
  void Execute() override;
  virtual void Download() = 0;
  // The body has been saved to FileName (before OnDoneFile fires).
  virtual void FileSaved(const String& FileName);

  // The synchronised calls the transfers use.
  void SyncProgress();
  void SyncStatus(int Status);
  void SyncCompletion();
  void SyncError(const String& Text);

  // Runs one transfer: open, length, read loop, completion. The transfer
  // must have been made by the caller with this worker's status callback.
  void RunTransfer(TInternetTransfer& Transfer, std::int64_t BlockSize, bool ContinueChecksWithoutLength);
  // Appends a block to the body; false, with the error reported, when the
  // body would grow past the grabber's MaxDataSize.
  bool AppendBlock(const char* Data, std::int64_t Count);
  bool ShouldGoOn() const { return !Terminated() && FContinue; }
  void SetGrabberStatus(TLaGrabberStatus Value) { FStatus = static_cast<int>(Value); }
  // Makes the data stream and starts the counts of a new body; false, with
  // the error reported and no memory taken, when the size announced is past
  // the grabber's MaxDataSize.
  bool BeginData(std::int64_t TotalSize);
  TInternetTransfer* Watch(TInternetTransfer* Transfer);

  String FErrorText;
  std::atomic<int> FLastStatus{0};
  bool FContinue = true;

private:
  friend class TLaCustomUrlGrabber;
  // Runs Event with the grabber on the GUI thread and waits for it, unless
  // the grabber has let this run go.
  void Sync(const std::function<void(TLaCustomUrlGrabber& Grabber)>& Event);
  // GUI thread: the grabber lets the run go; its later calls reach nobody.
  void Release() { FGrabber = nullptr; }
  // GUI thread: one of this run's events is being handled now, so the run
  // cannot end before that handler has returned.
  bool InEvent() const { return FInEvent; }
  // GUI thread: OnConnectionClosed has been fired for this run.
  bool Closed() const { return FClosed; }

  std::atomic<TLaCustomUrlGrabber*> FGrabber;  // raw: both ways: the grabber lets go of its run before it goes
  bool FInEvent = false;
  bool FClosed = false;
  std::unique_ptr<TMemoryStream> FData;
  std::atomic<int> FStatus{static_cast<int>(TLaGrabberStatus::Connecting)};
  std::atomic<std::int64_t> FTotalSize{0};
  std::atomic<std::int64_t> FBytesRead{0};
  const std::int64_t FMaxDataSize;
  std::mutex FTransferLock;
  TInternetTransfer* FTransfer = nullptr;
};

class TLaCustomUrlGrabber : public TLaComponent, public TLaUrlGrabberSettings {
public:
  explicit TLaCustomUrlGrabber(TComponent* AOwner);
  // Freeing a grabber stops it as Stop does, its remaining events firing
  // while the whole grabber is still there (before its destructors run),
  // unless its owner at the run's start is being destroyed: the owner's
  // handlers would reach an owner half gone, so the run then ends without a
  // word. An event handler may free the grabber, also while it is being
  // freed (that second free is a wish already granted).
  ~TLaCustomUrlGrabber() override;

  // Class answers: what the grabber handles, how it names itself, its worker
  // and its default-property set (none here).
  virtual String UrlPrefix() const { return String(); }
  virtual String ProtocolName() const { return String(); }
  virtual bool AcceptsUrl(const String&) const { return false; }
  virtual TLaUrlParts SplitUrl(const String& Url) const { return SplitUrlWithPrefix(Url, UrlPrefix()); }
  virtual TLaUrlGrabberThreadClass WorkerThreadClass() const { return nullptr; }
  virtual TLaUrlGrabberDefaultPropertiesClass DefaultPropertiesClass() const { return nullptr; }

  // Stop, then a new run of the current settings (none when a handler of
  // the old run's last events freed the grabber; when one of them started
  // the next run, that run is the new one).
  virtual void Start();
  // Ends the run, which fires OnConnectionClosed (unless it had already
  // fired it) as its last event, before Stop returns. From outside the run's
  // events Stop waits until the worker has ended, its remaining events
  // firing meanwhile, except a completion: the download was cancelled, and
  // nothing of it is saved or handed over. From one of the run's own event handlers it does not
  // wait: the run fires nothing more of its own and its OnConnectionClosed
  // is fired by Stop; so a handler may stop the grabber, start it again (the
  // next download from a completion, a retry from OnError) or free it.
  virtual void Stop();

  const String& Url() const { return FUrl; }
  // Raises EGrabberNotStopped while a transfer runs; the handlers of the
  // completion and of an error run after it, with the status stopped, and may
  // set the URL of the next download. Credentials and port in the URL move
  // into their properties and leave the stored URL.
  virtual void SetUrl(const String& Value);

  // The most a download may bring: the body is held in memory until it is
  // whole, so a larger one (announced, or found while reading) ends the run
  // with OnError instead of its completion. Taken by the next Start.
  std::int64_t MaxDataSize() const { return FMaxDataSize; }
  void SetMaxDataSize(std::int64_t Value) { FMaxDataSize = Value; }

  TLaGrabberStatus Status() const { return Run() ? Run()->Status() : TLaGrabberStatus::Stopped; }
  // The counts of the current run, or of the last one once it has ended.
  std::int64_t TotalSize() const { return Run() ? Run()->TotalSize() : FTotalSize; }
  std::int64_t BytesRead() const { return Run() ? Run()->BytesRead() : FBytesRead; }

  TLaDoneFileEvent OnDoneFile;
  TLaDoneStreamEvent OnDoneStream;
  TLaErrorEvent OnError;
  TLaProgressEvent OnProgress;
  TNotifyEvent OnConnectionClosed, OnReceivingResponse, OnResponseReceived, OnConnectingToServer, OnResolvingName,
      OnRedirect, OnConnectedToServer, OnNameResolved, OnClosingConnection, OnRequestComplete, OnRequestSent,
      OnSendingRequest, OnStatusChange;

protected:
  friend class TLaCustomUrlGrabberThread;
  void BeforeDestruction() override;
  virtual void NotifyStatusChange(int Status);
  // After a handler of the running download's event: false when it stopped,
  // restarted or freed this grabber, so that the event's further handlers
  // are not called. Take it before the handler runs.
  class TRunWatch {
  public:
    explicit TRunWatch(const TLaCustomUrlGrabber& Grabber) : FRun(Grabber.RunInEvent()) {}
    bool RunGoesOn() const { return !FRun || !FRun->Released(); }

  private:
    const TLaCustomUrlGrabberThread* FRun;
  };

  void DoProgress(std::int64_t Position, std::int64_t TotalSize, bool& Continue);
  // Saves the body to FileName (omFile; a symbolic link there is replaced,
  // its target left alone) or hands it over (omStream).
  void DoCompletion(TLaCustomUrlGrabberThread& Run, TMemoryStream& Data);
  void DoError(const String& Text);
  void DoConnectionClosed();

private:
  // The run whose events reach the grabber: the current one, else the one
  // the innermost Stop is waiting for.
  const TLaCustomUrlGrabberThread* Run() const {
    return FWorker ? FWorker.get() : FWaitedFor.empty() ? nullptr : FWaitedFor.back();
  }
  // The run whose event is being handled now, if any.
  const TLaCustomUrlGrabberThread* RunInEvent() const;
  // Ends the runs for Stop (Freeing false) or for freeing the grabber.
  void EndRuns(bool Freeing);
  // Lets go the runs Stops wait for that are handling an event now (All:
  // every one, as the grabber goes); answers whether one still owes
  // OnConnectionClosed.
  bool LetGoWaitedRuns(bool All);
  // The current run ends and the grabber waits for it, serving its events
  // meanwhile (Silently: the run reaches nobody any more); they may stop,
  // start or free the grabber.
  void WaitForRunEnd(bool Silently);
  // The run, which is handling one of its events now or is to reach nobody
  // any more, lets go of the grabber; answers whether it still owes
  // OnConnectionClosed.
  bool LetGo(TLaCustomUrlGrabberThread& Run);
  void KeepCounts(const TLaCustomUrlGrabberThread& Run);

  // Every run the grabber has not let go: the current one, and those Stops
  // wait for (each owned by its Stop, the innermost last).
  std::unique_ptr<TLaCustomUrlGrabberThread> FWorker;
  std::vector<TLaCustomUrlGrabberThread*> FWaitedFor;
  bool FFreeing = false;
  // The owner when the run started, whose handlers its events reach: once
  // that owner is being destroyed, they must not.
  TLiveGuard FOwnerLife{nullptr};
  bool FOwned = false;
  std::int64_t FMaxDataSize = LaGrabberDefaultMaxDataSize;
  std::int64_t FTotalSize = 0;
  std::int64_t FBytesRead = 0;
  String FUrl;
};

// What the process knows of a grabber class: its class answers and how to
// make one.
struct TLaUrlGrabberClass {
  String ProtocolName;
  String UrlPrefix;
  std::function<bool(const String& Url)> AcceptsUrl;
  TLaUrlGrabberThreadClass WorkerThreadClass = nullptr;
  TLaUrlGrabberDefaultPropertiesClass DefaultPropertiesClass = nullptr;
  std::function<TLaCustomUrlGrabber*(TComponent* Owner)> Create;
};

class TLaUrlGrabberClassList {
public:
  void Add(TLaUrlGrabberClass GrabberClass) { FClasses.Add(std::move(GrabberClass)); }
  int Count() const { return FClasses.Count(); }
  const TLaUrlGrabberClass& Items(int Index) const { return FClasses.Items(Index); }

private:
  TList<TLaUrlGrabberClass> FClasses;
};

// The process-wide list, made on first use.
TLaUrlGrabberClassList& GetUrlGrabberClassList();
