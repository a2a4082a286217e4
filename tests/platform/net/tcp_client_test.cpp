/*
 * Runs the TCP client against a real server on the loopback and checks how connects, reads, sends
 * and closes end. The client reports through callbacks from another thread; a Recorder stores them
 * under a lock, and the test thread blocks on it until the wanted one arrives or a timeout passes.
 * Many tests start from ConnectTo, which returns both ends of one connection. Where an outcome
 * must come once, the test sleeps a little after the first and then counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/exception.h"
#include "platform/net.h"
#include "tests/support/game_server/game_server.h"

namespace kova::platform {
namespace {

using namespace std::chrono_literals;
using testing::GameServer;
namespace wire = testing::wire;

// Every outcome and read completion the client reported, with the thread it came on.
class Recorder {
 public:
  // The handler keeps a bare pointer to the recorder, so the recorder has to outlive the client's
  // callbacks. The tests declare it before the client for that reason.
  TcpClient::ConnectHandler OnConnect() {
    return [this](ConnectOutcome outcome, const std::string& error) {
      std::lock_guard guard(lock_);
      outcomes_.push_back(outcome);
      errors_.push_back(error);
      // Once a callback came on another thread the flag stays false, whatever follows.
      onIoThread_ = onIoThread_ && IoThread::IsIoThread();
      changed_.notify_all();
    };
  }
  TcpClient::ReadHandler OnRead() {
    return [this](std::size_t bytes, const std::string& error) {
      std::lock_guard guard(lock_);
      reads_.push_back({bytes, error});
      changed_.notify_all();
    };
  }
  std::optional<ConnectOutcome> WaitOutcome(std::chrono::milliseconds timeout = 5s) {
    std::unique_lock guard(lock_);
    // The predicate is tested before sleeping, so an outcome that came before the wait is not
    // missed, and a spurious wake-up does not end the wait.
    if (!changed_.wait_for(guard, timeout, [this] { return !outcomes_.empty(); })) return std::nullopt;
    return outcomes_.front();
  }
  // Counts from zero: WaitRead(0) waits for the first completion. Gives nullopt when the timeout
  // passes first.
  std::optional<std::pair<std::size_t, std::string>> WaitRead(std::size_t nth, std::chrono::milliseconds timeout = 5s) {
    std::unique_lock guard(lock_);
    if (!changed_.wait_for(guard, timeout, [&] { return reads_.size() > nth; })) return std::nullopt;
    return reads_[nth];
  }
  std::size_t OutcomeCount() {
    std::lock_guard guard(lock_);
    return outcomes_.size();
  }
  std::string FirstError() {
    std::lock_guard guard(lock_);
    return errors_.empty() ? "" : errors_.front();
  }
  // Also true while nothing has been reported, so wait for an outcome before asking.
  bool AllOnIoThread() {
    std::lock_guard guard(lock_);
    return onIoThread_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<ConnectOutcome> outcomes_;
  std::vector<std::string> errors_;
  std::vector<std::pair<std::size_t, std::string>> reads_;
  bool onIoThread_ = true;
};

struct Connected {
  std::shared_ptr<TcpClient> client;
  std::shared_ptr<testing::GameSession> session;
};

// Connects and waits for both ends. A failed expectation here does not stop the calling test, and
// the session may be null, which is why the first test asserts on it before going on.
Connected ConnectTo(GameServer& server, Recorder& recorder, TcpOptions options = {}) {
  auto client = TcpClient::Create(options);
  client->ConnectAsync(server.Host(), server.Port(), 3000ms, recorder.OnConnect());
  EXPECT_EQ(recorder.WaitOutcome(), ConnectOutcome::Connected) << recorder.FirstError();
  return {client, server.WaitForClient()};
}

TEST(TcpClient, ConnectsOnTheIoThreadAndExchangesBytesBothWays) {
  GameServer server;
  Recorder recorder;
  auto [client, session] = ConnectTo(server, recorder);
  ASSERT_TRUE(session);
  EXPECT_TRUE(client->Connected());
  EXPECT_TRUE(client->HasSocket());
  EXPECT_EQ(client->RemoteAddress(), "127.0.0.1");
  EXPECT_EQ(client->RemotePort(), server.Port());
  EXPECT_TRUE(recorder.AllOnIoThread());

  // The server takes these five bytes as one complete frame and gives them back unchanged in
  // wireBytes.
  const std::vector<std::uint8_t> out{0, 0, 0, 1, 0xFF};
  client->Send(out);
  const auto frame = session->NextFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->wireBytes, out);

  std::array<std::uint8_t, 4095> into{};
  // The read is started before the server sends, so it is waiting when the data comes. The buffer
  // must stay alive until the completion, since the client writes into it in the meantime.
  client->ReceiveAsync(into, recorder.OnRead());
  session->SendFrame(7, "hello");
  const auto read = recorder.WaitRead(0);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->second, "");
  // Five letters and five bytes of framing.
  ASSERT_EQ(read->first, 10u);
  EXPECT_EQ(std::vector<std::uint8_t>(into.begin(), into.begin() + 10), wire::Frame(7, "hello"));
}

TEST(TcpClient, ResolvesAHostName) {
  GameServer server;
  Recorder recorder;
  auto client = TcpClient::Create();
  client->ConnectAsync("localhost", server.Port(), 3000ms, recorder.OnConnect());
  // localhost may resolve to ::1 first, where nothing listens: the next address is tried.
  EXPECT_EQ(recorder.WaitOutcome(), ConnectOutcome::Connected);
}

TEST(TcpClient, ARefusedConnectFailsOnceWithTheSystemsMessage) {
  Recorder recorder;
  auto client = TcpClient::Create();
  client->ConnectAsync("127.0.0.1", testing::RefusingPort(), 3000ms, recorder.OnConnect());
  EXPECT_EQ(recorder.WaitOutcome(), ConnectOutcome::Failed);
  EXPECT_NE(recorder.FirstError().find("refused"), std::string::npos) << recorder.FirstError();
  EXPECT_FALSE(client->Connected());
  EXPECT_FALSE(client->HasSocket());
  // Leaves time for a second, unwanted outcome to arrive before the count is taken.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(recorder.OutcomeCount(), 1u);
}

TEST(TcpClient, AConnectThatStallsTimesOutOnceAndNeverConnectsLater) {
  testing::StalledPort stalled;
  Recorder recorder;
  auto client = TcpClient::Create();
  client->ConnectAsync("127.0.0.1", stalled.Port(), 150ms, recorder.OnConnect());
  EXPECT_EQ(recorder.WaitOutcome(), ConnectOutcome::TimedOut);
  EXPECT_FALSE(client->Connected());
  // Twice the connect timeout, so a late success or a second timeout would have been counted by
  // now.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(recorder.OutcomeCount(), 1u);
}

TEST(TcpClient, CloseDuringAConnectEndsItAsAFailureOnce) {
  testing::StalledPort stalled;
  Recorder recorder;
  auto client = TcpClient::Create();
  client->ConnectAsync("127.0.0.1", stalled.Port(), 3000ms, recorder.OnConnect());
  client->Close();
  // The wait is shorter than the 3000 ms of the connect, so the outcome has to come from Close and
  // not from the timeout running out.
  EXPECT_EQ(recorder.WaitOutcome(1000ms), ConnectOutcome::Failed);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(recorder.OutcomeCount(), 1u);
}

TEST(TcpClient, ASecondAttemptOnOneClientIsRefused) {
  GameServer server;
  Recorder recorder;
  auto [client, session] = ConnectTo(server, recorder);
  // The server is still listening, so the exception comes from reusing the client and not from the
  // network. It is thrown to the caller; the handler is not the way this is reported.
  EXPECT_THROW(client->ConnectAsync(server.Host(), server.Port(), 100ms, recorder.OnConnect()),
               InvalidOperationException);
}

TEST(TcpClient, ReadsSeeTheEndOfStreamAndAResetApart) {
  struct Case {
    const char* name;
    bool abrupt;
  };
  for (const Case& c : {Case{"orderly close", false}, Case{"reset", true}}) {
    SCOPED_TRACE(c.name);
    GameServer server;
    Recorder recorder;
    auto [client, session] = ConnectTo(server, recorder);
    std::array<std::uint8_t, 64> into{};
    client->ReceiveAsync(into, recorder.OnRead());
    c.abrupt ? session->CloseAbruptly() : session->Close();
    const auto read = recorder.WaitRead(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first, 0u);
    // Both endings deliver zero bytes, and the error text tells them apart: empty for an orderly
    // close, filled for a reset.
    EXPECT_EQ(read->second.empty(), !c.abrupt) << read->second;
    EXPECT_FALSE(client->Connected());
  }
}

TEST(TcpClient, ClosingTheClientEndsItsPendingReadAndLaterSendsRaise) {
  GameServer server;
  Recorder recorder;
  auto [client, session] = ConnectTo(server, recorder);
  std::array<std::uint8_t, 64> into{};
  client->ReceiveAsync(into, recorder.OnRead());
  client->Close();
  // Close does not leave the reader hanging: the pending read completes with zero bytes.
  const auto read = recorder.WaitRead(0);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->first, 0u);
  EXPECT_FALSE(client->HasSocket());
  const std::vector<std::uint8_t> bytes{1};
  EXPECT_THROW(client->Send(bytes), IOException);
  EXPECT_TRUE(session->WaitClientClosed());
  client->Close();  // again: nothing
}

TEST(TcpClient, AReadWithoutConnectionCompletesWithAnError) {
  Recorder recorder;
  auto client = TcpClient::Create();
  std::array<std::uint8_t, 8> into{};
  // No connect was made. The error arrives through the handler, as for other reads, and not as an
  // exception from this call.
  client->ReceiveAsync(into, recorder.OnRead());
  const auto read = recorder.WaitRead(0);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->second.empty());
}

TEST(TcpClient, ASendIntoAStalledPeerTimesOut) {
  GameServer server;
  Recorder recorder;
  TcpOptions options;
  options.sendTimeout = 200ms;
  auto [client, session] = ConnectTo(server, recorder, options);
  // With the server no longer reading, its receive buffer fills, then the client's send buffer,
  // and after that Send has to wait until its timeout.
  session->StopReading();
  const std::vector<std::uint8_t> block(1 << 16, 0xAB);
  bool timedOut = false;
  // Small buffers on both sides fill within a few megabytes.
  for (int i = 0; i < 2000 && !timedOut; ++i) {
    try {
      client->Send(block);
    } catch (const IOException& e) {
      // Other send errors are IOException as well, so the text decides whether it was the timeout.
      timedOut = std::string(e.what()).find("timed out") != std::string::npos;
      break;
    }
  }
  EXPECT_TRUE(timedOut);
  // Part of a block may have gone out when the time ran out, so the stream can't be continued and
  // the connection counts as ended.
  EXPECT_FALSE(client->Connected());
}

}  // namespace
}  // namespace kova::platform
