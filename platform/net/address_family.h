// The address-family numbers of the platform's socket layer, as the scripts and the socket's
// address functions exchange them.
#pragma once

#include <cstdint>

namespace kova::platform {

enum class AddressFamily : std::int32_t { InterNetwork = 2, InterNetworkV6 = 23 };

}  // namespace kova::platform
