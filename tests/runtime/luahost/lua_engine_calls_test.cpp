// The outgoing calls: each resolved once and kept; a missing function does nothing and is looked
// up again at every call; without a client nothing happens; script errors reach the caller.
#include <gtest/gtest.h>

#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

// Starts a client on a script that writes down what it is called with, so that a test can compare
// the calls as one string.
class LuaEngineCalls : public LuaHostFixture {
 protected:
  // The script's note joins its arguments with '|' and appends the line to calls. It counts them
  // with select('#', ...), so a trailing nil would show up as well. The extra text belongs to the
  // same chunk and runs last: it can use the local note and replace any function defined before
  // it.
  void StartWith(const std::string& extra) {
    WriteScript("Main", "Main = {} function Main.main() end calls = {} "
                        "local function note(...) local t = {} for i = 1, select('#', ...) do "
                        "t[#t + 1] = tostring((select(i, ...))) end calls[#calls + 1] = table.concat(t, '|') end "
                        "Dispatcher = {dispatch = function(...) note('dispatch', ...) end} "
                        "SDKCallback = {onSdkCallback = function(...) note('sdk', ...) end, "
                        "onBackPress = function(...) note('back', ...) end} " + extra);
    Start();
  }
  // Reads the list back as one line, with ';' between calls in the order they were made.
  std::string Calls() { return Eval("table.concat(calls, ';')"); }
};

TEST_F(LuaEngineCalls, EachCallReachesItsScriptFunctionWithItsArguments) {
  StartWith("Net = {recieveHB = function(...) note('hb', ...) end, close = function(...) note('close', ...) end}");
  Engine().DoDispatcher("OPEN");
  Engine().DoDispatcher("PLAY_KOVA_UI_AUDIO", "click");
  Engine().DoDispatcher("ON_APPLICATION_PAUSE", platform::Value(true));
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so it arrives intact only if it
  // is passed on as unsigned; a signed value would come out negative.
  Engine().DoNetRecieveHb(4000000000u);
  Engine().DoNetClose();
  Engine().DoSdkCallback(R"({"code":0})");
  Engine().DoBackPress();
  EXPECT_EQ(Calls(), "dispatch|OPEN;dispatch|PLAY_KOVA_UI_AUDIO|click;dispatch|ON_APPLICATION_PAUSE|true;"
                     "hb|4000000000;close;sdk|{\"code\":0};back");
}

TEST_F(LuaEngineCalls, AMissingFunctionIsLookedUpAgainUntilTheScriptsDefineIt) {
  StartWith("");
  int misses = 0;
  // The fourth hook receives the report of a failed lookup. Counting the lines that name this
  // function shows how often it was looked up in vain.
  platform::LuaBinding::SetLogHooks({{}, {}, {}, [&misses](const std::string& text) {
                                       if (text.find("Net.recieveHB") != std::string::npos) ++misses;
                                     }});
  Engine().DoNetRecieveHb(1);
  Engine().DoNetRecieveHb(2);
  EXPECT_EQ(misses, 2);
  // Defining the function is enough for call 3 to find it, with no restart of the client.
  Run("Net = {recieveHB = function(t) calls[#calls + 1] = 'hb' .. t end}");
  Engine().DoNetRecieveHb(3);
  // Kept: a replaced global is no longer looked up.
  Run("Net.recieveHB = function(t) calls[#calls + 1] = 'replaced' end");
  Engine().DoNetRecieveHb(4);
  // Still two misses, and call 4 reached the first definition: the reference found at call 3 is
  // used from then on, whatever the global now holds.
  EXPECT_EQ(misses, 2);
  EXPECT_EQ(Calls(), "hb3;hb4");
}

// No script is started here, so there is no current client. Lookups give empty references, and the
// counts and the server time give 0.
TEST_F(LuaEngineCalls, WithoutAClientEveryCallDoesNothing) {
  Engine().DoDispatcher("X");
  Engine().DoNetRecieveHb(1);
  Engine().DoNetClose();
  Engine().DoBackPress();
  EXPECT_FALSE(Engine().GetFunction("Main.main"));
  EXPECT_FALSE(Engine().GetTable("GlobalData"));
  EXPECT_EQ(Engine().luaTranslator(), nullptr);
  EXPECT_EQ(Engine().DisposeNullObject(), 0);
  EXPECT_EQ(GlobalDataManager::GetServerTime(), 0);
}

TEST_F(LuaEngineCalls, AScriptErrorReachesTheCaller) {
  StartWith("Dispatcher.dispatch = function(name) error('bad event ' .. name) end");
  // Caught by hand instead of with EXPECT_THROW, because the message must still carry the script's
  // own text.
  try {
    Engine().DoDispatcher("BROKEN");
    FAIL() << "no error";
  } catch (const platform::LuaException& e) {
    EXPECT_NE(e.Message().find("bad event BROKEN"), std::string::npos) << e.Message();
  }
}

TEST_F(LuaEngineCalls, GetFunctionAndGetTableHandTheCallerItsOwnReference) {
  StartWith("GlobalData = {serverTime = 77}");
  auto table = Engine().GetTable("GlobalData");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetInt32("serverTime"), 77);
  auto function = Engine().GetFunction("Dispatcher.dispatch");
  ASSERT_TRUE(function);
  // Calls the script function straight through the returned reference, without DoDispatcher, and
  // it lands in the same list.
  function->Call(std::string("DIRECT"));
  EXPECT_EQ(Calls(), "dispatch|DIRECT");
  EXPECT_FALSE(Engine().GetFunction("Dispatcher.missing"));
  EXPECT_FALSE(Engine().GetTable("Nothing.here"));
}

// A missing table is not remembered, so the time appears once the script defines it. After that
// the field is read anew at each call: changing it from 1700000000 to 1700000005 shows at once, in
// C++ and through the script's binding alike.
TEST_F(LuaEngineCalls, TheServerClockComesFromGlobalData) {
  StartWith("");
  EXPECT_EQ(GlobalDataManager::GetServerTime(), 0);  // no table yet: tried again next time
  Run("GlobalData = {serverTime = 1700000000}");
  EXPECT_EQ(GlobalDataManager::GetServerTime(), 1700000000);
  Run("GlobalData.serverTime = 1700000005");
  EXPECT_EQ(GlobalDataManager::GetServerTime(), 1700000005);
  EXPECT_EQ(Eval("GlobalDataManager.GetServerTime()"), "1700000005");
}

TEST_F(LuaEngineCalls, TheLossReporterGetsTheServerClockAtEngineStart) {
  std::function<std::int32_t()> clock;
  // Must be set before the start, since that is when the engine hands over its clock.
  LuaHostSeams::setLossServerClock = [&clock](std::function<std::int32_t()> source) { clock = std::move(source); };
  StartWith("GlobalData = {serverTime = 12}");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock(), 12);
}

TEST_F(LuaEngineCalls, TheMainThreadIsKnownOnEveryThread) {
  GlobalDataManager::MarkMainThread();
  EXPECT_TRUE(GlobalDataManager::IsMainThread());
  // Starts as true, so a false at the end can only have come from the worker; join makes the value
  // ready to read.
  bool onWorker = true;
  std::thread([&onWorker] { onWorker = GlobalDataManager::IsMainThread(); }).join();
  EXPECT_FALSE(onWorker);
}

TEST_F(LuaEngineCalls, TheTracebackComesFromMainGetTracebackOnTheMainThreadOnly) {
  StartWith("Main.getTraceback = function() return 'script stack' end");
  EXPECT_EQ(Engine().currClient()->GetLuaTraceback(), "script stack");
  EXPECT_EQ(GLog::getLuaTraceback()(), "script stack");
  // The start value differs from the expected empty text, which proves that the hook ran on the
  // worker and returned "" there.
  std::string fromWorker = "unset";
  std::thread([&fromWorker] { fromWorker = GLog::getLuaTraceback()(); }).join();
  EXPECT_EQ(fromWorker, "");
}

TEST_F(LuaEngineCalls, ALoadedSceneReachesMainOnLevelWasLoaded) {
  StartWith("Main.onLevelWasLoaded = function(index) calls[#calls + 1] = 'level' .. index end");
  // The scene is registered with index 3, and that index is what the script function receives.
  platform::SceneManager::RegisterScene("Second", 3, [] {});
  platform::SceneManager::LoadScene("Second", platform::LoadSceneMode::Additive);
  EXPECT_EQ(Calls(), "level3");
}

}  // namespace
}  // namespace kova::testing
