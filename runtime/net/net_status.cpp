/*
 * Casts a raw number to a socket status without checking its range.
 */
#include "runtime/net/net_status.h"

namespace kova::Com::Net {

NetStatus IntToEnum(std::int32_t value) { return static_cast<NetStatus>(value); }

}  // namespace kova::Com::Net
