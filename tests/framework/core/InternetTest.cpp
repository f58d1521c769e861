/*
 * Tests the low-level transfer and the HTTP client against a loopback server with canned replies.
 * The transfer checks cover opening, the length query, piecewise reads, the order of status
 * callbacks, and failures: a refused connection, missing or damaged lengths, redirects without a
 * target, and an abort from another thread. The client checks cover Get returning the body or
 * raising by error kind, counting work events, and work handlers that delete the client or run a
 * nested request.
 */
#include "framework/core/Internet.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/core/HttpClient.h"
#include "framework/core/SysUtils.h"
#include "support/LoopbackHttpServer.h"

using testing_support::CannedResponse;
using testing_support::LoopbackHttpServer;

namespace {

// The path is passed without a leading slash; the server still sees "/file.bin", as the request
// line check shows.
TInternetRequestOptions RequestFor(const LoopbackHttpServer& server, const String& path) {
  TInternetRequestOptions request;
  request.Host = "127.0.0.1";
  request.Port = static_cast<unsigned>(server.Port());
  request.Path = path;
  return request;
}

String ReadAll(TInternetTransfer& transfer, std::int64_t piece) {
  String body;
  std::vector<char> buffer(piece);
  // Stops at the first count that is not positive, so both end of body (0) and failure (-1) end
  // the loop, keeping what was read.
  for (std::int64_t n; (n = transfer.Read(buffer.data(), piece)) > 0;) body.append(buffer.data(), n);
  return body;
}

}  // namespace

TEST(InternetTransfer, ReadsTheBodyInPiecesWithTheRequestAsAsked) {
  LoopbackHttpServer server;
  const String body(5000, 'x');
  server.Answer("/file.bin", {200, "OK", body});
  TInternetSessionOptions session;
  session.Agent = "rFactor Vornaxis/1.0";
  session.Access = TInternetAccess::Direct;
  std::vector<int> statuses;
  auto request = RequestFor(server, "file.bin");
  request.Referer = "http://referer.example/";
  {
    TInternetTransfer transfer(session, request, [&](int status) { statuses.push_back(status); });
    ASSERT_TRUE(transfer.Open());
    std::int64_t length = 0;
    ASSERT_TRUE(transfer.QueryContentLength(length));
    EXPECT_EQ(length, 5000);
    EXPECT_EQ(transfer.StatusCode(), 200);
    // 5000 bytes in 1025-byte pieces take four full reads (4100), one of 900, then a 0 that ends
    // the loop.
    EXPECT_EQ(ReadAll(transfer, 1025), body);
  }
  const String head = server.Requests().at(0);
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET /file.bin HTTP/1.0");
  EXPECT_NE(head.find("User-Agent: rFactor Vornaxis/1.0"), String::npos);
  EXPECT_NE(head.find("Pragma: no-cache"), String::npos);
  EXPECT_NE(head.find("Referer: http://referer.example/"), String::npos);
  using namespace InternetStatus;
  // The full sequence of nine events is compared, so both order and count matter.
  EXPECT_EQ(statuses, (std::vector<int>{ResolvingName, NameResolved, ConnectingToServer, ConnectedToServer,
                                        SendingRequest, RequestSent, ReceivingResponse, ResponseReceived,
                                        RequestComplete}));
}

TEST(InternetTransfer, AHostThatCannotBeReachedIsNeverReportedConnected) {
  LoopbackHttpServer server;
  TInternetSessionOptions session;
  session.Access = TInternetAccess::Direct;
  auto refused = RequestFor(server, "x");
  refused.Port = 1;  // nothing listens there
  std::vector<int> statuses;
  TInternetTransfer transfer(session, refused, [&](int status) { statuses.push_back(status); });
  EXPECT_FALSE(transfer.Open());
  using namespace InternetStatus;
  // A refused connection stops the events at ConnectingToServer; no ConnectedToServer or later
  // event may follow.
  EXPECT_EQ(statuses, (std::vector<int>{ResolvingName, NameResolved, ConnectingToServer}));
}

TEST(InternetTransfer, MissingOrDamagedLengthsAndFailures) {
  LoopbackHttpServer server;
  CannedResponse noLength{200, "OK", "abc"};
  noLength.sendContentLength = false;
  server.Answer("/nolength", noLength);
  CannedResponse badLength{200, "OK", ""};
  badLength.sendContentLength = false;
  badLength.extraHeaders = {"Content-Length: lots"};
  server.Answer("/badlength", badLength);
  TInternetSessionOptions session;
  session.Access = TInternetAccess::Direct;

  TInternetTransfer noLengthTransfer(session, RequestFor(server, "nolength"));
  ASSERT_TRUE(noLengthTransfer.Open());
  std::int64_t length = -1;
  EXPECT_FALSE(noLengthTransfer.QueryContentLength(length));
  // Without a length header the body is still read until the connection ends: "ab", "c", then 0.
  EXPECT_EQ(ReadAll(noLengthTransfer, 2), "abc");

  TInternetTransfer badLengthTransfer(session, RequestFor(server, "badlength"));
  // Open's result is not checked here; only the length query is required to fail.
  badLengthTransfer.Open();
  EXPECT_FALSE(badLengthTransfer.QueryContentLength(length));

  // A length is a plain decimal number of bytes, or the transfer fails:
  // whatever libcurl would make of the others.
  for (const String text : {"abc", "-5", "+5", "5 5", "0x5", "99999999999999999999", ""}) {
    // The body is five bytes, so a reader that took "+5", "5 5" or "0x5" as 5 would find a
    // matching body; failing shows the whole text must be plain decimal.
    CannedResponse damaged{200, "OK", "12345"};
    damaged.sendContentLength = false;
    damaged.extraHeaders = {"Content-Length: " + text};
    server.Answer("/damaged", damaged);
    TInternetTransfer transfer(session, RequestFor(server, "damaged"));
    EXPECT_FALSE(transfer.Open()) << text;
    EXPECT_EQ(transfer.LastResponseInfo(), "The server's reply has an invalid Content-Length.") << text;
    EXPECT_FALSE(transfer.QueryContentLength(length)) << text;
    char buffer[16];
    // After a failed Open, Read answers -1, never 0, so it cannot pass for an empty body.
    EXPECT_EQ(transfer.Read(buffer, sizeof buffer), -1) << text;
  }

  TInternetTransfer missing(session, RequestFor(server, "nothing"));
  // An HTTP error status still opens successfully; the status code and status line report it.
  ASSERT_TRUE(missing.Open());
  EXPECT_EQ(missing.StatusCode(), 404);
  EXPECT_EQ(missing.LastResponseInfo(), "HTTP/1.0 404 Not Found");

  auto refused = RequestFor(server, "x");
  refused.Port = 1;  // nothing listens there
  TInternetTransfer refusedTransfer(session, refused);
  EXPECT_FALSE(refusedTransfer.Open());
  // Only a non-empty description is required, not its wording.
  EXPECT_FALSE(refusedTransfer.LastResponseInfo().empty());
}

// The body of a redirect that names no target is not what was asked for;
// a caller that follows no redirects gets the redirect itself.
TEST(InternetTransfer, ARedirectWithoutATargetFailsWhileRedirectsAreFollowed) {
  LoopbackHttpServer server;
  server.Answer("/nowhere", {302, "Found", "moved, but where?"});
  CannedResponse emptyTarget{301, "Moved Permanently", "moved"};
  emptyTarget.extraHeaders = {"Location: "};
  server.Answer("/empty", emptyTarget);
  TInternetSessionOptions session;
  session.Access = TInternetAccess::Direct;
  // Each path is paired with the status line expected in the failure message.
  for (const auto& [path, status] : {std::pair<String, String>{"nowhere", "HTTP/1.0 302 Found"},
                                     {"empty", "HTTP/1.0 301 Moved Permanently"}}) {
    TInternetTransfer followed(session, RequestFor(server, path));
    EXPECT_FALSE(followed.Open()) << path;
    EXPECT_EQ(followed.LastResponseInfo(), "The server redirected without naming a target (" + status + ").");
    auto request = RequestFor(server, path);
    request.FollowRedirects = false;
    TInternetTransfer notFollowed(session, request);
    ASSERT_TRUE(notFollowed.Open()) << path;
    // Characters 9 to 11 of "HTTP/1.0 302 Found" are "302", the code expected when redirects are
    // not followed.
    EXPECT_EQ(notFollowed.StatusCode(), std::stol(status.substr(9, 3)));
  }
  THTTPClient http(nullptr);
  // Through the client, the same targetless redirect is a connection error, not a protocol error.
  EXPECT_THROW(http.Get(server.Url("/nowhere")), EHTTPConnectionError);
}

TEST(InternetTransfer, AbortEndsAStalledTransfer) {
  LoopbackHttpServer server;
  CannedResponse stalled{200, "OK", String(4000, 'y')};
  stalled.stallAfter = 1000;
  server.Answer("/stall", stalled);
  TInternetSessionOptions session;
  session.Access = TInternetAccess::Direct;
  TInternetTransfer transfer(session, RequestFor(server, "stall"));
  ASSERT_TRUE(transfer.Open());
  char buffer[1000];
  // The server sends 1000 bytes before stalling, so the first read gets exactly those.
  EXPECT_EQ(transfer.Read(buffer, 1000), 1000);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    transfer.Abort();
  });
  // This read blocks on the stalled server until the other thread's Abort, 100 ms later, makes it
  // return -1.
  EXPECT_EQ(transfer.Read(buffer, 1000), -1);
  stopper.join();
  server.Release();
}

TEST(HttpClient, GetAnswersTheBodyAndRaisesOnErrors) {
  LoopbackHttpServer server;
  server.Answer("/chkupdates.php?a_id=7", {200, "OK", "1.2.3,1048576"});
  CannedResponse moved{302, "Found", ""};
  moved.extraHeaders = {"Location: /chkupdates.php?a_id=7"};
  server.Answer("/moved", moved);
  THTTPClient http(nullptr);
  http.Request().UserAgent = "rFactor Vornaxis/1.0.0.0";
  int begins = 0, ends = 0;
  http.OnWorkBegin = [&](TObject*, TWorkMode, std::int64_t) { ++begins; };
  http.OnWorkEnd = [&](TObject*, TWorkMode) { ++ends; };

  EXPECT_EQ(http.Get(server.Url("/chkupdates.php?a_id=7")), "1.2.3,1048576");
  EXPECT_EQ(http.Get(server.Url("/moved")), "1.2.3,1048576");
  // Events are counted once for each Get, not for each redirect hop: two calls give two begins and
  // two ends.
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 2);
  const String head = server.Requests().at(0);
  EXPECT_NE(head.find("User-Agent: rFactor Vornaxis/1.0.0.0"), String::npos);
  EXPECT_NE(head.find("Accept: text/html, */*"), String::npos);

  try {
    http.Get(server.Url("/none"));
    // Reaching here means a 404 was returned as a body.
    FAIL();
  } catch (const EHTTPProtocolError& e) {
    EXPECT_EQ(e.ErrorCode(), 404);
  }
  EXPECT_THROW(http.Get("http://127.0.0.1:1/"), EHTTPConnectionError);

  CannedResponse slow{200, "OK", "abcdef"};
  // The six-byte body stalls after 2 bytes, and the 300 read timeout turns the stall into a
  // connection error.
  slow.stallAfter = 2;
  server.Answer("/slow", slow);
  http.SetReadTimeout(300);
  EXPECT_THROW(http.Get(server.Url("/slow")), EHTTPConnectionError);
  server.Release();
}

// A work handler that frees the client ends the request there, silently:
// before anything is asked of the server, or once the reply is in.
TEST(HttpClient, AWorkHandlerThatFreesTheClientEndsTheRequestThere) {
  LoopbackHttpServer server;
  server.Answer("/chkupdates.php?a_id=7", {200, "OK", "1.2.3,1048576"});
  for (const bool atBegin : {true, false}) {
    SCOPED_TRACE(atBegin ? "OnWorkBegin" : "OnWorkEnd");
    auto* http = new THTTPClient(nullptr);
    // The guard reads false once the client is deleted, which the handler does inside its own
    // callback.
    const TLiveGuard alive(http);
    if (atBegin) http->OnWorkBegin = [http](TObject*, TWorkMode, std::int64_t) { delete http; };
    else http->OnWorkEnd = [http](TObject*, TWorkMode) { delete http; };
    // Get must raise EAbort instead of touching the freed client.
    EXPECT_THROW(http->Get(server.Url("/chkupdates.php?a_id=7")), EAbort);
    EXPECT_FALSE(alive);
  }
  // Across both runs one request reaches the server: deleting at work begin comes before anything
  // is sent, deleting at work end after the reply.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A work-end handler that runs another request on the same client: the
// outer request still answers by its own reply, a failure as a failure and
// a success as a success, and leaves its own status behind.
TEST(HttpClient, ARequestRunFromTheWorkEndHandlerLeavesTheOuterOneItsOwnAnswer) {
  LoopbackHttpServer server;
  server.Answer("/chkupdates.php?a_id=7", {200, "OK", "1.2.3,1048576"});
  for (const bool outerFails : {true, false}) {
    SCOPED_TRACE(outerFails ? "a missing page around a found one" : "a found page around a missing one");
    THTTPClient http(nullptr);
    const String outer = server.Url(outerFails ? "/none" : "/chkupdates.php?a_id=7");
    const String inner = server.Url(outerFails ? "/chkupdates.php?a_id=7" : "/none");
    http.OnWorkEnd = [&http, inner](TObject*, TWorkMode) {
      // Clearing the handler first keeps the inner request's own work end from starting yet
      // another request.
      http.OnWorkEnd = nullptr;
      try {
        http.Get(inner);
      } catch (const EHTTPProtocolError&) {
      }
    };
    if (outerFails) {
      try {
        http.Get(outer);
        ADD_FAILURE() << "a missing page taken for found";
      } catch (const EHTTPProtocolError& e) {
        EXPECT_EQ(e.ErrorCode(), 404);
      }
    } else {
      EXPECT_EQ(http.Get(outer), "1.2.3,1048576");
    }
    // The status left behind belongs to the outer request, even though the inner one ran after its
    // reply.
    EXPECT_EQ(http.ResponseCode(), outerFails ? 404 : 200);
  }
  server.Release();
}
