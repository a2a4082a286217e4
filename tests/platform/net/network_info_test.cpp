/*
 * Checks host name lookup and the list of network interfaces against the loopback, which needs no
 * outside network.
 */
#include "platform/net/network_info.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

TEST(NetworkInfo, LocalhostResolvesToTheLoopbackAddressAndAnEmptyNameToNothing) {
  const auto addresses = ResolveHostAddresses("localhost");
  // Searched for and not compared whole, because localhost may also resolve to ::1.
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
  EXPECT_EQ(ResolveHostAddresses("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
  EXPECT_THROW(ResolveHostAddresses(""), IOException);
  EXPECT_FALSE(LocalHostName().empty());
}

TEST(NetworkInfo, TheLoopbackInterfaceIsListedAndMarked) {
  const auto interfaces = NetworkInterfaces();
  const auto loopback = std::find_if(interfaces.begin(), interfaces.end(), [](const NetworkInterface& i) { return i.loopback; });
  ASSERT_NE(loopback, interfaces.end());
  // An Ethernet address has 6 bytes and an EUI-64 has 8; an empty address passes too.
  for (const NetworkInterface& i : interfaces) EXPECT_LE(i.hardwareAddress.size(), 8u) << i.name;
}

}  // namespace
}  // namespace kova::platform
