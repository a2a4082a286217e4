// A client killed (SIGKILL) in the middle of a diff-package download and of its unzip, then
// started again: the update completes, the resources match the packages and the version is
// saved only once every file is in place. Each client is this test program run again as a
// child process (the ChildRun case), pointed at the parent's server and folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "update_fixture.h"

extern char** environ;

namespace kova::testing {
namespace {

constexpr const char* kRouterVar = "KOVA_UPDATE_CHILD_ROUTER";
constexpr const char* kFolderVar = "KOVA_UPDATE_CHILD_FOLDER";

using UpdateRestartTest = UpdateFixture;

// One client run: the update flow against the parent's service, through to the game entry.
TEST_F(UpdateRestartTest, ChildRun) {
  const char* router = std::getenv(kRouterVar);
  const char* folder = std::getenv(kFolderVar);
  if (router == nullptr || folder == nullptr) GTEST_SKIP() << "run by KilledClientsResumeTheUpdate";
  platform::Application::SetWritableDataFolder(std::string(folder) + "/data");
  platform::Application::SetApplicationDataPath(std::string(folder) + "/app");
  HttpLoader::SetTimeoutForTests(HttpLoader::DEFAULT_TIMEOUT);
  LoadUpdateConfig(true, router);
  Check();
  ASSERT_TRUE(Pump([&] { return !alerts.empty(); }, std::chrono::seconds(30)));
  Press();
  ASSERT_TRUE(Pump([&] { return entered == 1; }, std::chrono::seconds(60)));
  EXPECT_EQ(SystemConfig::GetExtCfg("ResVersion"), "15");
}

class KilledClient {
 public:
  KilledClient(const std::string& router, const std::string& folder) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back(std::string(kRouterVar) + "=" + router);
    env.push_back(std::string(kFolderVar) + "=" + folder);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=UpdateRestartTest.ChildRun";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  }
  ~KilledClient() {
    if (pid_ > 0) Kill();
  }
  // SIGKILL; false when the client had already ended on its own.
  bool Kill() {
    const bool running = !Ended();
    ::kill(pid_, SIGKILL);
    Wait();
    return running;
  }
  bool Ended() {
    if (done_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) Record(status);
    return done_;
  }
  int Wait() {
    int status = 0;
    if (!done_ && waitpid(pid_, &status, 0) == pid_) Record(status);
    pid_ = -1;
    return exitCode_;
  }

 private:
  void Record(int status) {
    done_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid_ = -1;
  bool done_ = false;
  int exitCode_ = -1;
};

TEST_F(UpdateRestartTest, KilledClientsResumeTheUpdate) {
  if (std::getenv(kRouterVar) != nullptr) GTEST_SKIP();
  // The first package is large and of many files, so a kill can land inside both its download
  // and its unzip; the second overwrites one of its files.
  std::mt19937 random(7);
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 2000; ++i) {
    std::string text(4096, '\0');
    for (char& c : text) c = static_cast<char>(random());
    files.emplace_back(fmt::format("art/f{:04}.bin", i), std::move(text));
  }
  files.emplace_back("config/a.txt", "one");
  const std::string first = Zip(files);
  const std::string second = Zip({{"config/a.txt", "two"}});
  auto stalls = std::make_shared<std::atomic<int>>(2);  // the size request's and the first body's
  ServeStalling("/cdn/p1.zip", first, first.size() / 2, std::chrono::milliseconds(60000), stalls);
  server_.ServeBytes("/cdn/p2.zip", second);
  reply = fmt::format(R"({{"code":"302","UpdateList":[)"
                      R"({{"url":"{0}","url2":"{0}","sign":"{1}","size":{2},"version":12}},)"
                      R"({{"url":"{3}","url2":"{3}","sign":"{4}","size":{5},"version":15}}]}})",
                      server_.Url("/cdn/p1.zip"), Md5(first), first.size(), server_.Url("/cdn/p2.zip"), Md5(second),
                      second.size());
  platform::testing::TempFolder home;
  const std::string folder = home.Path().string();
  const std::string patch = folder + "/data/patch/p1.zip";
  const std::string res = folder + "/data/res";
  const auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return done();
  };

  {  // Killed in the middle of the download.
    KilledClient client(server_.Url(""), folder);
    ASSERT_TRUE(until([&] { return stalls->load() == 0 && FileSize(patch) > 0; }));
    EXPECT_TRUE(client.Kill());
  }
  const std::int64_t partial = FileSize(patch);
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, static_cast<std::int64_t>(first.size()));
  EXPECT_FALSE(std::filesystem::exists(res + "/art/f0000.bin"));

  {  // Killed in the middle of the unzip: the download resumed from the partial file.
    KilledClient client(server_.Url(""), folder);
    ASSERT_TRUE(until([&] { return std::filesystem::exists(res + "/art/f0000.bin") || client.Ended(); }));
    client.Kill();
    const auto ranges = RangesTo("/cdn/p1.zip");
    EXPECT_EQ(ranges.back(), fmt::format("bytes={}-", partial));
  }
  EXPECT_FALSE(std::filesystem::exists(res + "/config/a.txt") && Read(res + "/config/a.txt") == "two");

  {  // Started again: the update completes.
    KilledClient client(server_.Url(""), folder);
    EXPECT_EQ(client.Wait(), 0);
  }
  for (const auto& [name, text] : files) {
    if (name == "config/a.txt") continue;
    ASSERT_TRUE(Read(res + "/" + name) == text) << name;
  }
  EXPECT_EQ(Read(res + "/config/a.txt"), "two");
}

}  // namespace
}  // namespace kova::testing
