/*
 * Checks reading by URL, where a worker fetches the bytes and the main-thread queue delivers the
 * outcome. A request is not done, and its callback does not run, until the queue is drained, even
 * when the URL is refused at once. Package URLs map onto the shipped folder, while file URLs and
 * plain paths go to the disk. Each kind of URL is also read synchronously, and both ways must
 * agree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <numeric>
#include <thread>

#include "platform/app.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::AppServicesFixture;
using testing::RunMainThreadQueueUntil;

class UrlReaderTest : public AppServicesFixture {
 protected:
  // The small files exist before each test: two in the shipped folder, one of them in a subfolder,
  // and one in the writable folder.
  UrlReaderTest() {
    std::filesystem::create_directories(folders_.shipped / "json");
    std::ofstream(folders_.shipped / "syscfg.json") << R"({"Lang":""})";
    std::ofstream(folders_.shipped / "json" / "lang_x.json") << "{}";
    std::ofstream(folders_.writable / "local.txt") << "local bytes";
  }

  // Starts a read and drains the queue until it is done; every outcome is counted.
  UrlResult ReadAndWait(const std::string& url) {
    int outcomes = 0;
    UrlResult result;
    auto request = UrlReader::Read(url, [&](const UrlResult& r) {
      ++outcomes;
      result = r;
    });
    EXPECT_TRUE(RunMainThreadQueueUntil([&] { return request->IsDone(); })) << url;
    // One more drain gives a second delivery the chance to show up before the outcomes are
    // counted.
    MainThreadQueue::RunPending();
    EXPECT_EQ(outcomes, 1) << url;
    // The callback and the request object must report the same result.
    EXPECT_EQ(request->Result().error, result.error);
    return result;
  }
};

TEST_F(UrlReaderTest, PackageUrlReachesTheShippedFolderOnlyThroughTheMainThreadQueue) {
  const std::string url = Application::ShippedDataFolder() + "/syscfg.json";
  ASSERT_EQ(url, "jar:file://" + folders_.appData.string() + "!/assets/syscfg.json");

  bool called = false;
  auto request = UrlReader::Read(url, [&](const UrlResult&) { called = true; });
  // Nothing drains the queue between the call and this check, so it holds however fast the worker
  // is.
  EXPECT_FALSE(request->IsDone());
  // However long the worker takes, nothing completes until the queue is drained.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (MainThreadQueue::Pending() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // The worker has finished by now and its outcome waits as a single queue entry.
  ASSERT_EQ(MainThreadQueue::Pending(), 1u);
  EXPECT_FALSE(request->IsDone());
  EXPECT_FALSE(called);

  // Running that entry marks the request as done and calls the callback in the same drain.
  EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(called);
  EXPECT_TRUE(request->Result().Ok()) << request->Result().error;
  EXPECT_EQ(request->Result().Text(), R"({"Lang":""})");
}

TEST_F(UrlReaderTest, EachFormEndsInOneOutcome) {
  struct Case {
    std::string url;
    std::string text;   // expected on success
    std::string error;  // a part of the expected error, "" for success
  };
  const std::string package = Application::PackageUrl();
  // A ".." may be used as long as the path stays inside the shipped folder: "/json/../syscfg.json"
  // works, "/../../data/local.txt" does not. The package URL must also end at a separator, so
  // "!/assetsextra" does not count as being inside "!/assets". The network cases expect no
  // listener on port 1 of the local machine, so they need no outside connection.
  const Case cases[] = {
      {package + "/json/lang_x.json", "{}", ""},
      {package + "/json/../syscfg.json", R"({"Lang":""})", ""},
      {"file://" + (folders_.writable / "local.txt").string(), "local bytes", ""},
      {"file://localhost" + (folders_.writable / "local.txt").string(), "local bytes", ""},
      {(folders_.writable / "local.txt").string(), "local bytes", ""},
      {package + "/missing.json", "", "No such file"},
      {(folders_.writable / "missing.txt").string(), "", "No such file"},
      {"file://" + (folders_.writable / "missing.txt").string(), "", "No such file"},
      {package + "/../../data/local.txt", "", "leaves the shipped data"},
      {"jar:file:///elsewhere.apk!/assets/syscfg.json", "", "not the package URL"},
      {package + "extra/syscfg.json", "", "not the package URL"},
      {package, "", "Is a directory"},
      {"http://127.0.0.1:1/x", "", "could not connect"},
      {"https://127.0.0.1:1/x", "", "could not connect"},
      {"ftp://host/x", "", "scheme not supported"},
      {"", "", "empty URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    UrlResult result = ReadAndWait(c.url);
    if (c.error.empty()) {
      EXPECT_TRUE(result.Ok()) << result.error;
      EXPECT_EQ(result.Text(), c.text);
    } else {
      EXPECT_FALSE(result.Ok());
      // A failed read hands over no partial bytes.
      EXPECT_TRUE(result.bytes.empty());
      EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
    // The synchronous read answers the same. A network error's text carries how long the
    // connect took ("after 1 ms"), so the two are compared by the part the case names.
    UrlResult now = UrlReader::ReadNow(c.url);
    EXPECT_EQ(now.Ok(), result.Ok()) << now.error;
    // On success the expected part is empty, and find returns 0 for an empty text, so this line
    // passes for both kinds of case.
    EXPECT_NE(now.error.find(c.error), std::string::npos) << now.error;
    EXPECT_EQ(now.bytes, result.bytes);
  }
}

TEST_F(UrlReaderTest, ErrorOutcomesAlsoWaitForTheQueue) {
  int outcomes = 0;
  auto request = UrlReader::Read("ftp://127.0.0.1/", [&](const UrlResult&) { ++outcomes; });
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(outcomes, 0);
  // A single drain without waiting is enough, since the refusal is already queued when Read
  // returns.
  MainThreadQueue::RunPending();
  EXPECT_EQ(outcomes, 1);
  EXPECT_TRUE(request->IsDone());
}

TEST_F(UrlReaderTest, ManyReadsCompleteOnceEachInOrder) {
  std::vector<int> order;
  std::vector<std::shared_ptr<const UrlRequest>> requests;
  for (int i = 0; i < 20; ++i) {
    // The index is captured by value, as each callback runs long after the loop variable has moved
    // on. The list is shared by reference and needs no lock, because the callbacks run on the
    // thread that drains the queue.
    requests.push_back(UrlReader::Read(Application::PackageUrl() + "/syscfg.json", [&order, i](const UrlResult& r) {
      EXPECT_TRUE(r.Ok());
      order.push_back(i);
    }));
  }
  // Waiting for the last request alone is enough only because outcomes arrive in the order of the
  // reads; the comparison below checks exactly that.
  ASSERT_TRUE(RunMainThreadQueueUntil([&] { return requests.back()->IsDone(); }));
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(order, expected);
}

TEST_F(UrlReaderTest, ResetDropsReadsInFlight) {
  bool called = false;
  auto request = UrlReader::Read(Application::PackageUrl() + "/syscfg.json", [&](const UrlResult&) { called = true; });
  UrlReader::Reset();
  // A later read completes; the dropped one, queued before it on the same worker, never does.
  auto later = UrlReader::Read(Application::PackageUrl() + "/syscfg.json");
  // Once the later read is done, the dropped one has had its turn, so its silence is final and not
  // just a delay.
  ASSERT_TRUE(RunMainThreadQueueUntil([&] { return later->IsDone(); }));
  EXPECT_FALSE(request->IsDone());
  EXPECT_FALSE(called);
}

TEST_F(UrlReaderTest, LocalPathMapsThePackageUrl) {
  EXPECT_EQ(UrlReader::LocalPath(Application::PackageUrl() + "/json/lang_x.json"), folders_.shipped / "json/lang_x.json");
  EXPECT_EQ(UrlReader::LocalPath("file:///tmp/a"), std::filesystem::path("/tmp/a"));
  // A network address has no place on the disk, which is told by nullopt rather than by an error.
  EXPECT_EQ(UrlReader::LocalPath("http://127.0.0.1/a"), std::nullopt);
}

}  // namespace
}  // namespace kova::platform
