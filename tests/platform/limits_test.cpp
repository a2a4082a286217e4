// The input limits as settings, and the settings-file read they bound: only regular files up to
// the limit, so a device or a huge file is a clear error instead of unbounded memory.
#include "platform/core/limits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/exception.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

// Checks how limits are set from text and how one of them bounds the reading of a settings file.
// The limits are shared by the whole process, so TearDown puts the defaults back after each test.
// The file test first lowers the limit with SetLimit and then reads files that sit on either side
// of it.
class LimitsTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetLimits(); }
  testing::TempFolder temp_;
};

TEST_F(LimitsTest, SettingsTakeBytesWithSuffixesAndRefuseWhatIsNoLimit) {
  EXPECT_EQ(Limits().settingsFileBytes, 16u << 20);
  // A limit can be given as one name=value text or as two arguments. K and M count in powers of
  // 1024.
  SetLimit("lua-heap-bytes=64M");
  EXPECT_EQ(Limits().luaHeapBytes, 64u << 20);
  SetLimit("picture-bytes", "3K");
  EXPECT_EQ(Limits().pictureBytes, 3u << 10);
  SetLimit("settings-file-bytes", "100");
  EXPECT_EQ(Limits().settingsFileBytes, 100u);
  // The 20-digit number is too big by itself, while 20000000000G overflows 64 bits only once the
  // suffix multiplies it.
  for (const char* bad : {"lua-heap-bytes=0", "lua-heap-bytes=-1", "lua-heap-bytes=", "lua-heap-bytes=1T",
                          "lua-heap-bytes=99999999999999999999", "lua-heap-bytes=20000000000G", "no-such=1", "lua-heap-bytes"}) {
    EXPECT_THROW(SetLimit(bad), ArgumentException) << bad;
  }
  EXPECT_EQ(Limits().luaHeapBytes, 64u << 20) << "a refused value changes nothing";
}

TEST_F(LimitsTest, SettingsFilesAreRegularFilesUpToTheLimit) {
  SetLimit("settings-file-bytes", "1K");
  const std::string at = (temp_ / "at.json").string(), over = (temp_ / "over.json").string();
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // read. 1024 bytes is exactly the limit and still allowed.
  std::ofstream(at) << std::string(1024, ' ');
  std::ofstream(over) << std::string(1025, ' ');
  EXPECT_EQ(ReadSettingsFile(at).size(), 1024u);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {over, "larger than the limit of 1024 bytes (settings-file-bytes)"},
      {"/dev/zero", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {temp_.Path().string(), "Is a directory"},
      {(temp_ / "missing.json").string(), "No such file"},
  };
  for (const Case& c : cases) {
    try {
      ReadSettingsFile(c.path);
      // Reached only when the read did not throw.
      ADD_FAILURE() << "read " << c.path;
    } catch (const IOException& e) {
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
  EXPECT_EQ(ReadWholeFile(over).size(), 1025u) << "other files have no such limit";
}

}  // namespace
}  // namespace kova::platform
