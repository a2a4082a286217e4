// NetStatus: the game socket's statuses, as the scripts' status callback receives them. The
// numbers are part of the scripts' protocol code and never change. ClientClose is the initial
// status and is never raised as an event.
#pragma once

#include <cstdint>

namespace kova::Com::Net {

enum class NetStatus : std::int32_t {
  ConnectFail = 0,
  Connected = 1,
  ConnectTimeOut = 2,
  SendFail = 3,
  ServerClose = 4,
  ClientClose = 5,
};

// The status of that number; a number outside 0 to 5 comes back as it is (an unnamed status),
// as an integer cast would give it.
NetStatus IntToEnum(std::int32_t value);

}  // namespace kova::Com::Net
