/*
 * Drives the HTTP client against a local server scripted path by path, and compares the replies
 * with the requests that server recorded. Requests take two roads: the blocking HttpClient::Send,
 * and HttpClient::Start with a completion handler, which StartAndWait turns back into a blocking
 * call. Other tests cover UrlReader on top of the client, certificates and redirects over TLS, and
 * multipart uploads. The certificates and the connection limit are set through static calls and
 * outlive a test, so the tests that change them set them again at their end.
 */
#include "platform/http.h"
#include "platform/app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "http_server/local_http_server.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using namespace std::chrono_literals;
using kova::testing::LocalHttpServer;

HttpRequest Get(const std::string& url) {
  HttpRequest request;
  request.url = url;
  return request;
}

// Starts a request and waits for its one completion (which runs on the HTTP worker).
HttpResponse StartAndWait(HttpRequest request, std::shared_ptr<HttpCall>* call = nullptr) {
  // Shared with the handler, so the promise stays alive until set_value has returned on the
  // worker, even if the waiting thread has already taken the result and left.
  auto done = std::make_shared<std::promise<HttpResponse>>();
  auto started = HttpClient::Start(std::move(request), [done](HttpResponse r) { done->set_value(std::move(r)); });
  if (call) *call = started;
  return done->get_future().get();
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Built anew for each test, so indexes and counts of recorded requests start from nothing.
  LocalHttpServer server_;
};

TEST_F(HttpClientTest, GetAndPostCarryTheirHeadersAndBodies) {
  server_.Reply("/json", 200, R"({"a":1})");
  server_.ReplyToPost("/post", 200, "posted");
  const HttpResponse got = HttpClient::Send(Get(server_.Url("/json")));
  ASSERT_TRUE(got.Ok()) << got.errorText;
  EXPECT_EQ(got.head.status, 200);
  EXPECT_EQ(got.body, R"({"a":1})");
  // The body {"a":1} is 7 bytes long.
  EXPECT_EQ(got.head.contentLength, 7);

  HttpRequest post = Get(server_.Url("/post"));
  post.method = "POST";
  post.contentType = "application/json; charset=UTF-8";
  // The character takes three bytes in UTF-8, so this body has 9 characters but 11 bytes. The
  // Content-Length check below therefore fails if characters are counted instead of bytes.
  post.body = R"({"b":"名"})";
  const HttpResponse posted = StartAndWait(post);
  ASSERT_TRUE(posted.Ok()) << posted.errorText;
  EXPECT_EQ(posted.body, "posted");

  const auto requests = server_.Requests();
  // An assertion, not an expectation: the lines below index both entries.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("Connection"), "close");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json; charset=UTF-8");
  EXPECT_EQ(requests[1].Header("Content-Length"), std::to_string(post.body.size()));
  EXPECT_EQ(requests[1].body, post.body);
}

TEST_F(HttpClientTest, StatusesOf400AndAboveAreFailuresThatKeepTheReply) {
  struct Case {
    int status;
    HttpError error;
  };
  // 399 and 400 sit on either side of the border between success and failure.
  const Case cases[] = {{200, HttpError::None}, {204, HttpError::None}, {399, HttpError::None},
                        {400, HttpError::Status}, {404, HttpError::Status}, {500, HttpError::Status}};
  for (const Case& c : cases) {
    server_.Reply("/s" + std::to_string(c.status), c.status, "body " + std::to_string(c.status));
    const HttpResponse r = HttpClient::Send(Get(server_.Url("/s" + std::to_string(c.status))));
    EXPECT_EQ(r.error, c.error) << c.status << " " << r.errorText;
    EXPECT_EQ(r.head.status, c.status);
    // HTTP allows no body in a 204 reply, so there is none to compare.
    if (c.status != 204) {
      EXPECT_EQ(r.body, "body " + std::to_string(c.status));
    }
  }
}

TEST_F(HttpClientTest, RangesChunkedBodiesAndStreamedReads) {
  std::string bytes(10000, '\0');
  // The letters repeat every 26 bytes, and 4000 % 26 is 22, so the requested part starts with 'w'.
  // A part cut one byte too early or too late would not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  server_.ServeBytes("/file", bytes);
  server_.Chunked("/chunked", {"one,", "two,", "three"});

  HttpRequest ranged = Get(server_.Url("/file"));
  // An end of -1 leaves the range open, sent as "bytes=4000-". Of the 10000 bytes 6000 remain, and
  // contentLength counts these, not the whole file.
  ranged.range = HttpRange{4000, -1};
  const HttpResponse part = HttpClient::Send(ranged);
  ASSERT_TRUE(part.Ok()) << part.errorText;
  EXPECT_EQ(part.head.status, 206);
  EXPECT_EQ(part.head.contentLength, 6000);
  EXPECT_EQ(part.body, bytes.substr(4000));
  EXPECT_EQ(server_.Requests().back().Header("Range"), "bytes=4000-");

  HttpRequest chunked = Get(server_.Url("/chunked"));
  std::int64_t announced = 0;
  std::string streamed;
  chunked.onHead = [&](const HttpReplyHead& head) {
    announced = head.contentLength;
    return true;
  };
  chunked.onBody = [&](std::string_view chunk) {
    streamed += chunk;
    return true;
  };
  const HttpResponse whole = HttpClient::Send(chunked);
  ASSERT_TRUE(whole.Ok()) << whole.errorText;
  // A chunked reply declares no length up front, which the head reports as -1.
  EXPECT_EQ(announced, -1);
  EXPECT_EQ(streamed, "one,two,three");
  // With onBody set the bytes go to the handler alone; the response keeps no second copy.
  EXPECT_TRUE(whole.body.empty());
}

TEST_F(HttpClientTest, TimeOutsBeforeTheHeadersAndBetweenReads) {
  server_.StallBeforeHeaders("/late", 10s, "{}");
  server_.StallMidBody("/stalls", "first", 10s, "rest");
  HttpRequest late = Get(server_.Url("/late"));
  // Far below the server's 10 s stall, so the reply cannot arrive first and the test still ends
  // quickly.
  late.headerTimeout = 300ms;
  const HttpResponse r1 = StartAndWait(late);
  EXPECT_EQ(r1.error, HttpError::Timeout) << r1.errorText;
  EXPECT_NE(r1.errorText.find("no reply headers"), std::string::npos);

  HttpRequest stalls = Get(server_.Url("/stalls"));
  // Here the headers and the first piece arrive in time and the silence comes afterwards, so it is
  // the read timeout that ends the request.
  stalls.readTimeout = 300ms;
  const HttpResponse r2 = HttpClient::Send(stalls);
  EXPECT_EQ(r2.error, HttpError::Timeout) << r2.errorText;
  EXPECT_NE(r2.errorText.find("stalled"), std::string::npos);
  // The head had already arrived, and a later timeout does not erase it.
  EXPECT_EQ(r2.head.status, 200);
}

TEST_F(HttpClientTest, AbortEndsARequestInFlightOnceAndPromptly) {
  server_.StallBeforeHeaders("/never", 20s, "{}");
  int outcomes = 0;
  std::promise<HttpResponse> done;
  auto call = HttpClient::Start(Get(server_.Url("/never")), [&](HttpResponse r) {
    ++outcomes;
    done.set_value(std::move(r));
  });
  // Waits until the server has seen the request; otherwise the abort could hit one that was not
  // yet sent, which is a different case.
  ASSERT_TRUE(server_.WaitForRequests(1));
  call->Abort();
  const HttpResponse r = done.get_future().get();
  EXPECT_EQ(r.error, HttpError::Aborted);
  call->Abort();  // a second abort of an ended request does nothing

  // A synchronous request aborted from another thread.
  auto syncCall = std::make_shared<HttpCall>();
  auto sent = std::async(std::launch::async, [&] { return HttpClient::Send(Get(server_.Url("/never")), syncCall); });
  // The server has already recorded the first request, so the count to wait for is two.
  ASSERT_TRUE(server_.WaitForRequests(2));
  syncCall->Abort();
  EXPECT_EQ(sent.get().error, HttpError::Aborted);
  // Checked last, so that a second completion caused by the repeated abort would have had time to
  // show up.
  EXPECT_EQ(outcomes, 1);
}

TEST_F(HttpClientTest, BeyondTheConnectionLimitRequestsWaitInOrderAndCanBeAborted) {
  server_.StallBeforeHeaders("/first", 20s, "{}");
  server_.Reply("/third", 200, "third");
  // With a single place, /first holds it for as long as it stalls and the two later requests have
  // to queue.
  HttpClient::SetMaxConnectionsPerHost(1);
  std::promise<HttpResponse> first, second, third;
  auto firstCall = HttpClient::Start(Get(server_.Url("/first")), [&](HttpResponse r) { first.set_value(std::move(r)); });
  auto secondCall = HttpClient::Start(Get(server_.Url("/third")), [&](HttpResponse r) { second.set_value(std::move(r)); });
  // The returned call is dropped here, yet the request still has to complete: the caller need not
  // hold it.
  HttpClient::Start(Get(server_.Url("/third")), [&](HttpResponse r) { third.set_value(std::move(r)); });
  ASSERT_TRUE(server_.WaitForRequests(1));
  secondCall->Abort();  // still waiting for a place: it ends without reaching the server
  EXPECT_EQ(second.get_future().get().error, HttpError::Aborted);
  EXPECT_EQ(server_.RequestCount(), 1u);
  // Ending the first request frees the only place, which lets the third one go out.
  firstCall->Abort();
  EXPECT_EQ(first.get_future().get().error, HttpError::Aborted);
  const HttpResponse last = third.get_future().get();
  EXPECT_TRUE(last.Ok()) << last.errorText;
  // The first and the third request. The second was aborted in the queue and was never sent.
  EXPECT_EQ(server_.RequestCount(), 2u);
  HttpClient::SetMaxConnectionsPerHost(512);
}

TEST_F(HttpClientTest, RedirectsAreFollowedToTheFinalReply) {
  server_.Reply("/target", 200, "arrived");
  // One hop names its target by path alone and the other by full address, so both forms have to be
  // resolved.
  server_.Redirect("/hop2", "/target", 307);
  server_.Redirect("/hop1", server_.Url("/hop2"), 302);
  const HttpResponse r = HttpClient::Send(Get(server_.Url("/hop1")));
  ASSERT_TRUE(r.Ok()) << r.errorText;
  EXPECT_EQ(r.body, "arrived");
  EXPECT_EQ(r.effectiveUrl, server_.Url("/target"));
  // One request for each of /hop1, /hop2 and /target.
  ASSERT_EQ(server_.RequestCount(), 3u);
}

TEST_F(HttpClientTest, AKeptBodyBeyondTheLimitFails) {
  server_.ServeBytes("/big", std::string(100000, 'x'));
  HttpRequest request = Get(server_.Url("/big"));
  request.maxBodyBytes = 1000;
  const HttpResponse r = HttpClient::Send(request);
  EXPECT_EQ(r.error, HttpError::TooLarge) << r.errorText;
  // What is kept of the 100000 bytes must stay within the limit even though the request failed.
  EXPECT_LE(r.body.size(), 1000u);
}

TEST(HttpClientFailures, UnreachableAndUnresolvableAndBadAddressesAreToldApart) {
  struct Case {
    std::string url;
    HttpError error;
  };
  // A well-formed address with an unsupported scheme and a text that is no address both count as
  // BadUrl. Connect relies on nothing listening on port 1 of this machine.
  const Case cases[] = {
      {"http://127.0.0.1:1/x", HttpError::Connect},
      // A 64-letter label: the resolver refuses it without asking a name server, so no traffic
      // leaves the machine.
      {"http://" + std::string(64, 'a') + ".invalid/x", HttpError::Resolve},
      {"ftp://127.0.0.1/x", HttpError::BadUrl},
      {"not a url", HttpError::BadUrl},
  };
  for (const Case& c : cases) {
    // Each address takes both roads, so a failure found before any connection must also reach the
    // completion handler and not just the blocking caller.
    EXPECT_EQ(HttpClient::Send(Get(c.url)).error, c.error) << c.url;
    EXPECT_EQ(StartAndWait(Get(c.url)).error, c.error) << c.url;
  }
}

TEST_F(HttpClientTest, LoopbackIsNeverAskedOfAProxy) {
  server_.Reply("/json", 200, "{}");
  // A proxy that is not there: a request that went through it could not connect.
  ASSERT_EQ(setenv("http_proxy", "http://127.0.0.1:1", 1), 0);
  const HttpResponse got = HttpClient::Send(Get(server_.Url("/json")));
  // The variable belongs to the whole process, so it is removed before the checks and later
  // requests do not see it.
  unsetenv("http_proxy");
  EXPECT_TRUE(got.Ok()) << got.errorText;
  EXPECT_EQ(got.body, "{}");
}

class UrlReaderOverHttp : public testing::AppServicesFixture {};

TEST_F(UrlReaderOverHttp, HttpAddressesAreReadThroughTheHttpClient) {
  LocalHttpServer server;
  server.Reply("/syscfg.json", 200, R"({"Lang":""})");
  server.Reply("/gone", 404, "no");
  UrlResult ok, missing;
  auto first = UrlReader::Read(server.Url("/syscfg.json"), [&](const UrlResult& r) { ok = r; });
  auto second = UrlReader::Read(server.Url("/gone"), [&](const UrlResult& r) { missing = r; });
  // The test thread has to run the main-thread queue itself until both reads are done. The
  // handlers write to locals by reference, so those must not go out of scope earlier.
  ASSERT_TRUE(testing::RunMainThreadQueueUntil([&] { return first->IsDone() && second->IsDone(); }));
  EXPECT_TRUE(ok.Ok()) << ok.error;
  EXPECT_EQ(ok.Text(), R"({"Lang":""})");
  EXPECT_NE(missing.error.find("404"), std::string::npos) << missing.error;
  // The blocking form needs no turn of the queue.
  EXPECT_EQ(UrlReader::ReadNow(server.Url("/syscfg.json")).Text(), R"({"Lang":""})");
}

class HttpsTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so certificates trusted by one test do not reach the next.
  void TearDown() override { HttpClient::SetTrustedCertificates(""); }
};

TEST_F(HttpsTest, ATrustedCertificateForTheHostIsAccepted) {
  LocalHttpServer server(LocalHttpServer::Tls::On);
  server.Reply("/ok", 200, "secure");
  HttpClient::SetTrustedCertificates(server.TrustedCertificates());
  const HttpResponse r = HttpClient::Send(Get(server.Url("/ok")));
  ASSERT_TRUE(r.Ok()) << r.errorText;
  EXPECT_EQ(r.body, "secure");
}

TEST_F(HttpsTest, AnUntrustedOrWrongHostCertificateIsRefused) {
  LocalHttpServer untrusted(LocalHttpServer::Tls::On);
  untrusted.Reply("/ok", 200, "secure");
  // Nothing has been set as trusted in this test, so the server's own certificate has to be
  // refused.
  const HttpResponse r1 = HttpClient::Send(Get(untrusted.Url("/ok")));
  EXPECT_EQ(r1.error, HttpError::Certificate) << r1.errorText;

  LocalHttpServer wrongHost(LocalHttpServer::Tls::WrongHost);
  wrongHost.Reply("/ok", 200, "secure");
  // This certificate is trusted, which leaves the host name as the only ground for refusing it.
  HttpClient::SetTrustedCertificates(wrongHost.TrustedCertificates());
  const HttpResponse r2 = StartAndWait(Get(wrongHost.Url("/ok")));
  EXPECT_EQ(r2.error, HttpError::Certificate) << r2.errorText;
  // The refusal comes during the handshake: no request was sent to either server.
  EXPECT_EQ(untrusted.RequestCount() + wrongHost.RequestCount(), 0u);
}

TEST_F(HttpsTest, ARedirectFromHttpsToHttpIsRefusedUnlessAllowed) {
  LocalHttpServer plain;
  plain.Reply("/plain", 200, "downgraded");
  LocalHttpServer secure(LocalHttpServer::Tls::On);
  secure.Redirect("/go", plain.Url("/plain"));
  HttpClient::SetTrustedCertificates(secure.TrustedCertificates());

  const HttpResponse refused = HttpClient::Send(Get(secure.Url("/go")));
  EXPECT_EQ(refused.error, HttpError::Redirect) << refused.errorText;
  // The redirect is refused before the plain server is contacted, not after its reply has come in.
  EXPECT_EQ(plain.RequestCount(), 0u);

  HttpRequest allowed = Get(secure.Url("/go"));
  // Permission is given per request; the address and the trusted certificates are the same as in
  // the refused attempt.
  allowed.allowHttpsToHttpRedirect = true;
  const HttpResponse followed = HttpClient::Send(allowed);
  ASSERT_TRUE(followed.Ok()) << followed.errorText;
  EXPECT_EQ(followed.body, "downgraded");
}

TEST(MultipartFileBodyTest, TheStreamedBodyIsExactlyHeadFileAndTailWithItsLengthDeclared) {
  testing::TempFolder folder;
  std::string content(10000, '\0');
  // 7 and 256 share no factor, so the values run through all 256 bytes, among them zero, CR and
  // LF. A body handled as text or as a C string would come out different.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  std::ofstream(folder / "log.bin", std::ios::binary) << content;
  std::ofstream(folder / "empty.bin", std::ios::binary);
  LocalHttpServer server;
  server.ReplyToPost("/up", 200, "stored");

  struct Case {
    std::string file;
    std::string name;
    std::string announced;
  };
  // A quote, CR or LF in the name would end the quoted value or start a new header line, so they
  // are sent as %22, %0D and %0A. Other characters, such as the Chinese ones, go out as they are.
  const Case cases[] = {
      {"log.bin", "日志.txt", "日志.txt"},
      {"empty.bin", "a\"b\r\nX-Evil: 1", "a%22b%0D%0AX-Evil: 1"},
  };
  for (const Case& c : cases) {
    MultipartFileBody body("----------abc123", "file", c.name, "application/octet-stream", (folder / c.file).string());
    HttpRequest request = Get(server.Url("/up"));
    body.ApplyTo(request);
    const HttpResponse r = HttpClient::Send(request);
    ASSERT_TRUE(r.Ok()) << r.errorText;
    const std::string fileBytes = c.file == "log.bin" ? content : "";
    // In the body the boundary gets two more dashes in front, so its ten become twelve, and the
    // closing line adds another two at its end.
    const std::string expected = "------------abc123\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                                 c.announced + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + fileBytes +
                                 "\r\n------------abc123--\r\n";
    const auto recorded = server.Requests().back();
    EXPECT_EQ(recorded.body, expected) << c.name;
    // The declared length covers head, file and tail, also when the file is empty.
    EXPECT_EQ(recorded.Header("Content-Length"), std::to_string(expected.size()));
    EXPECT_EQ(body.Length(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(recorded.Header("Content-Type"), "multipart/form-data; boundary=----------abc123");
  }
  // A missing file is reported by the constructor, before there is a request to fail.
  EXPECT_THROW(MultipartFileBody("b", "file", "x", "t", (folder / "missing").string()), IOException);
}

}  // namespace
}  // namespace kova::platform
