/*
 * Spells a level set by walking a bit table from low to high, so 12 gives "Warning, Error".
 */
#include "foundation/log_level.h"

#include <array>
#include <utility>

namespace kova {
namespace {

constexpr std::array<std::pair<std::int32_t, const char*>, 12> kNames{{
    {1, "All"}, {2, "Info"}, {4, "Warning"}, {8, "Error"}, {16, "Except"}, {32, "Lua"}, {64, "LuaError"},
    {128, "LuaFight"}, {256, "UserDev1"}, {512, "UserDev2"}, {1024, "UserDev3"}, {2048, "UserDev4"},
}};
// The sum of the bits in kNames, so the two change together: 4096 is outside it and prints as
// "4096".
constexpr std::int32_t kNamedBits = 4095;

}  // namespace

std::string LogLevelName(LogLevel level) {
  const auto value = static_cast<std::int32_t>(level);
  if (value == 0) return "None";
  if ((value & ~kNamedBits) != 0) return std::to_string(value);
  std::string name;
  for (const auto& [bit, text] : kNames) {
    if ((value & bit) == 0) continue;
    if (!name.empty()) name += ", ";
    name += text;
  }
  return name;
}

}  // namespace kova
