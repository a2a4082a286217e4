// Debug-log forwarding: opened by the scripts' load-complete report in debug builds, lines from
// any thread reach "DebugMgr.recieveLogStr" only through the main-thread queue; a missing
// receiver stops forwarding; DestroyClient closes it. The SDK results follow load complete too.
#include <gtest/gtest.h>

#include <thread>

#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

class LuaEngineLogForwarding : public LuaHostFixture {
 protected:
  void StartWith(const std::string& extra) {
    WriteScript("Main", "Main = {} received = {} function Main.main() LuaUtil.LuaLoadComplete() end " + extra);
    Start();
  }
  static constexpr const char* kReceiver =
      "DebugMgr = {recieveLogStr = function(kind, msg) received[#received + 1] = kind .. ':' .. msg end}";
  std::string Received() { return Eval("table.concat(received, ';')"); }
};

TEST_F(LuaEngineLogForwarding, LinesFromAWorkerReachTheScriptsThroughTheMainThreadQueue) {
  StartWith(kReceiver);
  ASSERT_TRUE(Engine().isStartLuaLog());
  std::thread([] { GLog::Warning("from a worker"); }).join();
  EXPECT_EQ(Received(), "");  // queued, not run on the worker
  LoopManager::Loop();
  const std::string received = Received();
  EXPECT_NE(received.find("Warning:"), std::string::npos) << received;
  EXPECT_NE(received.find("from a worker"), std::string::npos) << received;
}

TEST_F(LuaEngineLogForwarding, AMissingReceiverStopsForwarding) {
  StartWith("");
  GLog::Info("first line");
  LoopManager::Loop();
  EXPECT_FALSE(GLog::attackDebugConsoleLog());
  Run(kReceiver);
  GLog::Info("second line");
  LoopManager::Loop();
  EXPECT_EQ(Received(), "");
  Engine().OpenLuaDebugLog();  // opened again, the receiver is found
  GLog::Info("third line");
  LoopManager::Loop();
  EXPECT_NE(Received().find("third line"), std::string::npos);
}

TEST_F(LuaEngineLogForwarding, DestroyClientClosesForwardingAndDropsQueuedLines) {
  StartWith(kReceiver);
  std::thread([] { GLog::Info("queued before the destroy"); }).join();
  Engine().DestroyClient(true, nullptr);
  EXPECT_FALSE(Engine().isStartLuaLog());
  EXPECT_FALSE(GLog::attackDebugConsoleLog());
  LoopManager::Loop();  // the queued line finds forwarding closed
  Engine().DoSendLogStr("Info", "after");
  LoopManager::Loop();
}

TEST_F(LuaEngineLogForwarding, ReleaseBuildsDoNotForward) {
  SystemConfig::SetIsDebug(false);
  StartWith(kReceiver);
  EXPECT_FALSE(Engine().isStartLuaLog());
  GLog::Info("not forwarded");
  LoopManager::Loop();
  EXPECT_EQ(Received(), "");
}

TEST_F(LuaEngineLogForwarding, SdkResultsReachTheScriptsOnceLoadCompleteRegisteredThem) {
  std::function<void(const std::string&)> registered;
  LuaHostSeams::registerSdkCallback = [&registered](auto fun) { registered = std::move(fun); };
  LuaHostSeams::unregisterSdkCallback = [&registered] { registered = nullptr; };
  StartWith("SDKCallback = {onSdkCallback = function(r) received[#received + 1] = r end}");
  ASSERT_TRUE(registered);
  registered(R"({"type":"login"})");
  EXPECT_EQ(Received(), R"({"type":"login"})");
  Engine().DestroyClient(true, nullptr);
  EXPECT_FALSE(registered);
}

}  // namespace
}  // namespace kova::testing
