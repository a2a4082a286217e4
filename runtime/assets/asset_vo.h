// AssetVO: the cache's handle of one loaded bundle. A requester takes one reference for each
// asset or instance it draws (GetObject, GetInstance) and gives each back (Release, or
// ResPool::ReleaseObj for an instance); a reference on a handle is one on each of its deep
// dependencies too. Handles are recycled once destroyed: take a reference inside the load
// callback, before the next release check. Object templates are served as prefabs: inactive
// scene objects the handle keeps, which GetInstance clones. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bundles/asset_bundle.h"
#include "platform/engine.h"
#include "runtime/assets/load_data_vo.h"
#include "runtime/assets/res_type.h"

namespace kova {

class AssetVO : public std::enable_shared_from_this<AssetVO> {
 public:
  std::int32_t index = 0;  // unique per acquisition from ResPool
  bool beDepend = false;

  const std::string& url() const { return _url; }
  // Names the handle: its deep dependencies, creation time and script flag follow the name.
  void Seturl(const std::string& name);
  ResType resType() const { return _resType; }
  // A new type sets the release delay to that type's; the same type changes nothing.
  void SetresType(ResType type);
  float createTime() const { return _createTime; }
  void SetcreateTime(float value) { _createTime = value; }
  std::int32_t refCount() const { return _refCount; }
  std::int32_t releaseLastTime() const { return _releaseLastTime; }  // seconds
  std::int32_t releaseTime() const { return _releaseTime; }          // whole seconds, engine clock
  bool isLua() const { return _isLua; }
  // Destroyed (and not yet reused): no dependency list.
  bool IsDestroyed() const { return !_depends.has_value(); }
  platform::AssetBundle* bundle() const { return _bundle.Get(); }

  void BindBundle(platform::AssetBundle* ab);
  void SetAssets(std::vector<platform::Object*> objs, platform::Object* mainAsset);
  void InitAssets();
  void UnloadAb();
  platform::Routine UnloadAbAsyn();

  // Each takes one reference, whatever it answers.
  platform::Object* GetObject();
  template <class T>
  T* GetObject(std::string_view name) {
    InitAssets();
    AddRef();
    return dynamic_cast<T*>(GetObject(name, std::nullopt));
  }
  platform::Object* GetObjectWithType(std::string_view name, std::string_view type);
  // No reference: the first loaded asset of that name (and class name, when given).
  platform::Object* GetObject(std::string_view name, std::optional<std::string_view> type) const;
  // A new instance of the main asset (one reference), or null without one.
  platform::GameObject* GetInstance(platform::Transform* parent);
  platform::GameObject* GetInstance() { return GetInstance(nullptr); }

  void AddRef();
  void SubRef();
  void Release() { SubRef(); }
  void AddProtect(float time);
  void RemoveProtect();

  bool CanRelease() const;
  void TryDestroy();
  // Unloads the bundle and its assets and recycles the handle; a second call does nothing.
  void Destroy();

  // Reachable by the scripts; the client gives it no meaning.
  static inline std::unordered_map<std::string, float> _timeDic;

 private:
  static float Now();
  void Warn(const char* what) const;
  template <class F>
  void ForEachDependency(F&& f) const;
  platform::Object* MakePrefab(platform::Object* asset);
  void DestroyAssets();

  ResType _resType = ResType::DEFAULT;
  std::int32_t _releaseLastTime = 0;
  std::int32_t _releaseTime = 0;
  float _createTime = 0;
  std::int32_t _refCount = 0;
  float _protectTime = 0;
  float _protectCount = 0;
  std::optional<std::vector<std::string>> _depends;
  platform::Ref<platform::AssetBundle> _bundle;
  std::optional<std::vector<platform::Ref<platform::Object>>> _objMaps;
  platform::Ref<platform::Object> _mainAsset;
  std::vector<platform::Ref<platform::GameObject>> _prefabs;  // made from the bundle's templates
  std::string _url;
  bool _isLua = false;
  platform::RoutineHandle _coroutine;
};

}  // namespace kova
