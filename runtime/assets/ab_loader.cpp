/*
 * Turns a bundle name into a local path, loads the file and enters the bundle in the resource
 * pool, then answers through one of two callbacks. Load checks the name first and picks the
 * blocking or the routine path, and both finish in Bind. The routine notes the script version
 * before it waits and compares it afterwards, so callbacks from replaced scripts are not run.
 */
#include "runtime/assets/ab_loader.h"

#include "foundation/coroutine_util.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/bundles/asset_bundle.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/res_pool.h"
#include "runtime/entry/game_seams.h"

namespace kova {

namespace {

// Without a hook the version is 0 before and after the wait, so the load counts as current.
std::int32_t LuaVersion() { return GameSeams::luaVersion ? GameSeams::luaVersion() : 0; }

// Scripts and manifests name bundles; a name that climbs out of the bundle folders is refused.
bool Refused(const LoadDataVOPtr& vo, const ILoader::LoadError& loadError) {
  if (LoaderUtil::IsSafeBundleName(vo->abName)) return false;
  GLog::Error("资源名非法，拒绝加载：" + vo->abName, true);
  loadError(vo);
  return true;
}

}  // namespace

void ABLoader::Load(const LoadDataVOPtr& vo, const Complete& complete, const LoadError& loadError) {
  if (Refused(vo, loadError)) return;
  if (vo->loadType == LoadType::Async) {
    CoroutineUtil::DoCoroutine(AsyncLoad(vo, complete, loadError));
  } else {
    SyncLoad(vo, complete, loadError);
  }
}

void ABLoader::SyncLoad(const LoadDataVOPtr& vo, const Complete& complete, const LoadError& loadError) {
  const std::string path = LoaderUtil::GetLocalFullPath(vo->abName);
  platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile(path);
  if (bundle == nullptr) {
    GLog::Warning("ab加载失败：" + path);
    loadError(vo);
    return;
  }
  if (SystemConfig::IsDebug()) GLog::Info("同步加载ab:" + vo->abName);
  complete(vo, Bind(vo, bundle));
}

// Parameters are taken by value because the routine goes on after Load has returned and its
// references may be gone.
platform::Routine ABLoader::AsyncLoad(LoadDataVOPtr vo, Complete complete, LoadError loadError) {
  const std::string path = LoaderUtil::GetLocalFullPath(vo->abName);
  vo->version = LuaVersion();
  const auto request = platform::AssetBundle::LoadFromFileAsync(path);
  co_await request;
  platform::AssetBundle* bundle = request->assetBundle();
  const bool current = vo->version == LuaVersion();
  if (bundle == nullptr) {
    GLog::Warning("ab加载失败：" + path);
    if (current) loadError(vo);
    co_return;
  }
  if (SystemConfig::IsDebug()) GLog::Info("异步加载ab：" + vo->abName);
  // Bound before the version test, so the pool holds the loaded bundle even when no callback
  // follows.
  AssetVOPtr handle = Bind(vo, bundle);
  if (!current) {
    GLog::Warning("ab加载版本不同，忽略回调：" + path);
    co_return;
  }
  complete(vo, handle);
}

AssetVOPtr ABLoader::Bind(const LoadDataVOPtr& vo, platform::AssetBundle* bundle) {
  AssetVOPtr handle = ResPool::GetAssetVOAutoCreate(vo->abName);
  handle->beDepend = vo->beDepend;
  handle->SetresType(vo->resType);
  handle->BindBundle(bundle);
  AssetRecordManager::RecordCreateTime(*handle, static_cast<float>(platform::Time::time()));
  return handle;
}

}  // namespace kova
