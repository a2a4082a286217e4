/*
 * Carries a bundle handle from naming to recycling. Seturl gives it a dependency list, BindBundle
 * attaches the bundle, and the first draw loads the assets and takes a reference. References and
 * protection are passed on to the dependencies found in ResPool. When the count falls to 0 the
 * release delay starts; CanRelease tells when it has run out, and TryDestroy then either extends
 * it on a prediction or destroys the handle and returns it to the pool.
 */
#include "runtime/assets/asset_vo.h"

#include <algorithm>
#include <cmath>

#include "foundation/coroutine_util.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/bundles/audio_clip.h"
#include "platform/engine/template.h"
#include "platform/engine/text_asset.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/res_pool.h"

namespace kova {

using platform::GameObject;
using platform::Object;

namespace {

// The inactive parent of every prefab, so templates made into prefabs never wake up.
GameObject* PrefabHolder() {
  static platform::Ref<GameObject> holder;
  if (!holder) {
    GameObject* made = GameObject::Create("[AssetVO prefabs]");
    made->SetActive(false);
    holder = made;
  }
  return holder.Get();
}

// Names the asset kinds that DestroyAssets may destroy one by one once the bundle itself is gone;
// other kinds are left alone there.
bool UnloadedSingly(Object* asset) {
  return dynamic_cast<platform::Texture*>(asset) != nullptr || dynamic_cast<platform::Material*>(asset) != nullptr ||
         dynamic_cast<platform::AudioClip*>(asset) != nullptr || dynamic_cast<platform::TextAsset*>(asset) != nullptr;
}

}  // namespace

float AssetVO::Now() { return static_cast<float>(platform::Time::time()); }

void AssetVO::Warn(const char* what) const {
  if (SystemConfig::IsDebug()) GLog::Warning(std::string(what) + _url);
}

template <class F>
void AssetVO::ForEachDependency(F&& f) const {
  if (!_depends) return;
  // A copy: a dependency's step may not touch this list, but it may recycle handles.
  const std::vector<std::string> names = *_depends;
  for (const std::string& name : names) {
    if (AssetVOPtr dep = ResPool::GetAssetVO(name)) f(*dep);
  }
}

// A handle without a dependency list counts as destroyed, so this must run before references or
// protection can be taken.
void AssetVO::Seturl(const std::string& name) {
  _url = name;
  _depends = LoaderConfigManager::GetDepends(name, false);
  _createTime = Now();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  _isLua = name.rfind("luascript", 0) == 0;
}

void AssetVO::SetresType(ResType type) {
  if (type == _resType) return;
  _resType = type;
  _releaseLastTime = AssetLoader::GetAssetReleaseTime(type);
}

void AssetVO::BindBundle(platform::AssetBundle* ab) {
  if (_bundle) GLog::Warning("bundle尚未释放就被重新设置：" + _url);
  _bundle = ab;
  // The delay counts from binding too, so a bundle nobody has referenced yet is not releasable
  // before its delay has passed.
  _releaseTime = static_cast<std::int32_t>(Now());
}

// A list set here makes InitAssets do nothing, so templates in it are not turned into prefabs.
void AssetVO::SetAssets(std::vector<Object*> objs, Object* mainAsset) {
  _objMaps.emplace(objs.begin(), objs.end());
  _mainAsset = mainAsset;
}

// Returns anything but a template unchanged. A failed instantiation gives null, which stays in the
// asset list as an entry that the lookup by name skips.
Object* AssetVO::MakePrefab(Object* asset) {
  auto* source = dynamic_cast<platform::Template*>(asset);
  if (source == nullptr) return asset;
  try {
    GameObject* prefab = platform::Instantiate(*source, PrefabHolder()->transform());
    _prefabs.emplace_back(prefab);
    return prefab;
  } catch (const std::exception& e) {
    GLog::Error("bundle内模板无法实例化：" + _url + " " + e.what(), true);
    return nullptr;
  }
}

void AssetVO::InitAssets() {
  platform::AssetBundle* ab = _bundle.Get();
  if (ab == nullptr || _objMaps) return;
  std::vector<Object*> loaded = ab->LoadAllAssets();
  // The list is created even when the bundle is empty, so the error is logged once and later draws
  // do not load again.
  _objMaps.emplace();
  if (loaded.empty()) {
    GLog::Error("bundle内部无资源：" + _url, true);
    return;
  }
  for (Object* asset : loaded) _objMaps->emplace_back(MakePrefab(asset));
  _mainAsset = _objMaps->front();
  if (_isLua) UnloadAb();
}

void AssetVO::UnloadAb() {
  _coroutine = {};
  platform::AssetBundle* ab = _bundle.Get();
  // A bundle that others depend on, or a RIG2D one, stays loaded until DestroyAssets unloads it.
  if (ab == nullptr || beDepend || _resType == ResType::RIG2D) return;
  ab->Unload(false);
  if (SystemConfig::IsDebug()) GLog::Info("【资源#】Unload:" + _url);
}

// The conditions in UnloadAb are tested after the wait, so beDepend set during this frame still
// counts. The routine uses this directly, and the handle must outlive the wait.
platform::Routine AssetVO::UnloadAbAsyn() {
  co_await platform::NextFrame{};
  UnloadAb();
}

Object* AssetVO::GetObject() {
  InitAssets();
  AddRef();
  return _mainAsset.Get();
}

Object* AssetVO::GetObjectWithType(std::string_view name, std::string_view type) {
  InitAssets();
  AddRef();
  return GetObject(name, type);
}

Object* AssetVO::GetObject(std::string_view name, std::optional<std::string_view> type) const {
  // This lookup never loads: it finds nothing until InitAssets or SetAssets has filled the list.
  if (!_objMaps) return nullptr;
  for (const auto& ref : *_objMaps) {
    Object* asset = ref.Get();
    if (asset == nullptr || asset->name() != name) continue;
    if (type && platform::Classify(asset).cls->name != *type) continue;
    return asset;
  }
  return nullptr;
}

GameObject* AssetVO::GetInstance(platform::Transform* parent) {
  InitAssets();
  auto* prefab = dynamic_cast<GameObject*>(_mainAsset.Get());
  // Checked before AddRef, so a null answer costs no reference here, unlike in GetObject.
  if (prefab == nullptr) return nullptr;
  AddRef();
  GameObject* instance = platform::Instantiate(*prefab, parent);
  // Ties the instance to this handle for ResPool::ReleaseObj. shared_from_this requires the handle
  // to be owned by a shared_ptr.
  ResPool::SetObjAsset(instance, shared_from_this());
  return instance;
}

void AssetVO::AddRef() {
  if (IsDestroyed()) return Warn("[资源？]资源已经被销毁");
  ++_refCount;
  if (SystemConfig::IsDebug()) GLog::Info("<color=#06ED1CFF>【资源+】</color>" + _url);
  // At most one prediction is pending, and the call with the other type does nothing.
  AssetRecordManager::PredictEnd(_url, AssetRecordManager::PREDICT_TYPE::Load);
  AssetRecordManager::PredictEnd(_url, AssetRecordManager::PREDICT_TYPE::Unload);
  ForEachDependency([](AssetVO& dep) { dep.AddRef(); });
}

void AssetVO::SubRef() {
  if (IsDestroyed()) return Warn("[资源？]资源已经被销毁");
  if (_refCount == 0) {
    GLog::Info("<color=#bebdbdFF>【资源没有被引用不能减引用】</color>" + _url);
    // Returning before the dependencies are walked keeps a surplus release from taking away
    // references that other handles hold on them.
    return;
  }
  --_refCount;
  if (SystemConfig::IsDebug()) GLog::Info("<color=#bebdbdFF>【资源-】</color>" + _url);
  ForEachDependency([](AssetVO& dep) { dep.SubRef(); });
  if (_refCount > 0) return;
  _releaseTime = static_cast<std::int32_t>(Now());
  const float predicted = AssetRecordManager::PredictStart(_url, AssetRecordManager::PREDICT_TYPE::Unload);
  // Zero or more restores the normal delay, which an earlier prediction may have changed. A
  // negative answer sets it to 0, so the next check may release the handle.
  if (predicted >= 0) {
    _releaseLastTime = AssetLoader::GetAssetReleaseTime(_resType);
  } else {
    _releaseLastTime = 0;
    if (SystemConfig::IsDebug()) GLog::Info("<color=#0000FFFF>【资源预言卸载】</color>" + _url);
  }
}

void AssetVO::AddProtect(float time) {
  if (IsDestroyed()) return Warn("[资源？]资源已经被销毁");
  _protectCount += 1;
  // Overlapping protections keep the latest end. At clock 100, calls with 5 and 2 give an end of
  // 105 and a count of 2; the first removal leaves 105 standing and the second clears it.
  _protectTime = std::max(_protectTime, Now() + time);
  ForEachDependency([time](AssetVO& dep) { dep.AddProtect(time); });
}

void AssetVO::RemoveProtect() {
  if (IsDestroyed()) return Warn("[资源？]资源已经被销毁");
  if (_protectCount <= 0) {
    GLog::Error("[资源保护时间]移除错误！" + _url, true);
    return;
  }
  _protectCount -= 1;
  if (_protectCount <= 0) {
    _protectTime = 0;
    _protectCount = 0;
  }
  ForEachDependency([](AssetVO& dep) { dep.RemoveProtect(); });
}

bool AssetVO::CanRelease() const {
  if (_refCount > 0 || _resType == ResType::BATCH || ResPool::IsAssetLock(_url)) return false;
  const float now = Now();
  // Protection lapses by time even if it was never removed. _releaseTime is cut to whole seconds:
  // a count that fell to 0 at 10.7 with a delay of 4 is releasable from 14.0.
  return now - static_cast<float>(_releaseTime) >= static_cast<float>(_releaseLastTime) && now - _protectTime >= 0;
}

void AssetVO::TryDestroy() {
  const float keep = AssetRecordManager::PredictStart(_url, AssetRecordManager::PREDICT_TYPE::Load);
  if (keep > 0) {
    _releaseTime = static_cast<std::int32_t>(Now());
    // Rounded up so the stay is not shortened. The prediction remains pending, so if nothing
    // settles it, the next TryDestroy gets 0 and destroys.
    _releaseLastTime = static_cast<std::int32_t>(std::ceil(keep));
    if (SystemConfig::IsDebug()) GLog::Info("<color=#0000FFFF>【资源预言加载】</color>" + _url);
    return;
  }
  Destroy();
}

void AssetVO::DestroyAssets() {
  if (platform::AssetBundle* ab = _bundle.Get()) {
    ab->Unload(true);
    _bundle = nullptr;
  } else if (_objMaps) {
    for (const auto& ref : *_objMaps) {
      if (Object* asset = ref.Get(); asset != nullptr && UnloadedSingly(asset)) Object::Destroy(asset);
    }
  }
  // The prefabs are this handle's own scene objects, whatever happened to the bundle.
  for (const auto& prefab : _prefabs) Object::Destroy(prefab.Get());
  _prefabs.clear();
}

void AssetVO::Destroy() {
  if (IsDestroyed()) return;
  if (SystemConfig::IsDebug()) {
    GLog::Info("<color=#ff3904FF>【资源x】</color>" + _url + "   " + std::string(ResTypeName(_resType)));
  }
  // The order matters from here on: the record needs the url, DestroyAssets needs the asset list,
  // and RemoveAsset comes last because it hands the handle back to the pool.
  AssetRecordManager::RecordDestroyTime(_url, Now());
  if (_coroutine) CoroutineUtil::StopCoroutine(_coroutine);
  _coroutine = {};
  DestroyAssets();
  beDepend = false;
  _mainAsset = nullptr;
  _refCount = 0;
  _protectTime = 0;
  _protectCount = 0;
  _depends.reset();
  _objMaps.reset();
  ResPool::RemoveAsset(*this);
}

}  // namespace kova
