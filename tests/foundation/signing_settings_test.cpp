/*
 * Tests how signing settings are parsed, checked and found during the configuration load. Small
 * builders make JSON texts, good or damaged in one place, which go either straight to Apply or
 * through a shipped file and the load routine. The settings are static and shared, so a refused
 * text can be checked against the values of the last accepted one. The sample texts carry the
 * marker SECRET, which lets tests search exception messages and log lines for leaked values.
 */
#include "foundation/signing_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "foundation/encrypt.h"

namespace kova {
namespace {

namespace fs = std::filesystem;

// Two rows: 1 to 32 and 33 to 64, or with `first` in place of position 1.
std::string Table(int first = 1) {
  std::string rows = "[[" + std::to_string(first);
  // The separator before 33 closes the first row of 32 and opens the second. The other positions
  // are just joined with commas.
  for (int p = 2; p <= 64; ++p) rows += (p == 33 ? "],[" : ",") + std::to_string(p);
  return rows + "]]";
}

// The table goes in as raw JSON, so callers can pass a malformed one. The texts are not escaped
// and must hold no quotes or backslashes.
std::string Settings(const std::string& router, const std::string& routerUrl, const std::string& table,
                     const std::string& appKey = "SECRET-APPKEY") {
  return R"({"RouterSign":")" + router + R"(","RouterUrlSign":")" + routerUrl + R"(","SwapTable":)" + table +
         R"(,"AppKey":")" + appKey + R"(")" +
         "}";
}

const std::string kGood = Settings("SECRET-ROUTER", "SECRET-URL", Table());

class Signing : public testing::ConfiguredEngine {
 protected:
  // The variable belongs to the whole process and would override the shipped file in later tests.
  void TearDown() override {
    ::unsetenv(SigningSettings::kEnvironmentVariable);
    ConfiguredEngine::TearDown();
  }
  // The whole configuration load on Android: syscfg.json and signing.json through the URL reader.
  bool LoadShipped(const char* signing) {
    // The load stops without a usable syscfg.json, so one is written even though only the signing
    // file matters here.
    std::ofstream(folders_.shipped / "syscfg.json") << R"({"DebugMode":true})";
    // Null writes nothing but does not delete an older signing.json. A caller that wants none must
    // remove it first.
    if (signing != nullptr) std::ofstream(folders_.shipped / "signing.json") << signing;
    bool done = false;
    const auto load = host_->StartRoutine(SystemConfig::AsyncLoadCfg([&done] { done = true; }));
    // Waits for the routine to end, not for the callback, so a load that stops early returns
    // false. It also keeps `done` alive for as long as the routine can write to it.
    EXPECT_TRUE(StepUntil([&load] { return !load.IsRunning(); }));
    return done;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : captured_.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(Signing, GoodSettingsGiveBothTextsAndTheSwapTable) {
  EXPECT_FALSE(SigningSettings::IsLoaded());
  EXPECT_THROW(SigningSettings::RouterSign(), platform::InvalidOperationException);
  SigningSettings::Apply(kGood);
  EXPECT_EQ(SigningSettings::RouterSign(), "SECRET-ROUTER");
  EXPECT_EQ(SigningSettings::RouterUrlSign(), "SECRET-URL");
  EXPECT_EQ(SigningSettings::AppKey(), "SECRET-APPKEY");
  std::vector<std::uint8_t> data(64, 7);
  EXPECT_NO_THROW(Encrypt::database_encode(data, "ResConf"));
}

TEST_F(Signing, BadSettingsAreRefusedWholeWithoutQuotingThem) {
  // A good text goes in first, so that each refusal below can be shown to leave the old values in
  // place.
  SigningSettings::Apply(Settings("OLD-ROUTER", "OLD-URL", Table()));
  // In order: plain text, an unclosed object, an array, no RouterSign, an empty RouterSign, an
  // empty AppKey, no AppKey, a table of the wrong shape, positions 0 and 65 outside 1 to 64, a
  // repeated position, and a position given as text.
  const std::string cases[] = {
      "SECRET-ROUTER",
      R"({"RouterSign":"SECRET-ROUTER")",
      R"(["SECRET-ROUTER"])",
      R"({"RouterUrlSign":"SECRET-URL","SwapTable":[]})",
      Settings("", "SECRET-URL", Table()),
      Settings("SECRET-ROUTER", "SECRET-URL", Table(), ""),
      R"({"RouterSign":"SECRET-ROUTER","RouterUrlSign":"SECRET-URL","SwapTable":)" + Table() + "}",
      Settings("SECRET-ROUTER", "SECRET-URL", "[[1,2,3]]"),
      Settings("SECRET-ROUTER", "SECRET-URL", Table(0)),
      Settings("SECRET-ROUTER", "SECRET-URL", Table(65)),
      Settings("SECRET-ROUTER", "SECRET-URL", Table(2)),  // 2 twice, 1 never
      Settings("SECRET-ROUTER", "SECRET-URL", Table(1).replace(2, 1, "\"1\"")),
  };
  for (const std::string& text : cases) {
    try {
      SigningSettings::Apply(text);
      ADD_FAILURE() << "taken: " << text;
    } catch (const platform::FormatException& e) {
      EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
    }
    EXPECT_EQ(SigningSettings::RouterSign(), "OLD-ROUTER") << text;
  }
}

TEST_F(Signing, TheConfigurationLoadReadsTheShippedFileAndNeverLogsIt) {
  ASSERT_TRUE(LoadShipped(kGood.c_str()));
  EXPECT_EQ(SigningSettings::RouterSign(), "SECRET-ROUTER");
  // The three texts in kGood begin with SECRET, so one search covers them.
  EXPECT_FALSE(Logged("SECRET"));
}

TEST_F(Signing, TheEnvironmentVariableReplacesTheShippedFile) {
  ::setenv(SigningSettings::kEnvironmentVariable, Settings("ENV-ROUTER", "ENV-URL", Table()).c_str(), 1);
  ASSERT_TRUE(LoadShipped(kGood.c_str()));
  EXPECT_EQ(SigningSettings::RouterSign(), "ENV-ROUTER");
  EXPECT_FALSE(Logged("ENV-ROUTER"));
}

TEST_F(Signing, AMissingOrBadFileIsLoggedAndTheLoadGoesOn) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
  };
  const Case cases[] = {{"missing", nullptr}, {"not JSON", "{\"RouterSign\":\"SECRET-ROUTER"}};
  for (const Case& c : cases) {
    SigningSettings::Reset();
    SystemConfig::Reset();
    captured_.Clear();
    // LoadShipped leaves an existing file alone, so the missing case needs this removal.
    fs::remove(folders_.shipped / "signing.json");
    // True means the callback ran: unlike syscfg.json, a bad signing file does not stop the load.
    EXPECT_TRUE(LoadShipped(c.content)) << c.name;
    EXPECT_FALSE(SigningSettings::IsLoaded()) << c.name;
    EXPECT_TRUE(Logged("读取签名配置失败：")) << c.name;
    EXPECT_FALSE(Logged("SECRET")) << c.name;
  }
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// kGood with the two scramble settings put in front of its closing brace.
std::string WithScramble(const std::string& strides, const std::string& mask) {
  // Drops the closing brace so that more members can follow. An empty argument leaves its setting
  // out altogether.
  std::string text = kGood.substr(0, kGood.size() - 1);
  if (!strides.empty()) text += R"(,"ScrambleStrides":)" + strides;
  if (!mask.empty()) text += R"(,"ScrambleKeyMask":)" + mask;
  return text + "}";
}

TEST_F(Signing, TheScrambleSettingsGiveTheFirstMatchingStrideAndTheMask) {
  // Each row is a divisor and its stride, and the first row whose divisor divides the sequence
  // wins. 12 matches 6 and gives 5, 9 fails 6 but matches 3 and gives 4, and 7 falls through to
  // divisor 1 and gives 2. 0 is divisible by 6, so it gives 5.
  SigningSettings::Apply(WithScramble("[[6,5],[3,4],[2,3],[1,2]]", "165"));
  ASSERT_TRUE(SigningSettings::HasScramble());
  EXPECT_EQ(SigningSettings::ScrambleKeyMask(), 165);
  const std::pair<std::int32_t, int> cases[] = {{12, 5}, {9, 4}, {4, 3}, {7, 2}, {1, 2}, {0, 5}, {-3, 4}};
  for (const auto& [sequence, stride] : cases) EXPECT_EQ(SigningSettings::ScrambleStride(sequence), stride) << sequence;
}

TEST_F(Signing, AFileWithoutScrambleSettingsLoadsAndScramblingRaises) {
  SigningSettings::Apply(kGood);
  EXPECT_FALSE(SigningSettings::HasScramble());
  EXPECT_THROW(SigningSettings::ScrambleStride(1), platform::InvalidOperationException);
  EXPECT_THROW(SigningSettings::ScrambleKeyMask(), platform::InvalidOperationException);
}

TEST_F(Signing, BadScrambleSettingsRefuseTheWholeFile) {
  SigningSettings::Apply(Settings("OLD-ROUTER", "OLD-URL", Table()));
  // One setting without the other, no closing row for divisor 1, an empty list, strides 0 and 256,
  // divisor 0, masks 256 and -1, a row of one number, and texts in place of numbers.
  const std::string cases[] = {
      WithScramble("[[1,2]]", ""),         WithScramble("", "7"),
      WithScramble("[[2,3]]", "7"),        WithScramble("[]", "7"),
      WithScramble("[[1,0]]", "7"),        WithScramble("[[1,256]]", "7"),
      WithScramble("[[0,3],[1,2]]", "7"),  WithScramble("[[1,2]]", "256"),
      WithScramble("[[1,2]]", "-1"),       WithScramble("[[1]]", "7"),
      WithScramble("[[1,\"2\"]]", "7"),    WithScramble("[[1,2]]", "\"7\""),
  };
  for (const std::string& text : cases) {
    EXPECT_THROW(SigningSettings::Apply(text), platform::FormatException) << text;
    EXPECT_EQ(SigningSettings::RouterSign(), "OLD-ROUTER") << text;
    EXPECT_FALSE(SigningSettings::HasScramble()) << text;
  }
}

TEST_F(Signing, TheConsoleTextsAreOptionalButMustBeTextsWhenGiven) {
  SigningSettings::Apply(kGood);
  EXPECT_THROW(SigningSettings::ConsoleAppKey(), platform::InvalidOperationException);
  EXPECT_THROW(SigningSettings::ClientLogSign(), platform::InvalidOperationException);
  const std::string withConsole = kGood.substr(0, kGood.size() - 1) +
                                  R"(,"ConsoleAppKey":"consoleKey001","ClientLogSign":"route::prefix_ab_SixteenLettersAb#"})";
  SigningSettings::Apply(withConsole);
  EXPECT_EQ(SigningSettings::ConsoleAppKey(), "consoleKey001");
  EXPECT_EQ(SigningSettings::ClientLogSign(), "route::prefix_ab_SixteenLettersAb#");
  // The number 13 stands where a text is required, which refuses the whole file even though the
  // setting is optional.
  EXPECT_THROW(SigningSettings::Apply(kGood.substr(0, kGood.size() - 1) + R"(,"ConsoleAppKey":13})"),
               platform::FormatException);
  EXPECT_EQ(SigningSettings::ConsoleAppKey(), "consoleKey001") << "a refused file changes nothing";
}

}  // namespace
}  // namespace kova
