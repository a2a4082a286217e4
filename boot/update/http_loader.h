// HttpLoader: the worker of one download attempt at a time for HttpMassLoad: a size request,
// then a ranged GET from the local file's length whose body is written as it arrives (on the
// HTTP worker thread). Every attempt ends exactly once: its outcome is posted to the main
// thread and handed to the loader's outcome function, unless the attempt was ended first
// (Dispose, a new Load), in which case everything it still receives is ignored.
// Sizes: a reply without a length is read to the end of its body; a local file longer than the
// reported size is downloaded again from 0; a 200 answer to a ranged request rewrites the file.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "boot/update/http_loader_vo.h"
#include "platform/http.h"

namespace kova {

class HttpLoader : public std::enable_shared_from_this<HttpLoader> {
 public:
  static constexpr std::int32_t BUFF_SIZE = 1048576;    // the most one body write holds
  static constexpr std::int32_t DEFAULT_TIMEOUT = 30000;  // ms: the reply's headers, then each read
  // Main thread: the outcome of a finished (true) or failed (false) attempt.
  using Outcome = std::function<void(const std::shared_ptr<HttpLoader>& loader, bool finished)>;

  explicit HttpLoader(Outcome outcome);
  ~HttpLoader();
  HttpLoader(const HttpLoader&) = delete;
  HttpLoader& operator=(const HttpLoader&) = delete;

  // Main thread. Ends a running attempt without outcome, then starts one for `loaderVO`.
  void Load(std::shared_ptr<HttpLoaderVO> loaderVO);
  // Main thread. Ends the running attempt without outcome and releases what it holds.
  void Dispose();
  // Main thread: the task's progress from the bytes on disk (every frame, and at the end).
  void CheckProgess();

  std::int64_t CurSize() const { return curSize_.load(); }
  std::int64_t TotalSize() const { return totalSize_.load(); }

  // Post GLog::Info / GLog::Warning to the main thread.
  static void LogInfo(std::string str);
  static void LogError(std::string str);

  // Test hook: the read and request time-out in milliseconds (DEFAULT_TIMEOUT unless shortened).
  static void SetTimeoutForTests(std::int32_t milliseconds);

  std::shared_ptr<HttpLoaderVO> vo;

 private:
  void SendRequest(std::uint64_t id, bool isGetSize, std::int64_t from);
  void OnSizeReply(std::uint64_t id, const std::optional<platform::HttpReplyHead>& head,
                   const platform::HttpResponse& response);
  bool OnRangedHead(std::uint64_t id, std::int64_t from, const platform::HttpReplyHead& head);
  bool OnBody(std::uint64_t id, std::string_view chunk);
  void OnRangedReply(std::uint64_t id, const platform::HttpResponse& response);
  // Under lock_: the attempt ends; its outcome goes to the main thread.
  void EndLocked(std::uint64_t id, bool finished);
  void ReleaseLocked();
  bool CurrentLocked(std::uint64_t id) const { return live_ && id == attempt_; }
  void LogFailure(const char* step, const platform::HttpResponse& response) const;

  Outcome outcome_;
  std::string frameKey_;

  mutable std::mutex lock_;
  std::uint64_t attempt_ = 0;
  bool live_ = false;
  std::shared_ptr<HttpLoaderVO> task_;  // the attempt's task, for the pool thread
  std::string requestUrl_;
  std::string localPath_;
  std::int64_t downFileLgth_ = 0;
  std::shared_ptr<platform::HttpCall> call_;
  std::FILE* file_ = nullptr;
  bool headSeen_ = false;            // the ranged reply's headers came
  std::optional<std::string> writeFailure_;  // a local-file failure that ended the body

  std::atomic<std::int64_t> curSize_{0};
  std::atomic<std::int64_t> totalSize_{0};
};

}  // namespace kova
