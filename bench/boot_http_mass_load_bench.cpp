// The update's downloads and unzips. A 200 MB file over loopback through HttpMassLoad with its
// MD5 check (the main thread pumping frames) against the curl command line plus md5sum of the
// same file from the same server; one frame while that download runs against an idle frame
// (the completion frame, which checks the MD5, is reported apart as a counter). Then a 50 MB
// diff package of 2,000 files unzipped by Zip::UnZip against `unzip -o` of the same file, and
// against `unzip -o` followed by a flush of its files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "boot/update/http_mass_load.h"
#include "foundation/loop_manager.h"
#include "foundation/md5_util.h"
#include "foundation/system_config.h"
#include "foundation/zip.h"
#include "http_server/local_http_server.h"
#include "platform/codec/zip_writer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace {

using namespace kova;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::size_t kDownloadBytes = 200u * 1024 * 1024;

struct World {
  platform::testing::TempFolder folder;
  platform::Engine engine;
  kova::testing::LocalHttpServer server;
  std::string md5;
  std::string zipPath;
  World() {
    platform::testing::PointFoldersAt(folder);
    SystemConfig::Init(R"({"DebugMode":"true"})");
    SystemConfig::SetDownPath((folder.Path() / "patch").string());
    fs::create_directories(SystemConfig::DownPath());
    std::string bytes(kDownloadBytes, '\0');
    std::mt19937_64 random(3);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const auto value = random();
      std::memcpy(bytes.data() + i, &value, 8);
    }
    md5 = Md5Util::CreateMd5(bytes);
    server.ServeBytes("/big.bin", std::move(bytes));
    zipPath = (folder.Path() / "diff.zip").string();
    platform::ZipWriter writer(zipPath);
    std::string file(25 * 1024, '\0');
    for (int i = 0; i < 2000; ++i) {
      // Half random, half repeated: a package of scripts and pictures compresses partly.
      for (std::size_t j = 0; j < file.size(); ++j) file[j] = j % 2 ? static_cast<char>(random()) : 'a';
      writer.AddFile("art/f" + std::to_string(i) + ".bin", file);
    }
    writer.Close();
  }
};

World& W() {
  static World* world = new World();  // lives for the program
  return *world;
}

std::string Local() { return SystemConfig::DownPath() + "/big.bin"; }

// Starts the download; `done` turns true in the frame that completes it.
void StartDownload(bool& done) {
  fs::remove(Local());
  auto task = std::make_shared<HttpLoaderVO>();
  task->SetMainAndExtraUrl(W().server.Url("/big.bin"), "");
  task->md5 = W().md5;
  task->onComplete = [&done] { done = true; };
  task->onFail = [](std::shared_ptr<HttpLoaderVO>) { std::abort(); };
  HttpMassLoad::Load(task);
}

float Tick() {
  static float now = 0;
  now += 1.0f / 60;
  W().engine.SetTime(now);
  LoopManager::Loop();
  return now;
}

void BM_HttpMassLoad200MbWithMd5(benchmark::State& state) {
  W();
  for (auto _ : state) {
    bool done = false;
    StartDownload(done);
    while (!done) Tick();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kDownloadBytes));
}
BENCHMARK(BM_HttpMassLoad200MbWithMd5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_BaselineCurlCliAndMd5sum(benchmark::State& state) {
  const std::string command =
      "curl -s -o '" + Local() + "' '" + W().server.Url("/big.bin") + "' && md5sum '" + Local() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl or md5sum failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kDownloadBytes));
}
BENCHMARK(BM_BaselineCurlCliAndMd5sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Frames while the download runs: the mean in the benchmark's time, the completion frame apart.
void BM_FrameDuringDownload(benchmark::State& state) {
  W();
  double completionMs = 0;
  for (auto _ : state) {
    bool done = false;
    StartDownload(done);
    double total = 0;
    long frames = 0;
    while (!done) {
      const auto start = Clock::now();
      Tick();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (done) {
        completionMs = ms;
      } else {
        total += ms;
        ++frames;
      }
    }
    state.SetIterationTime(total / 1000.0 / std::max(1L, frames));
    state.counters["frames"] = static_cast<double>(frames);
  }
  state.counters["completion_frame_ms"] = completionMs;
}
BENCHMARK(BM_FrameDuringDownload)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

void BM_BaselineIdleFrame(benchmark::State& state) {
  W();
  for (auto _ : state) Tick();
}
BENCHMARK(BM_BaselineIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_UnzipDiffPackage50Mb2000Files(benchmark::State& state) {
  const std::string target = (W().folder.Path() / "res").string();
  double flushSeconds = 0;
  for (auto _ : state) {
    bool ok = false;
    // As the diff-package road does it: no flush per file, one flush once everything is written.
    Zip::UnZip(W().zipPath, target, {}, [&ok](const std::vector<std::string>&) { ok = true; }, {},
               platform::Flush::Later);
    if (!ok) state.SkipWithError("unzip failed");
    const auto start = Clock::now();
    platform::FlushFileSystem(target);
    flushSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // The part of the time the final flush took (reported apart: `unzip -o` flushes nothing).
  state.counters["flush_ms"] = flushSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnzipDiffPackage50Mb2000Files)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BaselineUnzipCommand(benchmark::State& state) {
  const std::string target = (W().folder.Path() / "res-unzip").string();
  const std::string command = "unzip -o -q '" + W().zipPath + "' -d '" + target + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
  }
}
BENCHMARK(BM_BaselineUnzipCommand)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The like-for-like figure: `unzip -o` whose files then reach the disk as the diff road's do (each
// iteration also frees the blocks the one before had written, as the unzips above do).
void BM_BaselineUnzipCommandThenFlush(benchmark::State& state) {
  const std::string target = (W().folder.Path() / "res-unzip-sync").string();
  const std::string command = "unzip -o -q '" + W().zipPath + "' -d '" + target + "' && sync -f '" + target + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
  }
}
BENCHMARK(BM_BaselineUnzipCommandThenFlush)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
