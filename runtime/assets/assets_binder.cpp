/*
 * Exposes the asset system to Lua: the enums, the handle, the pool, the loaders, the shader lookup
 * and the load prediction. Most entries point straight at the C++ members, so scripts work on the
 * same static state and follow the same reference rules as C++ callers. The quoted strings are the
 * names scripts use, so changing one breaks the scripts that call it.
 */
#include "runtime/assets/assets_binder.h"

#include "platform/lua.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/res_pool.h"
#include "runtime/assets/shader_mgr.h"

namespace kova {

namespace lua = platform::lua;

// Each class is declared to the platform under the same name just before it is bound to Lua; keep
// the two names equal when adding one.
void BindAssets(lua_State* L) {
  // Enumerators are listed by hand, so a new ResType value stays unknown to scripts until it is
  // added here.
  lua::Enum<ResType>(L, "ResType",
                     {{"DEFAULT", ResType::DEFAULT},
                      {"UI", ResType::UI},
                      {"MAP", ResType::MAP},
                      {"TEXTURE", ResType::TEXTURE},
                      {"AUDIO", ResType::AUDIO},
                      {"EFFECT", ResType::EFFECT},
                      {"RIG2D", ResType::RIG2D},
                      {"MODEL2D", ResType::MODEL2D},
                      {"BATCH", ResType::BATCH}});
  lua::Enum<LoadType>(L, "LoadType", {{"Async", LoadType::Async}, {"Sync", LoadType::Sync}, {"Definitive", LoadType::Definitive}});
  // The dotted name follows the PREDICT_TYPE alias inside AssetRecordManager, although the enum
  // itself is declared outside that class.
  lua::Enum<PredictType>(L, "AssetRecordManager.PREDICT_TYPE",
                         {{"None", PredictType::None}, {"Load", PredictType::Load}, {"Unload", PredictType::Unload}});

  platform::DeclareClass<Priority>("Priority");
  lua::Class<Priority>(L, "Priority")
      .StaticProperty("FIRST", [] { return Priority::FIRST; })
      .StaticProperty("CONFIG", [] { return Priority::CONFIG; })
      .StaticProperty("UI", [] { return Priority::UI; })
      .StaticProperty("DEFAULT", [] { return Priority::DEFAULT; });

  using NamedObject = platform::Object* (*)(AssetVO&, const std::string&, const std::string&);
  using Instance = platform::GameObject* (AssetVO::*)(platform::Transform*);
  using InstanceAtRoot = platform::GameObject* (AssetVO::*)();
  // The casts pick one overload each, since the plain address of GetObject or GetInstance would be
  // ambiguous. CanRelease is bound as a property, so scripts read it without calling it. refCount
  // has no setter and changes through AddRef, SubRef and the draws, while index and beDepend are
  // plain writable fields; writing index cuts off ItemVos already delivered for the handle.
  platform::DeclareClass<AssetVO>("AssetVO");
  lua::Class<AssetVO>(L, "AssetVO")
      .Field("index", &AssetVO::index)
      .Field("beDepend", &AssetVO::beDepend)
      .Property("url", &AssetVO::url, &AssetVO::Seturl)
      .Property("resType", &AssetVO::resType, &AssetVO::SetresType)
      .Property("createTime", &AssetVO::createTime, &AssetVO::SetcreateTime)
      .Property("refCount", &AssetVO::refCount)
      .Property("CanRelease", &AssetVO::CanRelease)
      .Method("BindBundle", &AssetVO::BindBundle)
      .Method("SetAssets", &AssetVO::SetAssets)
      .Method("InitAssets", &AssetVO::InitAssets)
      .Method("GetObject", static_cast<platform::Object* (AssetVO::*)()>(&AssetVO::GetObject))
      // An empty type matches any class.
      .Method("GetObject", static_cast<NamedObject>([](AssetVO& vo, const std::string& name, const std::string& type) {
                // Unlike GetObject without arguments and GetObjectWithType, this form neither
                // loads the assets nor takes a reference, so the script must already hold one for
                // as long as it uses the result. The view points into type, which lives until the
                // call returns.
                return vo.GetObject(name, type.empty() ? std::nullopt : std::optional<std::string_view>(type));
              }))
      .Method("GetObjectWithType", &AssetVO::GetObjectWithType)
      .Method("GetInstance", static_cast<Instance>(&AssetVO::GetInstance))
      .Method("GetInstance", static_cast<InstanceAtRoot>(&AssetVO::GetInstance))
      .Method("AddRef", &AssetVO::AddRef)
      .Method("SubRef", &AssetVO::SubRef)
      .Method("Release", &AssetVO::Release)
      .Method("AddProtect", &AssetVO::AddProtect)
      .Method("RemoveProtect", &AssetVO::RemoveProtect)
      .Method("TryDestroy", &AssetVO::TryDestroy)
      .Method("Destroy", &AssetVO::Destroy)
      .StaticField("_timeDic", &AssetVO::_timeDic);

  // An instance made by GetInstance is given back through ReleaseObj here, while a plain asset is
  // given back through Release on its handle. The spelling aseetIndex is part of the script
  // interface.
  platform::DeclareClass<ResPool>("ResPool");
  lua::Class<ResPool>(L, "ResPool")
      .Static("GetAssetVO", &ResPool::GetAssetVO)
      .Static("HasAsset", &ResPool::HasAsset)
      .Static("GetAssetVOAutoCreate", &ResPool::GetAssetVOAutoCreate)
      .Static("LockAsset", &ResPool::LockAsset)
      .Static("UnlockAsset", &ResPool::UnlockAsset)
      .Static("IsAssetLock", &ResPool::IsAssetLock)
      .Static("RemoveAssetProtect", &ResPool::RemoveAssetProtect)
      .Static("SetObjAsset", &ResPool::SetObjAsset)
      .Static("ReleaseObj", &ResPool::ReleaseObj)
      .Static("GetPoolCount", &ResPool::GetPoolCount)
      .Static("AddAssetVOForFirst", &ResPool::AddAssetVOForFirst)
      .Static("Destroy", &ResPool::Destroy)
      .StaticProperty("aseetIndex", &ResPool::aseetIndex);

  using Load = void (*)(const std::string&, ResType, std::int32_t, AssetCallback, LoadType, std::function<void()>);
  // The cast fixes the signature scripts get: url, type, priority, callback, load type, error
  // callback, in the order the AssetLoader entries use.
  platform::DeclareClass<MassLoader>("MassLoader");
  lua::Class<MassLoader>(L, "MassLoader")
      .Static("Load", static_cast<Load>(&MassLoader::Load))
      .Static("LoadNow", &MassLoader::LoadNow)
      .Static("Dispose", &MassLoader::Dispose);

  // The two KovaUILoader hooks call back with an ItemVo, while the other single-load entries
  // deliver the AssetVO handle itself. Writing loadType and calling ChangeLoadType set the same
  // field, the latter from an integer. RELEASE_TIME is the fixed fallback; scripts alter a delay
  // through SetAssetReleaseTime, one type at a time.
  platform::DeclareClass<AssetLoader>("AssetLoader");
  lua::Class<AssetLoader>(L, "AssetLoader")
      .StaticProperty("RELEASE_TIME", [] { return AssetLoader::RELEASE_TIME; })
      .StaticProperty("loadType", &AssetLoader::loadType, &AssetLoader::SetloadType)
      .Static("LoadFist", &AssetLoader::LoadFist)
      .Static("LoadUIPrefab", &AssetLoader::LoadUIPrefab)
      .Static("LoadUITexture", &AssetLoader::LoadUITexture)
      .Static("LoadNormal", &AssetLoader::LoadNormal)
      .Static("DoBatchLoad", &AssetLoader::DoBatchLoad)
      .Static("KovaUILoaderPrefab", &AssetLoader::KovaUILoaderPrefab)
      .Static("KovaUILoaderUITexture", &AssetLoader::KovaUILoaderUITexture)
      .Static("ChangeLoadType", &AssetLoader::ChangeLoadType)
      .Static("SetAssetReleaseTime", &AssetLoader::SetAssetReleaseTime)
      .Static("GetAssetReleaseTime", &AssetLoader::GetAssetReleaseTime);

  platform::DeclareClass<ShaderMgr>("ShaderMgr");
  lua::Class<ShaderMgr>(L, "ShaderMgr")
      .StaticProperty("SHADER_URL", [] { return std::string(ShaderMgr::SHADER_URL); })
      .Static("Find", &ShaderMgr::Find);

  // StaticField binds the variables themselves, so scripts can tune the thresholds while the game
  // runs. Lowering PREDICT_MIN_LOAD_COUNT to 1 lets a single interval through, whose deviation is
  // 0 and passes the check. Switching openPredict off freezes pending predictions instead of
  // settling them; Clear drops them together with the history and both counters but leaves the
  // switch and thresholds as they are. The recording methods are not bound, so load history is fed
  // from C++.
  platform::DeclareClass<AssetRecordManager>("AssetRecordManager");
  lua::Class<AssetRecordManager>(L, "AssetRecordManager")
      .StaticField("openPredict", &AssetRecordManager::openPredict)
      .StaticField("predictTotal", &AssetRecordManager::predictTotal)
      .StaticField("predictSuccess", &AssetRecordManager::predictSuccess)
      .StaticField("PREDICT_MIN_LOAD_COUNT", &AssetRecordManager::PREDICT_MIN_LOAD_COUNT)
      .StaticField("LOAD_STANDARD_DEV", &AssetRecordManager::LOAD_STANDARD_DEV)
      .StaticField("PREDICT_MAX_LIFETIME", &AssetRecordManager::PREDICT_MAX_LIFETIME)
      .Static("isPredicting", &AssetRecordManager::isPredicting)
      .Static("PredictStart", &AssetRecordManager::PredictStart)
      .Static("PredictEnd", &AssetRecordManager::PredictEnd)
      .Static("Clear", &AssetRecordManager::Clear);
}

}  // namespace kova
