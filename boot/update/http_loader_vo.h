// HttpLoaderVO: one download task of HttpMassLoad: its two addresses, local file, retries,
// expected MD5, level and the owner's callbacks. Owned by its creator and shared with the
// downloader while queued; main thread, except CurSize and TotalSize, which are atomic.
// A task whose address gives an unsafe local file name (empty, ".", "..", or holding "/", "\",
// ":" or NUL) never reaches the disk: every attempt of it fails at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kova {

class HttpLoaderVO {
 public:
  using ProgressAction = std::function<void(float rate, std::string label, std::string size)>;
  using FailAction = std::function<void(std::shared_ptr<HttpLoaderVO> task)>;

  // Bytes written since the last report before progress is reported again (or the file ended).
  static constexpr std::int64_t kProgressStep = 10240;

  HttpLoaderVO() = default;

  // Main address, second address ("" for none); retries back to 3.
  void SetMainAndExtraUrl(const std::string& main, const std::string& extra);
  // Switches to the second address once; false when there is none or it is already in use.
  bool ChangeToExtraUrl();
  // Names the local file in the download folder in place of the address's last segment (until
  // the next address change); the safe-name rule applies to it as to any other.
  void SetLocalFileName(const std::string& name);
  void ReduceTryTimes() { --_tryTimes; }
  void ResetTryTimes() { _tryTimes = 3; }
  bool IsCheckTryTimesOk() const { return _tryTimes > 0; }
  std::int32_t TryTimes() const { return _tryTimes; }
  // A new attempt starts from a local file of `localLength` bytes (downFileLgth).
  void BeginAttempt(std::int64_t localLength);
  // Main thread. Reports progress (onProgress, at once) when at least kProgressStep bytes came
  // since the last report, or the file is complete.
  void ReshProgress(std::int64_t curDownSize, std::int64_t contentSize);
  // Passes unless `md5` has exactly 32 characters; then the file's lower-case MD5 must equal it
  // exactly (an upper-case `md5` never matches).
  bool DownCompleteCheckMd5() const;

  const std::string& url() const { return _useMainUrl ? _url : _url2; }
  const std::string& fileName() const { return fileName_; }
  const std::string& localPath() const { return localPath_; }
  bool HasSafeFileName() const { return IsSafeFileName(fileName_); }

  std::int64_t TotalSize() const { return totalSize_.load(); }
  void SetTotalSize(std::int64_t value);
  double totalSizeKb() const { return totalSizeKb_.load(); }
  std::int64_t CurSize() const { return curSize_.load(); }

  // The last segment of `url`'s path: the text before its first "?", after the last "/" there.
  static std::string FileNameOf(std::string_view url);
  static bool IsSafeFileName(std::string_view name);

  std::string version;
  std::string mLab;
  std::string md5;
  std::int32_t FailType = 0;
  std::int64_t downFileLgth = 0;
  std::int32_t level = 0;
  ProgressAction onProgress;
  std::function<void()> onComplete;
  FailAction onFail;

  // The address in use when the task was first queued: tasks of one key share a download.
  std::string shareKey;

 private:
  void TakeFileFrom(const std::string& address);

  std::string _url;
  std::string _url2;
  bool _useMainUrl = true;
  std::string fileName_;
  std::string localPath_;
  std::int32_t _tryTimes = 2;
  std::atomic<std::int64_t> totalSize_{0};
  std::atomic<double> totalSizeKb_{0};
  std::atomic<std::int64_t> curSize_{0};
  std::int64_t reportedSize_ = 0;
};

}  // namespace kova
