// The sample end to end, as a player's device runs it: kova-devserver's services in this process
// on ephemeral loopback ports, and kova-client as a child process on a fresh writable folder,
// answering its alerts by itself. Each case waits until the client has done the whole road
// (the update applied, the scripts' home screen, heartbeats and the echo of its greeting), asks
// it to stop (SIGTERM: a clean quit) and reads its log, its writable folder and what the
// services received.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/devserver/dev_server.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/testing/temp_folder.h"
#include "tests/support/client_process/client_process.h"

namespace kova::host {
namespace {

namespace fs = std::filesystem;
using devserver::DevServer;
using devserver::DevServerOptions;
using devserver::Faults;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SampleEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped_ = run_ / "shipped";
    fs::create_directories(shipped_);
    fs::copy("sample", shipped_, fs::copy_options::recursive);
    fs::remove_all(shipped_ / "update");
    platform::BundlePacker::Pack("sample/bundles", shipped_);
  }
  void TearDown() override {
    const int status = StopClient();
    if (HasFailure()) {
      std::printf("--- client (status %d) ---\n%s\n--- devserver ---\n", status, ClientLog().c_str());
      for (const std::string& line : log_.Lines()) std::printf("%s\n", line.c_str());
    }
    client_.reset();
    server_.reset();
  }

  void StartServices(Faults faults = {}) {
    DevServerOptions options;
    options.signing = "sample/signing.json";
    options.bundles = "sample/bundles";
    options.changes = "sample/update/bundles";
    options.work = run_ / "devserver";
    options.heartbeat = std::chrono::milliseconds(200);
    options.faults = faults;
    server_ = std::make_unique<DevServer>(options, log_);
    server_->PointSyscfg(shipped_ / "syscfg.json");
  }

  // A log of its own for each start; the frame bound (a minute) only guards against a hang.
  void StartClient() {
    const fs::path log = run_ / ("client-" + std::to_string(++starts_) + ".log");
    client_ = std::make_unique<kova::testing::ClientProcess>(
        KOVA_CLIENT_PATH,
        std::vector<std::string>{"--shipped", shipped_.string(), "--data", (run_ / "data").string(), "--appdata",
                                 (run_ / "appdata").string(), "--frames", "3600", "--answer-alerts"},
        log);
  }
  bool WaitFor(const std::function<bool()>& done) { return client_->WaitFor(done, std::chrono::seconds(60)); }
  int StopClient() { return client_ ? client_->Stop() : -1; }
  std::string ClientLog() const { return client_ ? client_->Log() : std::string(); }
  bool Logged(const std::string& part) const { return ClientLog().find(part) != std::string::npos; }
  bool Reported(const std::string& part) const {
    for (const std::string& body : server_->updates().Reports()) {
      if (body.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The whole road: the updated scripts' screen, heartbeats, the echo of the greeting.
  bool RoadDone() const {
    const std::string log = ClientLog();
    return log.find("[sample] home screen shown (texts version 2)") != std::string::npos &&
           log.find("[sample] heartbeat 2,") != std::string::npos &&
           log.find("[sample] server says: echo: hello from the sample") != std::string::npos;
  }
  // The client's greetings the game server restored, one per session.
  int GreetingsReceived() const {
    int count = 0;
    for (const auto& frame : server_->game().Frames()) count += frame.flag == 1 && frame.text == "hello from the sample";
    return count;
  }

  platform::testing::TempFolder run_;
  fs::path shipped_;
  devserver::RequestLog log_{nullptr};
  std::unique_ptr<DevServer> server_;
  std::unique_ptr<kova::testing::ClientProcess> client_;
  int starts_ = 0;
};

TEST_F(SampleEndToEnd, TheClientUpdatesEntersTheGameAndTalksToTheServer) {
  StartServices();
  StartClient();
  // The reports go out paced, after the road: the last boot step is the game entry's preload.
  ASSERT_TRUE(WaitFor([&] { return RoadDone() && Reported(R"("step":"20102")"); }));
  EXPECT_EQ(StopClient(), 0);

  // The client's log: the signed check, the package applied, the scripts, a clean quit.
  EXPECT_TRUE(Logged("--->保存版本号：2"));
  EXPECT_TRUE(Logged("[sample] Main.main: scripts started"));
  EXPECT_TRUE(Logged("[sample] connected to the game server"));
  EXPECT_TRUE(Logged("[sample] server says: welcome to the kova devserver"));
  EXPECT_TRUE(Logged("[sample] server says: notice: the devserver is a local test service"));  // inflated
  EXPECT_TRUE(Logged("KovaGame:OnApplicationQuit"));
  EXPECT_TRUE(Logged("[host] alert answered with its sure button: 检测到新差异包更新"));
  EXPECT_FALSE(Logged("[error]")) << ClientLog();

  // The services: the check signed and answered with the package, downloaded, reports received.
  EXPECT_TRUE(log_.Saw("signature ok -> diff package diff-2.zip"));
  EXPECT_TRUE(log_.Saw("GET /packages/diff-2.zip range bytes=0-"));
  EXPECT_FALSE(log_.Saw("-> 403"));
  EXPECT_TRUE(Reported(R"("step":"10101")"));
  EXPECT_TRUE(Reported(R"("step":"10406")"));  // the version saved
  EXPECT_FALSE(Reported(R"("step":"3102")"));  // no reply the client could not read
  EXPECT_EQ(GreetingsReceived(), 1);
  EXPECT_GE(server_->game().HeartbeatsSent(), 2);

  // The writable folder: both changed bundles as the server packed them, the version, no download left.
  const fs::path data = run_ / "data";
  for (const std::string& bundle : server_->package()->entries) {
    EXPECT_EQ(ReadAll(data / "res" / bundle), ReadAll(run_ / "devserver" / "packed" / bundle)) << bundle;
  }
  EXPECT_EQ(server_->package()->entries, (std::vector<std::string>{"luascript/modules_home.ab", "ui/mainbg.ab"}));
  EXPECT_NE(ReadAll(data / "extcfg.json").find(R"("ResVersion":"2")"), std::string::npos) << ReadAll(data / "extcfg.json");
  EXPECT_TRUE(fs::is_empty(data / "patch"));

  // The next start on the same folder, against a service that fails its first check, keeps the
  // saved version: the failure alert, the retry, nothing to update, the updated screen.
  server_.reset();
  StartServices(Faults{.failChecks = 1});
  StartClient();
  ASSERT_TRUE(WaitFor([&] { return Logged("[sample] home screen shown (texts version 2)"); }));
  EXPECT_EQ(StopClient(), 0);
  EXPECT_TRUE(log_.Saw("#1 resVersion=2 -> 503 garbage (fault switch)"));
  EXPECT_TRUE(log_.Saw("#2 resVersion=2 signature ok -> nothing to update"));
  EXPECT_FALSE(Logged("检测到新差异包更新"));
  EXPECT_NE(ReadAll(data / "extcfg.json").find(R"("ResVersion":"2")"), std::string::npos);
}

TEST_F(SampleEndToEnd, AFailedCheckAndACutDownloadAreRecoveredFrom) {
  StartServices(Faults{.failChecks = 1, .cutDownloads = 1});
  StartClient();
  ASSERT_TRUE(WaitFor([&] { return RoadDone(); }));
  EXPECT_EQ(StopClient(), 0);
  EXPECT_TRUE(log_.Saw("#1 resVersion=1 -> 503 garbage (fault switch)"));
  EXPECT_TRUE(Logged("[host] alert answered with its sure button: 连接不到服务器，是否重新连接"));
  EXPECT_TRUE(log_.Saw("#2 resVersion=1 signature ok -> diff package"));
  EXPECT_TRUE(log_.Saw("cut after"));
  // The second attempt resumed where the cut left the file.
  const std::string resumed = "range bytes=" + std::to_string(server_->package()->bytes.size() / 2) + "-";
  EXPECT_TRUE(log_.Saw(resumed)) << resumed;
  EXPECT_TRUE(Logged("--->保存版本号：2"));
  EXPECT_TRUE(Logged("KovaGame:OnApplicationQuit"));
}

TEST_F(SampleEndToEnd, TheScriptsReconnectWhenTheGameServerClosesMidSession) {
  StartServices(Faults{.closeGameSessions = 1});
  StartClient();
  ASSERT_TRUE(WaitFor([&] { return GreetingsReceived() == 2 && Logged("[sample] server says: echo: hello"); }));
  EXPECT_EQ(StopClient(), 0);
  EXPECT_TRUE(log_.Saw("game #1 closed by the server (fault switch)"));
  EXPECT_TRUE(Logged("[sample] game server: 服务器断开"));
  EXPECT_TRUE(Logged("[sample] reconnecting to the game server (attempt 2)"));
  EXPECT_EQ(server_->game().Sessions(), 2);
  const auto frames = server_->game().Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].session, 2);
  EXPECT_TRUE(Logged("KovaGame:OnApplicationQuit"));
}

}  // namespace
}  // namespace kova::host
