/*
 * Holds one download's addresses, file name, retries and progress. The address setters derive the
 * file name and local path from the address in use; BeginAttempt sets the base from which
 * ReshProgress measures its reporting step. DownCompleteCheckMd5 reads the file at that same path.
 */
#include "boot/update/http_loader_vo.h"

#include <cmath>
#include <filesystem>

#include "foundation/md5_util.h"
#include "foundation/system_config.h"

namespace kova {

namespace {

// Single-precision rate rounded to 3 decimals, an exact half to the even digit.
float RoundedRate(std::int64_t cur, std::int64_t total) {
  const float rate = static_cast<float>(cur) / static_cast<float>(total);
  return static_cast<float>(std::nearbyint(static_cast<double>(rate) * 1000.0) / 1000.0);
}

std::string WholeKb(double kb) { return std::to_string(static_cast<std::int64_t>(kb)); }

}  // namespace

void HttpLoaderVO::SetMainAndExtraUrl(const std::string& main, const std::string& extra) {
  _url = main;
  _url2 = extra;
  _useMainUrl = true;
  TakeFileFrom(main);
  _tryTimes = 3;
}

// The retry count stays as it is, and the local path follows the second address, so a partial file
// carries over only when the name is unchanged.
bool HttpLoaderVO::ChangeToExtraUrl() {
  if (!_useMainUrl || _url2.empty()) return false;
  _useMainUrl = false;
  TakeFileFrom(_url2);
  return true;
}

void HttpLoaderVO::TakeFileFrom(const std::string& address) { SetLocalFileName(FileNameOf(address)); }

void HttpLoaderVO::SetLocalFileName(const std::string& name) {
  fileName_ = name;
  localPath_ = (std::filesystem::path(SystemConfig::DownPath()) / fileName_).generic_string();
}

std::string HttpLoaderVO::FileNameOf(std::string_view url) {
  // The query goes first, so a "/" inside it cannot pick the name.
  const std::string_view path = url.substr(0, url.find('?'));
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool HttpLoaderVO::IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 4 keeps the NUL in the set; a plain literal would end before it.
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

void HttpLoaderVO::SetTotalSize(std::int64_t value) {
  totalSize_.store(value);
  totalSizeKb_.store(std::ceil(static_cast<double>(value) / 1024.0));
}

void HttpLoaderVO::BeginAttempt(std::int64_t localLength) {
  downFileLgth = localLength;
  reportedSize_ = localLength;
}

void HttpLoaderVO::ReshProgress(std::int64_t curDownSize, std::int64_t contentSize) {
  const float rate = RoundedRate(curDownSize, contentSize);
  curSize_.store(curDownSize);
  // After a report at 50000 bytes, 58000 stays silent and 60500 is reported. The rate is rounded,
  // so 9996 of 10000 bytes already counts as 1 and passes.
  if (curDownSize - reportedSize_ < kProgressStep && rate < 1) return;
  reportedSize_ = curDownSize;
  if (!onProgress) return;
  // Sizes round up: 1500 of 10000 bytes reads "2KB/10KB". The right-hand figure comes from
  // SetTotalSize, not from contentSize.
  const double kb = std::ceil(static_cast<double>(curDownSize) / 1024.0);
  onProgress(rate, mLab, WholeKb(kb) + "KB/" + WholeKb(totalSizeKb()) + "KB");
}

bool HttpLoaderVO::DownCompleteCheckMd5() const {
  if (md5.size() != 32) return true;
  const auto digest = Md5Util::BuildFileMd5(localPath_);
  // When no digest could be made, the check fails.
  return digest && *digest == md5;
}

}  // namespace kova
