/*
 * Checks the documents the loss reporter builds by reading them back from a local HTTP server. A
 * report call builds its document and queues it; the sender, started later, posts the queue, and
 * the tests parse the bodies and compare key order, value types, step names and time differences.
 * Because names and times are fixed when a report is made, the order of table setup, clock
 * advances and report calls matters more than the moment the sender starts. Other cases call the
 * value cache, the server date and the step table directly, without posting.
 */
#include "boot/report/game_send_lose.h"

#include <gtest/gtest.h>

#include "../http_fixture.h"
#include "boot/report/loss_report.h"
#include "boot/report/report_install.h"

namespace kova {
namespace {

using namespace std::chrono_literals;

// Returns the keys in the order the parsed object holds them. The expected app_id, log_type,
// app_key, v is not alphabetical, so the comparison relies on the JSON type keeping the order of
// the text.
std::vector<std::string> MemberNames(const platform::Json& object) {
  std::vector<std::string> names;
  for (const auto& item : object.items()) names.push_back(item.key());
  return names;
}

template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& keys) {
  // A string_view turns into a string only explicitly; the vector's range constructor makes that
  // conversion for each element.
  return {keys.begin(), keys.end()};
}

// The reporter with the sender started against the local server, each document it posts parsed.
class GameSendLoseTest : public testing::HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    // Shortens the waits to 1 ms after a post that worked and 5 ms after a failure or an empty
    // queue, so several documents arrive quickly.
    SendLoseToServer::SetWaitsForTests(1, 5);
    server_.ReplyToPost("/nlog", 200);
    // The map's operator[] adds an empty string for an unknown key, so a device value not listed
    // below reads as "". The lambda looks the map up at each call, so a test can change device_
    // later and the source follows.
    SendLoseUtil::SetDeviceValueSource([this](std::string_view key) { return device_[std::string(key)]; });
    device_ = {{"agent_id", "12"}, {"pf", "3"}, {"disk_size", "3000000000"}, {"remain_memory", "512"},
               {"remain_disk_size", "1024"}};
  }
  // Starts the sender and waits for `count` documents.
  std::vector<platform::Json> Posted(std::size_t count) {
    SendLoseToServer::Instance()->Start();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. Callers
    // therefore check the document count themselves before indexing.
    EXPECT_TRUE(server_.WaitForRequests(count));
    // Leaves time for a surplus report to arrive, so that one which should have been dropped makes
    // the caller's count check fail.
    std::this_thread::sleep_for(30ms);
    std::vector<platform::Json> documents;
    for (const auto& request : server_.Requests()) documents.push_back(platform::ParseJson(request.body));
    return documents;
  }
  void AdvanceClock(std::int64_t milliseconds) { platform::WallClock::Advance(milliseconds); }

  std::map<std::string, std::string> device_;
};

TEST_F(GameSendLoseTest, AStepDocumentKeepsItsLayoutOrderAndTyping) {
  SystemConfig::SetdeviceId("dev-1");
  GameSendLose::SetSendLoseDic(std::make_shared<GameSendLose::StepTable>(GameSendLose::StepTable{{"10101", "启动"}}));
  // The caller's own members open the record: message comes before step and step_name, and the
  // fixed keys follow.
  platform::Json passed = {{"message", {{"code", 1}}}};
  GameSendLose::SendLose("10101", passed, "loseCode");
  const auto documents = Posted(1);
  ASSERT_EQ(documents.size(), 1u);
  const platform::Json& document = documents[0];
  EXPECT_EQ(MemberNames(document), (std::vector<std::string>{"headers", "logs"}));
  EXPECT_EQ(MemberNames(document["headers"]), (std::vector<std::string>{"app_id", "log_type", "app_key", "v"}));
  EXPECT_EQ(document["headers"]["app_id"], 21);
  EXPECT_EQ(document["headers"]["log_type"], "log_client_loss");
  EXPECT_EQ(document["headers"]["app_key"], testing::kTestAppKey);
  EXPECT_EQ(document["headers"]["v"], "v1");
  ASSERT_EQ(document["logs"].size(), 1u);
  const platform::Json& record = document["logs"][0];
  std::vector<std::string> expected = {"message", "step", "step_name", "project", "is_first", "time_diff"};
  for (const auto key : LossReport::kStepRecordKeys) expected.emplace_back(key);
  EXPECT_EQ(MemberNames(record), expected);
  EXPECT_EQ(record["message"]["code"], 1);
  EXPECT_EQ(record["step"], "10101");
  EXPECT_EQ(record["step_name"], "启动");
  EXPECT_EQ(record["project"], 21);
  EXPECT_EQ(record["is_first"], 1);  // no stored account
  EXPECT_EQ(record["time_diff"], 0);
  // Whole numbers within 32 bits are numbers; the rest, the empty text included, are strings.
  EXPECT_EQ(record["agent_id"], 12);
  EXPECT_EQ(record["pf"], 3);
  EXPECT_EQ(record["disk_size"], "3000000000");
  EXPECT_EQ(record["memory"], platform::SystemInfo::Get().systemMemorySize);
  EXPECT_EQ(record["idfa"], "");
  EXPECT_EQ(record["imei"], "dev-1");  // Android
  EXPECT_EQ(record["device_id"], "dev-1");
  EXPECT_EQ(record["first_install"], "");
  EXPECT_EQ(record["server_id"], 0);
}

TEST_F(GameSendLoseTest, StepNamesTypesRepeatsAndTimeDiff) {
  GameSendLose::SendLose("10102", std::nullopt, "loseCode");  // before any table: " "
  LoseCodeFirstConst::InitLoseConst();
  GameSendLose::SetSendLoseDic(LoseCodeFirstConst::loseConstDic());
  AdvanceClock(1000);
  GameSendLose::SendLose("10101", std::nullopt, "loseCode");
  AdvanceClock(500);
  GameSendLose::SendLose("10101", std::nullopt, "loseCode");  // dropped, but the clock is taken
  AdvanceClock(300);
  // Reported at 1800 ms. The dropped repeat at 1500 ms moved the reference time, so the difference
  // is 300; measured from the last report that was queued, at 1000 ms, it would be 800.
  GameSendLose::SendLose("99999", std::nullopt, "loseCode");  // not in the table
  AdvanceClock(200);
  // With a type other than loseCode the first argument becomes the step name itself and the record
  // gets no step member.
  GameSendLose::SendLose("自定义", std::nullopt, "other");
  const auto documents = Posted(4);
  ASSERT_EQ(documents.size(), 4u);
  struct Case {
    std::optional<std::string> step;
    std::string stepName;
    std::int64_t timeDiff;
  };
  // Five calls, four documents: the repeated 10101 has no row. An empty optional means that the
  // step member must be absent, not merely empty.
  const Case cases[] = {{"10102", " ", 0}, {"10101", "启动流失率统计", 1000}, {"99999", " ", 300}, {std::nullopt, "自定义", 200}};
  for (std::size_t i = 0; i < 4; ++i) {
    const platform::Json& record = documents[i]["logs"][0];
    if (cases[i].step) {
      EXPECT_EQ(record["step"], *cases[i].step) << i;
    } else {
      EXPECT_FALSE(record.contains("step")) << i;
    }
    EXPECT_EQ(record["step_name"], cases[i].stepName) << i;
    EXPECT_EQ(record["time_diff"], cases[i].timeDiff) << i;
  }
}

TEST_F(GameSendLoseTest, TheOtherThreeKindsLeaveOncePerRunWithTheirKeys) {
  // The two addresses serve different ends: NLog is where the documents are posted, Router only
  // appears inside the resource error record as res_host.
  SystemConfig::Init(R"({"DebugMode":true,"Router":"http://router.example","NLog":")" + server_.Url("/nlog") + "\"}");
  GameSendLose::SendLose("10101", std::nullopt, "loseCode");
  GameSendLose::SendDeviceLog();
  GameSendLose::SendHttpLog("ui/a.ab", "missing");
  GameSendLose::SendHttpLog("ui/b.ab", "missing too");  // built, never queued
  GameSendLose::SendSdkLog();
  GameSendLose::SendDeviceLog();
  // Six calls leave four documents, as the second resource error and the second device log are
  // dropped. The documents arrive in the order of their first calls, which the indexes below rely
  // on.
  const auto documents = Posted(4);
  ASSERT_EQ(documents.size(), 4u);

  const platform::Json& activation = documents[1];
  EXPECT_EQ(activation["headers"]["log_type"], "log_activation");
  EXPECT_EQ(MemberNames(activation["logs"][0]), Names(LossReport::kActivationKeys));
  EXPECT_EQ(activation["logs"][0]["memeory"], SystemConfig::systemMemorySize());
  EXPECT_EQ(activation["logs"][0]["dt"], "2024-03-09");

  const platform::Json& error = documents[2];
  EXPECT_EQ(error["headers"]["log_type"], "log_load_res_error");
  std::vector<std::string> errorKeys = Names(LossReport::kResourceErrorKeys);
  // The path and message follow the fixed keys here, whereas the login record below puts its step
  // and step name ahead of them.
  errorKeys.insert(errorKeys.end(), {"res_path", "res_msg"});
  EXPECT_EQ(MemberNames(error["logs"][0]), errorKeys);
  EXPECT_EQ(error["logs"][0]["res_path"], "ui/a.ab");
  EXPECT_EQ(error["logs"][0]["res_host"], "http://router.example");

  const platform::Json& sdk = documents[3];
  EXPECT_EQ(sdk["headers"]["log_type"], "log_sdk_login");
  std::vector<std::string> sdkKeys = {"step", "step_name"};
  for (const auto key : LossReport::kSdkLoginKeys) sdkKeys.emplace_back(key);
  EXPECT_EQ(MemberNames(sdk["logs"][0]), sdkKeys);
  EXPECT_EQ(sdk["logs"][0]["step"], "10001");
  EXPECT_EQ(sdk["logs"][0]["step_name"], "sdk登录成功");
  EXPECT_EQ(sdk["logs"][0]["time_diff"], 0);
  for (const auto& document : documents) EXPECT_EQ(document["headers"]["app_key"], testing::kTestAppKey);
}

TEST_F(GameSendLoseTest, TheCacheKeepsFirstNonEmptyValuesAndRecomputesTheNoCacheKeys) {
  SystemConfig::SetdeviceId("");
  EXPECT_EQ(SendLoseUtil::GetValue("device_id"), "");
  SystemConfig::SetdeviceId("first");
  EXPECT_EQ(SendLoseUtil::GetValue("device_id"), "first");  // empty was asked again
  SystemConfig::SetdeviceId("second");
  // The first non-empty answer stays cached, so the later change to "second" is only seen by the
  // call that goes round the cache.
  EXPECT_EQ(SendLoseUtil::GetValue("device_id"), "first");
  EXPECT_EQ(SendLoseUtil::GetValueByImmediately("device_id"), "second");

  platform::DeviceInfo info = platform::SystemInfo::Get();
  info.systemMemorySize = 1000;
  platform::SystemInfo::Set(info);
  EXPECT_EQ(SendLoseUtil::GetValue("memory"), "1000");
  info.systemMemorySize = 2000;
  platform::SystemInfo::Set(info);
  EXPECT_EQ(SendLoseUtil::GetValue("memory"), "2000");

  device_["remain_memory"] = "1";
  EXPECT_EQ(SendLoseUtil::GetValue("remain_memory"), "1");
  // A source that throws gives an empty value instead of passing the exception on. It also shows
  // that the "1" read just before was not cached.
  SendLoseUtil::SetDeviceValueSource([](std::string_view) -> std::string { throw std::runtime_error("no Java side"); });
  EXPECT_EQ(SendLoseUtil::GetValue("remain_memory"), "");
  EXPECT_EQ(SendLoseUtil::GetDateStr(9), "09");
  EXPECT_EQ(SendLoseUtil::GetDateStr(10), "10");
}

TEST_F(GameSendLoseTest, ValueTypingFollowsWhole32BitNumbers) {
  struct Case {
    std::string value;
    platform::Json expected;
  };
  // 2147483647 is the largest signed 32-bit value and becomes a number; one more stays a string.
  // Text that is only partly a number, such as "12a" or " 7" with its leading space, stays as it
  // was.
  const Case cases[] = {{"12", 12}, {"-5", -5}, {"0", 0}, {"2147483647", 2147483647}, {"2147483648", "2147483648"},
                        {"", ""}, {"1.5", "1.5"}, {"12a", "12a"}, {" 7", " 7"}};
  for (const Case& c : cases) {
    device_["agent_id"] = c.value;
    platform::Json record = platform::Json::object();
    constexpr std::array<std::string_view, 1> keys = {"agent_id"};
    // Clears what earlier rounds cached; a kept "12" would otherwise answer for the later cases
    // too. The device source is set again after the reset.
    SendLoseUtil::Reset();
    SendLoseUtil::SetDeviceValueSource([this](std::string_view key) { return device_[std::string(key)]; });
    SendLoseUtil::UpdateValue(record, keys);
    EXPECT_EQ(record["agent_id"], c.expected) << c.value;
  }
}

TEST_F(GameSendLoseTest, TheServerDateNeedsASourceAndAPositiveTime) {
  EXPECT_EQ(GameSendLose::GetSTD(), "0000-00-00");
  // A source that returns 0 counts as having no time, so the date stays all zeros just as with no
  // source.
  const std::int32_t zero = GameSendLose::AddgetServerTime([] { return 0; });
  EXPECT_EQ(GameSendLose::GetSTD(), "0000-00-00");
  const std::int32_t real = GameSendLose::AddgetServerTime([] { return 1709946303; });  // 09:05:03 at UTC+8
  EXPECT_EQ(GameSendLose::GetSTD(), "2024-03-09");
  // The number returned when a source was added is what removes it. With the real one gone only
  // the zero source is left, and the date falls back to zeros.
  GameSendLose::RemovegetServerTime(real);
  EXPECT_EQ(GameSendLose::GetSTD(), "0000-00-00");
  GameSendLose::RemovegetServerTime(zero);
  // 1709946303 is 01:05:03 UTC on 9 March 2024; eight hours on gives the 09:05:03 expected below.
  const platform::LocalDateTime t = GameSendLose::GetTime(1709946303);
  EXPECT_EQ(t, (platform::LocalDateTime{2024, 3, 9, 9, 5, 3, 0}));
}

TEST(LoseCodeFirstConstTest, TheFirstStageTableHasItsTwentyFiveRowsOnce) {
  // This case has no fixture to restore the static table, so it resets it before and after.
  // Without the last reset the "changed" row would stay for later cases in the same process.
  LoseCodeFirstConst::Reset();
  LoseCodeFirstConst::InitLoseConst();
  const auto table = LoseCodeFirstConst::loseConstDic();
  EXPECT_EQ(table->size(), 25u);
  (*table)["10101"] = "changed";
  LoseCodeFirstConst::InitLoseConst();  // a second call does nothing
  // The edit made through the returned pointer is still there, so the second call neither refilled
  // nor replaced the shared table.
  EXPECT_EQ(table->at("10101"), "changed");
  EXPECT_EQ(table->at("3102"), "JSON_EXCEPTION");
  EXPECT_EQ(table->at("10206"), "检查更新请求router失败");
  EXPECT_EQ(table->at(std::string(LoseCodeFirstConst::DOWN_DIFF_ERROR)), "下载差异包失败");
  LoseCodeFirstConst::Reset();
}

TEST_F(GameSendLoseTest, TheInstalledReporterCarriesTheBootsFunnelStepsToTheServer) {
  InstallLossReporter();
  // The name is looked up when the step is reported, not when it is posted: it stays " " although
  // the table is installed before the sender starts.
  BootServices::SendLose("10102", std::nullopt, "loseCode");  // before the table: " "
  BootSeams::InstallFirstStepTable();
  BootSeams::SendDeviceLog();
  BootServices::SendLose("10101", std::nullopt, "loseCode");
  // Started through the seam here; the helper below calls Start again, which has no further effect
  // on a running sender.
  BootSeams::StartReportSender();
  const auto documents = Posted(3);
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_EQ(documents[0]["logs"][0]["step_name"], " ");
  EXPECT_EQ(documents[1]["headers"]["log_type"], "log_activation");
  EXPECT_EQ(documents[2]["logs"][0]["step_name"], "启动流失率统计");
}

}  // namespace
}  // namespace kova
