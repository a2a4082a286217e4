// An idle frame of the sample's game screen in the whole client (kova_host's ClientHost booted
// in this process through the local services, nothing to update): with the game server's
// connection open (heartbeats arriving every 100 ms), against the same screen after the scripts
// closed it (Net.close), in the same run. The connection-open benchmark runs first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "foundation/c_log_witer.h"
#include "host/client/client_host.h"
#include "host/client/first_scene.h"
#include "host/devserver/dev_server.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/console.h"
#include "platform/engine.h"
#include "platform/testing/temp_folder.h"
#include "runtime/luahost/lua_engine.h"

namespace {

using namespace kova;
namespace fs = std::filesystem;

fs::path Sample() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "sample"; }

struct Client {
  Client() {
    devserver::DevServerOptions options;
    options.signing = Sample() / "signing.json";
    options.heartbeat = std::chrono::milliseconds(100);
    server = std::make_unique<devserver::DevServer>(options, log);
    fs::copy(Sample(), shipped, fs::copy_options::recursive);
    fs::remove_all(shipped / "update");
    platform::BundlePacker::Pack(Sample() / "bundles", shipped);
    server->PointSyscfg(shipped / "syscfg.json");
    host = std::make_unique<host::ClientHost>(
        host::ParseClientOptions({"--shipped", shipped.string(), "--data", (folder / "data").string()}));
    // The client's log lines would drown the figures.
    platform::Console::SetOutput([](platform::LogType, const std::string&) {});
    CLogWiter::SetLineEcho(nullptr);
    platform::SceneManager::LoadScene(host::kFirstSceneName);
  }
  ~Client() {
    host->engine().Quit();
    host.reset();
  }
  // Frames (with the workers' results in between) until the server has the scripts' greeting
  // and sent two heartbeats more; false after 30 s.
  bool TickUntilConnected() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int heartbeatsAtGreeting = -1;
    while (heartbeatsAtGreeting < 0 || server->game().HeartbeatsSent() < heartbeatsAtGreeting + 2) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (heartbeatsAtGreeting < 0 && !server->game().Frames().empty()) heartbeatsAtGreeting = server->game().HeartbeatsSent();
      host->engine().Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  platform::testing::TempFolder folder;
  fs::path shipped = folder / "shipped";
  devserver::RequestLog log{nullptr};
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<host::ClientHost> host;
};

Client* gClient = nullptr;

void BM_IdleGameScreenConnectionOpen(benchmark::State& state) {
  for (auto _ : state) gClient->host->engine().Tick(1.0 / 60);
}

void BM_IdleGameScreenConnectionClosed(benchmark::State& state) {
  LuaEngine::Instance()->DoNetClose();
  for (auto _ : state) gClient->host->engine().Tick(1.0 / 60);
}

BENCHMARK(BM_IdleGameScreenConnectionOpen)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_IdleGameScreenConnectionClosed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Client client;
  if (!client.TickUntilConnected()) return 1;
  gClient = &client;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
