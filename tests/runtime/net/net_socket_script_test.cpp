// The game socket as the scripts drive it: a real Lua state creates the socket, connects to the
// test server, receives in its callbacks and sends scrambled bodies.
#include <gtest/gtest.h>

#include "tests/runtime/net/net_fixture.h"

namespace kova::testing {
namespace {

class ScriptSocket : public NetFixture {
 protected:
  // Pumps until the Lua expression is true.
  bool PumpUntil(const std::string& expression) {
    // Eval gives the value as text, so the expression must yield a boolean; a number or a table
    // would pump until the limit.
    return Pump([&] { return Eval(expression) == "true"; });
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it outlives the script's
  // socket.
  GameServer server_;
};

TEST_F(ScriptSocket, AScriptConnectsReceivesAndSendsScrambledBodies) {
  // The script starts receiving in its own Connected callback. The port is spliced between two raw
  // strings, the second of which begins with the parenthesis that closes the Lua call.
  Run(R"(
    statuses, bodies = {}, {}
    sock = NetSocket.New()
    sock:InitFuncs(function(ba) bodies[#bodies + 1] = ba:ReadUtfBytes(ba.Length) end,
                   function(status)
                     statuses[#statuses + 1] = status
                     if status == NetStatus.Connected then sock:StartRecive() end
                   end)
    sock:Connect("127.0.0.1", )" + std::to_string(server_.Port()) + R"()
  )");
  ASSERT_TRUE(PumpUntil("#statuses == 1"));
  EXPECT_EQ(Eval("statuses[1] == NetStatus.Connected and sock:IsConnected()"), "true");
  EXPECT_EQ(Eval("sock.connectID == NetSocket.connectTime"), "true");
  auto session = server_.WaitForClient();
  ASSERT_TRUE(session);

  session->Send(wire::Join({wire::Frame(2, "plain"), wire::CompressedFrame(1, wire::Bytes("inflated")),
                            wire::Heartbeat(77)}));
  ASSERT_TRUE(PumpUntil("#bodies == 2"));
  EXPECT_EQ(Eval("bodies[1] .. '|' .. bodies[2]"), "plain|inflated");
  // The heartbeat arrives through Net.recieveHB and not the socket's read callback, so it needs a
  // wait of its own.
  ASSERT_TRUE(Pump([&] { return events_.size() >= 2; }));
  EXPECT_EQ(events_, (std::vector<std::string>{"resume cleared", "hb 77"}));

  Run(R"(
    local ba = ByteArray.New()
    ba:WriteUtfBytes("from the script")
    sock:EncryptAndSend(3, ba, true)
    sock:SendHB()
  )");
  const auto frame = session->NextScrambledFrame(kRules);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->flag, 3);
  EXPECT_EQ(frame->sequence, 1);
  EXPECT_EQ(std::string(frame->body.begin(), frame->body.end()), "from the script");
  EXPECT_EQ(session->NextFrame()->wireBytes, (Byteset{0, 0, 0, 1, 0xFF}));
  // The scrambled send took number 1 and the heartbeat took none, so 2 is next.
  EXPECT_EQ(Eval("NetSocket.sequenceId"), "2");

  Run("sock:Close()");
  EXPECT_TRUE(session->WaitClientClosed());
  EXPECT_EQ(Eval("sock.tcpClient == nil and not sock:IsConnected()"), "true");
}

TEST_F(ScriptSocket, TheScriptsReachTheDecoderTheRecordsAndTheAddressFunctions) {
  // The raw string leaves the escapes to Lua. The chunk has nine bytes, of which the first seven
  // are one frame: length 3, flag 2 and "hi".
  Run(R"(
    got = {}
    KovaConnection.Instance.onLuaRead = function(ba) got[#got + 1] = ba:ReadUtfBytes(ba.Length) end
    local chunk = Bytes.FromString("\0\0\0\3\2hi\0\0")
    KovaConnection.Instance:OnReceiveData(chunk, 7)
    message = NetSocket.MsgBuffer.New(1, Bytes.FromString("abc"), 2, 0, nil)
    ipType = NetSocket.GetIpType("game.example&&ipv6", 8080)
  )");
  ASSERT_TRUE(PumpUntil("#got == 1"));
  EXPECT_EQ(Eval("got[1]"), "hi");
  // The size is a value of its own, here 2 for a buffer of three bytes.
  EXPECT_EQ(Eval("message.alasId .. message.buffer:ToString() .. message.size"), "1abc2");
  // 23 is the number of AddressFamily.InterNetworkV6; the marker is cut off the host.
  EXPECT_EQ(Eval("ipType.newHost .. ' ' .. ipType.family"), "game.example 23");
  EXPECT_EQ(Eval("NetSocket.GetIPv6('h', 1)"), "h&&ipv4");
  EXPECT_EQ(Eval("NetStatus.IntToEnum(4) == NetStatus.ServerClose and NetStatus.ClientClose == 5"), "true");
  // The shared instance holds a function of this test's Lua state, so it is destroyed while that
  // state still runs.
  Run("KovaConnection.DestroyInstance()");
}

TEST_F(ScriptSocket, AFailedConnectReachesTheScriptsStatusCallback) {
  // No read callback is given, as a connection that fails delivers no bodies.
  Run(R"(
    statuses = {}
    sock = NetSocket.New()
    sock.connectTimeout = 2000
    sock:InitFuncs(nil, function(status) statuses[#statuses + 1] = status end)
    sock:Connect("127.0.0.1", )" + std::to_string(RefusingPort()) + R"()
  )");
  // The refusal comes back as a status in the callback, not as a Lua error from Connect.
  ASSERT_TRUE(PumpUntil("#statuses == 1"));
  EXPECT_EQ(Eval("statuses[1] == NetStatus.ConnectFail and sock.connectTimeout == 2000"), "true");
}

}  // namespace
}  // namespace kova::testing
