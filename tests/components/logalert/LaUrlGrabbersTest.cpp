#include "components/logalert/LaUrlGrabbers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "framework/core/EventLoop.h"
#include "framework/core/Streams.h"
#include "framework/core/Threads.h"
#include "support/DeadlockGuard.h"
#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessUntil.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UnopenableFile.h"

using testing_support::CannedResponse;
using testing_support::LoopbackHttpServer;
using testing_support::TempDir;

namespace {

// Serves the event loop until the grabber's run has closed (or a generous
// bound passes, so that a fault fails the test instead of hanging it).
void WaitForClose(bool& closed) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!closed && std::chrono::steady_clock::now() < deadline) EventLoop::ProcessMessages();
  ASSERT_TRUE(closed);
}

struct Recorder {
  std::vector<String> events;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  bool closed = false;
  int closes = 0;
  bool stopAfterFirstBlock = false;

  void Attach(TLaCustomUrlGrabber& grabber) {
    grabber.OnProgress = [this](TObject*, std::int64_t position, std::int64_t total, const String&, bool& go) {
      progress.emplace_back(position, total);
      if (stopAfterFirstBlock && position > 0) go = false;
    };
    grabber.OnDoneFile = [this](TObject*, const String& name, std::int64_t size, const String&) {
      events.push_back("done " + name + " " + std::to_string(size));
    };
    grabber.OnDoneStream = [this](TObject*, TStream* stream, std::int64_t size, const String&) {
      events.push_back("stream " + stream->ReadString(size));
    };
    grabber.OnError = [this](TObject*, const String& message) { events.push_back("error " + message); };
    grabber.OnConnectionClosed = [this](TObject*) {
      events.push_back("closed");
      closed = true;
      ++closes;
    };
  }

  // The positions reported once data flowed, each only once, every report
  // checked for the expected total.
  std::vector<std::int64_t> BlockEnds(std::int64_t total) const {
    std::vector<std::int64_t> ends;
    for (const auto& [position, reportedTotal] : progress) {
      if (position == 0) continue;
      if (ends.empty() || ends.back() != position) ends.push_back(position);
      EXPECT_EQ(reportedTotal, total) << "at " << position;
    }
    return ends;
  }
};

}  // namespace

TEST(LaUrlGrabbers, UrlSplittingAndStoredForm) {
  struct Case {
    String url, host, path, user, password;
    unsigned port;
  } cases[] = {
      {"http://bob:secret@example.org:8080/dir/file.exe", "example.org", "dir/file.exe", "bob", "secret", 8080},
      {"http://example.org", "example.org", "", "", "", 0},
      {"HTTP://Example.org/a", "Example.org", "a", "", "", 0},
      {"example.org:nan/a", "example.org", "a", "", "", 0},
      // A port is a decimal number, kept whole; a connection takes its low 16 bits.
      {"example.org:70000/a", "example.org", "a", "", "", 70000},
      {"example.org:$50/a", "example.org", "a", "", "", 0},
      {"example.org:0x50/a", "example.org", "a", "", "", 0},
      // The scheme is cut only at the start, not wherever its text occurs.
      {"www.example.org/redirect?to=http://other/", "www.example.org", "redirect?to=http://other/", "", "", 0},
      {"http://", "", "", "", "", 0},
  };
  for (const Case& c : cases) {
    const TLaUrlParts parts = SplitUrlWithPrefix(c.url, "http://");
    EXPECT_EQ(parts.Host, c.host) << c.url;
    EXPECT_EQ(parts.Path, c.path) << c.url;
    EXPECT_EQ(parts.UserName, c.user) << c.url;
    EXPECT_EQ(parts.Password, c.password) << c.url;
    EXPECT_EQ(parts.Port, c.port) << c.url;
  }

  TLaHttpUrlGrabber grabber(nullptr);
  grabber.SetPort(99);
  grabber.SetUrl("http://bob:secret@example.org:8080/dir/file.exe");
  EXPECT_EQ(grabber.Url(), "http://example.org/dir/file.exe");
  EXPECT_EQ(grabber.UserName(), "bob");
  EXPECT_EQ(grabber.Password(), "secret");
  EXPECT_EQ(grabber.Port(), 8080u);
  grabber.SetUrl("http://example.org:nan");
  EXPECT_EQ(grabber.Url(), "http://example.org/");
  EXPECT_EQ(grabber.Port(), 8080u);
  grabber.SetUrl("http://");
  EXPECT_EQ(grabber.Url(), "http://");
}

TEST(LaUrlGrabbers, HttpDownloadToFileWithProgress) {
  LoopbackHttpServer server;
  TempDir dir;
  const String body(3000, 'v');
  server.Answer("/getfile.php?f_id=7", CannedResponse(200, "OK", body));
  Recorder recorder;
  TLaHttpUrlGrabber grabber(nullptr);
  grabber.SetAgent("rFactor Vornaxis/1.0.0.0");
  grabber.SetFileName(dir.File("rFVornaxis-1.1.exe"));
  grabber.SetUrl(server.Url("/getfile.php?f_id=7"));
  EXPECT_EQ(grabber.Port(), static_cast<unsigned>(server.Port()));
  recorder.Attach(grabber);
  grabber.Start();
  EXPECT_THROW(grabber.SetUrl("http://elsewhere/"), EGrabberNotStopped);
  WaitForClose(recorder.closed);

  EXPECT_EQ(recorder.events, (std::vector<String>{"done " + dir.File("rFVornaxis-1.1.exe") + " 3000", "closed"}));
  EXPECT_EQ(dir.Read("rFVornaxis-1.1.exe"), body);
  // One progress per 1025-byte block, each with the announced size.
  EXPECT_EQ(recorder.BlockEnds(3000), (std::vector<std::int64_t>{1025, 2050, 3000}));
  const String head = server.Requests().at(0);
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET /getfile.php?f_id=7 HTTP/1.0");
  EXPECT_NE(head.find("User-Agent: rFactor Vornaxis/1.0.0.0"), String::npos);
  EXPECT_EQ(grabber.Status(), TLaGrabberStatus::Stopped);
}

// Every grabber saves its download as a new file of its name: a symbolic
// link standing there is replaced by the file, and what it points at keeps
// its bytes.
TEST(LaUrlGrabbers, ADownloadReplacesALinkAtItsFileNameAndLeavesItsTargetAlone) {
  LoopbackHttpServer http;
  http.Answer("/get", CannedResponse(200, "OK", "http body"));
  testing_support::LoopbackFtpServer ftp;
  ftp.AddFile("/get", "ftp body");
  TempDir dir;
  const String local = dir.Write("local.dat", "local body");
  const String victim = dir.Write("victim.txt", "victim");
  TLaHttpUrlGrabber httpGrabber(nullptr);
  httpGrabber.SetUrl(http.Url("/get"));
  TLaFtpUrlGrabber ftpGrabber(nullptr);
  ftpGrabber.SetUrl("ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/get");
  TLaLocalFileUrlGrabber localGrabber(nullptr);
  localGrabber.SetUrl("file://" + local);
  const std::pair<TLaCustomUrlGrabber*, String> grabbers[] = {
      {&httpGrabber, "http body"}, {&ftpGrabber, "ftp body"}, {&localGrabber, "local body"}};
  for (const auto& [grabber, body] : grabbers) {
    const String saved = dir.File("saved.exe");
    ::unlink(saved.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), saved.c_str()), 0);
    Recorder recorder;
    grabber->SetFileName(saved);
    recorder.Attach(*grabber);
    grabber->Start();
    WaitForClose(recorder.closed);
    EXPECT_EQ(recorder.events.front(), "done " + saved + " " + std::to_string(body.size())) << body;
    EXPECT_FALSE(std::filesystem::is_symlink(saved.c_str())) << body;
    EXPECT_EQ(dir.Read("saved.exe"), body);
    EXPECT_EQ(dir.Read("victim.txt"), "victim") << body;
  }
}

TEST(LaUrlGrabbers, StreamOutputAndUnannouncedLength) {
  LoopbackHttpServer server;
  CannedResponse noLength(200, "OK", "1.2.3,4096");
  noLength.sendContentLength = false;
  server.Answer("/v", noLength);
  Recorder recorder;
  TLaHttpUrlGrabber grabber(nullptr);
  grabber.SetOutputMode(TLaOutputMode::omStream);
  grabber.SetUrl(server.Url("/v"));
  recorder.Attach(grabber);
  grabber.Start();
  WaitForClose(recorder.closed);
  EXPECT_EQ(recorder.events, (std::vector<String>{"stream 1.2.3,4096", "closed"}));
  EXPECT_EQ(recorder.BlockEnds(0), (std::vector<std::int64_t>{10}));  // no size announced: a total of 0
}

TEST(LaUrlGrabbers, FailuresReportAnErrorAndLeaveTheTargetAlone) {
  LoopbackHttpServer server;
  TempDir dir;
  dir.Write("target.exe", "previous download");
  server.Answer("/big", CannedResponse(200, "OK", String(5000, 'b')));
  CannedResponse moved(302, "Found", "the redirect's own page");  // and no Location
  server.Answer("/moved", moved);
  for (const auto& [path, length] : {std::pair<String, String>{"/length-abc", "abc"}, {"/length-negative", "-5"},
                                     {"/length-plus", "+5"}}) {
    CannedResponse damaged(200, "OK", "12345");
    damaged.sendContentLength = false;
    damaged.extraHeaders = {"Content-Length: " + length};
    server.Answer(path, damaged);
  }
  struct Case {
    String url;
    bool stopAfterFirstBlock;
    String firstEvent;
  } cases[] = {
      {server.Url("/missing"), false, "error HTTP/1.0 404 Not Found"},
      {"http://127.0.0.1:1/nothing", false, "error"},
      {server.Url("/big"), true, "closed"},  // Continue turned off: no completion
      {server.Url("/moved"), false, "error The server redirected without naming a target (HTTP/1.0 302 Found)."},
      {server.Url("/length-abc"), false, "error The server's reply has an invalid Content-Length."},
      {server.Url("/length-negative"), false, "error The server's reply has an invalid Content-Length."},
      {server.Url("/length-plus"), false, "error The server's reply has an invalid Content-Length."},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    TLaHttpUrlGrabber grabber(nullptr);
    grabber.SetFileName(dir.File("target.exe"));
    grabber.SetUrl(c.url);
    recorder.stopAfterFirstBlock = c.stopAfterFirstBlock;
    recorder.Attach(grabber);
    grabber.Start();
    WaitForClose(recorder.closed);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front().substr(0, c.firstEvent.size()), c.firstEvent) << c.url;
    EXPECT_EQ(recorder.events.size(), c.firstEvent == "closed" ? 1u : 2u) << c.url;
    EXPECT_EQ(recorder.events.back(), "closed");
    EXPECT_EQ(dir.Read("target.exe"), "previous download") << c.url;
  }
}

// A failing handler ends the transfer without a word; a body that cannot be
// saved (no such folder, a folder in the file's place) is an error event
// saying why, never a completion.
TEST(LaUrlGrabbers, AFailingHandlerEndsTheTransferSilentlyAndAFailedSaveSaysWhy) {
  LoopbackHttpServer server;
  TempDir dir;
  server.Answer("/f", CannedResponse(200, "OK", "data"));
  std::filesystem::create_directory(dir.File("taken"));
  const struct {
    const char* What;
    String Target;
    bool FailingHandler;
    std::vector<String> Events;
  } cases[] = {
      {"failing handler", dir.File("f"), true, {"closed"}},
      {"no folder", dir.File("no/such/folder/f"), false,
       {"error Cannot create file \"" + dir.File("no/such/folder/f") + "\". No such file or directory", "closed"}},
      {"a folder in its place", dir.File("taken"), false,
       {"error Cannot create file \"" + dir.File("taken") + "\". Is a directory", "closed"}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    TLaHttpUrlGrabber grabber(nullptr);
    grabber.SetFileName(c.Target);
    grabber.SetUrl(server.Url("/f"));
    recorder.Attach(grabber);
    if (c.FailingHandler)
      grabber.OnProgress = [](TObject*, std::int64_t, std::int64_t, const String&, bool&) {
        throw EAbort("handler failed");
      };
    grabber.Start();
    WaitForClose(recorder.closed);
    EXPECT_EQ(recorder.events, c.Events) << c.What;
    EXPECT_FALSE(dir.Exists("f")) << c.What;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken"))) << c.What;
  }
}

TEST(LaUrlGrabbers, StatusEventsFollowTheNetwork) {
  LoopbackHttpServer server;
  server.Answer("/s", CannedResponse(200, "OK", "status"));
  for (const bool reachable : {true, false}) {
    Recorder recorder;
    TLaHttpUrlGrabber grabber(nullptr);
    grabber.SetOutputMode(TLaOutputMode::omStream);
    grabber.SetUrl(reachable ? server.Url("/s") : "http://127.0.0.1:1/s");
    recorder.Attach(grabber);
    std::vector<String> statuses;
    auto note = [&](const char* name) { return [&statuses, name](TObject*) { statuses.push_back(name); }; };
    grabber.OnResolvingName = note("resolving");
    grabber.OnNameResolved = note("resolved");
    grabber.OnConnectingToServer = note("connecting");
    grabber.OnConnectedToServer = note("connected");
    grabber.OnSendingRequest = note("sending");
    grabber.OnRequestSent = note("sent");
    grabber.OnReceivingResponse = note("receiving");
    grabber.OnResponseReceived = note("received");
    grabber.OnRequestComplete = note("complete");
    grabber.Start();
    WaitForClose(recorder.closed);
    const std::vector<String> expected =
        reachable ? std::vector<String>{"resolving", "resolved", "connecting", "connected", "sending",
                                        "sent", "receiving", "received", "complete"}
                  : std::vector<String>{"resolving", "resolved", "connecting"};
    EXPECT_EQ(statuses, expected) << reachable;
  }
}

TEST(LaUrlGrabbers, APortBeyondSixteenBitsConnectsWithItsLowBits) {
  LoopbackHttpServer server;
  server.Answer("/p", CannedResponse(200, "OK", "port"));
  Recorder recorder;
  TLaHttpUrlGrabber grabber(nullptr);
  grabber.SetOutputMode(TLaOutputMode::omStream);
  grabber.SetUrl("http://127.0.0.1:" + std::to_string(server.Port() + 65536) + "/p");
  EXPECT_EQ(grabber.Port(), static_cast<unsigned>(server.Port() + 65536));
  recorder.Attach(grabber);
  grabber.Start();
  WaitForClose(recorder.closed);
  EXPECT_EQ(recorder.events, (std::vector<String>{"stream port", "closed"}));
}

TEST(LaUrlGrabbers, StopEndsAStalledTransferWithoutCompletion) {
  LoopbackHttpServer server;
  CannedResponse stalled(200, "OK", String(8000, 's'));
  stalled.stallAfter = 2000;
  server.Answer("/stall", stalled);
  Recorder recorder;
  TLaHttpUrlGrabber grabber(nullptr);
  grabber.SetOutputMode(TLaOutputMode::omStream);
  grabber.SetUrl(server.Url("/stall"));
  recorder.Attach(grabber);
  grabber.Start();
  while (grabber.BytesRead() < 2000) EventLoop::ProcessMessages();
  grabber.Stop();
  grabber.Stop();
  EXPECT_EQ(recorder.events, (std::vector<String>{"closed"}));
  server.Release();
}

TEST(LaUrlGrabbers, LocalFileCopyKeepsAttributesAndReportsMissingFiles) {
  TempDir dir;
  const String source = dir.Write("src/readonly.dat", String(2500, 'r'));
  chmod(source.c_str(), 0444);
  Recorder recorder, missing;
  TLaLocalFileUrlGrabber grabber(nullptr);
  EXPECT_TRUE(grabber.AcceptsUrl("file:///x"));
  EXPECT_TRUE(grabber.AcceptsUrl(source));
  EXPECT_FALSE(grabber.AcceptsUrl("http://x"));
  grabber.SetFileName(dir.File("copy.dat"));
  grabber.SetUrl("file://" + source);
  EXPECT_EQ(grabber.Url(), "file://" + source);
  recorder.Attach(grabber);
  grabber.Start();
  WaitForClose(recorder.closed);
  EXPECT_EQ(recorder.events.front(), "done " + dir.File("copy.dat") + " 2500");
  EXPECT_EQ(dir.Read("copy.dat"), String(2500, 'r'));
  struct stat info {};
  stat(dir.File("copy.dat").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0222, 0u);

  grabber.SetUrl("file://" + dir.File("gone.dat"));
  missing.Attach(grabber);
  grabber.Start();
  WaitForClose(missing.closed);
  EXPECT_EQ(missing.events,
            (std::vector<String>{"error File \"" + dir.File("gone.dat") + "\" not found", "closed"}));
}

// A pipe without a writer would hold the worker in its open, and Stop with
// it; a device would be read without end. Only regular files are read.
TEST(LaUrlGrabbers, ALocalUrlNamingNoRegularFileIsRefused) {
  TempDir dir;
  const String pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const String socket = dir.File("socket.dat");
  ASSERT_TRUE(testing_support::MakeUnopenableFile(socket));
  const String link = dir.File("zero-link");
  ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
  for (const String& path : {pipe, String("/dev/zero"), socket, link}) {
    testing_support::DeadlockGuard guard(path);
    for (const bool stopAtOnce : {false, true}) {
      Recorder recorder;
      TLaLocalFileUrlGrabber grabber(nullptr);
      grabber.SetFileName(dir.File("copy.dat"));
      grabber.SetUrl("file://" + path);
      recorder.Attach(grabber);
      grabber.Start();
      if (stopAtOnce) {
        grabber.Stop();
        EXPECT_TRUE(recorder.closed) << path;
        continue;
      }
      WaitForClose(recorder.closed);
      EXPECT_EQ(recorder.events, (std::vector<String>{"error File \"" + path + "\" is not a regular file", "closed"}));
    }
  }
  EXPECT_FALSE(dir.Exists("copy.dat"));
}

namespace {

enum class GrabberEvent { Progress, StatusChange, DoneFile, DoneStream, Error, ConnectionClosed };

// Runs Action (once) from the grabber's handler of Event, after the
// recorder has seen the event; the action may stop, start or free the grabber.
void OnEvent(TLaCustomUrlGrabber& Grabber, GrabberEvent Event, std::function<void()> Action) {
  auto once = std::make_shared<std::function<void()>>(std::move(Action));
  auto act = [once] {
    if (!*once) return;
    const auto action = std::move(*once);
    *once = nullptr;
    action();
  };
  switch (Event) {
    case GrabberEvent::Progress:
      Grabber.OnProgress = [act, record = Grabber.OnProgress](TObject* sender, std::int64_t position,
                                                              std::int64_t total, const String& url, bool& go) {
        record(sender, position, total, url, go);
        if (position > 0) act();  // in the middle of the body
      };
      return;
    case GrabberEvent::StatusChange:
      Grabber.OnStatusChange = [act](TObject*) { act(); };
      return;
    case GrabberEvent::DoneFile:
      Grabber.OnDoneFile = [act, record = Grabber.OnDoneFile](TObject* sender, const String& name,
                                                              std::int64_t size, const String& url) {
        record(sender, name, size, url);
        act();
      };
      return;
    case GrabberEvent::DoneStream:
      Grabber.OnDoneStream = [act, record = Grabber.OnDoneStream](TObject* sender, TStream* stream,
                                                                  std::int64_t size, const String& url) {
        record(sender, stream, size, url);
        act();
      };
      return;
    case GrabberEvent::Error:
      Grabber.OnError = [act, record = Grabber.OnError](TObject* sender, const String& message) {
        record(sender, message);
        act();
      };
      return;
    case GrabberEvent::ConnectionClosed:
      Grabber.OnConnectionClosed = [act, record = Grabber.OnConnectionClosed](TObject* sender) {
        record(sender);
        act();
      };
      return;
  }
}

// A loopback server with a few bodies and a local file, for the tests of
// handlers that stop, restart or free their grabber.
struct HandlerFixture {
  LoopbackHttpServer server;
  TempDir dir;
  String local = dir.Write("local.dat", String(5000, 'l'));

  HandlerFixture() {
    server.Answer("/a", CannedResponse(200, "OK", String(5000, 'a')));
    server.Answer("/b", CannedResponse(200, "OK", "b"));
    CannedResponse noLength(200, "OK", String(5000, 'u'));
    noLength.sendContentLength = false;
    server.Answer("/unknown", noLength);
  }
  std::unique_ptr<TLaCustomUrlGrabber> Make(const String& Url, TLaOutputMode Mode = TLaOutputMode::omStream) {
    std::unique_ptr<TLaCustomUrlGrabber> grabber;
    if (StartsText("file://", Url))
      grabber = std::make_unique<TLaLocalFileUrlGrabber>(nullptr);
    else
      grabber = std::make_unique<TLaHttpUrlGrabber>(nullptr);
    grabber->SetOutputMode(Mode);
    grabber->SetFileName(dir.File("out.dat"));
    grabber->SetUrl(Url);
    return grabber;
  }
};

bool Claims(const std::vector<String>& events, const char* what) {
  return std::any_of(events.begin(), events.end(), [what](const String& e) { return e.starts_with(what); });
}

}  // namespace

// Stop from one of the grabber's own handlers returns at once; the run ends
// there with OnConnectionClosed, fired before Stop returns, and fires nothing
// more; the grabber is ready for the next Start.
TEST(LaUrlGrabbers, AHandlerThatStopsItsGrabberEndsTheRunAtOnceAndClosesIt) {
  HandlerFixture f;
  struct Case {
    String url;
    GrabberEvent event;
    std::vector<String> events;
  } cases[] = {
      {f.server.Url("/a"), GrabberEvent::Progress, {"closed"}},
      {f.server.Url("/unknown"), GrabberEvent::Progress, {"closed"}},  // a length the read loop does not stop at
      {f.server.Url("/a"), GrabberEvent::StatusChange, {"closed"}},
      {"file://" + f.local, GrabberEvent::Progress, {"closed"}},
      {f.server.Url("/b"), GrabberEvent::DoneStream, {"stream b", "closed"}},
      {f.server.Url("/missing"), GrabberEvent::Error, {"error HTTP/1.0 404 Not Found", "closed"}},
  };
  for (const Case& c : cases) {
    testing_support::DeadlockGuard guard(c.url);
    const auto grabber = f.Make(c.url);
    Recorder recorder;
    recorder.Attach(*grabber);
    bool resolving = false;
    grabber->OnResolvingName = [&](TObject*) { resolving = true; };
    bool stopped = false;
    OnEvent(*grabber, c.event, [&] {
      grabber->Stop();
      EXPECT_EQ(grabber->Status(), TLaGrabberStatus::Stopped);
      EXPECT_TRUE(recorder.closed) << c.url << ": closed within Stop";
      stopped = true;
    });
    grabber->Start();
    ASSERT_TRUE(testing_support::ProcessUntil([&] { return stopped; })) << c.url;
    testing_support::ProcessFor(200);
    EXPECT_EQ(recorder.events, c.events) << c.url;
    // A status change stopped before the event of its status came.
    EXPECT_FALSE(c.event == GrabberEvent::StatusChange && resolving);

    recorder.events.clear();
    recorder.closed = false;
    if (c.event == GrabberEvent::Error) grabber->SetUrl(f.server.Url("/b"));
    grabber->Start();
    WaitForClose(recorder.closed);
    ASSERT_EQ(recorder.events.size(), 2u) << c.url;
    EXPECT_TRUE(recorder.events[0].starts_with("stream ")) << c.url;
  }
}

// The next download may start from a completion (the same again, or from
// another URL set there, with or without Stop first), and a retry from
// OnError.
TEST(LaUrlGrabbers, ACompletionOrErrorHandlerMayStartTheNextDownload) {
  HandlerFixture f;
  enum class Next { Again, StopThenElsewhere, Elsewhere };
  struct Case {
    String url;
    TLaOutputMode mode;
    GrabberEvent event;
    Next next;  // Start alone; Stop, SetUrl /b, Start; SetUrl /b, Start
    std::vector<String> expected;
  } cases[] = {
      {f.server.Url("/b"), TLaOutputMode::omStream, GrabberEvent::DoneStream, Next::Again,
       {"stream b", "closed", "stream b", "closed"}},
      {f.server.Url("/a"), TLaOutputMode::omFile, GrabberEvent::DoneFile, Next::StopThenElsewhere,
       {"done " + f.dir.File("out.dat") + " 5000", "closed", "done " + f.dir.File("out.dat") + " 1", "closed"}},
      {f.server.Url("/a"), TLaOutputMode::omFile, GrabberEvent::DoneFile, Next::Elsewhere,
       {"done " + f.dir.File("out.dat") + " 5000", "closed", "done " + f.dir.File("out.dat") + " 1", "closed"}},
      {f.server.Url("/a"), TLaOutputMode::omStream, GrabberEvent::DoneStream, Next::Elsewhere,
       {"stream " + String(5000, 'a'), "closed", "stream b", "closed"}},
      {f.server.Url("/missing"), TLaOutputMode::omStream, GrabberEvent::Error, Next::StopThenElsewhere,
       {"error HTTP/1.0 404 Not Found", "closed", "stream b", "closed"}},
      {f.server.Url("/missing"), TLaOutputMode::omStream, GrabberEvent::Error, Next::Elsewhere,
       {"error HTTP/1.0 404 Not Found", "closed", "stream b", "closed"}},
      {"file://" + f.local, TLaOutputMode::omFile, GrabberEvent::DoneFile, Next::Again,
       {"done " + f.dir.File("out.dat") + " 5000", "closed", "done " + f.dir.File("out.dat") + " 5000", "closed"}},
  };
  for (const Case& c : cases) {
    testing_support::DeadlockGuard guard(c.url);
    const auto grabber = f.Make(c.url, c.mode);
    Recorder recorder;
    recorder.Attach(*grabber);
    OnEvent(*grabber, c.event, [&] {
      if (c.next == Next::StopThenElsewhere) grabber->Stop();
      if (c.next != Next::Again) grabber->SetUrl(f.server.Url("/b"));
      grabber->Start();
    });
    grabber->Start();
    ASSERT_TRUE(testing_support::ProcessUntil([&] { return recorder.closes == 2; })) << c.url;
    testing_support::ProcessFor(200);
    EXPECT_EQ(recorder.events, c.expected) << c.url;
  }
  EXPECT_EQ(f.dir.Read("out.dat"), String(5000, 'l'));
}

// A handler may free its grabber (directly, the way it frees anything): the
// run ends there without another event. Freed from outside, a running
// grabber fires nothing either.
TEST(LaUrlGrabbers, AHandlerMayFreeItsGrabber) {
  HandlerFixture f;
  CannedResponse stalled(200, "OK", String(8000, 's'));
  stalled.stallAfter = 2000;
  f.server.Answer("/stall", stalled);
  struct Case {
    String url;
    std::optional<GrabberEvent> event;  // none: Stop from outside, then freed by OnConnectionClosed
    TLaOutputMode mode;
  } cases[] = {
      {f.server.Url("/a"), GrabberEvent::Progress, TLaOutputMode::omStream},
      {f.server.Url("/a"), GrabberEvent::StatusChange, TLaOutputMode::omStream},
      {f.server.Url("/a"), GrabberEvent::DoneStream, TLaOutputMode::omStream},
      {f.server.Url("/a"), GrabberEvent::DoneFile, TLaOutputMode::omFile},
      {f.server.Url("/missing"), GrabberEvent::Error, TLaOutputMode::omStream},
      {f.server.Url("/a"), GrabberEvent::ConnectionClosed, TLaOutputMode::omStream},
      {"file://" + f.local, GrabberEvent::Progress, TLaOutputMode::omFile},
      {"file://" + f.local, GrabberEvent::DoneFile, TLaOutputMode::omFile},
      {f.server.Url("/stall"), std::nullopt, TLaOutputMode::omStream},
  };
  for (const Case& c : cases) {
    testing_support::DeadlockGuard guard(c.url);
    TLaCustomUrlGrabber* grabber = f.Make(c.url, c.mode).release();
    Recorder recorder;
    recorder.Attach(*grabber);
    bool freed = false;
    const auto free = [&] {
      delete grabber;
      freed = true;
    };
    OnEvent(*grabber, c.event.value_or(GrabberEvent::ConnectionClosed), free);
    grabber->Start();
    if (!c.event) {
      ASSERT_TRUE(testing_support::ProcessUntil([&] { return grabber->BytesRead() >= 2000; }));
      grabber->Stop();
    }
    ASSERT_TRUE(testing_support::ProcessUntil([&] { return freed; })) << c.url;
    const std::vector<String> seen = recorder.events;
    testing_support::ProcessFor(200);
    EXPECT_EQ(recorder.events, seen) << c.url;
  }
  f.server.Release();

  // Freed with its owner in the middle of a transfer: no event at all, as
  // the owner's handlers would reach an owner being destroyed.
  Recorder recorder;
  auto owner = std::make_unique<TComponent>(nullptr);
  TLaCustomUrlGrabber* grabber = f.Make(f.server.Url("/stall")).release();
  owner->InsertComponent(grabber);
  recorder.Attach(*grabber);
  grabber->Start();
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return grabber->BytesRead() >= 2000; }));
  const std::size_t before = recorder.events.size();
  owner.reset();
  testing_support::ProcessFor(200);
  EXPECT_EQ(recorder.events.size(), before);
  EXPECT_FALSE(recorder.closed);
  f.server.Release();
}

// Stop, Start or freeing the grabber from outside its events ends the run
// where it stands: the events it has still to fire (here the progress it
// waits to report) fire while the call waits for it, ending with its one
// OnConnectionClosed, before the call returns; Start then begins again. A
// handler of those events may free the grabber, also one being freed.
TEST(LaUrlGrabbers, StopStartOrFreeFromOutsideLetTheRunsRemainingEventsFire) {
  HandlerFixture f;
  enum class Call { Stop, Start, Free };
  const struct {
    Call call;
    bool freeOnClose;
  } cases[] = {{Call::Stop, false}, {Call::Start, false}, {Call::Free, false},
               {Call::Stop, true},  {Call::Start, true},  {Call::Free, true}};
  for (const auto& c : cases) {
    const String what = std::to_string(static_cast<int>(c.call)) + (c.freeOnClose ? " freed on close" : "");
    testing_support::DeadlockGuard guard(what);
    TLaCustomUrlGrabber* grabber = f.Make(f.server.Url("/b")).release();
    bool freed = false;
    std::vector<String> events;
    grabber->OnProgress = [&](TObject*, std::int64_t, std::int64_t, const String&, bool&) {
      if (events.empty() || events.back() != "progress") events.push_back("progress");
    };
    grabber->OnDoneStream = [&](TObject*, TStream*, std::int64_t, const String&) { events.push_back("stream"); };
    grabber->OnConnectionClosed = [&](TObject*) {
      events.push_back("closed");
      if (!c.freeOnClose) return;
      freed = true;
      delete grabber;
    };
    grabber->Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the worker waits to report its first status
    switch (c.call) {
      case Call::Stop: grabber->Stop(); break;
      case Call::Start: grabber->Start(); break;
      case Call::Free:
        freed = true;
        delete grabber;
        break;
    }
    ASSERT_FALSE(events.empty()) << what;
    EXPECT_EQ(events.front(), "progress") << what;
    EXPECT_EQ(events.back(), "closed") << what;
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 1) << what;
    std::vector<String> after = events;
    if (c.call == Call::Start && !c.freeOnClose) {
      after.insert(after.end(), {"progress", "stream", "closed"});
      ASSERT_TRUE(testing_support::ProcessUntil([&] { return events.back() == "closed" && events.size() > 2 &&
                                                            std::count(events.begin(), events.end(), "closed") == 2; }))
          << what;
    }
    testing_support::ProcessFor(200);
    EXPECT_EQ(events, after) << what;
    if (!freed) delete grabber;
  }
}

// While Start or Stop from outside waits for the run, a handler of its
// closing event may retry with Start, also again on the retry's close: the
// run it started is the new one, never freed under it, and the next Stop ends
// it at once with its own OnConnectionClosed. The server holds every
// transfer, so a run left waiting for the network would hang the test.
TEST(LaUrlGrabbers, ARunAHandlerStartsWhileAnOuterCallWaitsIsKeptAndEndedInTurn) {
  CannedResponse stalled(200, "OK", String(5000, 's'));
  stalled.stallAfter = 100;
  enum class Call { Start, Stop };
  const struct {
    Call call;
    int retries;
  } cases[] = {{Call::Start, 1}, {Call::Start, 2}, {Call::Stop, 1}, {Call::Stop, 2}};
  for (const auto& c : cases) {
    const String what = String(c.call == Call::Start ? "Start, " : "Stop, ") + std::to_string(c.retries) + " retries";
    testing_support::DeadlockGuard guard(what, std::chrono::seconds(20));
    HandlerFixture f;  // its server serves one transfer at a time and holds this one
    f.server.Answer("/stall", stalled);
    const auto grabber = f.Make(f.server.Url("/stall"));
    int closes = 0;
    grabber->OnConnectionClosed = [&](TObject*) {
      if (++closes > c.retries) return;
      grabber->Start();
      // The handler goes on with its work while the retry's worker gets
      // under way and waits for the server.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    grabber->Start();
    ASSERT_TRUE(testing_support::ProcessUntil([&] { return grabber->BytesRead() >= 100; })) << what;
    EXPECT_NO_THROW(c.call == Call::Start ? grabber->Start() : grabber->Stop()) << what;
    EXPECT_EQ(closes, 1) << what;
    EXPECT_NE(grabber->Status(), TLaGrabberStatus::Stopped) << what << ": the retry runs";
    for (int i = 0; i < c.retries && grabber->Status() != TLaGrabberStatus::Stopped; ++i) grabber->Stop();
    EXPECT_EQ(grabber->Status(), TLaGrabberStatus::Stopped) << what;
    EXPECT_EQ(closes, c.retries + 1) << what;
    testing_support::ProcessFor(200);
    EXPECT_EQ(closes, c.retries + 1) << what << ": no run nobody asked for";
    f.server.Release();
  }
}

// A grabber freed while its own Stop waits for its run, by a call the wait
// serves (another grabber's handler, any call a thread synchronises), lets
// that run go: none of its later events reaches the freed grabber.
TEST(LaUrlGrabbers, AGrabberFreedWhileItsStopWaitsHearsNothingMore) {
  HandlerFixture f;
  enum class FreedBy { AnotherGrabbersHandler, ASynchronisedCall };
  for (FreedBy by : {FreedBy::AnotherGrabbersHandler, FreedBy::ASynchronisedCall}) {
    const String what = by == FreedBy::AnotherGrabbersHandler ? "another grabber's handler" : "a synchronised call";
    testing_support::DeadlockGuard guard(what);
    TLaCustomUrlGrabber* grabber = f.Make(f.server.Url("/a")).release();
    bool freed = false;
    std::vector<String> heardWhenFreed;
    const auto hear = [&](const char* event) {
      if (freed) heardWhenFreed.push_back(event);
    };
    grabber->OnProgress = [&](TObject*, std::int64_t, std::int64_t, const String&, bool&) { hear("progress"); };
    grabber->OnStatusChange = [&](TObject*) { hear("status"); };
    grabber->OnDoneStream = [&](TObject*, TStream*, std::int64_t, const String&) { hear("stream"); };
    grabber->OnConnectionClosed = [&](TObject*) { hear("closed"); };
    const std::function<void()> free = [&] {
      if (freed) return;
      freed = true;
      delete grabber;
    };
    std::unique_ptr<TLaCustomUrlGrabber> other;
    std::thread caller;
    grabber->Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // its worker waits to report its first status
    if (by == FreedBy::AnotherGrabbersHandler) {
      other = f.Make(f.server.Url("/b"));
      other->OnProgress = [&](TObject*, std::int64_t, std::int64_t, const String&, bool&) { free(); };
      other->Start();
    } else {
      caller = std::thread([&] { TThread::Synchronize(free); });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // that call waits in its turn
    grabber->Stop();
    testing_support::ProcessFor(300);
    EXPECT_TRUE(freed) << what;
    EXPECT_EQ(heardWhenFreed, std::vector<String>{}) << what;
    if (caller.joinable()) caller.join();
  }
}

namespace {

// A worker that has its (empty) body whole as soon as it runs and sends its
// completion whatever becomes of the run meanwhile: the worker that found it
// could go on just before Stop ended its run.
class TCompletingWorker : public TLaCustomUrlGrabberThread {
public:
  explicit TCompletingWorker(TLaCustomUrlGrabber* Grabber) : TLaCustomUrlGrabberThread(Grabber) {}
  static inline std::atomic<bool> Sending{false};

protected:
  void Download() override {
    if (!BeginData(0)) return;
    SetGrabberStatus(TLaGrabberStatus::Received);
    Sending = true;
    SyncCompletion();
  }
};

class TCompletingGrabber : public TLaHttpUrlGrabber {
public:
  using TLaHttpUrlGrabber::TLaHttpUrlGrabber;
  TLaUrlGrabberThreadClass WorkerThreadClass() const override { return &CreateUrlGrabberThread<TCompletingWorker>; }
};

}  // namespace

// A completion the worker sent before Stop, Start (which ends the run before
// the next) or freeing the grabber ended the run reaches the grabber while
// that call waits for the run: the download was cancelled, so it is dropped,
// neither handed over nor saved; the run still closes. The run Start began
// completes as ever, into a file of its own.
TEST(LaUrlGrabbers, ACompletionSentBeforeTheRunWasEndedFromOutsideIsDropped) {
  TempDir dir;
  enum class Call { Stop, Start, Free };
  const struct {
    Call call;
    TLaOutputMode mode;
    std::vector<String> events;
  } cases[] = {{Call::Stop, TLaOutputMode::omStream, {"closed"}},
               {Call::Stop, TLaOutputMode::omFile, {"closed"}},
               {Call::Start, TLaOutputMode::omStream, {"closed", "stream ", "closed"}},
               {Call::Start, TLaOutputMode::omFile, {"closed", "done " + dir.File("next.dat") + " 0", "closed"}},
               {Call::Free, TLaOutputMode::omStream, {"closed"}},
               {Call::Free, TLaOutputMode::omFile, {"closed"}}};
  for (const auto& c : cases) {
    const String what = String(c.call == Call::Stop ? "Stop" : c.call == Call::Start ? "Start" : "free") +
                        (c.mode == TLaOutputMode::omFile ? ", to a file" : ", to a stream");
    testing_support::DeadlockGuard guard(what);
    auto* grabber = new TCompletingGrabber(nullptr);
    grabber->SetOutputMode(c.mode);
    grabber->SetFileName(dir.File("out.dat"));
    Recorder recorder;
    recorder.Attach(*grabber);
    TCompletingWorker::Sending = false;
    grabber->Start();
    // The worker sends its completion now; nothing serves it before the call.
    while (!TCompletingWorker::Sending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (c.call == Call::Stop) {
      grabber->Stop();
      EXPECT_EQ(grabber->Status(), TLaGrabberStatus::Stopped) << what;
    } else if (c.call == Call::Start) {
      grabber->SetFileName(dir.File("next.dat"));
      grabber->Start();
      EXPECT_TRUE(testing_support::ProcessUntil([&] { return recorder.closes == 2; })) << what;
    }
    delete grabber;
    testing_support::ProcessFor(100);
    EXPECT_EQ(recorder.events, c.events) << what;
    EXPECT_FALSE(dir.Exists("out.dat")) << what;
    std::filesystem::remove(dir.File("next.dat"));
  }
}

TEST(LaUrlGrabbers, ClassListHoldsTheThreeGrabbers) {
  RegisterUrlGrabberClasses();
  RegisterUrlGrabberClasses();
  const TLaUrlGrabberClassList& list = GetUrlGrabberClassList();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0).ProtocolName, "FTP");
  EXPECT_EQ(list.Items(1).ProtocolName, "HTTP");
  EXPECT_EQ(list.Items(2).ProtocolName, "LocalFile");
  EXPECT_TRUE(list.Items(0).AcceptsUrl("FTP://host/file"));
  std::unique_ptr<TLaCustomUrlGrabber> made(list.Items(1).Create(nullptr));
  EXPECT_EQ(made->UrlPrefix(), "http://");
  EXPECT_EQ(list.Items(0).UrlPrefix, "ftp://");
  // Each class names its worker and its default-property set.
  const std::vector<String> protocols = {"FTP", "HTTP", "LocalFile"};
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<TLaCustomUrlGrabberDefaultProperties> defaults(list.Items(i).DefaultPropertiesClass());
    EXPECT_EQ(defaults->ProtocolName(), protocols[i]);
  }
  TLaHttpUrlGrabber http(nullptr);
  std::unique_ptr<TLaCustomUrlGrabberThread> worker(list.Items(1).WorkerThreadClass(&http));
  EXPECT_NE(dynamic_cast<TLaHttpUrlGrabberThread*>(worker.get()), nullptr);
  EXPECT_EQ(TLaCustomUrlGrabber(nullptr).WorkerThreadClass(), nullptr);
  EXPECT_EQ(TLaCustomUrlGrabber(nullptr).DefaultPropertiesClass(), nullptr);
}

// The FTP grabber sends the proxy's user name and password only to a proxy
// named by hand; a proxy from the system's configuration gets none.
TEST(LaUrlGrabbers, FtpProxyCredentialsOnlyForAManualProxy) {
  LoopbackHttpServer proxy;
  const String proxyAddress = "127.0.0.1:" + std::to_string(proxy.Port());
  testing_support::ScopedEnv ftpProxy("ftp_proxy", "http://" + proxyAddress);
  testing_support::ScopedEnv noProxy("no_proxy", "");
  testing_support::ScopedEnv noProxyUpper("NO_PROXY", "");
  for (const TLaProxyMode mode : {TLaProxyMode::pmSysConfig, TLaProxyMode::pmManual}) {
    Recorder recorder;
    TLaFtpUrlGrabber grabber(nullptr);
    grabber.SetOutputMode(TLaOutputMode::omStream);
    grabber.SetProxyMode(mode);
    grabber.SetProxyAddresses(proxyAddress);
    grabber.SetProxyIgnoreList("");
    grabber.SetProxyUserName("proxyuser");
    grabber.SetProxyPassword("proxypass");
    grabber.SetUrl("ftp://files.invalid/pub/file.bin");
    recorder.Attach(grabber);
    grabber.Start();
    WaitForClose(recorder.closed);
  }
  const std::vector<std::string> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].find("Proxy-Authorization:"), std::string::npos);
  EXPECT_NE(requests[1].find("Proxy-Authorization:"), std::string::npos);
}

TEST(LaUrlGrabbers, FtpDownloadIsBinaryAndPassiveWithTheUrlsCredentials) {
  testing_support::LoopbackFtpServer server;
  const String body(2500, '\x01');
  server.AddFile("/pub/file.bin", body);
  Recorder recorder;
  TLaFtpUrlGrabber grabber(nullptr);
  EXPECT_EQ(grabber.Port(), 21u);
  grabber.SetOutputMode(TLaOutputMode::omStream);
  grabber.SetUrl("ftp://racer:pit@127.0.0.1:" + std::to_string(server.Port()) + "/pub/file.bin");
  EXPECT_EQ(grabber.UserName(), "racer");
  recorder.Attach(grabber);
  grabber.Start();
  WaitForClose(recorder.closed);
  EXPECT_EQ(recorder.events, (std::vector<String>{"stream " + body, "closed"}));
  const auto commands = server.Commands();
  auto sent = [&](const String& command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  };
  EXPECT_TRUE(sent("USER racer"));
  EXPECT_TRUE(sent("TYPE I"));
  EXPECT_TRUE(sent("EPSV") || sent("PASV"));
  EXPECT_EQ(recorder.BlockEnds(2500), (std::vector<std::int64_t>{1024, 2048, 2500}));  // 1024-byte blocks
}

namespace {

// Downloads the loopback FTP server's /pub/Name in Mode into the folder's
// file of that name, until its run has closed.
void DownloadFromFtp(const testing_support::LoopbackFtpServer& Server, TempDir& Dir, const String& Name,
                     TLaFtpDownloadMode Mode, Recorder& Recorder) {
  TLaFtpUrlGrabber grabber(nullptr);
  grabber.SetMode(Mode);
  grabber.SetFileName(Dir.File(Name));
  grabber.SetUrl("ftp://127.0.0.1:" + std::to_string(Server.Port()) + "/pub/" + Name);
  Recorder.Attach(grabber);
  grabber.Start();
  WaitForClose(Recorder.closed);
}

}  // namespace

// An FTP download reads until the server's data ends, past the size the
// server announced (a file still growing): what is sent is saved, never cut
// at the announced size. Data that ends short of the announced size is a
// file cut off: an error, and the target is left alone. The progress
// reports the announced size as the total.
TEST(LaUrlGrabbers, FtpSavesWhatIsSentPastTheAnnouncedSizeAndRefusesLess) {
  testing_support::LoopbackFtpServer server;
  TempDir dir;
  String body;
  for (int i = 0; body.size() < 5000; ++i) body += std::to_string(i) + ",";
  body.resize(5000);
  server.AddFile("/pub/file.bin", body);
  struct Case {
    std::size_t announced;
    std::vector<String> events;
    String saved;
  } cases[] = {
      {50, {"done " + dir.File("file.bin") + " 5000", "closed"}, body},
      {5000, {"done " + dir.File("file.bin") + " 5000", "closed"}, body},
      {9000, {"error The transfer ended after 5000 of the 9000 bytes the server announced.", "closed"}, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    dir.Write("file.bin", "before");
    server.AnnounceSize("/pub/file.bin", c.announced);
    Recorder recorder;
    DownloadFromFtp(server, dir, "file.bin", TLaFtpDownloadMode::hmBinary, recorder);
    EXPECT_EQ(recorder.events, c.events);
    EXPECT_TRUE(dir.Read("file.bin") == c.saved) << dir.Read("file.bin").size() << " bytes saved";
    if (c.saved != body) continue;
    const std::vector<std::int64_t> ends = recorder.BlockEnds(static_cast<std::int64_t>(c.announced));
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back(), 5000);
  }
}

// A text transfer arrives with its CR LF line ends turned into LF, shorter
// than the file's size on the server by one byte a line: it is whole all the
// same, and saved. One short by anything else (a file of LF lines cut off by
// fewer bytes than it has lines) is cut off.
TEST(LaUrlGrabbers, AnFtpTextTransferIsShortOnlyByItsLineEnds) {
  testing_support::LoopbackFtpServer server;
  TempDir dir;
  server.AddFile("/pub/notes.txt", "line1\r\nline2\r\nline3\r\n");
  const String done = "done " + dir.File("notes.txt") + " 18";
  const String converted = "line1\nline2\nline3\n";
  struct Case {
    std::size_t announced;  // 0: the server's own size
    std::vector<String> events;
    String saved;
  } cases[] = {
      {0, {done, "closed"}, converted},
      {21, {done, "closed"}, converted},
      {17, {done, "closed"}, converted},
      {18, {done, "closed"}, converted},
      {19, {"error The transfer ended after 18 of the 19 bytes the server announced.", "closed"}, "before"},
      {20, {"error The transfer ended after 18 of the 20 bytes the server announced.", "closed"}, "before"},
      {22, {"error The transfer ended after 18 of the 22 bytes the server announced.", "closed"}, "before"},
      {90000, {"error The transfer ended after 18 of the 90000 bytes the server announced.", "closed"}, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    dir.Write("notes.txt", "before");
    if (c.announced != 0) server.AnnounceSize("/pub/notes.txt", c.announced);
    Recorder recorder;
    DownloadFromFtp(server, dir, "notes.txt", TLaFtpDownloadMode::hmAscii, recorder);
    EXPECT_EQ(recorder.events, c.events);
    EXPECT_EQ(dir.Read("notes.txt"), c.saved);
  }
}

// The body is held in memory until it is whole: one larger than the
// grabber's MaxDataSize ends the run with an error and no completion, taking
// no memory when the size was announced, and no more than that size when it
// was not. A body of just that size is whole.
TEST(LaUrlGrabbers, ADownloadLargerThanItMayTakeIsAnError) {
  LoopbackHttpServer http;
  testing_support::LoopbackFtpServer ftp;
  TempDir dir;
  const String body(5000, 'x');
  http.Answer("/length", CannedResponse(200, "OK", body));
  CannedResponse noLength(200, "OK", body);
  noLength.sendContentLength = false;
  http.Answer("/endless", noLength);
  ftp.AddFile("/pub/file.bin", body);
  const String local = dir.Write("local.bin", body);
  const String ftpUrl = "ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/file.bin";
  const String tooLarge = "error The download is larger than the 4096 bytes it may take.";
  struct Case {
    String url;
    std::int64_t maxDataSize;
    std::vector<String> events;
    std::int64_t mostRead;
  } cases[] = {
      {http.Url("/length"), 4096, {tooLarge, "closed"}, 0},
      {http.Url("/endless"), 4096, {tooLarge, "closed"}, 4096},
      {ftpUrl, 4096, {tooLarge, "closed"}, 0},
      {"file://" + local, 4096, {tooLarge, "closed"}, 0},
      {http.Url("/endless"), 5000, {"done " + dir.File("out.bin") + " 5000", "closed"}, 5000},
      {"file://" + local, 5000, {"done " + dir.File("out.bin") + " 5000", "closed"}, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    dir.Write("out.bin", "before");
    std::unique_ptr<TLaCustomUrlGrabber> grabber;
    if (StartsText("ftp://", c.url))
      grabber = std::make_unique<TLaFtpUrlGrabber>(nullptr);
    else if (StartsText("file://", c.url))
      grabber = std::make_unique<TLaLocalFileUrlGrabber>(nullptr);
    else
      grabber = std::make_unique<TLaHttpUrlGrabber>(nullptr);
    EXPECT_EQ(grabber->MaxDataSize(), LaGrabberDefaultMaxDataSize);
    grabber->SetMaxDataSize(c.maxDataSize);
    grabber->SetFileName(dir.File("out.bin"));
    grabber->SetUrl(c.url);
    Recorder recorder;
    recorder.Attach(*grabber);
    grabber->Start();
    WaitForClose(recorder.closed);
    EXPECT_EQ(recorder.events, c.events);
    EXPECT_LE(grabber->BytesRead(), c.mostRead);
    EXPECT_EQ(dir.Read("out.bin"), c.events.front().starts_with("done") ? body : "before");
  }
}
