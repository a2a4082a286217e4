// MemoryDispose: the release check, every 4 seconds on the frame loop once opened: it chooses
// every releasable handle first, then destroys them (a predicted reload keeps one longer); and
// the full unload of a script reload, which destroys every handle that is not BATCH. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/assets/asset_vo.h"

namespace kova {

class MemoryDispose {
 public:
  static constexpr std::int32_t CHECK_INTERVAL = 4;  // seconds

  static void Open(bool open);
  static void Loop();
  static void LoopCheckNormal();
  static void DisposeAllAB();
  static void Dispose();

 private:
  static inline std::optional<std::vector<AssetVOPtr>> waitList;
};

}  // namespace kova
