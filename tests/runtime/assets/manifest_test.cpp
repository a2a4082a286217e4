/*
 * Checks how the JSON manifests are read: dependencies and alias names through
 * LoaderConfigManager, the preload list through LoaderUtil. Each test writes its own files, starts
 * the read and looks at the answers, the log, or the lists announced through the Dispatcher, which
 * the fixture gathers in messages_. Both readers keep static state, so loops over several files
 * reset it before each case.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/dispatcher.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

using Names = std::vector<std::string>;

class ManifestTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    Dispatcher::AddMessageListener("LOAD_PRELOAD_CONFIG_COMPLETE", listener_);
  }
  void TearDown() override {
    // The listener captures this, so it has to leave the static Dispatcher before the fixture
    // object is destroyed.
    Dispatcher::RemoveMessageListener("LOAD_PRELOAD_CONFIG_COMPLETE", listener_);
    AssetFixture::TearDown();
  }
  std::vector<Names> messages_;
  platform::Callable listener_ = MakeCallback("ManifestTest", "OnPreload", std::function<void(std::vector<std::string>)>(
                                                                              [this](std::vector<std::string> list) {
                                                                                messages_.push_back(std::move(list));
                                                                              }));
};

TEST_F(ManifestTest, TheDownloadedManifestIsReadFirstAndAliasMarksDependedBundles) {
  WriteJson("depends.json", R"({"a.ab": ["shipped.ab"]})");
  std::filesystem::create_directories(DownloadedJson());
  std::ofstream(DownloadedJson() / "depends.json") << R"({"a.ab": ["downloaded.ab"]})";
  WriteJson("alias.json", R"(["downloaded.ab"])");
  bool done = false;
  LoaderConfigManager::FindManifest([&] { done = true; });
  // The callback has already run when FindManifest returns, so no frames need to be stepped.
  EXPECT_TRUE(done);
  EXPECT_EQ(LoaderConfigManager::GetDepends("a.ab", false), (Names{"downloaded.ab"}));
  EXPECT_TRUE(LoaderConfigManager::IsBeDepend("downloaded.ab"));
  EXPECT_FALSE(LoaderConfigManager::IsBeDepend("a.ab"));
}

TEST_F(ManifestTest, ACycleIsLoggedOnceAndItsBackEdgeSkipped) {
  ReadManifests(R"({"a.ab": ["b.ab"], "b.ab": ["c.ab"], "c.ab": ["a.ab", "d.ab"]})");
  // Dependencies come before the bundles that need them, and the bundle asked for is left out.
  // From a the walk goes b, c, skips the edge back to a, then takes d, which gives d, c, b. From b
  // it goes c, a, skips the edge back to b, then takes d, which gives a, d, c.
  EXPECT_EQ(LoaderConfigManager::GetDepends("a.ab", false), (Names{"d.ab", "c.ab", "b.ab"}));
  EXPECT_EQ(LoaderConfigManager::GetDepends("b.ab", false), (Names{"a.ab", "d.ab", "c.ab"}));
  EXPECT_EQ(Lines("循环依赖").size(), 2u);  // c -> a from a, a -> b from b: each edge once
  // Asking again for the same bundle must add no further line to the log.
  LoaderConfigManager::GetDepends("a.ab", false);
  EXPECT_EQ(Lines("循环依赖").size(), 2u);
}

TEST_F(ManifestTest, BrokenOrMissingManifestsReadAsEmptyAndTheCompletionStillComes) {
  struct Case {
    const char* depends;  // null: no file
    const char* alias;
    bool logged;
  };
  // The first three are bad in different ways: text that does not parse, a string where a list
  // belongs, and an object in place of the alias list. Missing files are a normal case and log no
  // error.
  const Case cases[] = {
      {"not json", "[]", true},
      {R"({"a.ab": "b.ab"})", "[]", true},
      {R"({"a.ab": ["b.ab"]})", "{\"x\": 1}", true},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    LoaderConfigManager::Reset();
    // Without this, an error logged by an earlier case would count for the last one, which expects
    // none.
    captured_.Clear();
    std::filesystem::remove_all(ShippedJson());
    if (c.depends) WriteJson("depends.json", c.depends);
    if (c.alias) WriteJson("alias.json", c.alias);
    bool done = false;
    LoaderConfigManager::FindManifest([&] { done = true; });
    EXPECT_TRUE(done) << (c.depends ? c.depends : "none");
    EXPECT_EQ(Logged("[Error]", "FindManifest "), c.logged) << (c.depends ? c.depends : "none");
    // In the third case "x" is a key of the malformed alias object, and it must not be taken for a
    // listed name.
    EXPECT_FALSE(LoaderConfigManager::IsBeDepend("x"));
  }
}

TEST_F(ManifestTest, ThePreloadListIsReadOnceInItsOrder) {
  WriteJson("preload.json",
            R"({"lua": ["luascript/lua"], "shader": ["shaders/shaderinit"], "ui": ["UI/A", "UI/B"], "rig2d": ["Rig/C"]})");
  LoaderUtil::InitPreloadCfg();
  ASSERT_EQ(messages_.size(), 1u);
  // The order is fixed by the reader, not by the file: ui, rig2d, lua, shader, although the file
  // puts lua and shader first. Within a group the file's order stays.
  EXPECT_EQ(messages_[0], (Names{"UI/A", "UI/B", "Rig/C", "luascript/lua", "shaders/shaderinit"}));
  EXPECT_EQ(LoaderUtil::luaList(), (Names{"luascript/lua"}));
  EXPECT_TRUE(Logged("[Info]", "正确初始化preload"));
  LoaderUtil::InitPreloadCfg();
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(ManifestTest, AMissingOrBrokenPreloadListStillAnnouncesAList) {
  struct Case {
    const char* text;  // null: no file
    Names list;
  };
  // Bad parts are dropped one by one: a group that is not a list is skipped whole, while in ["R",
  // 3] only the number goes and "R" stays. A missing or unreadable file announces an empty list.
  const Case cases[] = {
      {nullptr, {}},
      {"[1, 2", {}},
      {R"({"ui": ["UI/A"]})", {"UI/A"}},
      {R"({"ui": "UI/A", "rig2d": ["R", 3]})", {"R"}},
  };
  for (const Case& c : cases) {
    LoaderUtil::Reset();
    messages_.clear();
    std::filesystem::remove_all(ShippedJson());
    if (c.text) WriteJson("preload.json", c.text);
    LoaderUtil::InitPreloadCfg();
    ASSERT_EQ(messages_.size(), 1u) << (c.text ? c.text : "none");
    EXPECT_EQ(messages_[0], c.list) << (c.text ? c.text : "none");
  }
}

TEST_F(ManifestTest, ScriptsAndShadersJoinThePreloadListOnlyInTheirModes) {
  WriteJson("preload.json", R"({"ui": ["UI/A"], "lua": ["luascript/lua"], "shader": ["shaders/shaderinit"]})");
  // Both modes are set before the list is read, because it is put together during that one call.
  SystemConfig::SetIsLuaFromAb(false);
  SystemConfig::SetIsResFromAB(false);
  LoaderUtil::InitPreloadCfg();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], (Names{"UI/A"}));
  EXPECT_TRUE(LoaderUtil::luaList().empty());
}

}  // namespace
}  // namespace kova::testing
