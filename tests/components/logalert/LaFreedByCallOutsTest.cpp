// The URL grabbers call out as a download runs: its progress, its status
// and each step of the network, its completion, its error and the closing of
// its connection. A handler there may free the grabber or the form that owns
// it, and the program goes on without reading what was freed; or it may set
// its own event to another while it runs and read what it captured.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/logalert/LaUrlGrabbers.h"
#include "support/CallOutWalk.h"
#include "support/DeadlockGuard.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"

namespace {

using testing_support::CannedResponse;

// A form and a loopback server with a body, a missing page and a local
// file to fetch; a row that waits for itself ends the program saying so.
struct TGrabberScene : TFreeingForm {
  testing_support::DeadlockGuard Guard{"a grabber's call out"};
  testing_support::LoopbackHttpServer Server;
  testing_support::TempDir Dir;
  String Local = Dir.Write("local.dat", String(5000, 'l'));

  TGrabberScene() { Server.Answer("/a", CannedResponse(200, "OK", String(5000, 'a'))); }
};

using TCallOut = TCallOutOn<TGrabberScene>;
using THook = std::function<void(TLaCustomUrlGrabber& Grabber, TNotifyEvent Free)>;

// A grabber owned by the form fetching Path from the server ("file://": the
// local file), into a stream or a file; the download runs until the handler
// came, and is stopped then if it still runs, before the server goes.
TCallOut GrabberCallOut(const std::string& Name, const String& Path, TLaOutputMode Mode, THook Hook) {
  return {Name, [Path, Mode, Hook](TGrabberScene& S) {
            TLaCustomUrlGrabber* grabber = nullptr;
            if (Path.starts_with("file://")) {
              grabber = new TLaLocalFileUrlGrabber(S.Form.get());
              grabber->SetUrl("file://" + S.Local);
            } else {
              grabber = new TLaHttpUrlGrabber(S.Form.get());
              grabber->SetUrl(S.Server.Url(Path));
            }
            grabber->SetOutputMode(Mode);
            grabber->SetFileName(S.Dir.File("out.dat"));
            S.Show();
            return TCallOutSetUp{{{"the grabber", grabber}},
                                 [grabber, Hook](TNotifyEvent Free) { Hook(*grabber, std::move(Free)); },
                                 [&S, grabber] {
                                   const TLiveGuard alive(grabber);
                                   grabber->Start();
                                   testing_support::ProcessUntil([&S] { return S.Freed; }, 10000);
                                   if (alive) grabber->Stop();
                                 }};
          }};
}

void HookProgress(TLaCustomUrlGrabber& G, TNotifyEvent Free) {
  G.OnProgress = [Free](TObject* Sender, std::int64_t, std::int64_t, const String&, bool&) { Free(Sender); };
}

void HookDoneFile(TLaCustomUrlGrabber& G, TNotifyEvent Free) {
  G.OnDoneFile = [Free](TObject* Sender, const String&, std::int64_t, const String&) { Free(Sender); };
}

std::vector<TCallOut> CallOuts() {
  const auto stream = TLaOutputMode::omStream;
  const auto file = TLaOutputMode::omFile;
  std::vector<TCallOut> callOuts = {
      GrabberCallOut("a download's OnProgress", "/a", stream, HookProgress),
      GrabberCallOut("a download's OnDoneStream", "/a", stream,
                     [](TLaCustomUrlGrabber& G, TNotifyEvent Free) {
                       G.OnDoneStream = [Free](TObject* Sender, TStream*, std::int64_t, const String&) {
                         Free(Sender);
                       };
                     }),
      GrabberCallOut("a download's OnDoneFile", "/a", file, HookDoneFile),
      GrabberCallOut("a download's OnError", "/missing", stream,
                     [](TLaCustomUrlGrabber& G, TNotifyEvent Free) {
                       G.OnError = [Free](TObject* Sender, const String&) { Free(Sender); };
                     }),
      GrabberCallOut("a local file's OnProgress", "file://", file, HookProgress),
      GrabberCallOut("a local file's OnDoneFile", "file://", file, HookDoneFile),
  };
  using TEvent = TNotifyEvent TLaCustomUrlGrabber::*;
  const std::pair<const char*, TEvent> notices[] = {
      {"OnConnectionClosed", &TLaCustomUrlGrabber::OnConnectionClosed},
      {"OnStatusChange", &TLaCustomUrlGrabber::OnStatusChange},
      {"OnResolvingName", &TLaCustomUrlGrabber::OnResolvingName},
      {"OnNameResolved", &TLaCustomUrlGrabber::OnNameResolved},
      {"OnConnectingToServer", &TLaCustomUrlGrabber::OnConnectingToServer},
      {"OnConnectedToServer", &TLaCustomUrlGrabber::OnConnectedToServer},
      {"OnSendingRequest", &TLaCustomUrlGrabber::OnSendingRequest},
      {"OnRequestSent", &TLaCustomUrlGrabber::OnRequestSent},
      {"OnReceivingResponse", &TLaCustomUrlGrabber::OnReceivingResponse},
      {"OnResponseReceived", &TLaCustomUrlGrabber::OnResponseReceived},
      {"OnRequestComplete", &TLaCustomUrlGrabber::OnRequestComplete},
  };
  for (const auto& [name, event] : notices)
    callOuts.push_back(GrabberCallOut(std::string("a download's ") + name, "/a", stream,
                                      [event](TLaCustomUrlGrabber& G, TNotifyEvent Free) { G.*event = std::move(Free); }));
  return callOuts;
}

}  // namespace

TEST(LaFreedByCallOuts, AGrabbersHandlerMayFreeItOrTheFormOwningIt) { WalkCallOuts(CallOuts()); }

TEST(LaFreedByCallOuts, AGrabbersHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }
