// AssetRecordManager: the load and unload prediction. While switched on (off at start), it
// records each bundle load and answers the cache's two questions: when a handle's count falls
// to 0 (Unload: below 0 means release at the next check) and when the release check finds it
// releasable (Load: above 0 means keep it that many more seconds); 0 means no prediction.
// Every name is lower-cased first. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "runtime/assets/asset_record_vo.h"

namespace kova {

class AssetVO;

class AssetRecordManager {
 public:
  using PREDICT_TYPE = PredictType;

  static inline bool openPredict = false;
  static inline std::unordered_map<std::string, AssetRecordVO> allAssets;
  static inline std::int32_t predictTotal = 0;
  static inline std::int32_t predictSuccess = 0;
  static inline std::int32_t PREDICT_MIN_LOAD_COUNT = 3;
  static inline std::int32_t LOAD_STANDARD_DEV = 10;   // seconds
  static inline std::int32_t PREDICT_MAX_LIFETIME = 30;  // seconds

  static void RecordCreateTime(const AssetVO& assetVo, float time);
  static void RecordDestroyTime(const std::string& url, float time);
  static float PredictStart(const std::string& url, PredictType type);
  static void PredictEnd(const std::string& url, PredictType type);
  static void Record(AssetRecordVO& vo, float time);
  static bool isPredicting(const std::string& url);
  static void Clear();

  // Script-facing accessors of the fields above.
  static bool GetopenPredict() { return openPredict; }
  static void SetopenPredict(bool value) { openPredict = value; }

 private:
  static AssetRecordVO* Find(const std::string& lowerName);
  static float Now();
};

}  // namespace kova
