/*
 * Computes the mean and standard deviation of the stored load intervals and caches both until the
 * next load marks them dirty.
 */
#include "runtime/assets/asset_record_vo.h"

#include <algorithm>
#include <cmath>

namespace kova {

namespace {
// Clamped to 1 to 3: a new record divides by 1 instead of 0, and the ring holds three entries.
int Samples(std::int32_t loadCount) { return std::max(1, std::min(loadCount, 3)); }
}  // namespace

float AssetRecordVO::CalculateStandardDev() {
  if (!isDirty) return loadStandardDev;
  loadAverageTime = CalcuateAverage();
  // The variance reads loadAverageTime, so the mean must be stored first.
  loadStandardDev = std::sqrt(CalcuateVariance());
  isDirty = false;
  return loadStandardDev;
}

float AssetRecordVO::CalcuateAverage() {
  const int n = Samples(loadCount);
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += loadTimes[static_cast<std::size_t>(i)];
  return sum / static_cast<float>(n);
}

float AssetRecordVO::CalcuateVariance() {
  const int n = Samples(loadCount);
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    const float d = loadTimes[static_cast<std::size_t>(i)] - loadAverageTime;
    sum += d * d;
  }
  return sum / static_cast<float>(n);
}

}  // namespace kova
