// LuaUtil's conversions as the scripts call them, and the reader's bundle names for script paths.
#include <gtest/gtest.h>

#include "runtime/luahost/lua_util.h"
#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

// Exercises the conversions from both sides: as script calls evaluated in a live client, and as
// direct C++ calls. The fixture starts a client with an empty Main.main, because Eval, Run and
// GetTable need a Lua state. The JSON and bundle name tests use plain TEST, as they touch no
// engine state.
class LuaUtilScripts : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    WriteScript("Main", "Main = {} function Main.main() end");
    Start();
  }
};

TEST_F(LuaUtilScripts, LuaTable2DictionaryGivesTextsOfTextKeys) {
  EXPECT_EQ(Eval("(function() local d = LuaUtil.LuaTable2Dictionary({a = 1, b = true}) "
                 "return d.a .. ',' .. d.b end)()"),
            "1,True");
  // pcall returns false and then the error, so select(2, ...) keeps the message. The number key 2
  // makes the whole conversion fail; it is not skipped.
  const std::string error = Eval("select(2, pcall(LuaUtil.LuaTable2Dictionary, {a = 1, [2] = 'x'}))");
  EXPECT_NE(error.find("text keys"), std::string::npos) << error;
}

TEST_F(LuaUtilScripts, LuaTable2DictionaryFromCpp) {
  Run("t = {name = 'kova', level = 3.5}");
  const auto map = LuaUtil::LuaTable2Dictionary(*Engine().GetTable("t"));
  EXPECT_EQ(map, (std::map<std::string, std::string>{{"level", "3.5"}, {"name", "kova"}}));
  // A default-constructed table, with no Lua state behind it, converts to an empty map.
  EXPECT_TRUE(LuaUtil::LuaTable2Dictionary(platform::LuaTable()).empty());
}

TEST(LuaUtilJson, FieldsOfJsonNodes) {
  auto node = std::make_shared<platform::Json>(platform::ParseJson(R"({"name": "kova", "n": 3, "ok": true, "sub": {"x": 1}})"));
  EXPECT_EQ(LuaUtil::GetJsonString(node, "name"), "kova");
  EXPECT_EQ(LuaUtil::GetJsonString(node, "n"), "3");
  EXPECT_EQ(LuaUtil::GetJsonString(node, "ok"), "True");
  EXPECT_EQ(LuaUtil::GetJsonString(node, "missing"), "");
  // A null node reads like a missing field, so lookups can be chained without a check between
  // them, as with "sub" and "x" below.
  EXPECT_EQ(LuaUtil::GetJsonString(nullptr, "name"), "");
  ASSERT_NE(LuaUtil::GetJsonData(node, "sub"), nullptr);
  EXPECT_EQ(LuaUtil::GetJsonString(LuaUtil::GetJsonData(node, "sub"), "x"), "1");
  EXPECT_EQ(LuaUtil::GetJsonData(node, "missing"), nullptr);
  // An array has no named fields, so the lookup gives null and does not throw.
  EXPECT_EQ(LuaUtil::GetJsonData(std::make_shared<platform::Json>(platform::Json::array()), "x"), nullptr);
}

TEST(LuaEngineFileUtilsNames, ScriptPathsMapToTheirBundles) {
  struct Case {
    const char* path;
    const char* bundle;
    const char* asset;
  };
  // The folders pick the bundle, in lower case. Below Modules the second folder counts too and
  // deeper ones do not: Modules/Bag/Sub/Item gives modules_bag. Modules/Common has no second
  // folder, so it stays in modules. Elsewhere the first folder decides, and a bare name falls to
  // lua.ab.
  for (const Case& c : {Case{"Main", "luascript/lua.ab", "Main"},
                        Case{"Modules/Bag/BagView", "luascript/modules_bag.ab", "BagView"},
                        Case{"Modules/Bag/Sub/Item", "luascript/modules_bag.ab", "Item"},
                        Case{"Modules/Common", "luascript/modules.ab", "Common"},
                        Case{"Net/Proto", "luascript/net.ab", "Proto"},
                        Case{"Game/Fight/Skill", "luascript/game.ab", "Skill"}}) {
    EXPECT_EQ(LuaEngineFileUtils::BundleNameOf(c.path), c.bundle) << c.path;
    EXPECT_EQ(LuaEngineFileUtils::AssetNameOf(c.path), c.asset) << c.path;
  }
}

TEST_F(LuaUtilScripts, LooseFilesAreReadBelowTheScriptRoot) {
  LuaEngineFileUtils reader;
  EXPECT_EQ(reader.FindFileError("Net/Proto"), scripts_.Path().string() + "/Net/Proto.lua");
  // The failed read is not remembered: the same reader finds the file once it has been written.
  EXPECT_FALSE(reader.ReadFile("Net/Proto"));
  WriteScript("Net/Proto", "x = 1");
  ASSERT_TRUE(reader.ReadFile("Net/Proto"));
  // "x = 1" is five bytes, so the file comes back whole with nothing added.
  EXPECT_EQ(reader.ReadFile("Net/Proto")->size(), 5u);
}

}  // namespace
}  // namespace kova::testing
