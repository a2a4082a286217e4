/*
 * Runs HttpMassLoad against a local HTTP server and checks the files written, the callbacks and
 * the requests the server saw. A loaded task first asks for the total size, then fetches the
 * missing bytes with a Range request, then checks the MD5 if one is set; a failed attempt is
 * repeated, and after four the task moves to its second address if it has one. Tasks with the same
 * address share a download. Callbacks arrive while the test pumps, so tests wait for events and
 * pump a little longer where a late or second callback would be an error.
 */
#include "boot/update/http_mass_load.h"

#include <gtest/gtest.h>

#include "download_fixture.h"

namespace kova::testing {
namespace {

using HttpMassLoadTest = DownloadFixture;

TEST_F(HttpMassLoadTest, DownloadsWholeFileWithProgressAndLogLines) {
  const std::string bytes = Bytes(300000);
  server_.ServeBytes("/cdn/a.zip", bytes);
  // The query is sent to the server but is not part of the local name, which stays "a.zip".
  auto task = Task("a", server_.Url("/cdn/a.zip?v=3"));
  task->mLab = "1/2";
  task->md5 = Md5(bytes);
  HttpMassLoad::Load(task);
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:a"});
  EXPECT_TRUE(Read(Local("a.zip")) == bytes);
  EXPECT_EQ(task->fileName(), "a.zip");
  EXPECT_EQ(task->TotalSize(), 300000);
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back().rate, 1.0f);
  EXPECT_EQ(progress.back().label, "1/2");
  // 300000 bytes are 292.97 KB, shown rounded up as 293KB.
  EXPECT_EQ(progress.back().size, "293KB/293KB");
  EXPECT_GE(LineWith("准备下载URL:   " + server_.Url("/cdn/a.zip?v=3")), 0);
  EXPECT_GE(LineWith("下载完毕：" + Local("a.zip")), 0);
  EXPECT_EQ(HttpMassLoad::UseCout(), 0);
}

TEST_F(HttpMassLoadTest, ResumesFromPartialFileWithRange) {
  const std::string bytes = Bytes(200000);
  server_.ServeBytes("/r.bin", bytes);
  // Leaves a correct prefix on disk. Its length becomes the start of the Range header, and the MD5
  // of the result shows that the two parts join without a gap or an overlap.
  Write(Local("r.bin"), bytes.substr(0, 123456));
  auto task = Task("r", server_.Url("/r.bin"));
  task->md5 = Md5(bytes);
  HttpMassLoad::Load(task);
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:r"});
  EXPECT_TRUE(Read(Local("r.bin")) == bytes);
  EXPECT_EQ(task->downFileLgth, 123456);
  EXPECT_EQ(RangesTo("/r.bin"), (std::vector<std::string>{"", "bytes=123456-"}));
}

TEST_F(HttpMassLoadTest, CompleteFileNeedsNoRangedRequest) {
  const std::string bytes = Bytes(5000);
  server_.ServeBytes("/c.bin", bytes);
  // The local length already equals the size the server reports, so the size request is the only
  // one.
  Write(Local("c.bin"), bytes);
  HttpMassLoad::Load(Task("c", server_.Url("/c.bin")));
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:c"});
  EXPECT_EQ(RequestsTo("/c.bin"), 1u);
}

TEST_F(HttpMassLoadTest, LongerLocalFileIsDownloadedAgain) {
  const std::string bytes = Bytes(5000);
  server_.ServeBytes("/l.bin", bytes);
  // Longer than the remote file, so it cannot be a prefix to resume from. The other seed gives it
  // different bytes, and any left in the result would show up in the comparison.
  Write(Local("l.bin"), Bytes(9000, 7));
  HttpMassLoad::Load(Task("l", server_.Url("/l.bin")));
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:l"});
  EXPECT_TRUE(Read(Local("l.bin")) == bytes);
}

TEST_F(HttpMassLoadTest, WholeFileAnswerToRangedRequestRewritesFromStart) {
  const std::string bytes = Bytes(8000);
  // A chunked reply: no length, and the Range header is not honoured.
  server_.Chunked("/w.bin", {bytes.substr(0, 5000), bytes.substr(5000)}, "application/octet-stream");
  // The ranged request will ask for the bytes from 3000 on but receives the file from its start.
  // Appending that reply would leave 11000 bytes instead of 8000.
  Write(Local("w.bin"), bytes.substr(0, 3000));
  HttpMassLoad::Load(Task("w", server_.Url("/w.bin")));
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:w"});
  EXPECT_TRUE(Read(Local("w.bin")) == bytes);
}

TEST_F(HttpMassLoadTest, ChunkedReplyWithoutLengthIsReadToItsEnd) {
  server_.Chunked("/k.txt", {"first-", "second-", "third"});
  auto task = Task("k", server_.Url("/k.txt"));
  HttpMassLoad::Load(task);
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:k"});
  EXPECT_EQ(Read(Local("k.txt")), "first-second-third");
  // With no length in the reply, the total comes from the bytes received: 6 + 7 + 5 = 18.
  EXPECT_EQ(task->TotalSize(), 18);
}

TEST_F(HttpMassLoadTest, WrongMd5RetriesFourTimesOnEachAddressThenFails) {
  const std::string bytes = Bytes(3000);
  server_.ServeBytes("/one/m.bin", bytes);
  server_.ServeBytes("/two/m.bin", bytes);
  auto task = Task("m", server_.Url("/one/m.bin"), server_.Url("/two/m.bin"));
  task->md5 = "";
  // The digest is right except for its letter case. The comparison is case-sensitive, so
  // upper-case letters are enough to make each attempt fail.
  for (char c : Md5(bytes)) task->md5 += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  HttpMassLoad::Load(task);
  ASSERT_TRUE(PumpUntilEvents(1));
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(events, std::vector<std::string>{"fail:m"});
  // Every attempt starts from an empty file: a size request and a ranged one each.
  EXPECT_EQ(RequestsTo("/one/m.bin"), 8u);
  EXPECT_EQ(RequestsTo("/two/m.bin"), 8u);
  EXPECT_GE(LineWith("切换到辅助CDN下载"), 0);
  EXPECT_GE(LineWith("下载文件失败，不再下载这个文件了：" + server_.Url("/two/m.bin")), 0);
  // The file that failed its check is removed, so a later download cannot resume from it.
  EXPECT_FALSE(std::filesystem::exists(Local("m.bin")));
}

TEST_F(HttpMassLoadTest, SecondAddressCompletesEverySharingTask) {
  const std::string bytes = Bytes(4000);
  server_.Reply("/one/s.bin", 404, "missing");
  server_.ServeBytes("/two/s.bin", bytes);
  HttpMassLoad::Load(Task("first", server_.Url("/one/s.bin"), server_.Url("/two/s.bin")));
  // Has no second address of its own. It completes because it shares the first task's download,
  // which moves on to the other address.
  HttpMassLoad::Load(Task("second", server_.Url("/one/s.bin")));
  ASSERT_TRUE(PumpUntilEvents(2));
  EXPECT_EQ(events, (std::vector<std::string>{"complete:first", "complete:second"}));
  // A 404 already ends the attempt at the size request, so four attempts make four requests, not
  // eight.
  EXPECT_EQ(RequestsTo("/one/s.bin"), 4u);
  EXPECT_TRUE(Read(Local("s.bin")) == bytes);
}

TEST_F(HttpMassLoadTest, SharedDownloadRunsOnceAndFailsTogether) {
  const std::string bytes = Bytes(4000);
  server_.ServeBytes("/d.bin", bytes);
  HttpMassLoad::Load(Task("a", server_.Url("/d.bin")));
  HttpMassLoad::Load(Task("b", server_.Url("/d.bin")));
  ASSERT_TRUE(PumpUntilEvents(2));
  EXPECT_EQ(events, (std::vector<std::string>{"complete:a", "complete:b"}));
  // One size request and one body request serve both tasks.
  EXPECT_EQ(RequestsTo("/d.bin"), 2u);

  events.clear();
  server_.Reply("/gone.bin", 500, "no");
  HttpMassLoad::Load(Task("x", server_.Url("/gone.bin")));
  HttpMassLoad::Load(Task("y", server_.Url("/gone.bin")));
  ASSERT_TRUE(PumpUntilEvents(2));
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(events, (std::vector<std::string>{"fail:x", "fail:y"}));
  // The four attempts belong to the shared download; two tasks do not double them.
  EXPECT_EQ(RequestsTo("/gone.bin"), 4u);
  const int failure = LineWith("HttpLoader.OnResponseForGetTotalSize() 请求资源失败：" + server_.Url("/gone.bin"));
  ASSERT_GE(failure, 0);
  EXPECT_NE(Lines()[failure].find("500"), std::string::npos) << Lines()[failure];
}

TEST_F(HttpMassLoadTest, LowerLevelStartsFirstAmongWaitingTasks) {
  for (const char* name : {"p.bin", "q.bin", "z.bin"}) server_.ServeBytes(std::string("/") + name, Bytes(100));
  auto p = Task("p", server_.Url("/p.bin"));
  auto q = Task("q", server_.Url("/q.bin"));
  auto z = Task("z", server_.Url("/z.bin"));
  q->level = HttpMassLoad::LEVEL2;
  z->level = HttpMassLoad::LEVEL0;
  p->level = HttpMassLoad::LEVEL4;
  // Loaded in the order p, q, z, yet z finishes first. Load only queues a task, and the choice by
  // level is made later, once all three are waiting.
  HttpMassLoad::Load(p);
  HttpMassLoad::Load(q);
  HttpMassLoad::Load(z);
  ASSERT_TRUE(PumpUntilEvents(3));
  EXPECT_EQ(events, (std::vector<std::string>{"complete:z", "complete:q", "complete:p"}));
}

TEST_F(HttpMassLoadTest, UnsafeFileNamesFailWithoutTouchingTheDisk) {
  // The names are an empty one, one with an encoded slash and the parent folder. They are refused
  // before a request is sent or a file is opened.
  for (const std::string url : {server_.Url("/dir/"), server_.Url("/a%2f..?x"), std::string("http://127.0.0.1:1/..")}) {
    events.clear();
    HttpMassLoad::Load(Task("u", url));
    ASSERT_TRUE(PumpUntilEvents(1)) << url;
    EXPECT_EQ(events, std::vector<std::string>{"fail:u"}) << url;
  }
  EXPECT_TRUE(std::filesystem::is_empty(SystemConfig::DownPath()));
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_FALSE(HttpLoaderVO::IsSafeFileName("a:b"));
  EXPECT_FALSE(HttpLoaderVO::IsSafeFileName("a\\b"));
  // The explicit length keeps the embedded null in the name; as a plain literal it would end after
  // "a" and pass.
  EXPECT_FALSE(HttpLoaderVO::IsSafeFileName(std::string_view("a\0b", 3)));
  EXPECT_TRUE(HttpLoaderVO::IsSafeFileName("a.b"));
}

TEST_F(HttpMassLoadTest, StalledBodyFailsTheAttemptAndTheRetryResumes) {
  const std::string bytes = Bytes(100000);
  auto stalls = std::make_shared<std::atomic<int>>(2);  // the size request's and the first body's
  // The stall of 3000 ms outlasts the fixture's 400 ms time-out. The first 40000 bytes are sent
  // before it and kept on disk, so the retry asks for the rest from offset 40000, where the route
  // no longer stalls.
  ServeStalling("/st.bin", bytes, 40000, std::chrono::milliseconds(3000), stalls);
  auto task = Task("st", server_.Url("/st.bin"));
  task->md5 = Md5(bytes);
  HttpMassLoad::Load(task);
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:st"});
  EXPECT_TRUE(Read(Local("st.bin")) == bytes);
  EXPECT_GE(LineWith("HttpLoader.TimeoutCallbackWrite() 请求资源超时：" + server_.Url("/st.bin")), 0);
  EXPECT_EQ(RangesTo("/st.bin").back(), "bytes=40000-");
}

TEST_F(HttpMassLoadTest, StallBeforeHeadersTimesOutOnceAndRetries) {
  server_.StallBeforeHeaders("/h.bin", std::chrono::milliseconds(3000), "late");
  HttpMassLoad::Load(Task("h", server_.Url("/h.bin")));
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"fail:h"});
  // Four attempts, each one time-out line: the abort it makes is not counted again.
  int timeouts = 0;
  for (const auto& line : Lines()) timeouts += line.find("HttpLoader.TimeoutCallback() 请求资源超时") != std::string::npos;
  EXPECT_EQ(timeouts, 4);
}

TEST_F(HttpMassLoadTest, PauseEndsTheAttemptWithoutOutcomeAndResumeContinues) {
  const std::string bytes = Bytes(100000);
  auto stalls = std::make_shared<std::atomic<int>>(2);  // the size request's and the first body's
  // Longer than the 1500 ms stall, so that Pause is what interrupts the download and not a
  // time-out.
  HttpLoader::SetTimeoutForTests(5000);
  ServeStalling("/p.bin", bytes, 30000, std::chrono::milliseconds(1500), stalls);
  auto task = Task("p", server_.Url("/p.bin"));
  HttpMassLoad::Load(task);
  // Waits until the body request is stalling with some bytes already on disk, which makes the
  // pause fall in the middle of the file.
  ASSERT_TRUE(Pump([&] { return stalls->load() == 0 && FileSize(Local("p.bin")) > 0; }));

  HttpMassLoad::Pause();
  EXPECT_TRUE(HttpMassLoad::IsPauseState());
  // Outlasts the stall, so the interrupted reply ends while paused. The task must stay in use and
  // report nothing.
  PumpFor(std::chrono::milliseconds(1800));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(HttpMassLoad::UseCout(), 1);
  // Still the starting value: a pause does not use up a retry.
  EXPECT_EQ(task->TryTimes(), 3);
  HttpMassLoad::Resume();
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(events, std::vector<std::string>{"complete:p"});
  EXPECT_TRUE(Read(Local("p.bin")) == bytes);
  EXPECT_EQ(task->TryTimes(), 3);
}

TEST_F(HttpMassLoadTest, ClearDropsEverythingWithoutCallbacks) {
  auto stalls = std::make_shared<std::atomic<int>>(5);
  ServeStalling("/c1.bin", Bytes(50000), 1000, std::chrono::milliseconds(1000), stalls);
  server_.ServeBytes("/c2.bin", Bytes(10));
  HttpMassLoad::Load(Task("c1", server_.Url("/c1.bin")));
  HttpMassLoad::Load(Task("c2", server_.Url("/c2.bin")));
  ASSERT_TRUE(Pump([&] { return stalls->load() < 5; }));  // the first request is stalling
  HttpMassLoad::Clear();
  // Gives the stalled reply time to end after Clear, when a callback from it would still be
  // noticed. The second task was waiting and must never be requested.
  PumpFor(std::chrono::milliseconds(1200));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(HttpMassLoad::UseCout(), 0);
  EXPECT_EQ(RequestsTo("/c2.bin"), 0u);
}

TEST(HttpLoaderVOTest, AddressesAndRetries) {
  HttpLoaderVO task;
  // The query holds a slash, so it has to be cut off before the last slash is looked for;
  // otherwise the name would be "2".
  task.SetMainAndExtraUrl("https://cdn.example/a/b/pack_3.zip?sign=1/2", "");
  EXPECT_EQ(task.fileName(), "pack_3.zip");
  EXPECT_EQ(task.TryTimes(), 3);
  EXPECT_FALSE(task.ChangeToExtraUrl());
  task.SetMainAndExtraUrl("https://one/x.zip", "https://two/y.zip");
  EXPECT_TRUE(task.ChangeToExtraUrl());
  EXPECT_EQ(task.url(), "https://two/y.zip");
  EXPECT_EQ(task.fileName(), "y.zip");
  // The switch works once: after it there is no further address to go to.
  EXPECT_FALSE(task.ChangeToExtraUrl());
  task.SetTotalSize(1025);
  // Sizes in KB round up: one byte over 1024 counts as 2.
  EXPECT_EQ(task.totalSizeKb(), 2);
}

}  // namespace
}  // namespace kova::testing
