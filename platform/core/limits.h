// The client's limits on what outside input may cost: every one is a setting with its default
// here and nowhere else. Readers call Limits() at the point of use; the host replaces a value
// with SetLimit before it loads anything (kova-client and kova-lua take `--limit NAME=VALUE`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kova::platform {

struct InputLimits {
  // Settings, configuration and bundle descriptor files: larger ones are refused unread.
  std::uint64_t settingsFileBytes = 16ull << 20;
  // The decoded pixels of one picture (width x height x 4), checked from its header.
  std::uint64_t pictureBytes = 256ull << 20;
  // The Lua state's heap: an allocation past it is Lua's "not enough memory" error.
  std::uint64_t luaHeapBytes = 4ull << 30;
};

// The limits in force; safe to read from any thread once the host has set them.
const InputLimits& Limits();
// NAME is a setting's name as the README lists it ("lua-heap-bytes"); VALUE a whole number of
// bytes, with an optional K, M or G suffix (powers of 1024). ArgumentException for an unknown
// name or a value that is no positive number.
void SetLimit(std::string_view name, std::string_view value);
// "NAME=VALUE", as the command line gives it.
void SetLimit(std::string_view assignment);
// Back to the defaults (tests).
void ResetLimits();

}  // namespace kova::platform
