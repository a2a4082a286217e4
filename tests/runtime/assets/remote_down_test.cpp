// On-demand remote bundles: the package kinds, addresses and paths, the network answers, the
// manager's first state, pausing and starting, the download cycle against a local resource
// server (files moved into place, versions saved, callbacks, retries and pauses), names that
// would write outside the resource folder, and the parked requests of RemoteLoad.
#include <gtest/gtest.h>

#include "runtime/assets/asset_vo.h"
#include "runtime/assets/load_data_vo.h"
#include "tests/runtime/assets/remote_down_fixture.h"

namespace kova::testing {
namespace {

using platform::Application;
using platform::Reachability;
// Well formed as a digest, 32 hexadecimal digits in mixed case, for entries whose download is not
// meant to succeed.
constexpr const char* kSomeMd5 = "0123456789abcdef0123456789ABCDEF";

using RemoteDownTest = RemoteDownFixture;

// Replaces the remote configuration made by SetUp. A listed bundle without a file, on carrier
// data, is just what makes a remote package answer true, so every false here comes from the
// package kind.
TEST_F(RemoteDownTest, AnOrdinaryPackageCallsBackAtOnceAndNeedsNothingRemote) {
  Configure("1");
  Application::SetInternetReachability(Reachability::CarrierData);
  AddRes("ui/main.ab", kSomeMd5);
  int called = 0;
  Down().InitRemoteDown([&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(Down().IsRemote());
  EXPECT_FALSE(Down().IsNeedRemote("ui/main.ab"));
  EXPECT_FALSE(Down().CheckNeedRemote("ui/main.ab"));
  EXPECT_FALSE(Down().IsNeedTips());
}

// Two questions are kept apart. IsNeedRemote turns false as soon as the file exists, whereas
// CheckNeedRemote depends on the bundle table: it is false for an unlisted bundle, and true once
// it is listed even though the file is there.
TEST_F(RemoteDownTest, ARemotePackageWaitsAndNeedsWhatIsMissing) {
  int called = 0;
  Down().InitRemoteDown([&] { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(Down().IsRemote());
  EXPECT_TRUE(Down().IsNeedRemote("ui/main.ab"));
  Write(Res("ui/main.ab"), "bundle");
  EXPECT_FALSE(Down().IsNeedRemote("ui/main.ab"));
  EXPECT_TRUE(Down().IsExists("ui/main.ab"));
  EXPECT_FALSE(Down().CheckNeedRemote("ui/main.ab")) << "not in the table";
  AddRes("ui/main.ab", kSomeMd5);
  EXPECT_TRUE(Down().CheckNeedRemote("ui/main.ab"));
  const std::vector<std::pair<Reachability, bool>> tips = {
      {Reachability::NotReachable, false}, {Reachability::CarrierData, true}, {Reachability::LocalNetwork, false}};
  for (const auto& [state, expected] : tips) {
    Application::SetInternetReachability(state);
    EXPECT_EQ(Down().IsNeedTips(), expected) << static_cast<int>(state);
  }
}

TEST_F(RemoteDownTest, AddressAndPathOfABundle) {
  // The query carries the configured ResVersion, 105, and not the version of the single bundle.
  EXPECT_EQ(Down().GetRemoteUrl("ui/main.ab"), server_.Url("/cdn") + "/ui/main.ab?v=105");
  EXPECT_EQ(Down().GetAbFilePath("ui/main.ab"), SystemConfig::ResPathPackOut() + "/ui/main.ab");
  // A slash becomes %2F and the percent sign itself %25, so the whole path fits into one flat file
  // name and the folder remains part of it.
  EXPECT_EQ(RemoteDown::LocalFileName("ui/100%/main.ab"), "ui%2F100%25%2Fmain.ab");
}

TEST_F(RemoteDownTest, TheNetworkQueriesFollowTheThreeStates) {
  struct Case {
    Reachability state;
    bool wifi, data, reachableAnswer;
  };
  // IsNetReachable answers true when there is no network, as the scripts expect.
  for (const Case& c : {Case{Reachability::NotReachable, false, false, true},
                        Case{Reachability::CarrierData, false, true, false},
                        Case{Reachability::LocalNetwork, true, false, false}}) {
    Application::SetInternetReachability(c.state);
    EXPECT_EQ(Down().IsWiFi(), c.wifi) << static_cast<int>(c.state);
    EXPECT_EQ(Down().IsDataNetWork(), c.data) << static_cast<int>(c.state);
    EXPECT_EQ(Down().IsNetReachable(), c.reachableAnswer) << static_cast<int>(c.state);
  }
}

// A fresh manager has nothing queued and therefore counts as finished. FirstDown ignores a name
// the table does not hold, and asking twice at the same priority leaves one entry.
TEST_F(RemoteDownTest, AFreshManagerAndAnUnknownBundle) {
  EXPECT_TRUE(Down().IsFinish());
  EXPECT_TRUE(Down().AgreeDown());
  EXPECT_FALSE(Down().IsPause());
  EXPECT_EQ(Down().GetRate(), 0);
  EXPECT_EQ(Down().GetDownTotalSize(), 0);
  Down().FirstDown("ui/unknown.ab", 1);
  EXPECT_EQ(RemoteDownTesting::QueueCount(Down()), 0);
  AddRes("ui/main.ab", kSomeMd5);
  Down().FirstDown("ui/main.ab", 1);
  Down().FirstDown("ui/main.ab", 1);
  EXPECT_EQ(RemoteDownTesting::QueueCount(Down()), 1) << "queued once per priority";
}

TEST_F(RemoteDownTest, PauseThenStartResumesAndStampsTheStartOnce) {
  Down().PauseDown();
  EXPECT_TRUE(Down().IsPause());
  // The engine's clock reads realTime_, so setting it moves time without frames. The start is kept
  // in whole seconds, 5.5 becoming 5, and a restart at 9 leaves it at 5.
  realTime_ = 5.5;
  Down().StartDown();
  EXPECT_FALSE(Down().IsPause());
  EXPECT_EQ(RemoteDownTesting::StartTime(Down()), 5);
  realTime_ = 9;
  Down().RestartDown();
  EXPECT_EQ(RemoteDownTesting::StartTime(Down()), 5);
}

TEST_F(RemoteDownTest, ACycleMovesEveryBundleIntoPlaceAndSavesItsVersion) {
  const std::string first(70000, 'a'), second(5000, 'b');
  ServeRes("ui/main.ab", first, 11);
  ServeRes("map/main.ab", second, 12);
  std::vector<std::string> events;
  Down().AddOnceDownCompletFun([&](std::string name) { events.push_back("ok " + name); });
  Down().AddProcessFun([&](int total, int done) { events.push_back(std::to_string(done) + "/" + std::to_string(total)); });
  Down().AddDownCompletFun([&] { events.push_back("cycle done"); });
  // The smaller number is served first: map/main.ab has priority 1 and finishes before ui/main.ab,
  // which was queued earlier with 2.
  Down().FirstDown("ui/main.ab", 2);
  Down().FirstDown("map/main.ab", 1);
  Down().StartDown();
  // Two bundles report a completion and a progress each, and the cycle adds one event: 2 * 2 + 1 =
  // 5.
  ASSERT_TRUE(Pump([&] { return events.size() >= 5; }));
  EXPECT_EQ(events, (std::vector<std::string>{"ok map/main.ab", "1/2", "ok ui/main.ab", "2/2", "cycle done"}));
  EXPECT_EQ(Read(Res("ui/main.ab")), first);
  EXPECT_EQ(Read(Res("map/main.ab")), second);
  EXPECT_TRUE(std::filesystem::is_empty(SystemConfig::DownPath())) << "moved, not copied";
  EXPECT_FALSE(Down().CheckNeedRemote("ui/main.ab"));
  EXPECT_EQ(SystemConfig::GetExtCfg("DownFinish"), "1");
  EXPECT_TRUE(Down().IsFinish());
  platform::PlayerPrefs::Reset();  // read back from the saved file
  EXPECT_EQ(platform::PlayerPrefs::GetInt("ui/main.ab"), 11);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("map/main.ab"), 12);
}

TEST_F(RemoteDownTest, BundlesOfOneFileNameInDifferentFoldersNeverShareTheirDownload) {
  // A part of "map/main.ab" lies in the download folder under the other bundle's plain name.
  Write(std::filesystem::path(SystemConfig::DownPath()) / "main.ab", std::string(3000, 'x'));
  // The download goes under a name that includes the folder, so the 3000 planted bytes are not
  // taken for its beginning. With the bare "main.ab" the two bundles would meet in one file.
  const std::string bytes(9000, 'u');
  ServeRes("ui/main.ab", bytes, 1);
  bool done = false;
  Down().AddDownCompletFun([&] { done = true; });
  Down().FirstDown("ui/main.ab", 1);
  Down().StartDown();
  ASSERT_TRUE(Pump([&] { return done; }));
  EXPECT_EQ(Read(Res("ui/main.ab")), bytes);
}

TEST_F(RemoteDownTest, AFailedAttemptIsQueuedAgainAndTheThirdFailurePauses) {
  AddRes("ui/gone.ab", kSomeMd5);  // the server answers 404
  std::vector<std::string> failed;
  Down().AddOnceDownFail([&](std::string name) { failed.push_back(name); });
  Down().FirstDown("ui/gone.ab", 1);
  // Each round starts the manager again and waits for one more failure. The bundle returns to the
  // queue at the retry priority each time, and the pause comes with the third failure: false after
  // 1 and 2, true after 3.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    Down().StartDown();
    ASSERT_TRUE(Pump([&] { return failed.size() == static_cast<std::size_t>(attempt); })) << attempt;
    EXPECT_EQ(RemoteDownTesting::Failures(Down(), "ui/gone.ab"), attempt);
    EXPECT_TRUE(RemoteDownTesting::Queued(Down(), "ui/gone.ab", RemoteDown::kRetryPriority));
    EXPECT_EQ(Down().IsPause(), attempt == 3) << attempt;
  }
  EXPECT_EQ(failed.back(), "ui/gone.ab");
}

TEST_F(RemoteDownTest, ANetworkFailurePausesAFrameLaterWhenTheNetworkIsGone) {
  AddRes("ui/main.ab", kSomeMd5);
  Application::SetInternetReachability(Reachability::NotReachable);
  // The failed task is built by hand and passed straight to the manager's failure handler, so no
  // request is needed.
  auto task = std::make_shared<HttpLoaderVO>();
  task->mLab = "ui/main.ab";
  task->FailType = 2;
  RemoteDownTesting::Fail(Down(), task);
  // The failure handler itself does not pause; the decision falls in the next frame, so the state
  // is checked on both sides of Frame.
  EXPECT_FALSE(Down().IsPause());
  Frame();
  EXPECT_TRUE(Down().IsPause());
  // With the network back, the same failure does not pause.
  HttpMassLoad::Resume();
  Application::SetInternetReachability(Reachability::LocalNetwork);
  // The same task fails again and only the network state differs, which shows that the pause
  // depends on the network as well as on the kind of failure.
  RemoteDownTesting::Fail(Down(), task);
  Frame();
  EXPECT_FALSE(Down().IsPause());
}

TEST_F(RemoteDownTest, NamesThatLeaveTheResourceFolderAndBadDigestsFailWithoutDownloading) {
  // Among these are a step to the parent, an absolute path, a path that climbs out after entering
  // a folder, and a backslash used as a separator.
  const std::vector<std::string> unsafe = {"../escape.ab", "/tmp/absolute.ab", "ui/../../climb.ab", "ui\\back.ab", ""};
  std::vector<std::string> failed;
  Down().AddOnceDownFail([&](std::string name) { failed.push_back(name); });
  for (const auto& name : unsafe) {
    // The digest is valid here, so the name is the only ground for refusal. For ui/digest.ab below
    // it is the other way round.
    AddRes(name, Md5Util::CreateMd5("payload"));
    Down().FirstDown(name, 1);
  }
  AddRes("ui/digest.ab", "not-a-digest");
  Down().FirstDown("ui/digest.ab", 1);
  Down().StartDown();
  // No frame has run: the failures are reported from inside StartDown, five names and one digest
  // making 6. The server has seen no request by then.
  EXPECT_EQ(failed.size(), unsafe.size() + 1);
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_TRUE(Logged("资源名非法，拒绝下载：../escape.ab"));
  EXPECT_TRUE(Logged("资源MD5非法，拒绝下载：ui/digest.ab"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(SystemConfig::ResPathPackOut()).parent_path() / "escape.ab"));
  // A finished task of such a name is never moved.
  auto task = std::make_shared<HttpLoaderVO>();
  task->mLab = "../escape.ab";
  task->SetLocalFileName("escape.ab");
  Write(task->localPath(), "payload");
  bool posted = false;
  // The name is checked again when a finished download is to be moved. The exception comes before
  // the move, so the payload stays in the download folder, and the frame below shows that the
  // completion was not posted either.
  EXPECT_THROW(Down().DownCompleteLoad(task, [&] { posted = true; }), platform::InvalidOperationException);
  Frame();
  EXPECT_FALSE(posted);
  EXPECT_TRUE(std::filesystem::exists(task->localPath()));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(SystemConfig::ResPathPackOut()).parent_path() / "escape.ab"));
  // This name enters one folder and climbs two, ending above the root, so it gets no target. A
  // plain relative path does.
  EXPECT_FALSE(RemoteDown::ResolveTarget("a/../../x.ab").has_value());
  EXPECT_TRUE(RemoteDown::ResolveTarget("a/b.ab").has_value());
}

TEST_F(RemoteDownTest, ParkedRequestsAreTakenOutBeforeTheyAreFailed) {
  AddRes("ui/panel.ab", kSomeMd5);
  std::vector<std::string> events;
  auto withError = std::make_shared<LoadDataVO>();
  withError->abName = "ui/panel.ab";
  withError->url = "UI/Panel";
  withError->level = 3;
  withError->onError = [&] { events.push_back("error"); };
  // With both callbacks set, a failure goes to onError alone; this text would appear in events if
  // onComplete were called too.
  withError->onComplete = [&](const AssetVOPtr&) { events.push_back("complete with error set"); };
  auto withoutError = std::make_shared<LoadDataVO>();
  withoutError->abName = "ui/panel.ab";
  withoutError->url = "UI/Panel";
  // Without onError the requester still gets an answer: onComplete receives a handle that carries
  // the requested url, so vo can be read here.
  withoutError->onComplete = [&](const AssetVOPtr& vo) { events.push_back("empty " + vo->url()); };
  auto throwing = std::make_shared<LoadDataVO>();
  throwing->abName = "ui/panel.ab";
  throwing->onError = [] { throw platform::InvalidOperationException("callback failed"); };
  RemoteLoad::Instance()->FirstRemoteLoad(withError);
  // Parked between the other two, so that the last request shows whether the loop goes on after an
  // exception.
  RemoteLoad::Instance()->FirstRemoteLoad(throwing);
  RemoteLoad::Instance()->FirstRemoteLoad(withoutError);
  // The level of the parked request becomes the bundle's priority in the download queue.
  EXPECT_TRUE(RemoteDownTesting::Queued(Down(), "ui/panel.ab", 3));
  RemoteLoad::Instance()->ResDownFail("ui/panel.ab");
  EXPECT_EQ(events, (std::vector<std::string>{"error", "empty UI/Panel"})) << "a failing callback does not stop the rest";
  // The requests were taken off the list by the first failure, so neither another failure nor a
  // completion may call them a second time.
  RemoteLoad::Instance()->ResDownFail("ui/panel.ab");
  RemoteLoad::Instance()->ResDownComplate("ui/panel.ab");
  EXPECT_EQ(events.size(), 2u) << "the list went with the first failure";
}

}  // namespace
}  // namespace kova::testing
