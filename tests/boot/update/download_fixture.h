// DownloadFixture: the boot's HTTP fixture with a fresh downloader writing into a temporary
// download folder, short time-outs, and a route that serves bytes with ranges and can stall
// once in the middle of its body. Tasks record their callbacks in order.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boot/update/http_loader.h"
#include "boot/update/http_mass_load.h"
#include "foundation/md5_util.h"
#include "../http_fixture.h"

namespace kova::testing {

class DownloadFixture : public HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    HttpMassLoad::Reset();
    HttpLoader::SetTimeoutForTests(400);
    SystemConfig::SetDownPath((folder_.Path() / "patch").string());
    std::filesystem::create_directories(SystemConfig::DownPath());
  }
  void TearDown() override {
    HttpMassLoad::Reset();
    HttpLoader::SetTimeoutForTests(HttpLoader::DEFAULT_TIMEOUT);
    HttpFixture::TearDown();
  }

  // `size` bytes that differ from one offset to the next.
  static std::string Bytes(std::size_t size, char seed = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251 + seed) & 0xff);
    return bytes;
  }
  static std::string Md5(const std::string& bytes) { return Md5Util::CreateMd5(bytes); }

  std::string Local(const std::string& name) const { return SystemConfig::DownPath() + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::int64_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Serves `bytes` honouring ranges; while `stallsLeft` > 0 a reply stalls `stall` once it has
  // sent the body up to `stallAt` (counted from the start of the file).
  void ServeStalling(const std::string& path, std::string bytes, std::size_t stallAt, std::chrono::milliseconds stall,
                     std::shared_ptr<std::atomic<int>> stallsLeft) {
    server_.Get(path, [this, bytes = std::move(bytes), stallAt, stall, stallsLeft](const auto&, auto& response) {
      response.set_content_provider(
          bytes.size(), "application/octet-stream",
          [this, bytes, stallAt, stall, stallsLeft](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset < stallAt && stallsLeft->load() > 0) {
              sink.write(bytes.data() + offset, stallAt - offset);
              --*stallsLeft;
              return server_.Stall(stall);
            }
            sink.write(bytes.data() + offset, std::min(length, std::size_t{65536}));
            return true;
          });
    });
  }

  // A task whose callbacks append "complete:<name>", "fail:<name>" to `events`.
  std::shared_ptr<HttpLoaderVO> Task(const std::string& name, const std::string& url, const std::string& url2 = "") {
    auto task = std::make_shared<HttpLoaderVO>();
    task->SetMainAndExtraUrl(url, url2);
    task->onComplete = [this, name] { events.push_back("complete:" + name); };
    task->onFail = [this, name](std::shared_ptr<HttpLoaderVO>) { events.push_back("fail:" + name); };
    task->onProgress = [this](float rate, std::string label, std::string size) {
      progress.push_back({rate, label, size});
    };
    return task;
  }
  bool PumpUntilEvents(std::size_t count) {
    return Pump([&] { return events.size() >= count; });
  }
  std::size_t RequestsTo(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& request : server_.Requests()) n += request.path == path;
    return n;
  }
  std::vector<std::string> RangesTo(const std::string& path) const {
    std::vector<std::string> ranges;
    for (const auto& request : server_.Requests()) {
      if (request.path == path) ranges.push_back(request.Header("Range"));
    }
    return ranges;
  }

  struct Progress {
    float rate;
    std::string label;
    std::string size;
  };
  std::vector<std::string> events;
  std::vector<Progress> progress;

 private:
  platform::testing::TempFolder folder_;
};

}  // namespace kova::testing
