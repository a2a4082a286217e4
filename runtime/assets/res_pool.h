// ResPool: the asset cache, bundle names to handles, with the recycled handles, the instances
// made from handles and the lock counts of loading chains (a locked name is never released).
// After Destroy (teardown) the cache is empty and stays usable, so late calls find nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bundles/asset_bundle.h"
#include "platform/engine.h"
#include "runtime/assets/asset_vo.h"

namespace kova {

class ResPool {
 public:
  // Bundle names hashed as views, so a lookup by a name at hand makes no new text.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using AssetTable = std::unordered_map<std::string, AssetVOPtr, NameHash, std::equal_to<>>;

  // The handle of LoaderUtil::GetABName(abName), or null.
  static AssetVOPtr GetAssetVO(std::string_view abName);
  static bool HasAsset(std::string_view abName);
  // The cached handle, or a recycled or new one named abName and entered under it.
  static AssetVOPtr GetAssetVOAutoCreate(const std::string& abName);
  static AssetVOPtr GetAssetVOFromPool(const std::string& abName);
  static AssetVOPtr GetAssetVOByIndex(std::int32_t index);

  static void LockAsset(const std::string& abName);
  static void UnlockAsset(const std::string& abName);
  static bool IsAssetLock(const std::string& abName);

  static void RemoveAsset(AssetVO& vo);
  static void RemoveAssetProtect(std::int32_t index);
  static void SetObjAsset(platform::Object* obj, const AssetVOPtr& vo);
  // Destroys an instance; one made by GetInstance gives its reference back.
  static void ReleaseObj(platform::Object* obj);
  static std::int32_t GetPoolCount();
  // The instances made from handles, with their handles, in the order they were made (a
  // destroyed instance gives null until its entry goes).
  static std::vector<std::pair<platform::Object*, AssetVOPtr>> Instances();
  // A bundle loaded before the pipeline (the first-package font): a BATCH handle, assets loaded.
  static void AddAssetVOForFirst(const std::string& url, platform::AssetBundle* bundle);

  // Empties every table and the prediction's records.
  static void Destroy();

  // The cache in its order (the release check walks it).
  static const AssetTable& assetPool() { return _assetPool; }
  static const std::unordered_map<std::int32_t, AssetVOPtr>& assetIndexDic() { return _assetIndexDic; }
  static std::int32_t aseetIndex() { return _aseetIndex; }
  // Emptied by the full unload.
  static void ClearObjectsAndLocks();

 private:
  static inline std::int32_t _aseetIndex = 0;
  static inline AssetTable _assetPool;
  static inline std::unordered_map<std::int32_t, AssetVOPtr> _assetIndexDic;
  static inline std::vector<AssetVOPtr> _voPool;
  struct Instance {
    platform::Ref<platform::Object> object;
    AssetVOPtr vo;
  };
  static inline std::unordered_map<int, Instance> _objToAssetdic;  // by instance id
  static inline std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> _assetLock;
};

}  // namespace kova
