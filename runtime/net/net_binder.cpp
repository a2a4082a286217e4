// The game socket for the scripts: NetStatus (its numbers and IntToEnum), the decoder
// KovaConnection (also as the singleton Instance), NetSocket with NetSocket.MsgBuffer and the
// record NetSocket.IpType that GetIpType gives (its out parameters as fields), and the TCP
// client a socket holds, as far as the scripts see it.
#include "platform/lua.h"
#include "platform/net.h"
#include "runtime/net/kova_connection.h"
#include "runtime/net/net_binders.h"
#include "runtime/net/net_socket.h"
#include "runtime/net/net_status.h"

namespace kova::runtime::net {

namespace binding = platform::lua;
using Com::KvEngine::Net::NetSocket;
using Com::Net::NetStatus;
using Module::Net::KovaSocket::KovaConnection;
using platform::Bytes;
using Read = std::span<const std::uint8_t>;

// The quoted names are what scripts use, so they must stay when a C++ member is renamed. The types
// that NetSocket takes or returns are bound before NetSocket itself.
void BindNet(lua_State* L) {
  platform::DeclareClass<NetStatus>("NetStatus");
  // The name NetStatus is bound twice on purpose: this call adds IntToEnum and the next one adds
  // the values under the same name.
  binding::Class<NetStatus>(L, "NetStatus").Static("IntToEnum", &Com::Net::IntToEnum);
  binding::Enum<NetStatus>(L, "NetStatus",
                           {{"ConnectFail", NetStatus::ConnectFail},
                            {"Connected", NetStatus::Connected},
                            {"ConnectTimeOut", NetStatus::ConnectTimeOut},
                            {"SendFail", NetStatus::SendFail},
                            {"ServerClose", NetStatus::ServerClose},
                            {"ClientClose", NetStatus::ClientClose}});
  // These are the values a script compares with the family field of NetSocket.IpType.
  binding::Enum<platform::AddressFamily>(L, "AddressFamily",
                                         {{"InterNetwork", platform::AddressFamily::InterNetwork},
                                          {"InterNetworkV6", platform::AddressFamily::InterNetworkV6}});

  platform::DeclareClass<platform::TcpClient>("TcpClient");
  // Connected has a getter alone, so scripts can read the state and close the client, while
  // connecting and sending go through NetSocket.
  binding::Class<platform::TcpClient>(L, "TcpClient")
      .Property("Connected", &platform::TcpClient::Connected)
      .Method("Close", &platform::TcpClient::Close);

  platform::DeclareClass<KovaConnection>("KovaConnection");
  // OnReceiveData is overloaded, so its address needs the cast to choose the Bytes and length
  // form; the span form serves the socket. Setting onLuaRead here changes this decoder alone.
  // NetSocket keeps its own copy for IoCompletePacket, and InitFuncs is the call that sets both.
  binding::Class<KovaConnection>(L, "KovaConnection")
      .Constructor<>()
      .StaticProperty("Instance", &KovaConnection::Instance)
      .Static("DestroyInstance", &KovaConnection::DestroyInstance)
      .Method("OnReceiveData", static_cast<void (KovaConnection::*)(const std::shared_ptr<Bytes>&, std::int32_t)>(
                                   &KovaConnection::OnReceiveData))
      .Property("onLuaRead", &KovaConnection::onLuaRead, &KovaConnection::SetonLuaRead);

  platform::DeclareClass<NetSocket::MsgBuffer>("NetSocket.MsgBuffer");
  // Send reads just buffer and size from this record: size 10 with a 64-byte buffer sends the
  // first 10 bytes. The other fields do not affect what goes out.
  binding::Class<NetSocket::MsgBuffer>(L, "NetSocket.MsgBuffer")
      .Constructor<>()
      .Constructor<std::int32_t, std::shared_ptr<Bytes>, std::int32_t, std::uint8_t, std::shared_ptr<ByteArray>>()
      .Field("alasId", &NetSocket::MsgBuffer::alasId)
      .Field("buffer", &NetSocket::MsgBuffer::buffer)
      .Field("size", &NetSocket::MsgBuffer::size)
      .Field("isZlib", &NetSocket::MsgBuffer::isZlib)
      .Field("oByte", &NetSocket::MsgBuffer::oByte);

  platform::DeclareClass<NetSocket::IpType>("NetSocket.IpType");
  // No constructor is bound, as scripts receive this record from GetIpType.
  binding::Class<NetSocket::IpType>(L, "NetSocket.IpType")
      .Field("newHost", &NetSocket::IpType::newHost)
      .Field("family", &NetSocket::IpType::family);

  platform::DeclareClass<NetSocket>("NetSocket");
  // Two Send overloads share one script name, and the casts say which C++ function each binding
  // means. connectID, connectTime and sequenceId have no setter, because Connect and the sending
  // code own those counters. A new connectTimeout applies from the next Connect, which reads it
  // when the attempt starts.
  binding::Class<NetSocket>(L, "NetSocket")
      .Constructor<>()
      .Method("InitFuncs", &NetSocket::InitFuncs)
      .Method("Connect", &NetSocket::Connect)
      .Method("IsConnected", &NetSocket::IsConnected)
      .Method("Close", &NetSocket::Close)
      .Method("StartRecive", &NetSocket::StartRecive)
      .Method("Send", static_cast<void (NetSocket::*)(const std::shared_ptr<Bytes>&)>(&NetSocket::Send))
      .Method("Send", static_cast<void (NetSocket::*)(const std::shared_ptr<NetSocket::MsgBuffer>&)>(&NetSocket::Send))
      .Method("SendHB", &NetSocket::SendHB)
      .Method("EncryptAndSend", &NetSocket::EncryptAndSend)
      .Method("SetNetstatus", &NetSocket::SetNetstatus)
      .Property("connectID", &NetSocket::connectID)
      .Property("tcpClient", &NetSocket::tcpClient, &NetSocket::SettcpClient)
      .Property("connectTimeout", &NetSocket::connectTimeout, &NetSocket::SetconnectTimeout)
      .Method("IoCompletePacket", &NetSocket::IoCompletePacket)
      .Static("GetIPv6", &NetSocket::GetIPv6)
      .Static("GetIpType", &NetSocket::GetIpType)
      .Static("GetIPv6Address", &NetSocket::GetIPv6Address)
      .Method("OpenEcho", &NetSocket::OpenEcho)
      .Static("EchoByte", &NetSocket::EchoByte)
      .Static("EchoByte1", &NetSocket::EchoByte1)
      .StaticProperty("connectTime", &NetSocket::connectTime)
      .StaticProperty("sequenceId", &NetSocket::sequenceId);
}

}  // namespace kova::runtime::net
