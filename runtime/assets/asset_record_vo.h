// AssetRecordVO: how often one bundle has been loaded: a ring of the last three intervals
// between loads, their mean and deviation (computed again only when a load was recorded), and
// the prediction pending on it. Plain data; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/assets/res_type.h"

namespace kova {

enum class PredictType : std::int32_t { None = 0, Load = 1, Unload = 2 };

class AssetRecordVO {
 public:
  std::string url;  // lower-case bundle name
  ResType type = ResType::DEFAULT;
  std::int32_t loadCount = 0;
  PredictType predictType = PredictType::None;
  std::array<float, 3> loadTimes{};  // seconds; entry loadCount % 3 is written next
  float loadAverageTime = 0;
  float loadStandardDev = 0;
  float loadLastTime = 0;  // engine clock of the last load; 0 in a new record
  float predictTime = 0;
  bool isDirty = true;

  float CalculateStandardDev();
  float CalcuateAverage();
  float CalcuateVariance();
};

}  // namespace kova
