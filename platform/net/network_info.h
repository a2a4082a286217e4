// The device's own network identity: its host name, name resolution to address texts, and the
// hardware addresses of its network interfaces. Any thread; nothing is cached, each call asks
// the system afresh. Failures raise IOException.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kova::platform {

struct NetworkInterface {
  std::string name;
  std::vector<std::uint8_t> hardwareAddress;  // empty when the interface has none
  bool loopback = false;
};

std::string LocalHostName();
// The addresses of `host` in the resolver's order, each once, IPv4 as "a.b.c.d" and IPv6 in
// its short form. IOException when the name does not resolve or resolves to no address.
std::vector<std::string> ResolveHostAddresses(const std::string& host);
// The interfaces in the system's order.
std::vector<NetworkInterface> NetworkInterfaces();

}  // namespace kova::platform
