#include "foundation/c_log_witer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// Writes "XX-" for each of the `count` bytes at `out` (3 * count characters, one spare after).
void SpellBytes(const unsigned char* bytes, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count; ++i) std::memcpy(out + i * 3, &kSpelled.pairs[bytes[i]], 4);
}

#if defined(__x86_64__) || defined(__i386__)
// SpellBytes sixteen bytes at a time with byte shuffles: the digits come from a shuffle of the
// digit table, and three shuffles place them (and the dashes) in 48 characters.
__attribute__((target("ssse3"))) void SpellBytesShuffled(const unsigned char* bytes, std::size_t count,
                                                          char* out) {
  const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kHexDigits));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  // Sources index the 16 digits of bytes 0-7 (low half) or 8-15 (high half), high digit first;
  // -1 leaves a zero where a dash goes in.
  const __m128i first = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
  const __m128i secondLow = _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i secondHigh = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, 2, 3, -1, 4, 5);
  const __m128i third = _mm_setr_epi8(-1, 6, 7, -1, 8, 9, -1, 10, 11, -1, 12, 13, -1, 14, 15, -1);
  const __m128i dashesFirst = _mm_setr_epi8(0, 0, '-', 0, 0, '-', 0, 0, '-', 0, 0, '-', 0, 0, '-', 0);
  const __m128i dashesSecond = _mm_setr_epi8(0, '-', 0, 0, '-', 0, 0, '-', 0, 0, '-', 0, 0, '-', 0, 0);
  const __m128i dashesThird = _mm_setr_epi8('-', 0, 0, '-', 0, 0, '-', 0, 0, '-', 0, 0, '-', 0, 0, '-');
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    const __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(v, nibble));
    const __m128i pairsLow = _mm_unpacklo_epi8(high, low);    // bytes 0-7, "HL" each
    const __m128i pairsHigh = _mm_unpackhi_epi8(high, low);   // bytes 8-15
    char* at = out + i * 3;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                     _mm_or_si128(_mm_shuffle_epi8(pairsLow, first), dashesFirst));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16),
                     _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(pairsLow, secondLow),
                                               _mm_shuffle_epi8(pairsHigh, secondHigh)),
                                  dashesSecond));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 32),
                     _mm_or_si128(_mm_shuffle_epi8(pairsHigh, third), dashesThird));
  }
  SpellBytes(bytes + i, count - i, out + i * 3);
}

using SpellFunction = void (*)(const unsigned char*, std::size_t, char*);
SpellFunction ChooseSpelling() {
  __builtin_cpu_init();  // this runs among the static initializers: the CPU may not be read yet
  return __builtin_cpu_supports("ssse3") ? SpellBytesShuffled : SpellBytes;
}
const SpellFunction kSpell = ChooseSpelling();
#else
constexpr auto kSpell = SpellBytes;
#endif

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
  // The result is reserved at the size taken now (a file that grows meanwhile only makes it grow
  // once more) and filled a piece at a time: the file is read in chunks, each piece of a chunk
  // spelled "XX-" per byte into a small buffer that stays in the cache and appended; the last
  // dash is dropped at the end. The only large buffer is the result itself.
  std::string text;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(file.get());
    if (end > 0) text.reserve(static_cast<std::size_t>(end) * 3);
  }
  std::rewind(file.get());
  constexpr std::size_t kChunk = 64 * 1024;
  constexpr std::size_t kPiece = 2048;
  const std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunk]);
  char spelled[kPiece * 3 + 1];  // one spare: the spelling stores four characters at a time
  std::size_t read = 0;
  while ((read = std::fread(chunk.get(), 1, kChunk, file.get())) > 0) {
    for (std::size_t i = 0; i < read; i += kPiece) {
      const std::size_t count = std::min(kPiece, read - i);
      kSpell(chunk.get() + i, count, spelled);
      text.append(spelled, count * 3);
    }
  }
  if (std::ferror(file.get())) throw platform::IOException("Cannot read the log file " + path.string());
  if (!text.empty()) text.pop_back();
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
