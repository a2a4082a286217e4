#include "runtime/entry/install_game_services.h"

#include "boot/main/first_res_manager.h"
#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"
#include "boot/sdk/sdk_interface.h"
#include "platform/engine/text_asset.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/res_pool.h"
#include "runtime/entry/game_seams.h"
#include "runtime/luahost/global_data_manager.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_host_seams.h"

namespace kova {

namespace {

// A cached script bundle as the Lua host's script reader sees it. The handle is recycled once
// destroyed, so the bundle answers only while the handle is the one it was made for.
class CachedScriptBundle : public ScriptBundle {
 public:
  explicit CachedScriptBundle(const AssetVOPtr& vo) : vo_(vo), index_(vo->index) {}

  std::optional<std::vector<std::uint8_t>> ReadText(const std::string& assetName) override {
    AssetVOPtr vo = Live();
    if (!vo) return std::nullopt;
    vo->InitAssets();
    auto* text = dynamic_cast<platform::TextAsset*>(vo->GetObject(assetName, std::nullopt));
    if (text == nullptr) return std::nullopt;
    return text->bytes();
  }
  void Destroy() override {
    if (AssetVOPtr vo = Live()) vo->Destroy();
  }

 private:
  AssetVOPtr Live() const {
    AssetVOPtr vo = vo_.lock();
    return vo && vo->index == index_ && !vo->IsDestroyed() ? vo : nullptr;
  }
  std::weak_ptr<AssetVO> vo_;
  std::int32_t index_;
};

LuaEngine& Lua() { return *LuaEngine::Instance(); }

}  // namespace

void InstallGameServices() {
  GameSeams::luaVersion = [] { return Lua().version(); };
  GameSeams::disposeObject = [](platform::Object* obj) { Lua().DisposeObject(obj); };
  GameSeams::doDispatcher = [](const std::string& name, const platform::Value& arg) { Lua().DoDispatcher(name, arg); };
  GameSeams::doBackPress = [] { Lua().DoBackPress(); };
  GameSeams::doNetClose = [] { Lua().DoNetClose(); };
  GameSeams::initEngine = [](platform::GameObject* root) { Lua().InitEngine(root); };
  GameSeams::destroyLuaEngine = [] {
    Lua().DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
  };
  GameSeams::markMainThread = &GlobalDataManager::MarkMainThread;
  GameSeams::disposeGlobalData = &GlobalDataManager::Dispose;

  GameSeams::showLoadingCenterText = [](const std::string& text) { ApkLoading::Instance()->ShowCenterLabel(text); };
  GameSeams::showLoadingProgress = [](float value, const std::string& text, float time) {
    ApkLoading::Instance()->ShowProgress(value, text, time);
  };
  GameSeams::firstFontBundle = [] { return FirstResManager::Instance()->fontAb(); };
  GameSeams::disposeFirstRes = [] { FirstResManager::Instance()->Dispose(); };
  GameSeams::destroySdkInterface = &SDKInterface::DestroyInstance;
  GameSeams::destroySystemAlert = &SystemAlert::DestroyInstance;
  GameSeams::destroyApkLoading = &ApkLoading::DestroyInstance;

  LuaHostSeams::getScriptBundle = [](const std::string& abName) -> std::shared_ptr<ScriptBundle> {
    AssetVOPtr vo = ResPool::GetAssetVO(abName);
    if (!vo) return nullptr;
    return std::make_shared<CachedScriptBundle>(vo);
  };
  LuaHostSeams::disposeAllBundles = &MemoryDispose::DisposeAllAB;
  LuaHostSeams::batchLoadScripts = [](std::function<void(int, int)> progress, std::function<void()> complete) {
    AssetLoader::DoBatchLoad(LoaderUtil::luaList(), std::move(complete),
                             [progress = std::move(progress)](std::int32_t cur, std::int32_t num) {
                               if (progress) progress(cur, num);
                             },
                             true);
  };
}

}  // namespace kova
