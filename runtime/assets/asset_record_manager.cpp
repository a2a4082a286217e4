/*
 * Learns how regularly each bundle is loaded and uses that rhythm to release it early or keep it
 * longer. RecordCreateTime feeds the intervals, PredictStart marks a prediction on the record and
 * PredictEnd settles it and counts the successes. A record carries at most one pending prediction,
 * and no new one starts until that is settled.
 */
#include "runtime/assets/asset_record_manager.h"

#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"

namespace kova {

float AssetRecordManager::Now() { return static_cast<float>(platform::Time::time()); }

AssetRecordVO* AssetRecordManager::Find(const std::string& lowerName) {
  auto found = allAssets.find(lowerName);
  return found == allAssets.end() ? nullptr : &found->second;
}

void AssetRecordManager::RecordCreateTime(const AssetVO& assetVo, float time) {
  if (!openPredict || assetVo.resType() == ResType::BATCH) return;
  const std::string name = platform::AsciiLower(assetVo.url());
  auto [entry, made] = allAssets.try_emplace(name);
  if (made) {
    entry->second.url = name;
    entry->second.type = assetVo.resType();
  }
  PredictEnd(name, PredictType::Unload);
  Record(entry->second, time);
}

void AssetRecordManager::RecordDestroyTime(const std::string& url, float) {
  if (!openPredict) return;
  const std::string name = platform::AsciiLower(url);
  // A pending Unload prediction survives the destruction, because PredictEnd ignores a type that
  // does not match; the next load settles it.
  if (Find(name) != nullptr) PredictEnd(name, PredictType::Load);
}

void AssetRecordManager::Record(AssetRecordVO& vo, float time) {
  // A new record measures its first interval from clock 0. Loads at 100, 110 and 120 store 100, 10
  // and 10, which deviate by about 42 and give no prediction; a fourth load at 130 overwrites the
  // 100 and leaves a steady 10.
  vo.loadTimes[static_cast<std::size_t>(vo.loadCount % 3)] = time - vo.loadLastTime;
  vo.loadLastTime = time;
  vo.loadCount += 1;
  vo.isDirty = true;
}

float AssetRecordManager::PredictStart(const std::string& url, PredictType type) {
  if (!openPredict) return 0;
  const std::string name = platform::AsciiLower(url);
  AssetRecordVO* record = Find(name);
  if (record == nullptr) return 0;
  if (record->predictType != PredictType::None) {
    if (SystemConfig::IsDebug()) GLog::Info("【资源预言重复】" + name);
    return 0;
  }
  if (record->loadCount < PREDICT_MIN_LOAD_COUNT) return 0;
  // This call also refreshes loadAverageTime, so it must come before the margin is computed.
  if (record->CalculateStandardDev() > static_cast<float>(LOAD_STANDARD_DEV)) return 0;
  const float margin = record->loadAverageTime - static_cast<float>(AssetLoader::GetAssetReleaseTime(record->type));
  if (margin <= 0) return 0;
  // With a delay of 4 and a limit of 30, an average of 50 leaves 46 and predicts Unload, returning
  // -50; an average of 20 leaves 16 and predicts Load, returning 30.
  const bool longRhythm = margin >= static_cast<float>(PREDICT_MAX_LIFETIME);
  const PredictType predicted = longRhythm ? PredictType::Unload : PredictType::Load;
  // A mismatch leaves the record unmarked, so the other question can still be asked later.
  if (type != predicted) return 0;
  predictTotal += 1;
  record->predictType = predicted;
  record->predictTime = Now();
  return longRhythm ? -record->loadAverageTime : static_cast<float>(PREDICT_MAX_LIFETIME);
}

void AssetRecordManager::PredictEnd(const std::string& url, PredictType type) {
  if (!openPredict) return;
  const std::string name = platform::AsciiLower(url);
  AssetRecordVO* record = Find(name);
  if (record == nullptr || record->predictType == PredictType::None || record->predictType != type) return;
  const float now = Now();
  const float elapsed = now - record->predictTime;
  std::string text;
  if (type == PredictType::Load) {
    if (elapsed <= record->loadAverageTime) {
      predictSuccess += 1;
      // The bundle was still cached, so no real load will be recorded; the reuse is entered as one
      // to keep the rhythm going.
      Record(*record, now);
      text = "<color=#00FF00FF>【资源预言加载成功】</color>";
    } else {
      text = "<color=#FF0000FF>【资源预言加载失败】</color>";
    }
  } else if (elapsed > static_cast<float>(AssetLoader::GetAssetReleaseTime(record->type))) {
    // The bundle was not needed within its normal delay, so releasing it early cost nothing. With
    // a delay of 4, a need after 6 seconds is a success and one after 3 a failure.
    predictSuccess += 1;
    text = "<color=#00FF00FF>【资源预言卸载成功】</color>";
  } else {
    text = "<color=#FF0000FF>【资源预言卸载失败】</color>";
  }
  if (SystemConfig::IsDebug()) GLog::Info(text + name);
  record->predictType = PredictType::None;
}

bool AssetRecordManager::isPredicting(const std::string& url) {
  if (!openPredict) return false;
  const AssetRecordVO* record = Find(platform::AsciiLower(url));
  return record != nullptr && record->predictType != PredictType::None;
}

void AssetRecordManager::Clear() {
  allAssets.clear();
  predictTotal = 0;
  predictSuccess = 0;
}

}  // namespace kova
