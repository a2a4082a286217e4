// CLogWiter: this run's log file, "logs/yyyy_MM_dd/HH_mm_ss.txt" in the writable data folder,
// and the retention of old log files. Any thread may write; on Android the write is handed to
// a pool thread and the caller does not wait. All file work of every writer goes through one
// lock. Nothing here throws to a writing caller: failures go to the failure reporter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net.h"

namespace kova {

class CLogWiter {
 public:
  using FailureReporter = std::function<void(const std::string& message)>;

  // Creates the log root folder when missing and opens this run's file. A failure to open is
  // given to `reportFailure` and leaves the writer without a file: its lines are dropped.
  explicit CLogWiter(FailureReporter reportFailure = {});
  ~CLogWiter();
  CLogWiter(const CLogWiter&) = delete;
  CLogWiter& operator=(const CLogWiter&) = delete;

  // Makes today's folder and opens the file named by the current local time for appending
  // (two runs in the same second share it). Raises the failure; the constructor catches it.
  void CreateLogFile();
  // Writes `msg` and a line end, then flushes. Only the first failed write is reported; a
  // line after Release is dropped.
  void WriteLog(const std::string& msg);
  // This run's file, read whole while others may still write, as upper-case hexadecimal byte
  // pairs joined by "-" ("" when there is no file path; IOException when it cannot be read).
  std::string ReadLog() const;
  // Deletes every other day's folder under the log root and keeps the newest `keepNum` files
  // of today's folder by name (names sort by time). This run's file and its folder are never
  // deleted, open or released; files directly under the root stay.
  void CleanLogFiles(std::int32_t keepNum);
  // Writes the lines still waiting for a pool thread, flushes and closes the file.
  void Release();

  const std::filesystem::path& LogFilePath() const { return _mLogFilePath; }

  // Every line a writer puts in its file also goes to `echo` (the desktop host prints them on
  // standard output, so a run outside the editor can be followed). Called on the writing
  // thread under the writer's lock; none by default.
  using LineEcho = std::function<void(const std::string& line)>;
  static void SetLineEcho(LineEcho echo);
  bool IsOpen() const;

 private:
  void Write(const std::string& msg);  // caller holds _mLocker
  void DrainPending();                 // caller holds _mLocker
  std::filesystem::path GetTodayDirPath();
  std::string GetTodayDirName();
  std::string GetTodayLogFileName() const;
  bool IsTodayDir(const std::filesystem::path& dirPath);
  void Report(const std::string& message);

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::filesystem::path _logRootPath;
  std::string _todayDirName;
  int _todayDT = 0;  // yyyymmdd of _todayDirName
  std::unique_ptr<std::FILE, FileCloser> _mFs;
  std::filesystem::path _mLogFilePath;
  FailureReporter reportFailure_;
  bool writeFailed_ = false;

  // Lines handed to the writer's pool thread, written in the order they came (Android).
  std::mutex pendingLock_;
  std::vector<std::string> pending_;
  bool drainScheduled_ = false;
  std::unique_ptr<platform::ThreadPool> writerThread_;  // made by the first handed-over line

  static std::mutex _mLocker;  // every file write, open, release and retention
};

}  // namespace kova
