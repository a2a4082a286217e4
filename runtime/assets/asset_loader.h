// AssetLoader: the request entries the game and the scripts use (first-screen, UI, textures,
// any type, batches), the UI toolkit's two loader hooks, and the release delay per type.
// A batch of zero paths completes at once; a batch entry that fails counts as finished. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/assets/load_data_vo.h"
#include "runtime/assets/res_type.h"
#include "uikit/agent/item_vo.h"

namespace kova {

class AssetLoader {
 public:
  static constexpr std::int32_t RELEASE_TIME = 4;  // seconds

  // Synchronous, BATCH (never released), level 0.
  static void LoadFist(const std::string& url, AssetCallback callback);
  static void LoadUIPrefab(const std::string& url, AssetCallback callBack, std::int32_t priority);
  static void LoadUITexture(const std::string& url, AssetCallback callBack, std::int32_t priority);
  static void LoadNormal(const std::string& url, ResType resType, AssetCallback callback, std::int32_t priority,
                         std::function<void()> onError);
  // Every path as BATCH, asynchronously; progress(done, total) after each, complete() after the
  // last (at once for an empty list).
  static void DoBatchLoad(const std::vector<std::string>& urls, std::function<void()> complete,
                          std::function<void(std::int32_t, std::int32_t)> progress, bool withDepends);
  // The toolkit's hooks: the handle's references are taken by the ItemVo's getObject and
  // getInstance and given back by onRelease; a handle recycled meanwhile answers nothing.
  static void KovaUILoaderPrefab(const std::string& url, ItemVoCallback callBack);
  static void KovaUILoaderUITexture(const std::string& resName, ItemVoCallback callBack);

  static void ChangeLoadType(std::int32_t type);
  static void SetAssetReleaseTime(ResType resType, std::int32_t time);
  static std::int32_t GetAssetReleaseTime(ResType resType);

  static LoadType loadType() { return _loadType; }
  static void SetloadType(LoadType type) { _loadType = type; }

  static void Reset();  // tests

 private:
  static ItemVoPtr MakeItem(const AssetVOPtr& vo);
  // The load callback that hands `callBack` an ItemVo over the handle.
  static AssetCallback Deliver(ItemVoCallback callBack);

  static inline LoadType _loadType = LoadType::Sync;  // nothing in the client reads it
  static inline std::unordered_map<ResType, std::int32_t> _releaseTimeDic;
};

}  // namespace kova
