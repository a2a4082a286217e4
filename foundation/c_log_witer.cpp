#include "foundation/c_log_witer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/app.h"
#include "platform/core/exception.h"

namespace kova {

std::mutex CLogWiter::_mLocker;

namespace {

int DateNumber(const platform::LocalDateTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

std::string DayName(const platform::LocalDateTime& t) {
  return fmt::format("{:04}_{:02}_{:02}", t.year, t.month, t.day);
}

platform::LocalDateTime LocalNow() { return platform::WallClock::Now().local; }

}  // namespace

CLogWiter::CLogWiter(FailureReporter reportFailure) : reportFailure_(std::move(reportFailure)) {
  // Without a writable folder there is no log root (never one at the file system's root).
  const std::string dataFolder = platform::Application::WritableDataFolder();
  if (!dataFolder.empty()) _logRootPath = std::filesystem::path(dataFolder) / "logs";
  try {
    if (!_logRootPath.empty()) std::filesystem::create_directories(_logRootPath);
    CreateLogFile();
  } catch (const std::exception& e) {
    Report(e.what());
  }
}

CLogWiter::~CLogWiter() {
  Release();
  // Joins the writer thread; a hand-over still queued finds nothing left to write.
  writerThread_.reset();
}

void CLogWiter::CreateLogFile() {
  std::lock_guard lock(_mLocker);
  if (_logRootPath.empty()) throw platform::IOException("No writable data folder is set: the log file cannot be made");
  const std::filesystem::path dir = GetTodayDirPath();
  std::filesystem::create_directories(dir);
  _mLogFilePath = dir / GetTodayLogFileName();
  std::FILE* file = std::fopen(_mLogFilePath.c_str(), "ab");
  if (file == nullptr) {
    throw platform::IOException(fmt::format("Cannot open the log file {}: {}", _mLogFilePath.string(),
                                            std::strerror(errno)));
  }
  _mFs.reset(file);
}

void CLogWiter::WriteLog(const std::string& msg) {
  if (platform::Application::Platform() != platform::PlatformKind::Android) {
    std::lock_guard lock(_mLocker);
    Write(msg);
    return;
  }
  std::lock_guard guard(pendingLock_);
  pending_.push_back(msg);
  if (drainScheduled_) return;
  drainScheduled_ = true;
  if (!writerThread_) writerThread_ = std::make_unique<platform::ThreadPool>(1);
  writerThread_->Post([this] {
    std::lock_guard lock(_mLocker);
    DrainPending();
  });
}

void CLogWiter::DrainPending() {
  for (;;) {
    std::vector<std::string> batch;
    {
      std::lock_guard guard(pendingLock_);
      if (pending_.empty()) {
        drainScheduled_ = false;
        return;
      }
      batch.swap(pending_);
    }
    for (const auto& msg : batch) Write(msg);
  }
}

namespace {
std::mutex gEchoLock;
std::shared_ptr<const CLogWiter::LineEcho> gEcho;
}  // namespace

void CLogWiter::SetLineEcho(LineEcho echo) {
  std::lock_guard guard(gEchoLock);
  gEcho = echo ? std::make_shared<const LineEcho>(std::move(echo)) : nullptr;
}

void CLogWiter::Write(const std::string& msg) {
  if (!_mFs) return;
  std::shared_ptr<const LineEcho> echo;
  {
    std::lock_guard guard(gEchoLock);
    echo = gEcho;
  }
  if (echo) (*echo)(msg);
  std::FILE* file = _mFs.get();
  const bool ok = std::fwrite(msg.data(), 1, msg.size(), file) == msg.size() && std::fputs("\n", file) >= 0 &&
                  std::fflush(file) == 0;
  if (!ok && !writeFailed_) {
    writeFailed_ = true;
    Report(fmt::format("Writing the log file {} failed: {}", _mLogFilePath.string(), std::strerror(errno)));
  }
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Each byte's "XX-" and one spare character, stored four at a time.
struct SpelledBytes {
  struct Pair {
    char text[4];
  };
  Pair pairs[256];
};
constexpr SpelledBytes kSpelled = [] {
  SpelledBytes table{};
  for (int b = 0; b < 256; ++b) table.pairs[b] = {{kHexDigits[b >> 4], kHexDigits[b & 15], '-', '-'}};
  return table;
}();

// Appends `bytes` to `text` as "-"-joined byte pairs, with a leading "-" when `text` has some.
void AppendHex(std::string& text, std::string_view bytes) {
  for (const char byte : bytes) {
    if (!text.empty()) text += '-';
    text += kHexDigits[static_cast<unsigned char>(byte) >> 4];
    text += kHexDigits[static_cast<unsigned char>(byte) & 15];
  }
}

}  // namespace

std::string CLogWiter::ReadLog() const {
  std::filesystem::path path;
  {
    std::lock_guard lock(_mLocker);
    path = _mLogFilePath;
  }
  if (path.empty()) return {};
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw platform::IOException("Cannot read the log file " + path.string());
  // The bytes go straight into the tail of the result and are spelled out in place from the
  // front: byte i sits at 2n-1+i and its pair is written at 3i, which never passes an unread
  // byte. One buffer, the result's own.
  std::size_t size = 0;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(file.get());
    if (end > 0) size = static_cast<std::size_t>(end);
  }
  std::rewind(file.get());
  std::string text(size > 0 ? size * 3 - 1 : 0, '\0');
  std::size_t read = size > 0 ? std::fread(text.data() + (size * 2 - 1), 1, size, file.get()) : 0;
  if (read < size) {
    // The file shrank since its size was taken: what was read moves to the tail of a shorter result.
    const std::size_t start = read > 0 ? read * 2 - 1 : 0;
    std::memmove(text.data() + start, text.data() + (size * 2 - 1), read);
    text.resize(read > 0 ? read * 3 - 1 : 0);
    size = read;
  }
  char* out = text.data();
  const char* from = out + (size > 0 ? size * 2 - 1 : 0);
  std::size_t i = 0;
  // Eight bytes are taken before their 24 characters (and one past) are stored, "XX-" per
  // byte: while 16 or more are left, the stores stay short of the unread bytes.
  for (; i + 16 <= size; i += 8) {
    unsigned char bytes[8];
    std::memcpy(bytes, from + i, 8);
    for (int k = 0; k < 8; ++k) std::memcpy(out + (i + k) * 3, &kSpelled.pairs[bytes[k]], 4);
  }
  for (; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(from[i]);
    if (i > 0) out[i * 3 - 1] = '-';
    out[i * 3] = kHexDigits[byte >> 4];
    out[i * 3 + 1] = kHexDigits[byte & 15];
  }
  // Lines written since the size was taken come after.
  char more[4096];
  while ((read = std::fread(more, 1, sizeof more, file.get())) > 0) AppendHex(text, std::string_view(more, read));
  if (std::ferror(file.get())) throw platform::IOException("Cannot read the log file " + path.string());
  return text;
}

void CLogWiter::CleanLogFiles(std::int32_t keepNum) {
  std::lock_guard lock(_mLocker);
  std::error_code error;
  if (!std::filesystem::is_directory(_logRootPath, error)) return;
  const std::filesystem::path ownDir = _mLogFilePath.empty() ? std::filesystem::path() : _mLogFilePath.parent_path();
  std::vector<std::filesystem::path> otherDays;
  for (const auto& entry : std::filesystem::directory_iterator(_logRootPath, error)) {
    if (!entry.is_directory(error)) continue;
    if (IsTodayDir(entry.path()) || entry.path() == ownDir) continue;
    otherDays.push_back(entry.path());
  }
  for (const auto& dir : otherDays) {
    std::filesystem::remove_all(dir, error);
    if (error) Report(fmt::format("Cannot delete the old log folder {}: {}", dir.string(), error.message()));
  }

  const std::filesystem::path todayDir = GetTodayDirPath();
  if (!std::filesystem::is_directory(todayDir, error)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(todayDir, error)) {
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  // Keep this run's file first, then the newest others until keepNum files are kept.
  std::size_t kept = std::count(files.begin(), files.end(), _mLogFilePath);
  const std::size_t keep = static_cast<std::size_t>(std::max<std::int32_t>(keepNum, 0));
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (*it == _mLogFilePath) continue;
    if (kept < keep) {
      ++kept;
      continue;
    }
    std::filesystem::remove(*it, error);
    if (error) Report(fmt::format("Cannot delete the old log file {}: {}", it->string(), error.message()));
  }
}

void CLogWiter::Release() {
  std::lock_guard lock(_mLocker);
  DrainPending();
  if (_mFs) std::fflush(_mFs.get());
  _mFs.reset();
}

bool CLogWiter::IsOpen() const {
  std::lock_guard lock(_mLocker);
  return static_cast<bool>(_mFs);
}

std::filesystem::path CLogWiter::GetTodayDirPath() {
  return _logRootPath / GetTodayDirName();
}

std::string CLogWiter::GetTodayDirName() {
  const platform::LocalDateTime now = LocalNow();
  if (_todayDirName.empty() || DateNumber(now) != _todayDT) {
    _todayDirName = DayName(now);
    _todayDT = DateNumber(now);
  }
  return _todayDirName;
}

std::string CLogWiter::GetTodayLogFileName() const {
  const platform::LocalDateTime now = LocalNow();
  return fmt::format("{:02}_{:02}_{:02}.txt", now.hour, now.minute, now.second);
}

bool CLogWiter::IsTodayDir(const std::filesystem::path& dirPath) {
  return dirPath.filename() == GetTodayDirName();
}

void CLogWiter::Report(const std::string& message) {
  if (reportFailure_) reportFailure_(message);
}

}  // namespace kova
