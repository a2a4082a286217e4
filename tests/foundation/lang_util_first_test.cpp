#include "foundation/lang_util_first.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures.h"

namespace kova {
namespace {

namespace fs = std::filesystem;

// The configuration loaded with Lang "en" on Android: the shipped table is read through the
// package URL, the downloaded one from data/res/json.
class LanguageTable : public testing::ConfiguredEngine {
 protected:
  void SetUp() override {
    ConfiguredEngine::SetUp();
    LoadConfig(R"({"DebugMode":true,"Lang":"en"})");
    LangUtilFirst::Reset();
  }
  void TearDown() override {
    LangUtilFirst::Reset();
    ConfiguredEngine::TearDown();
  }
  fs::path ShippedTable() const { return folders_.shipped / "json" / "lang_en.json"; }
  fs::path DownloadedTable() const { return folders_.writable / "res" / "json" / "lang_en.json"; }
  static void Write(const fs::path& path, const char* text) {
    fs::remove(path);
    if (text == nullptr) return;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Starts the load and steps frames until it called back (a downloaded file is read at once,
  // a shipped one through the URL reader in a later frame); the number of calls.
  int Load() {
    int calls = 0;
    LangUtilFirst::InitNativeLanguage([&calls] { ++calls; });
    EXPECT_TRUE(StepUntil([&calls] { return calls > 0; }));
    StepFrames(2);
    return calls;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : captured_.Lines()) {
      if (line.rfind("[Error]", 0) == 0 && line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(LanguageTable, TheDownloadedTableComesBeforeTheShippedOne) {
  struct Case {
    const char* name;
    const char* shipped;
    const char* downloaded;
    const char* sure;  // what GetLang("确定") shows afterwards
  };
  const Case cases[] = {
      {"shipped only", R"({"确定":"OK, shipped"})", nullptr, "OK, shipped"},
      {"both", R"({"确定":"OK, shipped"})", R"({"确定":"OK"})", "OK"},
      {"downloaded only", nullptr, R"({"确定":"OK"})", "OK"},
      {"neither", nullptr, nullptr, "确定"},
  };
  for (const Case& c : cases) {
    LangUtilFirst::Reset();
    Write(ShippedTable(), c.shipped);
    Write(DownloadedTable(), c.downloaded);
    EXPECT_EQ(Load(), 1) << c.name;
    EXPECT_EQ(LangUtilFirst::GetLang(LangUtilFirst::LANG_SURE), c.sure) << c.name;
    EXPECT_EQ(LangUtilFirst::GetLang(LangUtilFirst::LANG_CANCEL), "取消") << c.name;  // no entry
  }
}

TEST_F(LanguageTable, ATableThatDoesNotParseIsLoggedAndChangesNoText) {
  const char* cases[] = {"not json", R"(["确定"])", R"({"确定":1})"};
  for (const char* text : cases) {
    LangUtilFirst::Reset();
    captured_.Clear();
    Write(DownloadedTable(), text);
    EXPECT_EQ(Load(), 1) << text;
    EXPECT_TRUE(Logged("InitNativeLanguage Fail: ")) << text;
    EXPECT_EQ(LangUtilFirst::GetLang(LangUtilFirst::LANG_SURE), "确定") << text;
  }
}

TEST_F(LanguageTable, ASecondLoadCallsBackAtOnceEvenWhileTheFirstIsReading) {
  EXPECT_EQ(LangUtilFirst::GetLang("x"), "x");  // before any load
  Write(ShippedTable(), R"({"确定":"OK"})");
  int first = 0, second = 0;
  LangUtilFirst::InitNativeLanguage([&first] { ++first; });
  LangUtilFirst::InitNativeLanguage([&second] { ++second; });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(LangUtilFirst::GetLang(LangUtilFirst::LANG_SURE), "确定");  // still reading
  ASSERT_TRUE(StepUntil([&first] { return first > 0; }));
  StepFrames(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(LangUtilFirst::GetLang(LangUtilFirst::LANG_SURE), "OK");
}

}  // namespace
}  // namespace kova
