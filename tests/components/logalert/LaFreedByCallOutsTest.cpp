// The URL grabbers (over HTTP, FTP and from a local file) call out as a
// download runs: its progress, its status and each step of the network, its
// completion, its error and the closing of its connection. A handler there
// may free the grabber or the form that owns it, and the program goes on
// without reading what was freed; or it may set its own event to another,
// or clear it, while it runs and read what it captured.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/logalert/LaUrlGrabbers.h"
#include "support/CallOutWalk.h"
#include "support/DeadlockGuard.h"
#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"

namespace {

using testing_support::CannedResponse;

// A form, loopback HTTP and FTP servers each with a body and a missing
// file (and, over HTTP, a path sent on to the body), and a local file to
// fetch; a row that waits for itself ends the program saying so.
struct TGrabberScene : TFreeingForm {
  testing_support::DeadlockGuard Guard{"a grabber's call out"};
  testing_support::LoopbackHttpServer Server;
  testing_support::LoopbackFtpServer Ftp;
  testing_support::TempDir Dir;
  String Local = Dir.Write("local.dat", String(5000, 'l'));

  TGrabberScene() {
    Server.Answer("/a", CannedResponse(200, "OK", String(5000, 'a')));
    CannedResponse moved(302, "Found", "");
    moved.extraHeaders = {"Location: " + Server.Url("/a")};
    Server.Answer("/moved", moved);
    Ftp.AddFile("/a", std::string(5000, 'f'));
  }
};

using TCallOut = TCallOutOn<TGrabberScene>;
using THook = std::function<void(TLaCustomUrlGrabber& Grabber, TNotifyEvent Free)>;

// A grabber owned by the form fetching Path from the HTTP server ("ftp:"
// and the path: from the FTP server; "file://": the local file), into a
// stream or a file; the download runs until the handler came, and is
// stopped then if it still runs, before the servers go.
TCallOut GrabberCallOut(const std::string& Name, const String& Path, TLaOutputMode Mode, THook Hook) {
  return {Name, [Path, Mode, Hook](TGrabberScene& S) {
            TLaCustomUrlGrabber* grabber = nullptr;
            if (Path.starts_with("file://")) {
              grabber = new TLaLocalFileUrlGrabber(S.Form.get());
              grabber->SetUrl("file://" + S.Local);
            } else if (Path.starts_with("ftp:")) {
              grabber = new TLaFtpUrlGrabber(S.Form.get());
              grabber->SetUrl("ftp://127.0.0.1:" + std::to_string(S.Ftp.Port()) + Path.substr(4));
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

void HookProgress(TLaCustomUrlGrabber& G, TNotifyEvent Free) { Relay(G.OnProgress, std::move(Free)); }

void HookDoneFile(TLaCustomUrlGrabber& G, TNotifyEvent Free) { Relay(G.OnDoneFile, std::move(Free)); }

void HookDoneStream(TLaCustomUrlGrabber& G, TNotifyEvent Free) { Relay(G.OnDoneStream, std::move(Free)); }

void HookError(TLaCustomUrlGrabber& G, TNotifyEvent Free) { Relay(G.OnError, std::move(Free)); }

std::vector<TCallOut> CallOuts() {
  const auto stream = TLaOutputMode::omStream;
  const auto file = TLaOutputMode::omFile;
  std::vector<TCallOut> callOuts = {
      GrabberCallOut("a download's OnProgress", "/a", stream, HookProgress),
      GrabberCallOut("a download's OnDoneStream", "/a", stream, HookDoneStream),
      GrabberCallOut("a download's OnDoneFile", "/a", file, HookDoneFile),
      GrabberCallOut("a download's OnError", "/missing", stream, HookError),
      GrabberCallOut("a local file's OnProgress", "file://", file, HookProgress),
      GrabberCallOut("a local file's OnDoneFile", "file://", file, HookDoneFile),
      GrabberCallOut("an FTP download's OnProgress", "ftp:/a", stream, HookProgress),
      GrabberCallOut("an FTP download's OnDoneStream", "ftp:/a", stream, HookDoneStream),
      GrabberCallOut("an FTP download's OnDoneFile", "ftp:/a", file, HookDoneFile),
      GrabberCallOut("an FTP download's OnError", "ftp:/missing", stream, HookError),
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
    for (const auto& [download, path] : {std::pair{"a download's ", "/a"}, std::pair{"an FTP download's ", "ftp:/a"}}) {
      // An FTP server's replies come as the transfer goes, never as one
      // response received.
      if (event == &TLaCustomUrlGrabber::OnResponseReceived && String(path).starts_with("ftp:")) continue;
      callOuts.push_back(GrabberCallOut(download + std::string(name), path, stream,
                                        [event](TLaCustomUrlGrabber& G, TNotifyEvent Free) {
                                          G.*event = std::move(Free);
                                        }));
    }
  // Only a server over HTTP sends the download elsewhere.
  callOuts.push_back(GrabberCallOut("a redirected download's OnRedirect", "/moved", stream,
                                    [](TLaCustomUrlGrabber& G, TNotifyEvent Free) { G.OnRedirect = std::move(Free); }));
  return callOuts;
}

}  // namespace

TEST(LaFreedByCallOuts, AGrabbersHandlerMayFreeItOrTheFormOwningIt) { WalkCallOuts(CallOuts()); }

TEST(LaFreedByCallOuts, AGrabbersHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }

TEST(LaFreedByCallOuts, AGrabbersHandlerMayClearItselfWhileItRuns) { WalkClearingCallOuts(CallOuts()); }
