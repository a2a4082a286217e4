#include "boot/report/send_lose_to_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

#include "../http_fixture.h"

namespace kova {
namespace {

using namespace std::chrono_literals;

platform::Json Report(const std::string& name) { return platform::Json{{"name", name}}; }

std::vector<std::string> Names(const std::vector<testing::RecordedRequest>& requests) {
  std::vector<std::string> names;
  for (const auto& r : requests) names.push_back(platform::ParseJson(r.body)["name"].get<std::string>());
  return names;
}

class SendLoseToServerTest : public testing::HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    SendLoseToServer::SetWaitsForTests(1, 5);
  }
  // Drops the sender on another thread, so that a teardown that never ends fails the test
  // instead of hanging it.
  bool DestroyedPromptly() {
    auto done = std::async(std::launch::async, [] { SendLoseToServer::DestroyInstance(); });
    return done.wait_for(10s) == std::future_status::ready;
  }
};

TEST_F(SendLoseToServerTest, TheEndpointIsNLogInDebugBuildsWhenSetElseLog) {
  struct Case {
    bool debug;
    std::string extra;
    std::string path;
  };
  const Case cases[] = {{true, "", "/nlog"}, {false, "", "/log"}};
  for (const Case& c : cases) {
    LoadConfig(c.debug, c.extra);
    SendLoseToServer::DestroyInstance();
    EXPECT_EQ(SendLoseToServer::Instance()->RouterUrl(), server_.Url(c.path)) << c.debug;
  }
  SystemConfig::Reset();
  SystemConfig::Init(R"({"DebugMode":true,"Log":"http://127.0.0.1:9/log","NLog":""})");
  SendLoseToServer::DestroyInstance();
  EXPECT_EQ(SendLoseToServer::Instance()->RouterUrl(), "http://127.0.0.1:9/log");
}

TEST_F(SendLoseToServerTest, ReportsQueuedBeforeStartLeaveInOrderOncePerKey) {
  server_.ReplyToPost("/nlog", 200);
  auto sender = SendLoseToServer::Instance();
  sender->SendLose("10101", Report("a"));
  sender->SendLose("10102", Report("b"));
  sender->SendLose("10101", Report("a again"));
  sender->SendLose("1", Report("c"));
  EXPECT_EQ(server_.RequestCount(), 0u);
  sender->Start();
  sender->Start();  // only logs
  ASSERT_TRUE(server_.WaitForRequests(3));
  std::this_thread::sleep_for(50ms);
  const auto requests = server_.Requests();
  EXPECT_EQ(Names(requests), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=UTF-8");
  Pump([] { return false; }, 20ms);
  EXPECT_GE(LineWith("SendLoseToServer.Start"), 0);
}

TEST_F(SendLoseToServerTest, AFailedReportGoesBehindTheOthers) {
  // The handler may still run after the test body (the server outlives it): it owns its count.
  auto posts = std::make_shared<std::atomic<int>>(0);
  server_.Post("/nlog", [posts](const httplib::Request&, httplib::Response& response) {
    response.status = (*posts)++ == 0 ? 500 : 200;
  });
  auto sender = SendLoseToServer::Instance();
  sender->SendLose("1", Report("first"));
  sender->SendLose("2", Report("second"));
  sender->Start();
  ASSERT_TRUE(server_.WaitForRequests(3));
  EXPECT_EQ(Names(server_.Requests()), (std::vector<std::string>{"first", "second", "first"}));
  sender.reset();
  ASSERT_TRUE(DestroyedPromptly());
}

TEST_F(SendLoseToServerTest, TheTwelfthFailureOfTheRunStopsTheSenderAndElevenDoNot) {
  struct Case {
    int failures;  // the first posts that fail, the others succeed
    bool stops;
  };
  for (const Case c : {Case{11, false}, Case{12, true}}) {
    testing::LocalHttpServer server;
    std::atomic<int> posts{0};
    server.Post("/log", [&](const httplib::Request&, httplib::Response& response) {
      response.status = posts++ < c.failures ? 503 : 200;
    });
    SystemConfig::Reset();
    SystemConfig::Init(R"({"DebugMode":false,"Log":")" + server.Url("/log") + "\"}");
    SendLoseToServer::DestroyInstance();
    auto sender = SendLoseToServer::Instance();
    sender->SendLose("a", Report("a"));
    sender->SendLose("b", Report("b"));
    sender->Start();
    if (c.stops) {
      ASSERT_TRUE(server.WaitForRequests(12)) << c.failures;
      ASSERT_TRUE(Pump([&] { return !sender->IsRunning(); })) << c.failures;
      std::this_thread::sleep_for(100ms);
      EXPECT_EQ(server.RequestCount(), 12u);  // what is still queued is never sent
      sender->SendLose("c", Report("c"));      // still accepted, never posted
      sender->Start();                         // a stopped sender stays stopped
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(server.RequestCount(), 12u);
    } else {
      ASSERT_TRUE(server.WaitForRequests(13)) << c.failures;
      EXPECT_TRUE(sender->IsRunning());
    }
    ASSERT_TRUE(DestroyedPromptly());
  }
}

// The short wait follows a post that worked; the long one an empty look and a failure. With the
// long wait a minute, what the sender does within a moment shows which wait it took.
TEST_F(SendLoseToServerTest, TheShortWaitFollowsSuccessTheLongOneAnEmptyQueueOrAFailure) {
  SendLoseToServer::SetWaitsForTests(1, 60000);
  auto posts = std::make_shared<std::atomic<int>>(0);  // the handler's own: the server outlives the body
  server_.Post("/nlog", [posts](const httplib::Request& request, httplib::Response& response) {
    ++*posts;
    response.status = request.body.find("fail") != std::string::npos ? 500 : 200;
  });
  auto sender = SendLoseToServer::Instance();
  for (const char* name : {"a", "b", "c", "fail", "after the failure"}) sender->SendLose(name, Report(name));
  sender->Start();
  ASSERT_TRUE(server_.WaitForRequests(4));  // a, b, c one after another, then the failure
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(posts->load(), 4);  // waiting its long wait after the failure
  EXPECT_EQ(Names(server_.Requests()), (std::vector<std::string>{"a", "b", "c", "fail"}));
  ASSERT_TRUE(DestroyedPromptly());

  // An empty queue: the report queued during the long wait stays queued until it ends.
  *posts = 0;
  auto idle = SendLoseToServer::Instance();
  idle->Start();
  std::this_thread::sleep_for(50ms);
  idle->SendLose("late", Report("late"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(posts->load(), 0);
  idle.reset();
  ASSERT_TRUE(DestroyedPromptly());
}

TEST_F(SendLoseToServerTest, StopCutsAWaitShort) {
  SendLoseToServer::SetWaitsForTests(60000, 60000);
  auto sender = SendLoseToServer::Instance();
  sender->Start();  // an empty queue: the sender waits a minute
  std::this_thread::sleep_for(50ms);
  sender->Stop();
  EXPECT_FALSE(sender->IsRunning());
  sender.reset();
  EXPECT_TRUE(DestroyedPromptly());
}

TEST_F(SendLoseToServerTest, StopAbandonsAPostInFlight) {
  server_.Post("/nlog", [this](const httplib::Request&, httplib::Response& response) {
    server_.Stall(60s);
    response.status = 200;
  });
  auto sender = SendLoseToServer::Instance();
  sender->SendLose("1", Report("stalled"));
  sender->Start();
  ASSERT_TRUE(server_.WaitForRequests(1));
  sender->Stop();
  sender.reset();
  EXPECT_TRUE(DestroyedPromptly());
}

}  // namespace
}  // namespace kova
