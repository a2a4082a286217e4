/*
 * Checks that bundles asked for with LoadFromFileAsync are read by a worker but completed by the
 * engine's frames. A test writes an archive, asks for it, waits for the worker and then steps a
 * frame; the wait alone must leave the request undone, because its completion is still queued for
 * the main thread. Waiting before stepping also makes the frame counts repeatable. The cases cover
 * failed loads, unloading, pacing by priority and an engine destroyed while a completion is
 * waiting.
 */
#include <gtest/gtest.h>

#include "platform/bundles.h"
#include "platform/bundles/bundle_load_queue.h"
#include "platform/core/main_thread_queue.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

using testing::WriteZip;

struct Host : Behaviour {};

// Adds a live object to the bundle fixture, so that a test can start a routine on it.
class AsyncBundleTest : public testing::BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }

  // A bundle holding one text asset "note" with `text`.
  std::string WriteBundle(const std::string& file, const std::string& text) {
    const auto path = temp_ / file;
    WriteZip(path, {{"bundle.json", R"({"assets": [{"name": "note", "kind": "text", "file": "note.txt"}]})"},
                    {"note.txt", text}});
    return path.string();
  }

  // The worker has read every file asked for: its completions wait in the main-thread queue.
  static void WaitForWorker() { detail::BundleLoadQueue::WaitForWorker(); }

  Host* host = nullptr;
};

TEST_F(AsyncBundleTest, ALoadCompletesInALaterFrameForTheRoutineWaitingOnIt) {
  const std::string path = WriteBundle("a.ab", "async hello");
  std::vector<std::string> log;
  // The path is taken by value, so the coroutine frame owns its copy across the suspension. The
  // log is a reference and has to outlive the routine. The lambda captures nothing, so the routine
  // does not depend on the closure object.
  auto waiter = [](std::string path, std::vector<std::string>& log) -> Routine {
    auto request = AssetBundle::LoadFromFileAsync(path);
    log.push_back("asked, done " + std::to_string(request->isDone()));
    co_await request;
    AssetBundle* bundle = request->assetBundle();
    log.push_back("frame " + std::to_string(Time::frameCount()) + ": " +
                  (bundle ? bundle->LoadAsset<TextAsset>("note")->text() : "none"));
  };
  // StartRoutine runs the body up to its first co_await before returning, so the first log line is
  // there without a frame having passed.
  host->StartRoutine(waiter(path, log));
  EXPECT_EQ(log, (std::vector<std::string>{"asked, done 0"}));
  WaitForWorker();
  EXPECT_EQ(log.size(), 1u);  // read, but nothing completes between frames of the engine
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"asked, done 0", "frame 1: async hello"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AsyncBundleTest, AFailedLoadCompletesWithoutABundleAndWithTheError) {
  const auto missing = (temp_ / "missing.ab").string();
  // A missing file still gives a request; the failure is reported through it and the console once
  // a frame completes it.
  auto request = AssetBundle::LoadFromFileAsync(missing);
  WaitForWorker();
  EXPECT_FALSE(request->isDone());
  StepFrames(1);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->assetBundle(), nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find(missing + ": no such file"), std::string::npos) << Errors()[0];
}

TEST_F(AsyncBundleTest, ABundleWhoseLoadThrowsFailsAloneAndTheNextCompletes) {
  struct Case {
    const char* what;
    std::string descriptor;
  };
  // The first descriptor is well formed apart from the size of its number, the second stops in the
  // middle of an array, and the third parses but has a number where the list belongs.
  const Case cases[] = {
      {"a number past a double's range", R"({"assets": [{"name": "n", "kind": "text", "file": "n.txt", "x": 1e999999}]})"},
      {"a syntax error", R"({"assets": [)"},
      {"a descriptor of the wrong shape", R"({"assets": 7})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bad = (temp_ / "bad.ab").string();
    WriteZip(bad, {{"bundle.json", c.descriptor}, {"n.txt", "n"}});
    auto failing = AssetBundle::LoadFromFileAsync(bad);
    auto next = AssetBundle::LoadFromFileAsync(WriteBundle("good.ab", "still loading"));
    WaitForWorker();
    // One frame is enough for both requests, since the default priority completes up to four a
    // frame.
    StepFrames(1);
    ASSERT_TRUE(failing->isDone());
    EXPECT_EQ(failing->assetBundle(), nullptr);
    ASSERT_TRUE(next->isDone());
    ASSERT_NE(next->assetBundle(), nullptr);
    EXPECT_EQ(next->assetBundle()->LoadAsset<TextAsset>("note")->text(), "still loading");
    // Errors from earlier rounds stay in the list, so only the last one is matched against this
    // round.
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find(bad), std::string::npos) << Errors().back();
    next->assetBundle()->Unload(true);
  }
}

TEST_F(AsyncBundleTest, TheRequestLosesItsBundleWhenTheBundleIsUnloaded) {
  auto request = AssetBundle::LoadFromFileAsync(WriteBundle("a.ab", "x"));
  WaitForWorker();
  StepFrames(1);
  ASSERT_NE(request->assetBundle(), nullptr);
  request->assetBundle()->Unload(true);
  // isDone stays true after the unload, so a finished request with a null bundle does not by
  // itself mean that the load failed.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->assetBundle(), nullptr);
}

TEST_F(AsyncBundleTest, TheBackgroundPriorityPacesCompletionsInTheOrderAsked) {
  struct Case {
    ThreadPriority priority;
    std::vector<int> completedPerFrame;
  };
  // Six requests are split by the number allowed per frame: at Normal four complete in the first
  // frame and the remaining two in the second, while High takes all six at once.
  const Case cases[] = {
      {ThreadPriority::Low, {1, 1, 1, 1, 1, 1}},
      {ThreadPriority::BelowNormal, {2, 2, 2}},
      {ThreadPriority::Normal, {4, 2}},
      {ThreadPriority::High, {6}},
  };
  EXPECT_EQ(AssetBundle::backgroundLoadingPriority(), ThreadPriority::Normal);
  const std::string path = WriteBundle("a.ab", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.priority));
    AssetBundle::SetBackgroundLoadingPriority(c.priority);
    std::vector<std::shared_ptr<AssetBundleCreateRequest>> requests;
    for (int i = 0; i < 6; ++i) requests.push_back(AssetBundle::LoadFromFileAsync(path));
    WaitForWorker();
    std::vector<int> perFrame;
    std::size_t done = 0;
    // The limit of ten frames ends the loop if completions stop coming, and the comparison below
    // then fails instead of the test hanging.
    while (done < requests.size() && perFrame.size() < 10) {
      StepFrames(1);
      // Counts the finished requests from the front. A finished one behind the first unfinished
      // one has overtaken it, which the next loop reports.
      std::size_t now = 0;
      while (now < requests.size() && requests[now]->isDone()) ++now;
      for (std::size_t i = now; i < requests.size(); ++i) EXPECT_FALSE(requests[i]->isDone()) << "out of order";
      // Only this frame's share is recorded: at Normal, now is 4 and then 6, giving 4 - 0 = 4 and
      // 6 - 4 = 2.
      perFrame.push_back(static_cast<int>(now - done));
      done = now;
    }
    EXPECT_EQ(perFrame, c.completedPerFrame);
  }
}

TEST(AsyncBundleEngineTest, ALoadOfAnEngineThatIsGoneNeverCompletes) {
  testing::TempFolder temp;
  const auto path = temp / "a.ab";
  WriteZip(path, {{"bundle.json", R"({"assets": []})"}});
  // Removes completions left by earlier tests, so that the final count of zero speaks for this
  // load alone.
  MainThreadQueue::Clear();
  std::shared_ptr<AssetBundleCreateRequest> request;
  {
    Engine first;
    AssetBundle::SetBackgroundLoadingPriority(ThreadPriority::Low);
    request = AssetBundle::LoadFromFileAsync(path.string());
    // The completion must already be queued when the first engine goes at the end of this block;
    // without the wait the worker might still be reading.
    detail::BundleLoadQueue::WaitForWorker();
  }
  Engine second;
  // The Low priority set under the first engine does not carry over to the second.
  EXPECT_EQ(AssetBundle::backgroundLoadingPriority(), ThreadPriority::Normal);
  second.Tick(0.1);
  second.Tick(0.1);
  // The shared pointer keeps the request alive beyond its engine, so its state can still be read
  // here.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

}  // namespace
}  // namespace kova::platform
