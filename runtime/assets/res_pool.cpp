/*
 * Keeps the tables that tie bundle names, indexes and live instances to their handles. A handle is
 * created or recycled on demand, entered by name and index, and goes to the recycle list when
 * RemoveAsset takes it out. SetObjAsset ties an instance to its handle, and ReleaseObj later
 * returns that reference. Lock counts are kept by name, apart from the handles, so a name can be
 * locked before it has one.
 */
#include "runtime/assets/res_pool.h"

#include <algorithm>

#include "foundation/glog.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/loader_util.h"
#include "runtime/entry/game_seams.h"

namespace kova {

AssetVOPtr ResPool::GetAssetVO(std::string_view abName) {
  auto found = LoaderUtil::IsABName(abName) ? _assetPool.find(abName) : _assetPool.find(LoaderUtil::GetABName(abName));
  return found == _assetPool.end() ? nullptr : found->second;
}

bool ResPool::HasAsset(std::string_view abName) { return GetAssetVO(abName) != nullptr; }

AssetVOPtr ResPool::GetAssetVOAutoCreate(const std::string& abName) {
  if (AssetVOPtr cached = GetAssetVO(abName)) return cached;
  AssetVOPtr vo = GetAssetVOFromPool(abName);
  vo->Seturl(abName);
  // The key is the name as given, while lookups may convert theirs, so callers pass a bundle name,
  // as AddAssetVOForFirst does.
  _assetPool[abName] = vo;
  return vo;
}

AssetVOPtr ResPool::GetAssetVOFromPool(const std::string& abName) {
  AssetVOPtr vo;
  if (_voPool.empty()) {
    vo = std::make_shared<AssetVO>();
  } else {
    vo = std::move(_voPool.back());
    _voPool.pop_back();
  }
  vo->Seturl(abName);
  // A recycled handle gets a new index too, so an index kept from its earlier use finds nothing
  // instead of the wrong bundle.
  vo->index = ++_aseetIndex;
  _assetIndexDic[vo->index] = vo;
  return vo;
}

AssetVOPtr ResPool::GetAssetVOByIndex(std::int32_t index) {
  auto found = _assetIndexDic.find(index);
  return found == _assetIndexDic.end() ? nullptr : found->second;
}

void ResPool::LockAsset(const std::string& abName) { ++_assetLock[abName]; }

// Locks nest: after two locks, one unlock leaves 1 and the name stays locked. An unlock at 0 is
// logged and the count put back to 0; a name never locked is ignored.
void ResPool::UnlockAsset(const std::string& abName) {
  auto found = _assetLock.find(abName);
  if (found == _assetLock.end()) return;
  if (--found->second < 0) {
    found->second = 0;
    GLog::Error("[资源解锁异常]" + abName + "  =" + std::to_string(found->second), true);
  }
}

bool ResPool::IsAssetLock(const std::string& abName) {
  auto found = _assetLock.find(abName);
  return found != _assetLock.end() && found->second > 0;
}

void ResPool::RemoveAsset(AssetVO& vo) {
  // This reference keeps the handle alive while the tables let go of it. The name entry is erased
  // only if it still holds this handle, so a newer one under the same name stays.
  AssetVOPtr kept = vo.shared_from_this();
  if (auto found = _assetPool.find(vo.url()); found != _assetPool.end() && found->second == kept) _assetPool.erase(found);
  _assetIndexDic.erase(vo.index);
  _voPool.push_back(std::move(kept));
}

void ResPool::RemoveAssetProtect(std::int32_t index) {
  if (AssetVOPtr vo = GetAssetVOByIndex(index)) vo->RemoveProtect();
}

void ResPool::SetObjAsset(platform::Object* obj, const AssetVOPtr& vo) {
  if (obj == nullptr) return;
  _objToAssetdic[obj->GetInstanceID()] = Instance{obj, vo};
}

void ResPool::ReleaseObj(platform::Object* obj) {
  if (obj == nullptr || !obj->IsAlive()) return;
  try {
    if (GameSeams::disposeObject) GameSeams::disposeObject(obj);
    // The id is read before the object is destroyed, since it is the key to the instance entry.
    const int id = obj->GetInstanceID();
    platform::Object::Destroy(obj);
    if (auto found = _objToAssetdic.find(id); found != _objToAssetdic.end()) {
      // The handle is copied out because erasing the entry would drop it before SubRef.
      AssetVOPtr vo = found->second.vo;
      _objToAssetdic.erase(found);
      if (vo) vo->SubRef();
    }
  } catch (const std::exception& e) {
    GLog::Error(std::string("---->ReleaseObj:") + e.what(), true);
  }
}

std::int32_t ResPool::GetPoolCount() { return static_cast<std::int32_t>(_objToAssetdic.size()); }

void ResPool::AddAssetVOForFirst(const std::string& url, platform::AssetBundle* bundle) {
  AssetVOPtr vo = GetAssetVOAutoCreate(LoaderUtil::GetABName(url));
  vo->beDepend = true;
  vo->SetresType(ResType::BATCH);
  vo->BindBundle(bundle);
  vo->InitAssets();
}

std::vector<std::pair<platform::Object*, AssetVOPtr>> ResPool::Instances() {
  std::vector<std::pair<int, std::pair<platform::Object*, AssetVOPtr>>> byId;
  byId.reserve(_objToAssetdic.size());
  for (const auto& [id, instance] : _objToAssetdic) byId.push_back({id, {instance.object.Get(), instance.vo}});
  std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<platform::Object*, AssetVOPtr>> instances;
  instances.reserve(byId.size());
  for (auto& entry : byId) instances.push_back(std::move(entry.second));
  return instances;
}

void ResPool::ClearObjectsAndLocks() {
  _objToAssetdic.clear();
  _assetLock.clear();
}

// The index counter is not reset, so an index from before the teardown never matches a later
// handle.
void ResPool::Destroy() {
  _assetPool.clear();
  _assetIndexDic.clear();
  _voPool.clear();
  ClearObjectsAndLocks();
  AssetRecordManager::Clear();
}

}  // namespace kova
