// The sample's start through the local services, kova-client run as a child process from a fresh
// writable folder to the scripts' first screen ("[sample] home screen shown"): with one diff
// package to download and apply (the alert's sure button pressed after one frame), against the
// same start with nothing to update, in the same run. Their difference is the update's cost; the
// baseline for it is the same package's download and unzip measured alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/zip.h"
#include "host/devserver/dev_server.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/files.h"
#include "platform/http/http_client.h"
#include "platform/testing/temp_folder.h"
#include "tests/support/client_process/client_process.h"

namespace {

using namespace kova;
namespace fs = std::filesystem;

fs::path SelfPath() { return fs::read_symlink("/proc/self/exe"); }
// build/bench/<this> → the worktree's sample and build/host/kova-client.
fs::path Worktree() { return SelfPath().parent_path().parent_path().parent_path(); }
fs::path KovaClient() { return SelfPath().parent_path().parent_path() / "host" / "kova-client"; }

// A shipped folder pointed at its own services; with `update` they offer the sample's package.
struct Setup {
  explicit Setup(bool update) {
    const fs::path sample = Worktree() / "sample";
    devserver::DevServerOptions options;
    options.signing = sample / "signing.json";
    if (update) {
      options.bundles = sample / "bundles";
      options.changes = sample / "update" / "bundles";
      options.work = folder / "devserver";
    }
    server = std::make_unique<devserver::DevServer>(options, log);
    fs::copy(sample, shipped, fs::copy_options::recursive);
    fs::remove_all(shipped / "update");
    platform::BundlePacker::Pack(sample / "bundles", shipped);
    server->PointSyscfg(shipped / "syscfg.json");
  }
  platform::testing::TempFolder folder;
  fs::path shipped = folder / "shipped";
  devserver::RequestLog log{nullptr};
  std::unique_ptr<devserver::DevServer> server;
};

void StartToHome(benchmark::State& state, bool update) {
  Setup setup(update);
  const std::string screen = update ? "home screen shown (texts version 2)" : "home screen shown (texts version 1)";
  for (auto _ : state) {
    platform::testing::TempFolder data;
    testing::ClientProcess client(KovaClient().string(),
                                  {"--shipped", setup.shipped.string(), "--data", (data / "data").string(), "--appdata",
                                   (data / "appdata").string(), "--frames", "3600", "--answer-alerts-after", "1"},
                                  data / "client.log");
    if (!client.WaitFor([&] { return client.Logged(screen); }, std::chrono::seconds(60))) {
      state.SkipWithError("the client did not reach the home screen");
    }
    state.PauseTiming();
    client.Stop();
    state.ResumeTiming();
  }
}

void BM_StartToHomeWithOneDiffPackage(benchmark::State& state) { StartToHome(state, true); }
void BM_StartToHomeWithNothingToUpdate(benchmark::State& state) { StartToHome(state, false); }

// The baseline: the package downloaded from the same service and unzipped as the update does.
void BM_PackageDownloadAndUnzipAlone(benchmark::State& state) {
  Setup setup(true);
  for (auto _ : state) {
    platform::testing::TempFolder target;
    platform::HttpRequest request;
    request.url = setup.server->updates().PackageUrl();
    const platform::HttpResponse response = platform::HttpClient::Send(std::move(request));
    if (!response.Ok()) state.SkipWithError("the download failed");
    const std::string zip = (target / "package.zip").string();
    std::ofstream(zip, std::ios::binary) << response.body;
    bool unzipped = false;
    Zip::UnZip(zip, (target / "res").string(), {}, [&](const std::vector<std::string>&) { unzipped = true; },
               [](const std::string&) {}, platform::Flush::Later);
    platform::FlushFileSystem((target / "res").string());
    if (!unzipped) state.SkipWithError("the unzip failed");
  }
}

BENCHMARK(BM_StartToHomeWithOneDiffPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StartToHomeWithNothingToUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PackageDownloadAndUnzipAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
