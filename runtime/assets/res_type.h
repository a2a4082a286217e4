// The vocabulary of asset requests: the bundle's type (which chooses its release delay, and
// BATCH, which is never released), how its file loads, and the queue levels (smaller first).
#pragma once

#include <cstdint>
#include <string_view>

namespace kova {

enum class ResType : std::int32_t {
  DEFAULT = 0,
  UI = 1,
  MAP = 2,
  TEXTURE = 3,
  AUDIO = 4,
  EFFECT = 5,
  RIG2D = 6,    // 2D skeletal animations
  MODEL2D = 7,  // 2D layered character models
  BATCH = 8,    // first-package and preloaded bundles, never released
};

// The member name ("UI"), as the cache's trace lines print it.
std::string_view ResTypeName(ResType type);

// Async loads the file on the bundle worker; Sync and Definitive both load it inside the call.
enum class LoadType : std::int32_t { Async = 0, Sync = 1, Definitive = 2 };

struct Priority {
  static constexpr std::int32_t FIRST = 0;
  static constexpr std::int32_t CONFIG = 30;
  static constexpr std::int32_t UI = 80;
  static constexpr std::int32_t DEFAULT = 100;
};

}  // namespace kova
