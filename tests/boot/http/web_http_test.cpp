/*
 * Runs WebHttp against a local server and checks results, headers, bodies and log lines. AsynGet
 * returns at once and ends later in one of two callbacks, which run only while Pump turns the
 * main-thread loop; its failure text is kept in the static errorMsg. The POST and upload calls
 * return their result directly. Tests therefore pump until an outcome is counted, then often pump
 * on to show that no second one follows.
 */
#include "boot/http/web_http.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../http_fixture.h"

namespace kova {
namespace {

using namespace std::chrono_literals;
using testing::LocalHttpServer;

// The outcomes of one GET, counted.
struct Outcome {
  int replies = 0;
  int errors = 0;
  platform::Json value;

  // Both functions capture this object, so an Outcome must stay in place until its request has
  // ended. Counters are used instead of flags so that a second call shows.
  std::function<void(const platform::Json&)> Action() {
    return [this](const platform::Json& v) {
      ++replies;
      value = v;
    };
  }
  std::function<void()> Error() {
    return [this] { ++errors; };
  }
  int Count() const { return replies + errors; }
};

class WebHttpTest : public testing::HttpFixture {};

TEST_F(WebHttpTest, AJsonReplyReachesTheActionOnTheMainThreadAfterItsLogLine) {
  server_.Reply("/cfg", 200, R"({"code":"302","list":[1,2]})");
  Outcome outcome;
  bool lineFirst = false;
  std::thread::id calledOn;
  // The log is searched inside the callback, because afterwards the line would be found whichever
  // came first.
  WebHttp::AsynGet(server_.Url("/cfg?sign=abc"), [&](const platform::Json& v) {
    calledOn = std::this_thread::get_id();
    lineFirst = LineWith("--->[Http返回]url:" + server_.Url("/cfg?sign=abc") + "\n result:\n{\"code\"") >= 0;
    outcome.Action()(v);
  }, outcome.Error());
  EXPECT_EQ(outcome.Count(), 0);  // never inside the call
  ASSERT_TRUE(Pump([&] { return outcome.Count() > 0; }));
  // Further pumping gives a duplicate callback the chance to arrive before the counts are checked.
  PumpFor(100ms);
  EXPECT_EQ(outcome.replies, 1);
  EXPECT_EQ(outcome.errors, 0);
  EXPECT_EQ(outcome.value["code"], "302");
  EXPECT_TRUE(lineFirst);
  EXPECT_EQ(calledOn, std::this_thread::get_id());  // the loop's main-thread queue, on this thread
  EXPECT_GE(LineWith("--->[Http启动]"), 0);
  EXPECT_EQ(server_.Requests().at(0).Header("Connection"), "close");
}

TEST_F(WebHttpTest, EveryFailureEndsInTheErrorFunctionOnceWithErrorMsgSet) {
  server_.Reply("/text", 200, "<html>not json</html>", "text/html");
  server_.Reply("/gone", 404, "{}");
  struct Case {
    std::string url;
    std::string message;  // a part of errorMsg
  };
  // The three rows fail at different stages: reading the body, the status, and the connection.
  // Each expects its own text, so an errorMsg left from the row before would not pass.
  const Case cases[] = {
      {server_.Url("/text"), "JSON is invalid"},
      {server_.Url("/gone"), "404"},
      {"http://127.0.0.1:1/x", "could not connect"},
  };
  for (const Case& c : cases) {
    Outcome outcome;
    WebHttp::AsynGet(c.url, outcome.Action(), outcome.Error());
    ASSERT_TRUE(Pump([&] { return outcome.Count() > 0; })) << c.url;
    PumpFor(50ms);
    EXPECT_EQ(outcome.errors, 1) << c.url;
    EXPECT_EQ(outcome.replies, 0) << c.url;
    EXPECT_NE(WebHttp::errorMsg().find(c.message), std::string::npos) << c.url << ": " << WebHttp::errorMsg();
    EXPECT_GE(LineWith("--->[Http错误]:"), 0) << c.url;
  }
}

TEST_F(WebHttpTest, ATimeOutCallsErrorOnceAndTheLateReplyIsDropped) {
  // The limit of 300 ms runs out well before the server's 1500 ms stall ends.
  WebHttp::SetTimeOutForTests(300);
  server_.StallBeforeHeaders("/slow", 1500ms, R"({"late":true})");
  Outcome outcome;
  WebHttp::AsynGet(server_.Url("/slow"), outcome.Action(), outcome.Error());
  ASSERT_TRUE(Pump([&] { return outcome.Count() > 0; }));
  EXPECT_EQ(WebHttp::errorMsg(), "请求超时");  // no language table loaded: the text itself
  EXPECT_GE(LineWith("--->[Http超时]:url:" + server_.Url("/slow")), 0);
  // Pumping starts after the time-out and lasts longer than the whole stall, so the late reply
  // arrives while the loop still runs and could deliver it.
  PumpFor(1800ms);  // the server answers meanwhile
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(outcome.replies, 0);
}

TEST_F(WebHttpTest, AnAddressThatIsNoWebUrlFailsInTheCaller) {
  Outcome outcome;
  // The addresses are empty, without a scheme, of another scheme, and without a host. Each is
  // refused by an exception before a request starts, so neither callback runs.
  for (const char* url : {"", "not a url", "ftp://host/x", "http:///path"}) {
    EXPECT_THROW(WebHttp::AsynGet(url, outcome.Action(), outcome.Error()), platform::ArgumentException) << url;
  }
  PumpFor(50ms);
  EXPECT_EQ(outcome.Count(), 0);
}

TEST_F(WebHttpTest, AReplyBeyondTheBodyLimitFails) {
  WebHttp::SetMaxBodyBytes(100);
  // The body is 1002 bytes against a limit of 100. It is valid in form, so the size is what makes
  // it fail.
  server_.Reply("/big", 200, "[" + std::string(1000, '1') + "]");
  Outcome outcome;
  WebHttp::AsynGet(server_.Url("/big"), outcome.Action(), outcome.Error());
  ASSERT_TRUE(Pump([&] { return outcome.Count() > 0; }));
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_NE(WebHttp::errorMsg().find("larger than 100"), std::string::npos) << WebHttp::errorMsg();
}

TEST_F(WebHttpTest, ReleaseBuildsLogTheAddressWithoutItsQueryAndTheBodyByLength) {
  LoadConfig(false);
  GLog::SetLogLevel(LogShowType::GameConsole, LogLevel::All);  // release builds show no console: look anyway
  server_.Reply("/cfg", 200, R"({"token":"SECRET"})");
  server_.Reply("/gone", 404, R"({"token":"SECRET"})");
  Outcome good, bad;
  WebHttp::AsynGet(server_.Url("/cfg?sign=SECRET"), good.Action(), good.Error());
  WebHttp::AsynGet(server_.Url("/gone?sign=SECRET"), bad.Action(), bad.Error());
  // Both requests run at once and may end in either order, so the wait covers both.
  ASSERT_TRUE(Pump([&] { return good.Count() > 0 && bad.Count() > 0; }));
  EXPECT_EQ(good.replies, 1);
  EXPECT_EQ(bad.errors, 1);
  // The line break directly after the path shows that the query was cut. The body
  // {"token":"SECRET"} is 18 bytes long.
  EXPECT_GE(LineWith("--->[Http返回]url:" + server_.Url("/cfg") + "\n result:\n(18 bytes)"), 0);
  const int line = LineWith("--->[Http错误]:");
  ASSERT_GE(line, 0);
  EXPECT_NE(Lines()[line].find("\n url:" + server_.Url("/gone")), std::string::npos) << Lines()[line];
  // The word is in both queries and both bodies, so one search over the captured lines covers all
  // four places.
  EXPECT_LT(LineWith("SECRET"), 0);
}

TEST_F(WebHttpTest, HttpPostIsTrueOnlyFor200AndWarnsOnFailures) {
  struct Case {
    int status;
    bool isJson;
    bool result;
    bool warned;
  };
  // The 204 row separates the two results: it is not 200, so the call gives false, yet it is no
  // failure and brings no warning.
  const Case cases[] = {{200, true, true, false}, {200, false, true, false}, {204, true, false, false},
                        {500, true, false, true}, {404, false, false, true}};
  for (const Case& c : cases) {
    const std::string path = "/post" + std::to_string(c.status) + (c.isJson ? "j" : "f");
    server_.ReplyToPost(path, c.status, "ignored");
    // Only lines from this index on are searched, so a warning from an earlier row does not count
    // for this one.
    const std::size_t before = Lines().size();
    EXPECT_EQ(WebHttp::HttpPost(server_.Url(path), "a=名", c.isJson), c.result) << path;
    PumpFor(30ms);
    const auto lines = Lines();
    const bool warned = std::any_of(lines.begin() + before, lines.end(),
                                    [](const std::string& l) { return l.find("http post error:") != std::string::npos; });
    EXPECT_EQ(warned, c.warned) << path;
    const auto request = server_.Requests().back();
    // The text is not JSON, yet it is sent unchanged in both modes: the flag selects the
    // Content-Type only. The non-ASCII character checks that the bytes survive.
    EXPECT_EQ(request.body, "a=名");
    EXPECT_EQ(request.Header("Content-Type"),
              c.isJson ? "application/json; charset=UTF-8" : "application/x-www-form-urlencoded");
  }
  EXPECT_FALSE(WebHttp::HttpPost("http://127.0.0.1:1/x", "{}", true));
  EXPECT_TRUE(WebHttp::errorMsg().empty());  // the POSTs never touch it
}

TEST_F(WebHttpTest, HttpPostReturnGivesTheWholeBodyOrNothing) {
  const std::string body(10000, 'z');
  server_.ReplyToPost("/echo", 200, body);
  server_.ReplyToPost("/fail", 500, "oops");
  EXPECT_EQ(WebHttp::HttpPostReturn(server_.Url("/echo"), "{}", true), body);
  // The server's "oops" is not handed on, so a caller cannot tell a failed call from a 200 with an
  // empty body.
  EXPECT_EQ(WebHttp::HttpPostReturn(server_.Url("/fail"), "{}", true), "");
  PumpFor(30ms);
  EXPECT_GE(LineWith("http postreturn error:"), 0);
}

TEST_F(WebHttpTest, UploadStreamsHeadFileAndTailAndLogsTheFirstReplyLine) {
  platform::testing::TempFolder folder;
  std::ofstream(folder / "empty.log", std::ios::binary);
  std::ofstream(folder / "day.log", std::ios::binary) << "line one\nline two\n";
  server_.ReplyToPost("/upload", 200, "stored ok\nsecond line");
  struct Case {
    std::string file;
    std::string saveName;
    std::string content;
  };
  // The first row sends a file without content, which must still give a complete part. In the
  // second the save name differs from the file's name, so the header must take the argument.
  const Case cases[] = {{"empty.log", "empty.log", ""}, {"day.log", "日志-2024.log", "line one\nline two\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WebHttp::Upload_Request(server_.Url("/upload"), (folder / c.file).string(), c.saveName), "");
    const auto request = server_.Requests().back();
    const std::string type = request.Header("Content-Type");
    const std::string prefix = "multipart/form-data; boundary=----------";
    ASSERT_EQ(type.rfind(prefix, 0), 0u) << type;
    // The prefix ends with ten dashes that belong to the boundary, so the cut starts ten
    // characters before its end.
    const std::string boundary = type.substr(prefix.size() - 10);
    EXPECT_EQ(boundary.find_first_not_of("-0123456789abcdef"), std::string::npos) << boundary;
    // In the body two more dashes precede the boundary, and the closing line also ends with two.
    const std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                                 c.saveName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + c.content +
                                 "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(request.body, expected);
    // The length covers head, file and tail together, so it must be worked out before the file is
    // streamed.
    EXPECT_EQ(request.Header("Content-Length"), std::to_string(expected.size()));
  }
  EXPECT_GE(LineWith("上传结果：stored ok"), 0);
  EXPECT_LT(LineWith("second line"), 0);
  // A file that cannot be opened throws to the caller instead of giving an empty result.
  EXPECT_THROW(WebHttp::Upload_Request(server_.Url("/upload"), (folder / "missing").string(), "x"), platform::IOException);
}

TEST_F(WebHttpTest, ABadCertificateIsAFailureWithItsOwnText) {
  LocalHttpServer secure(LocalHttpServer::Tls::WrongHost);
  secure.Reply("/cfg", 200, "{}");
  platform::HttpClient::SetTrustedCertificates(secure.TrustedCertificates());
  Outcome outcome;
  WebHttp::AsynGet(secure.Url("/cfg"), outcome.Action(), outcome.Error());
  // The certificate setting is static and must stay in place until this GET has ended.
  ASSERT_TRUE(Pump([&] { return outcome.Count() > 0; }));
  platform::HttpClient::SetTrustedCertificates("");
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_NE(WebHttp::errorMsg().find("certificate"), std::string::npos) << WebHttp::errorMsg();
  EXPECT_FALSE(WebHttp::HttpPost(secure.Url("/cfg"), "{}", true));
  // No request was counted, so both the GET and the POST stopped before their address or body was
  // sent.
  EXPECT_EQ(secure.RequestCount(), 0u);
}

}  // namespace
}  // namespace kova
