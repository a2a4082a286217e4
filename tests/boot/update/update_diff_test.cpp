/*
 * Drives the update flow end to end against the local server: a test serves package bytes, sets
 * the update reply, calls Check() and pumps until an alert shows up. Pressing that alert's button
 * starts the next stage, after which the test looks at the written files, the saved ResVersion,
 * the reported steps and the request counts. Reply code 302 brings a list of diff packages to
 * unzip, 301 a whole package or a store page. The reply has to be in place before Check(), because
 * the server reads it when the request arrives.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/android.h"
#include "update_fixture.h"

namespace kova::testing {
namespace {

// Entries and lists are glued together as raw JSON text, so a test can also pass in an entry that
// is deliberately malformed.
class UpdateDiffTest : public UpdateFixture {
 protected:
  // One "UpdateList" entry for a package served at /cdn/<name>.
  std::string Entry(const std::string& name, const std::string& bytes, int version,
                    const std::string& url2Path = "", const std::string& sign = "") {
    // Doubled braces are fmt's escape for literal ones. With url2Path and sign left empty, both
    // addresses are the same path and the sign is the Md5 of the given bytes. The version goes out
    // as text, the size as a bare number.
    return fmt::format(R"({{"url":"{}","url2":"{}","sign":"{}","size":{},"version":"{}"}})",
                       server_.Url("/cdn/" + name), server_.Url(url2Path.empty() ? "/cdn/" + name : url2Path),
                       sign.empty() ? Md5(bytes) : sign, bytes.size(), version);
  }
  void ReplyWith(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& entry : entries) list += (list.empty() ? "" : ",") + entry;
    reply = R"({"code":"302","UpdateList":[)" + list + "]}";
  }
  // Runs the check up to the size confirmation and presses its sure button.
  void ConfirmDownload() {
    // A failing ASSERT leaves this helper but not the calling test, whose own wait for a second
    // alert then fails as well.
    Check();
    ASSERT_TRUE(PumpUntilAlert(1));
    Press();
  }
  std::string Res(const std::string& name) const { return SystemConfig::ResPathPackOut() + "/" + name; }
};

// Both packages hold config/a.txt, so the final text tells the order: "two" means the second was
// applied last although it finished downloading first. The saved version is the last entry's 15,
// not 12.
TEST_F(UpdateDiffTest, PackagesAreAppliedInListOrderAndTheVersionSavedLast) {
  const std::string first = Zip({{"config/a.txt", "one"}, {"code/b.lua", "return 1"}});
  const std::string second = Zip({{"config/a.txt", "two"}});
  // The first package's main address fails, so the second finishes downloading first.
  server_.Reply("/cdn/p1.zip", 404, "");
  server_.ServeBytes("/cdn2/p1.zip", first);
  server_.ServeBytes("/cdn/p2.zip", second);
  ReplyWith({Entry("p1.zip", first, 12, "/cdn2/p1.zip"), Entry("p2.zip", second, 15)});
  Check();
  ASSERT_TRUE(PumpUntilAlert(1));
  // The confirmation shows one total for the whole list, both sizes added before formatting.
  EXPECT_NE(alerts[0].msg.find(UpdateManager::AutoKbOrMb(static_cast<double>(first.size() + second.size()))),
            std::string::npos);
  Press();
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
  EXPECT_EQ(Read(Res("config/a.txt")), "two");
  EXPECT_EQ(Read(Res("code/b.lua")), "return 1");
  EXPECT_EQ(SystemConfig::GetExtCfg("ResVersion"), "15");
  for (const char* step : {"10202", "10405", "10404", "10406"}) EXPECT_TRUE(Stepped(step)) << step;
  EXPECT_TRUE(Stepped("10402") || Stepped("10403"));
  // The downloaded zips must be gone once they have been applied.
  EXPECT_TRUE(std::filesystem::is_empty(SystemConfig::DownPath()));
  ASSERT_FALSE(tips.empty());
  // rfind with position 0 can match at index 0 alone, so this tests for a prefix.
  EXPECT_EQ(tips.back().second.rfind(LangUtilFirst::GetLang("正在下载资源："), 0), 0u);
  EXPECT_GE(LineWith("--->保存版本号：15"), 0);
}

// The sign matches the served bytes, so the package passes that check and fails in the unzip. The
// harmless entry comes first in the zip, which shows that one bad name keeps its neighbours from
// being written too.
TEST_F(UpdateDiffTest, HostileEntriesAreRefusedAndNothingIsWrittenOutside) {
  const std::string bytes = Zip({{"config/ok.txt", "fine"}, {"../escape.txt", "evil"}});
  server_.ServeBytes("/cdn/bad.zip", bytes);
  ReplyWith({Entry("bad.zip", bytes, 9)});
  ConfirmDownload();
  ASSERT_TRUE(PumpUntilAlert(2));
  EXPECT_EQ(alerts.back().msg.rfind("解压资源失败:", 0), 0u);
  EXPECT_TRUE(alerts.back().onlySure);
  // Where "../escape.txt" would land when resolved from the resource folder.
  const auto outside = std::filesystem::path(SystemConfig::ResPathPackOut()).parent_path() / "escape.txt";
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(Res("config/ok.txt")));
  EXPECT_EQ(SystemConfig::GetExtCfg("ResVersion"), "");
  EXPECT_EQ(entered, 0);
}

TEST_F(UpdateDiffTest, APackageNotMatchingItsSignIsNeverUnzipped) {
  const std::string bytes = Zip({{"config/a.txt", "changed"}});
  server_.ServeBytes("/cdn/p.zip", bytes);
  ReplyWith({Entry("p.zip", bytes, 4, "", Md5("something else"))});
  ConfirmDownload();
  ASSERT_TRUE(PumpUntilAlert(2));
  EXPECT_EQ(alerts.back().msg, LangUtilFirst::GetLang("下载差异包异常，是否重新下载"));
  EXPECT_TRUE(Stepped("10408"));
  EXPECT_FALSE(std::filesystem::exists(Res("config/a.txt")));
  // Without a url2 path both addresses count on this one path: 4 attempts x 2 addresses x 2
  // requests = 16.
  EXPECT_EQ(RequestsTo("/cdn/p.zip"), 16u);  // four attempts on each address, a size and a ranged request each
  // Sure runs a whole new check.
  reply = R"({"code":"0"})";
  // The new reply must be set before this press, since the press sends the next check; code 0
  // leads into the game without a download.
  Press();
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
}

TEST_F(UpdateDiffTest, BadListEntriesStopBeforeAnythingDownloads) {
  const std::string bytes = Zip({{"config/a.txt", "x"}});
  server_.ServeBytes("/cdn/p.zip", bytes);
  // The bad numbers raise their alert straight from the check. The bad or missing signs first show
  // the size confirmation and fail after it is pressed.
  struct Case {
    std::string entry;
    std::string alert;
  };
  const std::string url = server_.Url("/cdn/p.zip");
  const Case cases[] = {
      {R"({"url":")" + url + R"(","url2":"","sign":")" + Md5(bytes) + R"(","size":"12a","version":3})",
       "解析JSON出错，属性size"},
      {R"({"url":")" + url + R"(","url2":"","sign":")" + Md5(bytes) + R"(","size":5,"version":"v2"})",
       "解析JSON出错，属性version"},
      {R"({"url":")" + url + R"(","url2":"","sign":"abc","size":5,"version":3})",
       LangUtilFirst::GetLang("下载差异包异常，是否重新下载")},
      {R"({"url":")" + url + R"(","url2":"","size":5,"version":3})", LangUtilFirst::GetLang("下载差异包异常，是否重新下载")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // PumpUntilAlert counts from the last clear, so an alert left from the previous case would end
    // the wait at once.
    alerts.clear();
    ReplyWith({c.entry});
    Check();
    ASSERT_TRUE(PumpUntilAlert(1));
    if (alerts.back().msg != c.alert) Press();  // the size confirmation of a well-formed list
    ASSERT_TRUE(Pump([&] { return alerts.back().msg == c.alert; }));
    PumpFor(std::chrono::milliseconds(50));
  }
  // Counted after the loop, so it covers the four cases together.
  EXPECT_EQ(RequestsTo("/cdn/p.zip"), 0u);
  EXPECT_EQ(entered, 0);
}

TEST_F(UpdateDiffTest, AListThatCannotBeCountedShowsTheJsonAlert) {
  for (const char* list : {"", R"(,"UpdateList":null)", R"(,"UpdateList":{"url":"x"})", R"(,"UpdateList":"[]")"}) {
    SCOPED_TRACE(list);
    alerts.clear();
    steps.clear();
    // The fragment brings its own comma; the empty one leaves {"code":"302"}.
    reply = std::string(R"({"code":"302")") + list + "}";
    Check();
    ASSERT_TRUE(PumpUntilAlert(1));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(alerts.back().msg, "解析JSON出错，属性UpdateList");
    EXPECT_TRUE(Stepped("3102"));
    EXPECT_FALSE(Stepped("10404"));
  }
  EXPECT_EQ(entered, 0);
}

TEST_F(UpdateDiffTest, ReleaseBuildsRefusePlainHttpPackages) {
  LoadUpdateConfig(true);
  const std::string bytes = Zip({{"config/a.txt", "x"}});
  server_.ServeBytes("/cdn/p.zip", bytes);
  ReplyWith({Entry("p.zip", bytes, 3)});
  Check();
  ASSERT_TRUE(PumpUntilAlert(1));
  // The local service is plain http, so the check runs as a debug build and the flag changes
  // before the press that starts the download.
  SystemConfig::SetIsDebug(false);
  Press();
  ASSERT_TRUE(PumpUntilAlert(2));
  EXPECT_EQ(alerts.back().msg, LangUtilFirst::GetLang("下载差异包异常，是否重新下载"));
  EXPECT_EQ(RequestsTo("/cdn/p.zip"), 0u);
}

TEST_F(UpdateDiffTest, WatchdogPausesAStalledDownloadAndItsButtonResumes) {
  const std::string bytes = Zip({{"config/w.txt", Bytes(200000)}}) ;
  auto stalls = std::make_shared<std::atomic<int>>(2);
  // Keeps the request timeout above the 20000 ms stall, so that the alert comes from the watchdog
  // and not from a request giving up.
  HttpLoader::SetTimeoutForTests(60000);
  ServeStalling("/cdn/w.zip", bytes, 1000, std::chrono::milliseconds(20000), stalls);
  ReplyWith({Entry("w.zip", bytes, 8)});
  ConfirmDownload();
  ASSERT_TRUE(Pump([&] { return alerts.size() == 2; }, std::chrono::seconds(20)));
  EXPECT_EQ(alerts.back().msg, LangUtilFirst::GetLang("网络异常,请检查网络"));
  EXPECT_TRUE(HttpMassLoad::IsPauseState());
  EXPECT_GE(LineWith(">>>>>网络断开<<<<<<True"), 0);
  Press();
  // No pump in between: the button must lift the pause within its own call.
  EXPECT_FALSE(HttpMassLoad::IsPauseState());
  ASSERT_TRUE(Pump([&] { return entered == 1; }));
  EXPECT_EQ(Read(Res("config/w.txt")).size(), 200000u);
}

TEST_F(UpdateDiffTest, DebugBuildsDownloadTheWholePackageAndHandItToTheInstaller) {
  const std::string apk = Bytes(150000, 5);
  server_.ServeBytes("/cdn/game.apk", apk);
  // With 50000 of 150000 bytes on disk, the alert must offer the remaining 100000 and the download
  // must ask for "bytes=50000-". newPacket ends in "?v=2", yet the file is still found as
  // game.apk, so the query is no part of its name.
  Write(SystemConfig::DownPath() + "/game.apk", apk.substr(0, 50000));  // an earlier partial download
  reply = fmt::format(R"({{"code":"301","newPacket":"{0}?v=2","newPacket2":"{0}","sign":"{1}","size":{2}}})",
                      server_.Url("/cdn/game.apk"), Md5(apk), apk.size());
  Check();
  ASSERT_TRUE(PumpUntilAlert(1));
  EXPECT_NE(alerts[0].msg.find(UpdateManager::AutoKbOrMb(100000)), std::string::npos) << alerts[0].msg;
  EXPECT_TRUE(Stepped("10301"));
  Press();
  ASSERT_TRUE(Pump([&] { return !platform::JavaSide::CallsOf("InstallAPK").empty(); }));
  for (const char* step : {"10207", "10208"}) EXPECT_TRUE(Stepped(step)) << step;
  EXPECT_FALSE(Stepped("10210"));  // Android installs without it
  const auto call = platform::JavaSide::CallsOf("InstallAPK").at(0);
  EXPECT_EQ(std::get<std::string>(call.args.at(0)), SystemConfig::DownPath() + "/game.apk");
  // Compared inside EXPECT_TRUE so that a failure does not print 150000 raw bytes.
  EXPECT_TRUE(Read(SystemConfig::DownPath() + "/game.apk") == apk);
  EXPECT_EQ(RangesTo("/cdn/game.apk").back(), "bytes=50000-");
  EXPECT_EQ(entered, 0);
}

TEST_F(UpdateDiffTest, ReleaseBuildsOpenTheStorePageOnlyForHttpsOrStoreSchemes) {
  const std::pair<std::string, bool> cases[] = {
      {"https://store.example/app", true}, {"market://details?id=kova", true}, {"http://store.example/app", false}};
  for (const auto& [store, opened] : cases) {
    SCOPED_TRACE(store);
    // Opened addresses and the quit request are recorded outside the fixture, so they are cleared
    // before each case.
    platform::ResetAppServices();
    alerts.clear();
    steps.clear();
    reply = R"({"code":"301","newPacket":"https://cdn/app.apk","appResourceUrl":")" + store + "\"}";
    SystemConfig::SetIsDebug(true);  // the loopback service is plain http
    Check();
    SystemConfig::SetIsDebug(false);  // the reply is read as a release build reads it
    ASSERT_TRUE(PumpUntilAlert(1));
    EXPECT_EQ(alerts.back().msg, LangUtilFirst::GetLang("检测到有新版本，请前往商店进行更新！"));
    EXPECT_TRUE(Stepped("10301"));
    Press();
    EXPECT_TRUE(Stepped("10302"));
    EXPECT_EQ(platform::Application::OpenedUrls(), opened ? std::vector<std::string>{store} : std::vector<std::string>{});
    // Quitting is expected in every case, even for the http address that is not opened.
    EXPECT_TRUE(platform::Application::QuitRequested());
  }
}

}  // namespace
}  // namespace kova::testing
