#pragma once
// URL grabbers: components that download one URL on a worker thread into
// memory and then save it to a file or hand the stream to their owner. Every
// event reaches the owner on the GUI thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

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
// Synchronize.
class TLaCustomUrlGrabberThread : public TThread {
public:
  explicit TLaCustomUrlGrabberThread(TLaCustomUrlGrabber* AGrabber);
  // Ends a transfer that is waiting for the network.
  void AbortTransfer();
  const String& ErrorText() const { return FErrorText; }
  int LastStatus() const { return FLastStatus; }

protected:
  void Execute() override;
  virtual void Download() = 0;

  // The synchronised calls the transfers use.
  void SyncProgress();
  void SyncStatus(int Status);
  void SyncCompletion();
  void SyncError(const String& Text);

  // Runs one transfer: open, length, read loop, completion. The transfer
  // must have been made by the caller with this worker's status callback.
  void RunTransfer(TInternetTransfer& Transfer, std::int64_t BlockSize, bool ContinueChecksWithoutLength);
  void AppendBlock(const char* Data, std::int64_t Count);
  bool ShouldGoOn() const { return !Terminated() && FContinue; }
  void SetGrabberStatus(TLaGrabberStatus Value);
  // Makes the data stream and starts the counts of a new body.
  void BeginData(std::int64_t TotalSize);
  TInternetTransfer* Watch(TInternetTransfer* Transfer);

  TLaCustomUrlGrabber* FGrabber;
  String FErrorText;
  std::atomic<int> FLastStatus{0};
  bool FContinue = true;

private:
  std::mutex FTransferLock;
  TInternetTransfer* FTransfer = nullptr;
};

class TLaCustomUrlGrabber : public TLaComponent, public TLaUrlGrabberSettings {
public:
  explicit TLaCustomUrlGrabber(TComponent* AOwner);
  ~TLaCustomUrlGrabber() override;

  // Class answers: what the grabber handles, how it names itself, its worker
  // and its default-property set (none here).
  virtual String UrlPrefix() const { return String(); }
  virtual String ProtocolName() const { return String(); }
  virtual bool AcceptsUrl(const String&) const { return false; }
  virtual TLaUrlParts SplitUrl(const String& Url) const { return SplitUrlWithPrefix(Url, UrlPrefix()); }
  virtual TLaUrlGrabberThreadClass WorkerThreadClass() const { return nullptr; }
  virtual TLaUrlGrabberDefaultPropertiesClass DefaultPropertiesClass() const { return nullptr; }

  virtual void Start();
  virtual void Stop();

  const String& Url() const { return FUrl; }
  // Raises EGrabberNotStopped while a transfer runs; credentials and port in
  // the URL move into their properties and leave the stored URL.
  virtual void SetUrl(const String& Value);

  TLaGrabberStatus Status() const { return static_cast<TLaGrabberStatus>(FStatus.load()); }
  std::int64_t TotalSize() const { return FTotalSize; }
  std::int64_t BytesRead() const { return FBytesRead; }

  TLaDoneFileEvent OnDoneFile;
  TLaDoneStreamEvent OnDoneStream;
  TLaErrorEvent OnError;
  TLaProgressEvent OnProgress;
  TNotifyEvent OnConnectionClosed, OnReceivingResponse, OnResponseReceived, OnConnectingToServer, OnResolvingName,
      OnRedirect, OnConnectedToServer, OnNameResolved, OnClosingConnection, OnRequestComplete, OnRequestSent,
      OnSendingRequest, OnStatusChange;

protected:
  friend class TLaCustomUrlGrabberThread;
  virtual void NotifyStatusChange(int Status);
  void Fire(const TNotifyEvent& Event);
  void SetStatus(TLaGrabberStatus Value) { FStatus = static_cast<int>(Value); }

  void DoProgress(bool& Continue);
  void DoCompletion();
  void DoError(const String& Text);
  void DoConnectionClosed();

  std::unique_ptr<TMemoryStream> FData;
  std::atomic<std::int64_t> FTotalSize{0};
  std::atomic<std::int64_t> FBytesRead{0};

private:
  std::unique_ptr<TLaCustomUrlGrabberThread> FWorker;
  std::atomic<int> FStatus{0};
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
