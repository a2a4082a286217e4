// require, dofile and loadfile through the replaceable script reader; print to its hook;
// lua-cjson from package.preload.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

// A reader over scripts kept in memory, recording the names it is asked for.
class MemoryReader : public LuaScriptReader {
 public:
  // Keys are slashed names without an extension, the form in which ReadFile is asked.
  std::map<std::string, std::string> scripts;
  std::vector<std::string> asked;
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name) override {
    // The name is recorded before the lookup, so failed requests show up too.
    asked.push_back(name);
    auto it = scripts.find(name);
    if (it == scripts.end()) return std::nullopt;
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
  }
  std::string FindFileError(const std::string& name) override { return "memory/" + name + ".lua"; }
};

class ReaderFixture : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // The fixture keeps its own share of the reader, so a test can add scripts and inspect the
    // requests after it is installed.
    reader = std::make_shared<MemoryReader>();
    LuaBinding::SetScriptReader(reader);
  }
  std::shared_ptr<MemoryReader> reader;
};

TEST_F(ReaderFixture, RequireAsksTheReaderBySlashedName) {
  // The chunk's "..." is the module name passed by require. It stays dotted as the script wrote
  // it, although the reader is asked with slashes.
  reader->scripts["Game/Config/Data"] = "local name = ... return { name = name, value = 42 }";
  EXPECT_EQ(Eval<int>("require('Game.Config.Data').value"), 42);
  EXPECT_EQ(Eval<std::string>("require('Game.Config.Data').name"), "Game.Config.Data");
  // Two require calls lead to one request, as the second is answered from the modules already
  // loaded.
  EXPECT_EQ(reader->asked, std::vector<std::string>{"Game/Config/Data"});  // loaded once
}

TEST_F(ReaderFixture, MissingAndBrokenScriptsShowTheReadersPath) {
  const std::string missing = ErrorOf("require('UI.Missing')");
  EXPECT_NE(missing.find("module 'UI.Missing' not found:"), std::string::npos) << missing;
  // The path comes from FindFileError, which is given the slashed name: UI.Missing becomes
  // memory/UI/Missing.lua.
  EXPECT_NE(missing.find("no file 'memory/UI/Missing.lua'"), std::string::npos) << missing;

  reader->scripts["UI/Broken"] = "local x = = 1";
  // A script that is found but does not parse gives a different error from a missing one, with the
  // parser's line and message under the reader's path.
  const std::string broken = ErrorOf("require('UI.Broken')");
  EXPECT_NE(broken.find("error loading module 'UI.Broken' from file 'memory/UI/Broken.lua'"), std::string::npos)
      << broken;
  EXPECT_NE(broken.find("memory/UI/Broken.lua:1: unexpected symbol near '='"), std::string::npos) << broken;

  try {
    state->DoFile("Main");
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_EQ(e.Message(), "cannot open memory/Main.lua");
  }
}

TEST_F(ReaderFixture, DoFileAndLoadFileGoThroughTheReader) {
  reader->scripts["Main"] = "Main = { started = true }\nreturn 'ran'";
  // The global counter shows how often the chunk has run: 1, then 2, since dofile keeps no result
  // as require does.
  reader->scripts["Config/Data/CfgTween"] = "counter = (counter or 0) + 1 return counter";
  state->DoFile("Main");
  EXPECT_TRUE(Eval<bool>("Main.started"));
  // A trailing .lua is dropped and dots become slashes, so both spellings reach the key
  // Config/Data/CfgTween.
  EXPECT_EQ(Eval<int>("dofile('Config/Data/CfgTween.lua')"), 1);
  EXPECT_EQ(Eval<int>("dofile('Config.Data.CfgTween')"), 2);  // runs again each time
  // loadfile returns nil and a message, which select(2, ...) picks out; dofile raises the same
  // text as an error.
  EXPECT_EQ(Eval<std::string>("select(2, loadfile('Nope'))"), "cannot open memory/Nope.lua");
  EXPECT_NE(ErrorOf("dofile('Nope')").find("cannot open memory/Nope.lua"), std::string::npos);
  // Errors inside a script read this way name the reader's path.
  reader->scripts["Fails"] = "\nerror('inside')";
  EXPECT_EQ(ErrorOf("dofile('Fails')"), "memory/Fails.lua:2: inside");
}

TEST_F(LuaFixture, TheDefaultReaderReadsLuaFilesUnderItsFolder) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "Modules");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // require reads it.
  std::ofstream(folder / "Modules" / "Hello.lua") << "return 'hello from disk'";
  LuaBinding::SetScriptReader(std::make_shared<LuaScriptReader>(folder.Path().string()));
  EXPECT_EQ(Eval<std::string>("require('Modules.Hello')"), "hello from disk");
}

TEST_F(LuaFixture, PrintGoesToThePrintHook) {
  Run("print('one', 2, true, nil, Vector2.New(1, 2))");
  Run("print()");
  // A print without arguments still reaches the hook, as an empty line. With several, tabs join
  // them and a nil keeps its place.
  ASSERT_EQ(log.prints.size(), 2u);
  EXPECT_EQ(log.prints[0], "one\t2\ttrue\tnil\t(1.00, 2.00)");
  EXPECT_EQ(log.prints[1], "");
}

TEST_F(LuaFixture, CJsonAndItsSafeVariantArePreloaded) {
  Run("cjson = require('cjson'); safe = require('cjson.safe')");
  EXPECT_EQ(Eval<std::string>("cjson.encode({ a = { 1, 2, 3 } })"), "{\"a\":[1,2,3]}");
  EXPECT_EQ(Eval<int>("cjson.decode('{\"x\": {\"y\": 5}}').x.y"), 5);
  EXPECT_NE(ErrorOf("cjson.decode('{bad')").find("Expected object key string"), std::string::npos);
  // The safe variant returns nil and a message where plain cjson raises an error.
  EXPECT_TRUE(Eval<bool>("safe.decode('{bad') == nil"));
  // Characters are counted from 1, so 2 is the b after the brace.
  EXPECT_EQ(Eval<std::string>("select(2, safe.decode('{bad'))"), "Expected object key string but found invalid token at character 2");
  EXPECT_FALSE(Eval<bool>("rawequal(cjson, safe)"));
}

}  // namespace
}  // namespace kova::platform::testing
