/*
 * Runs the update check against a local service and follows it to its end: the game is entered, or
 * an alert offers another try or leads to quitting. Each test sets the reply text, or a handler
 * for slow and failing answers, calls Check() and pumps until the expected outcome. The fixture
 * gathers steps, alerts, labels and the entered count, and these stay until a test clears them.
 * Since a check can be repeated by the user, by a time-out or by a second call, several tests keep
 * pumping to prove that a late answer does not enter the game twice.
 */
#include <gtest/gtest.h>

#include "boot/update/update_install.h"
#include "update_fixture.h"

namespace kova::testing {
namespace {

using UpdateCheckTest = UpdateFixture;

TEST_F(UpdateCheckTest, NothingToUpdateEntersTheGameWithTheReplysValuesStored) {
  reply = R"({"code":"200","upf":"u1","srcIp":"10.1.2.3","resStatic":"http://res.example","appResourceUrl":"x"})";
  Check();
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
  EXPECT_EQ(SystemConfig::upf(), "u1");
  EXPECT_EQ(SystemConfig::clientIp(), "10.1.2.3");
  EXPECT_EQ(SystemConfig::resStaticAddr(), "http://res.example");
  for (const char* step : {"10102", "10103", "10203"}) EXPECT_TRUE(Stepped(step)) << step;
  EXPECT_FALSE(Stepped("10206"));
  EXPECT_GE(centerHides, 1);
  EXPECT_EQ(loadLabels.front(), LangUtilFirst::GetLang("准备下载资源"));
  // The signed request: the parameters sorted by name, then the time stamp and the signature.
  const std::string target = CheckTargets().at(0);
  std::vector<std::string> names;
  // Walks the query from separator to separator: each name lies between a "?" or "&" and the next
  // "=".
  for (std::size_t at = target.find('?'); at != std::string::npos; at = target.find('&', at + 1)) {
    names.push_back(target.substr(at + 1, target.find('=', at) - at - 1));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"agentName", "apkVersion", "channelID", "deviceID", "gameName", "oid",
                                             "pfName", "resVersion", "time", "md5"}));
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(entered, 1);
}

TEST_F(UpdateCheckTest, RepliesRoadsByCode) {
  struct Case {
    const char* reply;
    const char* step;
    bool enters;
    bool jsonAlert;
  };
  const Case cases[] = {
      {R"({"code":302,"UpdateList":[]})", "10202", true, false},
      {R"({"upf":"x"})", "10203", true, true},
      {R"({"code":""})", "10203", true, true},
      {R"({"code":"301","newPacket":"https://cdn/app.apk","appResourceUrl":"https://store/app"})", "10204", false, false},
  };
  // A numeric code is accepted as well as a text one. A missing or an empty code raises the JSON
  // alert but still enters the game, while the reply with a new packet keeps the player out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The records are cleared for each case, since a step or alert from the previous reply would
    // satisfy the checks below.
    steps.clear();
    alerts.clear();
    entered = 0;
    reply = c.reply;
    Check();
    ASSERT_TRUE(Pump([&] { return Stepped(c.step); }));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(entered, c.enters ? 1 : 0);
    EXPECT_EQ(Stepped("3102"), c.jsonAlert);
    if (c.jsonAlert) EXPECT_EQ(alerts.front().msg, "解析JSON出错，属性code");
  }
}

TEST_F(UpdateCheckTest, FailureShowsTheAlertAndSureRunsANewCheck) {
  checkHandler = [](const httplib::Request&, httplib::Response& response) { response.status = 500; };
  Check();
  ASSERT_TRUE(PumpUntilAlert(1));
  EXPECT_EQ(alerts.back().msg, LangUtilFirst::GetLang("连接不到服务器，是否重新连接"));
  EXPECT_TRUE(Stepped("10206"));
  EXPECT_EQ(entered, 0);
  checkHandler = nullptr;
  reply = R"({"code":"0"})";
  const auto first = CheckTargets().at(0);
  // Sure starts a whole new check, seen as a second request, and this one gets the good reply.
  Press();
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
  ASSERT_EQ(CheckTargets().size(), 2u);

  // Failing without a network names the unstable network; cancel quits.
  checkHandler = [](const httplib::Request&, httplib::Response& response) { response.status = 404; };
  Check();
  // Set after Check() so that the check starts online and only its failure finds the network gone.
  // Set earlier, it would bring up the offline alert of the next test instead.
  platform::Application::SetInternetReachability(platform::Reachability::NotReachable);
  // The first alert is still in the list, so the new one is the second.
  ASSERT_TRUE(PumpUntilAlert(2));
  EXPECT_EQ(alerts.back().msg, LangUtilFirst::GetLang("检测到本地网络不稳定，是否重新连接"));
  Press(false);
  EXPECT_TRUE(platform::Application::QuitRequested());
}

TEST_F(UpdateCheckTest, OfflineStartSendsNothingUntilSure) {
  platform::Application::SetInternetReachability(platform::Reachability::NotReachable);
  reply = R"({"code":"0"})";
  Check();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].msg, LangUtilFirst::GetLang("检测到本地网络未连接，请检查网络"));
  PumpFor(std::chrono::milliseconds(700));
  EXPECT_TRUE(CheckTargets().empty());
  EXPECT_GE(centerLabels.size(), 2u);  // the label keeps cycling
  // The network is still reported as unreachable here; sure sends the request all the same.
  Press();
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
}

TEST_F(UpdateCheckTest, SilentServiceIsAskedOnceMoreAndTheLateAnswerIsDropped) {
  std::atomic<int> calls{0};
  std::atomic<bool> firstAnswered{false};
  // Runs on the server's side while the test pumps, hence the atomics. Only the first call stalls,
  // so the repeated request is answered at once and the check can finish before the first answer
  // arrives.
  checkHandler = [&](const httplib::Request&, httplib::Response& response) {
    const bool first = ++calls == 1;
    if (first) server_.Stall(std::chrono::milliseconds(9000));
    response.set_content(R"({"code":"0"})", "application/json");
    if (first) firstAnswered = true;
  };
  Check();
  ASSERT_TRUE(Pump([&] { return entered == 1; }, std::chrono::seconds(30)));
  EXPECT_EQ(calls.load(), 2);
  EXPECT_GE(LineWith("[更新]超时异常，准备重置"), 0);
  // The label cycled through no dot to three dots while it waited.
  const std::string base = LangUtilFirst::GetLang("正在检查更新");
  ASSERT_GE(centerLabels.size(), 4u);
  EXPECT_EQ(centerLabels[0], base);
  EXPECT_EQ(centerLabels[3], base + "...");
  EXPECT_EQ(centerLabels[4], base);
  // The first answer has to be on its way before the last check means anything; if it still
  // counted, entered would become 2.
  ASSERT_TRUE(Pump([&] { return firstAnswered.load(); }, std::chrono::seconds(20)));
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(entered, 1);
}

TEST_F(UpdateCheckTest, AnAnswerToAnEarlierCheckIsIgnored) {
  std::atomic<int> calls{0};
  checkHandler = [&](const httplib::Request&, httplib::Response& response) {
    if (++calls == 1) server_.Stall(std::chrono::milliseconds(600));
    response.set_content(calls == 1 ? R"({"code":"302","UpdateList":[]})" : R"({"code":"0"})", "application/json");
  };
  Check();
  ASSERT_TRUE(Pump([&] { return calls.load() == 1; }));
  Check();  // a new check: the first one's answer no longer counts
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
  // Longer than the 600 ms stall, so the first check's answer arrives within this time and would
  // show as a second entry.
  PumpFor(std::chrono::milliseconds(900));
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(Stepped("10202"));
}

TEST_F(UpdateCheckTest, ReleaseBuildsRefuseAPlainHttpService) {
  LoadUpdateConfig(false);
  Check();
  // The alert is there without any pumping: the refusal happens inside Check(), before a request
  // is made.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(Stepped("10206"));
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(CheckTargets().empty());
}

TEST_F(UpdateCheckTest, OldDownloadedResourcesAreDeletedByPackageKind) {
  const std::string res = SystemConfig::ResPathPackOut();
  for (const char* folder : {"config", "code", "luascript", "art"}) {
    std::filesystem::create_directories(res + "/" + folder);
    Write(res + "/" + folder + "/f.txt", "x");
  }
  // The stored version is lower than the package's, which makes the downloaded folders outdated.
  // Three of them are deleted with their contents, "art" stays, and the stored version is not
  // rewritten.
  SystemConfig::SaveResVersion("2");  // older than the package's 3
  reply = R"({"code":"0"})";
  Check();
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
  for (const char* folder : {"config", "code", "luascript"}) EXPECT_FALSE(std::filesystem::exists(res + "/" + folder));
  EXPECT_TRUE(std::filesystem::exists(res + "/art/f.txt"));
  EXPECT_EQ(SystemConfig::GetExtCfg("ResVersion"), "2");
}

TEST_F(UpdateCheckTest, AFailingCheckUnderTheBootShowsTheFailureAlert) {
  InstallUpdateCheck();
  SigningSettings::Reset();  // the signed address cannot be made
  // The failure takes two ways at once: the alert is shown, and the exception still reaches the
  // caller.
  EXPECT_ANY_THROW(BootSeams::CheckUpdate([this] { ++entered; }));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].msg, LangUtilFirst::GetLang("连接不到服务器，是否重新连接"));
  Press(false);
  EXPECT_TRUE(platform::Application::QuitRequested());
}

TEST(UpdateManagerSizeText, KbAndMb) {
  // Halves of a KB go to the even number: 1.5 and 2.5 both give 2KB, 3.5 gives 4KB. From 1048576
  // bytes the unit is MB with one decimal, left out when it is zero, so 12MB and not 12.0MB.
  const std::pair<double, const char*> cases[] = {{1536, "2KB"},     {2560, "2KB"},   {3584, "4KB"},
                                                  {1048576, "1MB"},  {1572864, "1.5MB"}, {12.3 * 1048576, "12.3MB"},
                                                  {12 * 1048576, "12MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(UpdateManager::AutoKbOrMb(bytes), text) << bytes;
}

}  // namespace
}  // namespace kova::testing
