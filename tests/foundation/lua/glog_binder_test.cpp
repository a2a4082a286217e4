// GLog's hooks set from a script, heard from the threads that log: a line logged on a worker
// thread reaches the script's console hook later, on the main thread; the traceback hook,
// which must answer at once, answers empty there.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "foundation/foundation.h"
#include "platform/app.h"
#include "platform/core/main_thread_queue.h"
#include "platform/testing.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::testing {
namespace {

class GLogBindingFixture : public platform::testing::LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    platform::ResetAppServices();
    platform::Application::SetWritableDataFolder(data_.Path().string());
    GLog::Reset();
    foundation::BindLua(L());
    Run("lines = {}; GLog.attackDebugConsoleLog = function(line, level) lines[#lines + 1] = line end;"
        "GLog.getLuaTraceback = function() return 'script traceback' end; GLog.SetLogGameConsole()");
  }
  void TearDown() override {
    GLog::Reset();
    LuaFixture::TearDown();
    platform::ResetAppServices();
  }

  platform::testing::TempFolder data_;
};

TEST_F(GLogBindingFixture, WorkerLinesReachTheScriptOnTheMainThread) {
  std::thread worker([] { GLog::LuaPrint("from a worker", true); });
  worker.join();
  EXPECT_EQ(Eval<int>("#lines"), 0);  // posted, not run on the worker
  platform::MainThreadQueue::RunPending();
  ASSERT_EQ(Eval<int>("#lines"), 1);
  const std::string line = Eval<std::string>("lines[1]");
  EXPECT_NE(line.find("-from a worker"), std::string::npos) << line;
  EXPECT_EQ(line.find("script traceback"), std::string::npos) << line;  // empty off the main thread

  GLog::LuaPrint("on the main thread", true);
  EXPECT_NE(Eval<std::string>("lines[2]").find("-on the main thread\n\nscript traceback"), std::string::npos);
}

TEST_F(GLogBindingFixture, HooksSurviveTheirStateAsNoOps) {
  state.reset();  // a script reload closes the state the hooks came from
  GLog::LuaPrint("after the state closed", true);
  GLog::Info("still logging");
  SUCCEED();
}

}  // namespace
}  // namespace kova::testing
