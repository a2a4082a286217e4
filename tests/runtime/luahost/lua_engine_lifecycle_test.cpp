// Destroying and reloading the script client: at once or one frame later, "OnApplicationQuit"
// run (its error logged without stopping the teardown), calls during the wait reaching the old
// state, a reload counting its version and restarting with or without the script bundles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

// Follows a client through its end and restart. What has to outlast the script state is kept
// outside it, in a file.
class LuaEngineLifecycle : public LuaHostFixture {
 protected:
  // "Main" counting its starts and dispatches; its quit handler appends "quit" to a file.
  void WriteMain(const std::string& extra = "") {
    // A new script state has no starts, so it counts 1, while a state used again would show 2. The
    // quit handler appends to its file, so a second run would read "quit;quit;". The extra text
    // comes last and can replace the handlers above it.
    WriteScript("Main", "Main = {} starts = (starts or 0) + 1 function Main.main() end dispatched = 0 "
                        "Dispatcher = {dispatch = function() dispatched = dispatched + 1 end} "
                        "function OnApplicationQuit() local f = io.open('" + QuitFile() + "', 'a') "
                        "f:write('quit;') f:close() end " + extra);
  }
  std::string QuitFile() const { return (data_ / "quit.txt").string(); }
  // Reads the file instead of a script global, because the state that ran the handler is closed by
  // then. A handler that has not run leaves no file, which reads as an empty text.
  std::string QuitLog() const {
    std::ifstream file(QuitFile());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
};

TEST_F(LuaEngineLifecycle, DestroyClientNowRunsTheQuitHandlerAndCloses) {
  WriteMain();
  Start();
  bool calledBack = false;
  // With true, the teardown and the callback are both finished before the call returns.
  Engine().DestroyClient(true, [&calledBack] { calledBack = true; });
  EXPECT_TRUE(calledBack);
  EXPECT_EQ(QuitLog(), "quit;");
  EXPECT_EQ(Engine().currClient(), nullptr);
  EXPECT_FALSE(Engine().GetFunction("Main.main"));
  ASSERT_NE(Engine().clientObj(), nullptr);  // the object stays for the next client
  EXPECT_EQ(Engine().clientObj()->GetComponent<LuaEngineClient>(), nullptr);
  EXPECT_EQ(Engine().clientObj()->GetComponent<platform::LuaLooper>(), nullptr);
}

TEST_F(LuaEngineLifecycle, DestroyClientLaterWaitsOneFrameAndCallsDuringTheWaitReachTheOldState) {
  WriteMain();
  Start();
  Engine().DoDispatcher("BEFORE");
  bool calledBack = false;
  // With false, the call only schedules the teardown. The old state still answers until the next
  // frame, so the dispatch during the wait raises the count from 1 to 2.
  Engine().DestroyClient(false, [&calledBack] { calledBack = true; });
  EXPECT_FALSE(calledBack);
  Engine().DoDispatcher("DURING_THE_WAIT");
  EXPECT_EQ(Global("dispatched"), "2");
  StepFrames(1);
  EXPECT_TRUE(calledBack);
  EXPECT_EQ(QuitLog(), "quit;");
  EXPECT_EQ(Engine().currClient(), nullptr);
  Engine().DoDispatcher("AFTER");  // nothing to reach, nothing kept of the old state
}

TEST_F(LuaEngineLifecycle, AFailingQuitHandlerIsLoggedAndTheStateStillCloses) {
  // Replaces the handler that writes the file, so the error is all this quit produces.
  WriteMain("function OnApplicationQuit() error('quit went wrong') end");
  Start();
  Engine().DestroyClient(true, nullptr);
  EXPECT_EQ(Engine().currClient(), nullptr);
  EXPECT_TRUE(ConsoleHas("quit went wrong"));
  Engine().CreateClient();  // a reload's next client starts cleanly
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Global("starts"), "1");
}

TEST_F(LuaEngineLifecycle, ReloadFromLooseFilesRestartsOneFrameLaterWithANewState) {
  WriteMain();
  Start();
  Engine().DoDispatcher("OLD");
  // Kept for comparing addresses only; the object behind it is destroyed in the frame step below.
  LuaEngineClient* old = Engine().currClient();
  const std::int32_t before = Engine().version();
  bool batchAsked = false;
  // Completes at once, so a reload that did ask for bundles would still finish and be caught by
  // the flag.
  LuaHostSeams::batchLoadScripts = [&batchAsked](auto, auto complete) {
    batchAsked = true;
    complete();
  };
  Engine().Reload();
  // The version goes up inside Reload, while the old client stays in place until the next frame.
  EXPECT_EQ(Engine().version(), before + 1);
  EXPECT_EQ(Engine().currClient(), old);
  StepFrames(1);
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_NE(Engine().currClient(), old);
  EXPECT_FALSE(batchAsked);
  EXPECT_EQ(QuitLog(), "quit;");
  EXPECT_EQ(Global("starts"), "1");
  Engine().DoDispatcher("NEW");  // resolved again in the new state
  // Counts 1 and not 2: the call went to the new state, whose count began again at 0.
  EXPECT_EQ(Global("dispatched"), "1");
  EXPECT_EQ(Eval("C_LuaEngine.version"), std::to_string(before + 1));
}

TEST_F(LuaEngineLifecycle, AScriptMayReloadFromInsideACallTheClientMade) {
  // The reload is asked for in the middle of a dispatch. The client lives until the next frame, so
  // the running function can return into it. The new state runs the same script, yet "AGAIN" asks
  // for no reload and the version stays 1.
  WriteMain("Dispatcher.dispatch = function(name) if name == 'RELOAD' then C_LuaEngine:Reload() end end");
  Start();
  Engine().DoDispatcher("RELOAD");  // the cached function is dropped while it runs
  EXPECT_EQ(Engine().version(), 1);
  StepFrames(1);
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Global("starts"), "1");
  Engine().DoDispatcher("AGAIN");
  EXPECT_EQ(Engine().version(), 1);
}

TEST_F(LuaEngineLifecycle, ReloadFromBundlesLoadsTheScriptsFirstAndShowsTheBar) {
  WriteMain();
  Start();
  SystemConfig::SetIsLuaFromAb(true);
  std::vector<float> bar;
  // Stores two numbers per call, the rate and then the duration, for comparison as one flat list.
  LuaHostSeams::showLoadingProgress = [&bar](float rate, const std::string& text, float duration) {
    EXPECT_EQ(text, "");
    bar.push_back(rate);
    bar.push_back(duration);
  };
  bool disposed = false;
  LuaHostSeams::disposeAllBundles = [&disposed] { disposed = true; };
  std::function<void()> finish;
  // Keeps the completion instead of calling it, which lets the test look at the state while the
  // bundles are still loading: priority High and no restart yet.
  LuaHostSeams::batchLoadScripts = [&finish](auto progress, auto complete) {
    EXPECT_EQ(platform::AssetBundle::backgroundLoadingPriority(), platform::ThreadPriority::High);
    progress(1, 2);
    progress(2, 2);
    finish = complete;
  };
  Engine().Reload();
  EXPECT_TRUE(disposed);
  ASSERT_TRUE(finish);
  SystemConfig::SetIsLuaFromAb(false);  // the scripts of the restart come from the loose files
  finish();
  EXPECT_EQ(platform::AssetBundle::backgroundLoadingPriority(), platform::ThreadPriority::Normal);
  // One of two bundles shows 0.6 and both show 0.9, each with duration 0; finishing adds 0.9 with
  // duration 1. The comparison allows for float rounding.
  EXPECT_THAT(bar, ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.6f, 0, 0.9f, 0, 0.9f, 1}));
  StepFrames(1);
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Global("starts"), "1");
  EXPECT_EQ(Engine().version(), 1);
}

TEST_F(LuaEngineLifecycle, ReloadDropsActionsQueuedForTheMainThread) {
  WriteMain();
  Start();
  bool ran = false;
  // Queued before the reload and due in the next loop pass. It could refer to the old state, and
  // the reload empties the queue, so it must not run.
  LoopManager::RunOnMainThread([&ran] { ran = true; });
  Engine().Reload();
  LoopManager::Loop();
  EXPECT_FALSE(ran);
}

TEST_F(LuaEngineLifecycle, UnloadAssetForgetsTheBundlesSoAReloadResolvesThemAfresh) {
  // Serves a fixed script and fails the test if it is read after Destroy, which is how a reader
  // still holding the old bundle would be noticed.
  struct Counting : ScriptBundle {
    std::optional<std::vector<std::uint8_t>> ReadText(const std::string&) override {
      if (destroyed) ADD_FAILURE() << "read after destruction";
      return std::vector<std::uint8_t>{'x', '=', '1'};
    }
    void Destroy() override { destroyed = true; }
    bool destroyed = false;
  };
  auto first = std::make_shared<Counting>();
  std::shared_ptr<ScriptBundle> served = first;
  // Captures served by reference, so assigning a new bundle to it changes what the next lookup
  // returns.
  LuaHostSeams::getScriptBundle = [&served](const std::string&) { return served; };
  SystemConfig::SetIsLuaFromAb(true);
  LuaEngineFileUtils reader;
  ASSERT_TRUE(reader.ReadFile("Main"));
  reader.UnloadAsset();
  EXPECT_TRUE(first->destroyed);
  served = std::make_shared<Counting>();
  EXPECT_TRUE(reader.ReadFile("Main"));  // the new handle, never the destroyed one
}

}  // namespace
}  // namespace kova::testing
