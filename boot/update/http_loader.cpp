/*
 * Downloads one file at a time, resuming from the bytes already on disk. Load sends a size
 * request; OnSizeReply compares the reported length with the local one and either ends the attempt
 * or asks for the remaining range, which OnRangedHead, OnBody and OnRangedReply write and check.
 * Replies arrive off the main thread, so the attempt's state is guarded by lock_ and replies of an
 * older attempt are told apart by their id. EndLocked closes an attempt and posts its outcome;
 * progress goes through two atomics that CheckProgess reads without the lock.
 */
#include "boot/update/http_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <strings.h>
#include <filesystem>
#include <system_error>

#include "foundation/callback.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"

namespace kova {

namespace {

std::atomic<std::int32_t> timeoutMs{HttpLoader::DEFAULT_TIMEOUT};
std::atomic<std::uint64_t> loaderCount{0};

// The path part of an address, for log lines: from the first "/" after the host to "?".
std::string PathOf(const std::string& url) {
  const auto scheme = url.find("://");
  // The search starts past "://" so its slashes are not taken for the path. host/a/b.zip?v=1 gives
  // /a/b.zip; without a "?" the count is huge and substr stops at the end.
  const auto start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (start == std::string::npos) return "/";
  return url.substr(start, url.find('?', start) - start);
}

// Where a partial reply's bytes start ("Content-Range: bytes N-M/L"); none for a whole file.
std::optional<std::int64_t> PartStart(const platform::HttpReplyHead& head) {
  if (head.status != 206) return std::nullopt;
  for (const auto& [name, value] : head.headers) {
    // Header names are compared without regard to case; "bytes 300-999/1000" then gives 300.
    if (name.size() != 13 || strncasecmp(name.c_str(), "Content-Range", 13) != 0) continue;
    std::int64_t start = 0;
    if (std::sscanf(value.c_str(), "bytes %" SCNd64 "-", &start) == 1) return start;
  }
  return std::nullopt;
}

std::int64_t LocalLength(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

// The counter gives each loader its own frame key, so removing one loader's progress callback
// leaves the others running.
HttpLoader::HttpLoader(Outcome outcome)
    : outcome_(std::move(outcome)), frameKey_("HttpLoader#" + std::to_string(++loaderCount)) {}

HttpLoader::~HttpLoader() {
  std::lock_guard guard(lock_);
  ReleaseLocked();
}

void HttpLoader::SetTimeoutForTests(std::int32_t milliseconds) { timeoutMs = milliseconds; }

void HttpLoader::LogInfo(std::string str) {
  LoopManager::RunOnMainThread([str = std::move(str)] { GLog::Info(str); });
}

void HttpLoader::LogError(std::string str) {
  LoopManager::RunOnMainThread([str = std::move(str)] { GLog::Warning(str); });
}

void HttpLoader::Load(std::shared_ptr<HttpLoaderVO> loaderVO) {
  // Dispose must come first: it aborts the old request and closes its file before the new file's
  // length is measured.
  Dispose();
  vo = std::move(loaderVO);
  const bool safe = vo->HasSafeFileName();
  const std::int64_t length = safe ? LocalLength(vo->localPath()) : 0;
  vo->BeginAttempt(length);
  std::uint64_t id;
  {
    std::lock_guard guard(lock_);
    id = ++attempt_;
    live_ = true;
    task_ = vo;
    requestUrl_ = vo->url();
    localPath_ = vo->localPath();
    downFileLgth_ = length;
    headSeen_ = false;
    writeFailure_.reset();
    curSize_ = length;
    totalSize_ = 0;
  }
  GLog::Info("准备下载URL:   " + requestUrl_);
  if (requestUrl_.empty() || !safe) {
    GLog::Warning("HttpLoader.Load() 地址或文件名不可用：" + requestUrl_);
    // No request is sent, yet the attempt still ends through EndLocked, so the owner hears of this
    // failure as of the others.
    std::lock_guard guard(lock_);
    EndLocked(id, false);
    return;
  }
  SendRequest(id, true, 0);
  LoopManager::AddToFrame(Key(frameKey_), MakeCallback("HttpLoader", "CheckProgess", [this] { CheckProgess(); }));
}

void HttpLoader::Dispose() {
  {
    std::lock_guard guard(lock_);
    // The new id voids both late replies and an outcome that EndLocked has posted but that has not
    // run yet.
    ++attempt_;
    live_ = false;
    ReleaseLocked();
  }
  LoopManager::RemoveFromFrame(Key(frameKey_));
}

void HttpLoader::ReleaseLocked() {
  if (call_) call_->Abort();
  call_.reset();
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  task_.reset();
}

void HttpLoader::CheckProgess() {
  const std::int64_t cur = curSize_.load();
  const std::int64_t total = totalSize_.load();
  // A total of 0 (not yet known) or below 0 (no length reported) gives no usable rate, so nothing
  // is reported.
  if (vo && cur > 0 && total > 0) vo->ReshProgress(cur, total);
}

void HttpLoader::SendRequest(std::uint64_t id, bool isGetSize, std::int64_t from) {
  std::lock_guard guard(lock_);
  if (!CurrentLocked(id)) return;
  if (call_) call_->Abort();
  platform::HttpRequest request;
  request.url = requestUrl_;
  request.headerTimeout = std::chrono::milliseconds(timeoutMs.load());
  request.readTimeout = request.headerTimeout;
  auto self = shared_from_this();
  if (isGetSize) {
    // Only the head is wanted: the body is not read, unless it explains an error status.
    auto head = std::make_shared<std::optional<platform::HttpReplyHead>>();
    request.maxBodyBytes = 64 * 1024;
    request.onHead = [head](const platform::HttpReplyHead& h) {
      *head = h;
      return h.status >= 400;
    };
    call_ = platform::HttpClient::Start(std::move(request), [self, id, head](platform::HttpResponse response) {
      self->OnSizeReply(id, *head, response);
    });
  } else {
    request.range = platform::HttpRange{std::max<std::int64_t>(0, from), -1};
    request.onHead = [self, id, from](const platform::HttpReplyHead& h) { return self->OnRangedHead(id, from, h); };
    request.onBody = [self, id](std::string_view chunk) { return self->OnBody(id, chunk); };
    call_ = platform::HttpClient::Start(std::move(request), [self, id](platform::HttpResponse response) {
      self->OnRangedReply(id, response);
    });
  }
  LogInfo(fmt::format("HttpLoader.SendRequestToGetTotalSize() 开始加载{}", PathOf(requestUrl_)));
}

void HttpLoader::OnSizeReply(std::uint64_t id, const std::optional<platform::HttpReplyHead>& head,
                             const platform::HttpResponse& response) {
  std::int64_t from = 0;
  {
    std::lock_guard guard(lock_);
    if (!CurrentLocked(id)) return;
    // Aborted is a normal result here, because onHead itself stops the body; an attempt ended by
    // Dispose was already filtered out above.
    const bool replied = head && head->status > 0 && head->status < 400 &&
                         (response.Ok() || response.error == platform::HttpError::Aborted);
    if (!replied) {
      LogFailure("OnResponseForGetTotalSize", response);
      EndLocked(id, false);
      return;
    }
    const std::int64_t total = head->contentLength;
    task_->SetTotalSize(total);
    totalSize_ = total;
    call_.reset();
    LogInfo(fmt::format("HttpLoader.OnResponseForGetTotalSize() 总大小：{}，下载了：{}", total, downFileLgth_));
    // With 1000 bytes reported, 1000 local bytes end the attempt without a second request, 300 ask
    // for the range from 300, and 1200 delete the file and ask from 0. A negative total skips both
    // tests and keeps the local length as the start.
    if (total >= 0 && total == downFileLgth_) {
      EndLocked(id, true);
      return;
    }
    if (total >= 0 && downFileLgth_ > total) {
      // Longer than the server's file: it cannot be this file, so download it whole again.
      std::error_code ignored;
      std::filesystem::remove(localPath_, ignored);
      downFileLgth_ = 0;
      curSize_ = 0;
    }
    from = downFileLgth_;
  }
  // The lock is released first because SendRequest takes it again and std::mutex is not recursive.
  SendRequest(id, false, from);
}

bool HttpLoader::OnRangedHead(std::uint64_t id, std::int64_t from, const platform::HttpReplyHead& head) {
  std::lock_guard guard(lock_);
  if (!CurrentLocked(id)) return false;
  headSeen_ = true;
  if (head.status >= 400) return false;  // the completion reports the status
  LogInfo(fmt::format("HttpLoader.WriteFileFromResponse() 总大小：{}，下载了：{}", totalSize_.load(), downFileLgth_));
  // "r+b" keeps the existing bytes for a resume; "w+b" would empty the file, so it is tried only
  // when the first open fails.
  file_ = std::fopen(localPath_.c_str(), "r+b");
  if (file_ == nullptr) file_ = std::fopen(localPath_.c_str(), "w+b");
  if (file_ == nullptr) {
    writeFailure_ = fmt::format("HttpLoader.WriteFileFromResponse() 文件不可写，检查是否被占用了：{}", localPath_);
    return false;
  }
  std::int64_t position = from;
  const auto partStart = PartStart(head);
  // Bytes from another offset would corrupt the file, so a mismatch is recorded as a write failure
  // and the body is refused.
  if (from > 0 && partStart && *partStart != from) {
    writeFailure_ = fmt::format("HttpLoader.WriteFileFromResponse() 资源写入失败0 url:{}\n msg:range {}", localPath_,
                                *partStart);
    return false;
  }
  if (from > 0 && !partStart) {
    // The server sent the whole file instead of the part asked for: rewrite it from 0.
    std::error_code error;
    std::filesystem::resize_file(localPath_, 0, error);
    position = 0;
    curSize_ = 0;
  }
  if (fseeko(file_, position, SEEK_SET) != 0) {
    writeFailure_ = fmt::format("HttpLoader.WriteFileFromResponse() 资源写入失败0 url:{}\n msg:seek", localPath_);
    return false;
  }
  return true;
}

bool HttpLoader::OnBody(std::uint64_t id, std::string_view chunk) {
  std::lock_guard guard(lock_);
  if (!CurrentLocked(id) || file_ == nullptr) return false;
  // A chunk of 2621440 bytes is written as 1048576, 1048576 and 524288.
  for (std::size_t at = 0; at < chunk.size(); at += BUFF_SIZE) {
    const auto part = chunk.substr(at, BUFF_SIZE);
    if (std::fwrite(part.data(), 1, part.size(), file_) != part.size()) {
      writeFailure_ = fmt::format("HttpLoader.WriteFileFromResponse() 资源写入失败0 url:{}\n msg:write", localPath_);
      return false;
    }
  }
  curSize_ += static_cast<std::int64_t>(chunk.size());
  return true;
}

void HttpLoader::OnRangedReply(std::uint64_t id, const platform::HttpResponse& response) {
  std::lock_guard guard(lock_);
  if (!CurrentLocked(id)) return;
  // Buffered bytes may fail to reach the disk only now, so the flush result counts as well.
  const bool flushed = file_ == nullptr || std::fflush(file_) == 0;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  // Checked before the response: refusing the body in OnRangedHead or OnBody can itself leave an
  // error there, and the local cause is the one to log.
  if (writeFailure_ || !flushed) {
    LogError(writeFailure_.value_or("HttpLoader.WriteFileFromResponse() 资源写入失败0 url:" + localPath_));
    EndLocked(id, false);
    return;
  }
  if (!response.Ok()) {
    if (response.error == platform::HttpError::Timeout && headSeen_) {
      LogError("HttpLoader.TimeoutCallbackWrite() 请求资源超时：" + requestUrl_);
    } else {
      LogFailure("OnResponseForAddRange", response);
    }
    EndLocked(id, false);
    return;
  }
  const std::int64_t total = totalSize_.load();
  // curSize_ includes the resumed part: 300 local bytes and 700 received meet a total of 1000,
  // while 600 received fall short and fail. A negative total never fails here.
  if (curSize_.load() < total) {
    LogError(fmt::format("HttpLoader.OnBeginReadResponse() _curSize：{}    , contentLen：{}", curSize_.load(), total));
    EndLocked(id, false);
    return;
  }
  if (total < 0) {
    // No length was reported: the whole body is the file.
    task_->SetTotalSize(curSize_.load());
    totalSize_ = curSize_.load();
  }
  EndLocked(id, true);
}

void HttpLoader::LogFailure(const char* step, const platform::HttpResponse& response) const {
  // headSeen_ is set only by the ranged reply, so a time-out of the size request is logged here
  // too.
  if (response.error == platform::HttpError::Timeout && !headSeen_) {
    LogInfo("=====================");
    LogError("HttpLoader.TimeoutCallback() 请求资源超时：" + requestUrl_);
    return;
  }
  const std::string message = response.errorText.empty() ? platform::HttpErrorName(response.error) : response.errorText;
  LogError(fmt::format("HttpLoader.{}()捕捉异常：\n{}", step, message));
  if (response.error == platform::HttpError::Resolve) {
    LogError(fmt::format("HttpLoader.{}() 请求资源失败（无网络）：{}，message：{}", step, requestUrl_, message));
  } else {
    LogError(fmt::format("HttpLoader.{}() 请求资源失败：{}，message：{}", step, requestUrl_, message));
  }
}

void HttpLoader::EndLocked(std::uint64_t id, bool finished) {
  // From here late callbacks of this id fail CurrentLocked, so the attempt cannot end twice.
  // attempt_ stays unchanged so the posted function can still recognise its own attempt.
  live_ = false;
  ReleaseLocked();
  // A weak pointer lets the loader be destroyed while the post waits; the outcome is then dropped.
  std::weak_ptr<HttpLoader> weak = weak_from_this();
  LoopManager::RunOnMainThread([weak, id, finished] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard guard(self->lock_);
      if (self->attempt_ != id) return;  // ended by Dispose or a new Load before this ran
    }
    LoopManager::RemoveFromFrame(Key(self->frameKey_));
    // Catches bytes that came after the last frame's check. It precedes the outcome because that
    // function may start a new Load, which replaces vo; lock_ is free by then, so Load can take
    // it.
    self->CheckProgess();
    if (self->outcome_) self->outcome_(self, finished);
  });
}

}  // namespace kova
