/*
 * Runs NetSocket against a test server over real connections and checks its statuses, deliveries,
 * log lines and the bytes on the wire. Most tests connect, wait for Connected, start receiving,
 * take the server's session and then pump until enough entries are recorded. Results reach
 * statuses_ and events_ while the test ticks, so a check without a pump before it would see old
 * lists. Where nothing more may follow, the test pumps a while longer and then compares the whole
 * list. The last tests call the packet, echo and address functions directly.
 */
#include "runtime/net/net_socket.h"

#include <gtest/gtest.h>

#include "tests/runtime/net/net_fixture.h"

namespace kova::testing {
namespace {

class Socket : public NetFixture {
 protected:
  void SetUp() override {
    // The base comes first: it disposes the old loop and starts the scripts that record heartbeats
    // before the socket exists.
    NetFixture::SetUp();
    socket_ = std::make_shared<NetSocket>();
    socket_->InitFuncs(Reader(), StatusRecorder());
  }
  void TearDown() override {
    // Dropped before the base ends, while the Lua state and the loop that its callbacks use are
    // still there.
    socket_.reset();
    NetFixture::TearDown();
  }
  bool WaitStatuses(std::size_t count) {
    // Holds for more than `count` too; the tests compare the full list afterwards, which catches
    // extras.
    return Pump([&] { return statuses_.size() >= count; });
  }
  // Connects to the server, starts receiving and gives the server's side of the connection.
  std::shared_ptr<GameSession> ConnectAndReceive() {
    // statuses_ must be empty on entry, so a test that connects twice clears it first. The checks
    // here are EXPECT, since ASSERT cannot return from a function with a result; callers must test
    // the session for null.
    socket_->Connect(server_.Host(), server_.Port());
    EXPECT_TRUE(WaitStatuses(1));
    EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::Connected}));
    socket_->StartRecive();
    return server_.WaitForClient();
  }
  bool WaitEvents(std::size_t count) {
    return Pump([&] { return events_.size() >= count; });
  }

  GameServer server_;
  std::shared_ptr<NetSocket> socket_;
};

TEST_F(Socket, ConnectsAndDeliversHeartbeatsAndBodiesInArrivalOrder) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  EXPECT_TRUE(socket_->IsConnected());
  // The number the next scrambled frame will take, not one already used.
  EXPECT_EQ(NetSocket::sequenceId(), 1);
  EXPECT_EQ(socket_->connectID(), NetSocket::connectTime());
  session->Send(wire::Join({wire::Heartbeat(1700000000), wire::Frame(2, "one"),
                            wire::CompressedFrame(3, wire::Bytes("two")), wire::Heartbeat(5)}));
  // Two events for each heartbeat and one for each body make six.
  ASSERT_TRUE(WaitEvents(6));
  EXPECT_EQ(events_, (std::vector<std::string>{"resume cleared", "hb 1700000000", "body one", "body two",
                                               "resume cleared", "hb 5"}));
  EXPECT_EQ(CountLines("Socket连接成功-->NetStatus.Connected |connectID:" + std::to_string(socket_->connectID())), 1);
}

TEST_F(Socket, FramesWrittenByteByByteArriveWhole) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  // Reads may end anywhere in a frame, so whole bodies show that the pieces are joined across
  // reads.
  session->SendByteByByte(wire::Join({wire::Frame(2, "slow"), wire::Heartbeat(9), wire::Frame(4, "done")}), 200us);
  ASSERT_TRUE(WaitEvents(4));
  EXPECT_EQ(events_, (std::vector<std::string>{"body slow", "resume cleared", "hb 9", "body done"}));
}

TEST_F(Socket, AConnectThatStallsTimesOutOnceAndNothingFollows) {
  StalledPort stalled;
  // Must be set before Connect. The 300 ms pumped after the first status is twice this timeout,
  // enough to show a second timeout or a late failure.
  socket_->SetconnectTimeout(150);
  socket_->Connect("127.0.0.1", stalled.Port());
  ASSERT_TRUE(WaitStatuses(1));
  PumpFor(300ms);
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::ConnectTimeOut}));
  EXPECT_EQ(CountLines("Socket连接超时-->NetStatus.ConnectTimeOut"), 1);
  EXPECT_FALSE(socket_->IsConnected());
}

TEST_F(Socket, ARefusedConnectFailsOnce) {
  // The attempt starts and is refused later, which is logged as a caught exception; a connect that
  // cannot start logs another line.
  socket_->Connect("127.0.0.1", RefusingPort());
  ASSERT_TRUE(WaitStatuses(1));
  PumpFor(100ms);
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::ConnectFail}));
  EXPECT_EQ(CountLines("Socket连接捕捉到异常--->"), 1);
}

TEST_F(Socket, AConnectThatCannotStartFailsAtOnce) {
  // Ports end at 65535, so no attempt can begin. The status still goes through the callback.
  socket_->Connect("127.0.0.1", 70000);
  ASSERT_TRUE(WaitStatuses(1));
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::ConnectFail}));
  EXPECT_EQ(CountLines("Socket连接失败-->"), 1);
}

TEST_F(Socket, ASecondConnectMakesTheFirstAttemptStale) {
  StalledPort stalled;
  socket_->Connect("127.0.0.1", stalled.Port());
  // Kept because the second Connect replaces it. The first attempt's late result is recognised by
  // this old number: it is logged and raises no status.
  const std::int32_t first = socket_->connectID();
  socket_->Connect(server_.Host(), server_.Port());
  ASSERT_TRUE(WaitStatuses(1));
  PumpFor(200ms);
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::Connected}));
  EXPECT_EQ(socket_->connectID(), first + 1);
  EXPECT_EQ(CountLines("返回的connectID:" + std::to_string(first)), 1);
}

TEST_F(Socket, OutboundFramesHaveTheirBytes) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  const Byteset body{0x10, 0x20, 0x30};
  struct Case {
    const char* name;
    std::uint8_t flag;
    bool scramble;
    std::int32_t sequenceAfter;
    Byteset header;
  };
  // The length counts the flag and three body bytes, 4, and for scrambled frames also the
  // four-byte sequence, 8. The rows share one connection and build on each other: plain sends
  // leave the sequence at 1, then the scrambled ones take 1 and 2.
  const Case cases[] = {
      {"plain", 0, false, 1, {0, 0, 0, 4, 0}},
      {"plain, flagged", 7, false, 1, {0, 0, 0, 4, 7}},
      {"scrambled first", 6, true, 2, {0, 0, 0, 8, 6, 0, 0, 0, 1}},
      {"scrambled second", 6, true, 3, {0, 0, 0, 8, 6, 0, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto frameBody = std::make_shared<ByteArray>();
    frameBody->WriteBytes(body);
    // Read before the send, which moves it on.
    const std::int32_t sequence = NetSocket::sequenceId();
    socket_->EncryptAndSend(c.flag, frameBody, c.scramble);
    EXPECT_EQ(NetSocket::sequenceId(), c.sequenceAfter);
    const auto frame = c.scramble ? session->NextScrambledFrame(kRules) : session->NextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Byteset(frame->wireBytes.begin(), frame->wireBytes.begin() + c.header.size()), c.header);
    EXPECT_EQ(frame->body, body) << "the server restores the body";
    if (c.scramble) {
      EXPECT_EQ(frame->sequence, sequence);
      // Index 9 is the first body byte, after four bytes of length, one of flag and four of
      // sequence.
      EXPECT_NE(frame->wireBytes[9], body[0]) << "byte 0 is always scrambled";
      // Hence each round fills a new ByteArray and compares with the untouched `body`.
      EXPECT_NE(frameBody->BufferArray(), body) << "the caller's body is scrambled in place";
    }
  }
}

TEST_F(Socket, ScrambledBodiesOfEveryStrideAreRestoredByTheServer) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  Byteset body(300);
  // As 7 is odd, the first 256 bytes take each value once, so the scramble is tried on all byte
  // values.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
  for (int send = 0; send < 40; ++send) {
    // A new copy each time, since sending scrambles the caller's bytes; reusing it would scramble
    // them twice.
    auto frameBody = std::make_shared<ByteArray>();
    frameBody->WriteBytes(body);
    socket_->EncryptAndSend(1, frameBody, true);
    const auto frame = session->NextScrambledFrame(kRules);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->sequence, send + 1);
    EXPECT_EQ(frame->body, body) << "sequence " << frame->sequence;
  }
}

TEST_F(Socket, HeartbeatsAndRawSendsGoOutAsTheyAre) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  socket_->SendHB();
  socket_->SendHB();
  for (int i = 0; i < 2; ++i) {
    const auto frame = session->NextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->wireBytes, (Byteset{0, 0, 0, 1, 0xFF}));
  }
  socket_->Send(std::make_shared<platform::Bytes>(wire::Frame(2, "raw")));
  auto message = std::make_shared<NetSocket::MsgBuffer>();
  message->buffer = std::make_shared<platform::Bytes>(wire::Join({wire::Frame(2, "msg"), Byteset{9, 9, 9}}));
  // The buffer has 11 bytes, the frame's 8 and three 9s, and `size` says how many go out.
  message->size = 8;
  socket_->Send(message);
  EXPECT_EQ(session->NextFrame()->wireBytes, wire::Frame(2, "raw"));
  EXPECT_EQ(session->NextFrame()->wireBytes, wire::Frame(2, "msg"));
  PumpFor(50ms);
  // Nothing left after 50 ms shows that the three 9s stayed behind.
  EXPECT_EQ(session->Unread(), 0u);
  // One more than the buffer holds, so the send raises instead of reading past the end.
  message->size = 12;
  EXPECT_THROW(socket_->Send(message), platform::ArgumentOutOfRangeException);
}

TEST_F(Socket, AScrambledSendWithoutScrambleSettingsRaisesAndSendsNothing) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  SigningSettings::Reset();
  auto body = std::make_shared<ByteArray>();
  body->WriteBytes(wire::Bytes("abc"));
  EXPECT_THROW(socket_->EncryptAndSend(1, body, true), platform::InvalidOperationException);
  // The error comes before a number is taken and before the body is touched, so the caller can
  // send the same body again.
  EXPECT_EQ(NetSocket::sequenceId(), 1);
  EXPECT_EQ(body->BufferArray(), wire::Bytes("abc"));
  EXPECT_FALSE(session->NextFrame(100ms));
}

TEST_F(Socket, TheServerClosingGivesServerCloseEitherWay) {
  for (const bool abrupt : {false, true}) {
    SCOPED_TRACE(abrupt ? "reset" : "orderly");
    // Both rounds use one socket: statuses are cleared here for ConnectAndReceive, and events at
    // the end so that the next WaitEvents counts its own.
    statuses_.clear();
    auto session = ConnectAndReceive();
    ASSERT_TRUE(session);
    // A frame cut short by the close is never delivered in part.
    session->Send(wire::Frame(2, "whole"));
    const Byteset cutShort = wire::Frame(2, "cut short");
    // Seven of 14 bytes: the header and "cu".
    session->Send(std::span(cutShort).first(7));
    // The whole body must be in before the close, as a reset can discard data the receiver has not
    // read yet.
    ASSERT_TRUE(WaitEvents(1));
    abrupt ? session->CloseAbruptly() : session->Close();
    ASSERT_TRUE(WaitStatuses(2));
    PumpFor(50ms);
    EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::Connected, NetStatus::ServerClose}));
    EXPECT_EQ(events_, (std::vector<std::string>{"body whole"}));
    EXPECT_FALSE(socket_->IsConnected());
    events_.clear();
  }
  // Both ways give the same status and differ in the log: the orderly close is one line and the
  // reset another, once each.
  EXPECT_EQ(CountLines("Socket后端断开-->NetStatus.ServerClose"), 1);
  EXPECT_EQ(CountLines("Socket报错断开-->NetStatus.ServerClose"), 1);
}

TEST_F(Socket, TheClientClosingRaisesNoEventAndTheServerSeesTheClose) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  socket_->Close();
  EXPECT_TRUE(session->WaitClientClosed());
  PumpFor(50ms);
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::Connected}));
  // The status is set without calling the callback, so a client that closes by itself has to read
  // it here.
  EXPECT_EQ(socket_->currentStatus(), NetStatus::ClientClose);
  EXPECT_FALSE(socket_->tcpClient());
  EXPECT_FALSE(socket_->IsConnected());
}

TEST_F(Socket, ReconnectingAfterACloseStartsAFreshStream) {
  auto first = ConnectAndReceive();
  ASSERT_TRUE(first);
  const Byteset half = wire::Frame(2, "never");
  first->Send(std::span(half).first(6));  // a half frame left in the decoder
  // Lets the half frame reach the decoder before the close; otherwise there would be no tail to
  // drop.
  PumpFor(50ms);
  socket_->Close();
  statuses_.clear();
  auto second = ConnectAndReceive();
  ASSERT_TRUE(second);
  EXPECT_EQ(NetSocket::sequenceId(), 1);
  second->SendFrame(2, "fresh");
  ASSERT_TRUE(WaitEvents(1));
  // With the old tail kept, the first bytes of the new stream would have completed "never"
  // instead.
  EXPECT_EQ(events_, (std::vector<std::string>{"body fresh"}));
}

TEST_F(Socket, SendsWhileDisconnectedRaiseOneSendFail) {
  socket_->SendHB();
  socket_->SendHB();
  ASSERT_TRUE(WaitStatuses(1));
  // Time for a second SendFail to show up; the two failed sends share one status and one log line.
  PumpFor(50ms);
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::SendFail}));
  EXPECT_EQ(CountLines("Socket数据发送失败:当前网络已经断开"), 1);
}

TEST_F(Socket, AnOversizeLengthClosesTheConnectionWithServerClose) {
  KovaConnection::SetMaxFrameLength(1 << 20);
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  // 0x7FFFFFFF is the largest signed 32-bit length, far above the limit of 1048576. The decoder
  // refuses it at once and does not wait for that many bytes.
  session->Send(wire::Join({wire::Frame(2, "before"), Byteset{0x7F, 0xFF, 0xFF, 0xFF, 2, 1, 2, 3}}));
  ASSERT_TRUE(WaitStatuses(2));
  EXPECT_EQ(statuses_, (std::vector<NetStatus>{NetStatus::Connected, NetStatus::ServerClose}));
  EXPECT_EQ(events_, (std::vector<std::string>{"body before"}));
  EXPECT_EQ(CountLines("Socket协议长度超出上限"), 1);
  // The client closes its side itself, although the status it reports is ServerClose.
  EXPECT_TRUE(session->WaitClientClosed());
}

TEST_F(Socket, ABadZlibBodyIsDroppedAndTheConnectionGoesOn) {
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  session->Send(wire::Join({wire::Frame(5, "garbage"), wire::Frame(2, "after")}));
  // One event is enough to wait for: "garbage" comes first in the stream, so it has been handled
  // once "after" arrives.
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(events_, (std::vector<std::string>{"body after"}));
  EXPECT_EQ(CountLines("协议解压失败"), 1);
  EXPECT_TRUE(socket_->IsConnected());
}

TEST_F(Socket, AHundredThousandFramesArriveNoneLostNorReordered) {
  std::vector<std::string> bodies;
  // Replaces the callbacks from SetUp before connecting, so that each body is read as a number.
  socket_->InitFuncs([&bodies](std::shared_ptr<ByteArray> body) { bodies.push_back(std::to_string(body->ReadInt())); },
                     StatusRecorder());
  auto session = ConnectAndReceive();
  ASSERT_TRUE(session);
  constexpr int kFrames = 100000;
  // Sends from its own thread, so that the main thread can pump deliveries while frames are still
  // being written.
  std::thread writer([&session] {
    Byteset batch;
    for (int i = 0; i < kFrames; ++i) {
      // The number in big-endian order, as ReadInt takes it: 258 is 00 00 01 02.
      const Byteset body{static_cast<std::uint8_t>(i >> 24), static_cast<std::uint8_t>(i >> 16),
                         static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
      const Byteset frame = wire::Frame(2, body);
      batch.insert(batch.end(), frame.begin(), frame.end());
      // A frame has 9 bytes, so a batch goes out at 6667 frames or 60003 bytes; the send after the
      // loop takes the rest.
      if (batch.size() > 60000) {
        session->Send(batch);
        batch.clear();
      }
    }
    session->Send(batch);
  });
  const bool all = Pump([&] { return bodies.size() >= kFrames; }, std::chrono::seconds(60));
  // Joined before the ASSERT, which may return: destroying a thread that is still joinable ends
  // the process.
  writer.join();
  ASSERT_TRUE(all) << bodies.size();
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(bodies[static_cast<std::size_t>(i)], std::to_string(i));
}

TEST_F(Socket, DeliveredPacketsFollowTheFrameRules) {
  auto body = [](std::string_view text) { return std::make_shared<platform::Bytes>(wire::Bytes(text)); };
  // No connection is made; the packets still pass through the main-thread queue, hence the wait.
  socket_->IoCompletePacket(2, body("plain"), false, 0);
  socket_->IoCompletePacket(1, std::make_shared<platform::Bytes>(wire::Zlib(wire::Bytes("zipped"))), false, 0);
  socket_->IoCompletePacket(255, body(""), false, 0);
  socket_->IoCompletePacket(3, body("bad"), false, 0);
  // One event for each of the two good bodies and two for the heartbeat, flag 255. The last packet
  // does not inflate and adds none.
  ASSERT_TRUE(WaitEvents(4));
  PumpFor(20ms);
  EXPECT_EQ(events_, (std::vector<std::string>{"body plain", "body zipped", "resume cleared", "hb 0"}));
  EXPECT_EQ(CountLines("DecodingException"), 0) << "the error is logged as its message";
}

TEST_F(Socket, EchoWritesBytesInDebugBuildsOnly) {
  for (const bool debug : {true, false}) {
    // A setting shared by the whole process, which the fixture's TearDown resets. The label
    // differs by round so that the lines can be told apart.
    SystemConfig::SetIsDebug(debug);
    NetSocket::EchoByte(Byteset{1, 2, 255}, 2, debug ? "debug" : "release");
  }
  EXPECT_EQ(CountLines("debug    1,2,"), 1);
  EXPECT_EQ(CountLines("release"), 0);
}

// A plain TEST, as these functions work on the host text alone and need no loop, scripts or
// server.
TEST(SocketAddresses, IpTypeSelectsIpv6OnlyForTheIpv6Marker) {
  struct Case {
    const char* host;
    const char* newHost;
    platform::AddressFamily family;
  };
  // The marker counts only as the exact end of the host: "&&ipv6x" is not one, and "&&ipv4" stays
  // in the name with the IPv4 family. An empty host passes through.
  const Case cases[] = {
      {"game.example&&ipv6", "game.example", platform::AddressFamily::InterNetworkV6},
      {"10.0.0.1", "10.0.0.1", platform::AddressFamily::InterNetwork},
      {"game.example&&ipv4", "game.example&&ipv4", platform::AddressFamily::InterNetwork},
      {"game.example&&ipv6x", "game.example&&ipv6x", platform::AddressFamily::InterNetwork},
      {"", "", platform::AddressFamily::InterNetwork},
  };
  for (const Case& c : cases) {
    const auto type = NetSocket::GetIpType(c.host, 80);
    EXPECT_EQ(type->newHost, c.newHost) << c.host;
    EXPECT_EQ(type->family, c.family) << c.host;
    EXPECT_EQ(NetSocket::GetIPv6Address(c.host, 80), c.newHost) << c.host;
  }
  EXPECT_EQ(NetSocket::GetIPv6("h", 1), "h&&ipv4");
}

}  // namespace
}  // namespace kova::testing
