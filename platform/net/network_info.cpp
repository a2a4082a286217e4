/*
 * Asks the system for the host name, a host's addresses and the network interfaces, and copies the
 * answers into standard containers. Lists allocated by the C library are held by a unique_ptr, so
 * they are freed on return and on a throw alike. A failed system call becomes an IOException.
 */
#include "platform/net/network_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform {

std::string LocalHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name) != 0) {
    throw IOException(fmt::format("The host name cannot be read: {}", std::strerror(errno)));
  }
  // A name cut to fit may come back without its terminator.
  name[HOST_NAME_MAX] = '\0';
  return name;
}

std::vector<std::string> ResolveHostAddresses(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  // Takes ownership before the status test so that the throw below cannot leak; a null list is
  // simply not freed.
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, &::freeaddrinfo);
  if (status != 0) throw IOException(fmt::format("The host name \"{}\" does not resolve: {}", host, ::gai_strerror(status)));
  std::vector<std::string> addresses;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = nullptr;
    if (entry->ai_family == AF_INET) address = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
    if (entry->ai_family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
    // Entries of other families, or ones that cannot be written as text, are skipped rather than
    // failing the whole lookup.
    if (address == nullptr || ::inet_ntop(entry->ai_family, address, text, sizeof text) == nullptr) continue;
    // Keeps the resolver's order, with a repeated address staying at its first place.
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
  }
  if (addresses.empty()) throw IOException(fmt::format("The host name \"{}\" resolves to no address", host));
  return addresses;
}

std::vector<NetworkInterface> NetworkInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    throw IOException(fmt::format("The network interfaces cannot be listed: {}", std::strerror(errno)));
  }
  const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(list, &::freeifaddrs);
  std::vector<NetworkInterface> interfaces;
  // The system lists an interface once per address, so entries are merged by name. The reference
  // is good only until the next new interface, which may move the vector's storage.
  const auto named = [&interfaces](const char* name) -> NetworkInterface& {
    for (NetworkInterface& known : interfaces) {
      if (known.name == name) return known;
    }
    return interfaces.emplace_back(NetworkInterface{name, {}, false});
  };
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr) continue;
    NetworkInterface& interface = named(entry->ifa_name);
    interface.loopback = interface.loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
    if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
      // The reported length can exceed the address field, which holds 8 bytes: 6 copies 6, while
      // 20 copies just 8.
      const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
      interface.hardwareAddress.assign(link->sll_addr, link->sll_addr + length);
    }
  }
  return interfaces;
}

}  // namespace kova::platform
