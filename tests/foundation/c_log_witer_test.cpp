/*
 * Runs CLogWiter and GLog against real files under a log root, with the local time set by the
 * tests. A writer names its file once, from its start time, as a day folder and a time-of-day
 * file, so sorting names also sorts by age. Cleaning relies on this to drop other days and keep
 * the newest files of today. Further tests follow written lines to the echo callback and read the
 * file back as hexadecimal text.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.h"
#include "foundation/c_log_witer.h"

namespace kova {
namespace {

using testing::FreshLogger;

class LogRetention : public FreshLogger {
 protected:
  // Creates the day folder as well, so a test can place a file in a day that has none yet.
  void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
  // The names in a folder, sorted.
  std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the comparisons need the sort.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path Day(const char* name) { return LogRoot() / name; }
};

TEST_F(LogRetention, OtherDaysGoFilesBesideStayTodayKeepsTheNewest) {
  Touch(Day("2024_03_08") / "10_00_00.txt");
  std::filesystem::create_directories(Day("2023_12_31"));
  Touch(LogRoot() / "luaBindingRecord.txt");
  // Twelve older files plus this run's make 13. With a limit of 10, the three oldest, 00 to 02,
  // must go.
  for (int i = 0; i < 12; ++i) Touch(Day("2024_03_09") / fmt::format("08_00_{:02}.txt", i));

  CLogWiter writer;  // this run: 09_05_03.txt
  writer.CleanLogFiles(10);

  // Other days' folders disappear whether they hold files or are empty, while a plain file
  // directly in the root stays.
  EXPECT_EQ(Names(LogRoot()), (std::vector<std::string>{"2024_03_09", "luaBindingRecord.txt"}));
  std::vector<std::string> kept;
  for (int i = 3; i < 12; ++i) kept.push_back(fmt::format("08_00_{:02}.txt", i));
  kept.push_back("09_05_03.txt");
  EXPECT_EQ(Names(Day("2024_03_09")), kept);
}

TEST_F(LogRetention, ThisRunsFileIsKeptEvenWhenItIsTheOldest) {
  // The clock is set before the writer exists, so its file sorts ahead of the five placed for
  // 08:00.
  SetLocalTime(platform::LocalDateTime{2024, 3, 9, 7, 0, 0, 0});
  for (int i = 0; i < 5; ++i) Touch(Day("2024_03_09") / fmt::format("08_00_{:02}.txt", i));
  CLogWiter writer;
  writer.CleanLogFiles(3);
  // This run's file counts toward the limit of 3, which leaves two places for the newest of the
  // others.
  EXPECT_EQ(Names(Day("2024_03_09")), (std::vector<std::string>{"07_00_00.txt", "08_00_03.txt", "08_00_04.txt"}));
  writer.Release();
  // The file stays protected after Release, and limits of 0 and below leave it as the only one.
  writer.CleanLogFiles(0);
  EXPECT_EQ(Names(Day("2024_03_09")), std::vector<std::string>{"07_00_00.txt"});
  writer.CleanLogFiles(-4);
  EXPECT_EQ(Names(Day("2024_03_09")), std::vector<std::string>{"07_00_00.txt"});
}

TEST_F(LogRetention, ARunPastMidnightKeepsItsDayFolder) {
  SetLocalTime(platform::LocalDateTime{2024, 3, 9, 23, 59, 59, 0});
  Touch(Day("2024_03_08") / "01_00_00.txt");
  CLogWiter writer;
  writer.WriteLog("before midnight");
  // Today is now a different folder from the writer's own. Cleaning must keep both and apply the
  // limit of 10 to the twelve files of the new day.
  SetLocalTime(platform::LocalDateTime{2024, 3, 10, 0, 0, 1, 0});
  for (int i = 0; i < 12; ++i) Touch(Day("2024_03_10") / fmt::format("00_00_{:02}.txt", i));
  writer.WriteLog("after midnight");
  writer.Release();
  writer.CleanLogFiles(10);
  EXPECT_EQ(Names(LogRoot()), (std::vector<std::string>{"2024_03_09", "2024_03_10"}));
  EXPECT_EQ(Names(Day("2024_03_09")), std::vector<std::string>{"23_59_59.txt"});
  EXPECT_EQ(Names(Day("2024_03_10")).size(), 10u);
  // The path was fixed at the start, so both lines belong to the file of the 9th.
  EXPECT_EQ(writer.LogFilePath(), Day("2024_03_09") / "23_59_59.txt");
}

TEST_F(LogRetention, MissingRootDoesNothing) {
  CLogWiter writer;
  // The file is closed before its folder is removed, and cleaning must not create the root again.
  writer.Release();
  std::filesystem::remove_all(LogRoot());
  EXPECT_NO_THROW(writer.CleanLogFiles(10));
  EXPECT_FALSE(std::filesystem::exists(LogRoot()));
}

TEST_F(LogRetention, ClearLogFileNeedsAWriterAndInitLogRetains) {
  Touch(Day("2024_03_01") / "01_00_00.txt");
  GLog::ClearLogFile(10);
  GLog::InitLog();
  EXPECT_TRUE(std::filesystem::exists(Day("2024_03_01")));  // no writer yet: nothing
  GLog::Info("makes the writer");
  // Once a writer exists, InitLog also cleans up, so the folder that survived the first call goes
  // now.
  GLog::InitLog();
  EXPECT_FALSE(std::filesystem::exists(Day("2024_03_01")));
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

using LogEcho = testing::FreshLogger;

TEST_F(LogEcho, EveryWrittenLineReachesTheEcho) {
  std::vector<std::string> echoed;
  CLogWiter::SetLineEcho([&echoed](const std::string& line) { echoed.push_back(line); });
  {
    CLogWiter writer;
    writer.WriteLog("first");
    writer.WriteLog("second");
    writer.Release();
    writer.WriteLog("after release");
  }
  // The echo is static and captures a local vector, so it is removed before that vector goes out
  // of scope.
  CLogWiter::SetLineEcho(nullptr);
  EXPECT_EQ(echoed, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

using LogReading = testing::FreshLogger;

// The hexadecimal spelling ReadLog gives, made the long way.
std::string Spelled(const std::string& bytes) {
  std::string text;
  // Two uppercase digits per byte with a dash between, so "a\n" becomes 61-0A. The cast to
  // unsigned char stops bytes from 0x80 up being taken as negative.
  for (std::size_t i = 0; i < bytes.size(); ++i) text += fmt::format("{}{:02X}", i > 0 ? "-" : "", static_cast<unsigned char>(bytes[i]));
  return text;
}

TEST_F(LogReading, TheFileIsSpelledByteForByte) {
  std::string big;
  for (int i = 0; i < 70000; ++i) big += static_cast<char>(i * 7 % 256);
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(255 - i);
  // Lengths around the 16-byte steps and the 64 kB chunks the reader works in.
  std::string longer;
  // Two whole chunks and 17 bytes: one full 16-byte step and a single byte left over. The pattern
  // repeats every 251 bytes, which does not divide 65536, so a chunk read twice or out of order
  // would show.
  for (int i = 0; i < 2 * 65536 + 17; ++i) longer += static_cast<char>(i * 13 % 251);
  const std::string cases[] = {"", "a", std::string("\x00\xff\x80\x7f", 4), "line one\nline two", big,
                               everyByte, everyByte.substr(0, 15), everyByte.substr(0, 16),
                               everyByte.substr(0, 17), everyByte.substr(0, 33), longer.substr(0, 65536),
                               longer};
  for (const std::string& contents : cases) {
    CLogWiter writer;
    // Releasing closes the writer's file before the test replaces its contents.
    writer.Release();
    std::ofstream(writer.LogFilePath(), std::ios::binary | std::ios::trunc) << contents;
    EXPECT_EQ(writer.ReadLog(), Spelled(contents)) << contents.size() << " bytes";
  }
}

TEST_F(LogReading, LinesWrittenAreReadBackAndAMissingFileRaises) {
  CLogWiter writer;
  writer.WriteLog("hello");
  writer.Release();  // the line reaches the file (on a pool thread on Android)
  // The newline is added by WriteLog.
  EXPECT_EQ(writer.ReadLog(), Spelled("hello\n"));
  std::filesystem::remove(writer.LogFilePath());
  EXPECT_THROW(writer.ReadLog(), platform::IOException);
}

}  // namespace
}  // namespace kova
