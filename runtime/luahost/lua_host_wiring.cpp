#include "runtime/luahost/lua_host_wiring.h"

#include "boot/report/game_send_lose.h"
#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"
#include "boot/sdk/sdk_callback.h"
#include "boot/sdk/sdk_interface.h"
#include "platform/engine/text_asset.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/remote_down.h"
#include "runtime/assets/res_pool.h"
#include "runtime/entry/game_seams.h"
#include "runtime/luahost/global_data_manager.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_host_seams.h"
#include "runtime/luahost/lua_register.h"

namespace kova {

namespace {

// A script bundle as the asset cache holds it. The text asset stays in the handle after its
// bytes are copied: a script bundle's file is closed once its assets are read, so an asset
// dropped here could not be read again by a later dofile of the same script. The cache recycles
// destroyed handles for other bundles, so the wrapper remembers which acquisition it holds
// (`AssetVO::index`) and answers nothing, and destroys nothing, once the handle serves another.
class AssetVOScripts final : public ScriptBundle {
 public:
  explicit AssetVOScripts(AssetVOPtr vo) : vo_(std::move(vo)), index_(vo_->index) {}
  std::optional<std::vector<std::uint8_t>> ReadText(const std::string& assetName) override {
    if (!Holds()) return std::nullopt;
    vo_->InitAssets();
    // The lookup that takes no reference: reading a script is not a use the release clock counts.
    const auto* text = dynamic_cast<const platform::TextAsset*>(vo_->GetObject(assetName, std::nullopt));
    if (text == nullptr) return std::nullopt;
    return text->bytes();
  }
  void Destroy() override {
    if (Holds()) vo_->Destroy();
  }

 private:
  bool Holds() const { return vo_->index == index_ && !vo_->IsDestroyed(); }

  AssetVOPtr vo_;
  std::int32_t index_;
};

LuaEngine& Engine() { return *LuaEngine::Instance(); }

void FillGameSeams() {
  GameSeams::luaVersion = [] { return Engine().version(); };
  GameSeams::disposeObject = [](platform::Object* obj) { Engine().DisposeObject(obj); };
  GameSeams::doDispatcher = [](const std::string& name, const platform::Value& value) {
    Engine().DoDispatcher(name, value);
  };
  GameSeams::doBackPress = [] { Engine().DoBackPress(); };
  GameSeams::doNetClose = [] { Engine().DoNetClose(); };
  GameSeams::initEngine = [](platform::GameObject* root) { Engine().InitEngine(root); };
  GameSeams::destroyLuaEngine = [] {
    Engine().DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
  };
  GameSeams::markMainThread = &GlobalDataManager::MarkMainThread;
  GameSeams::disposeGlobalData = &GlobalDataManager::Dispose;
}

void FillHostSeams() {
  LuaHostSeams::getScriptBundle = [](const std::string& abName) -> std::shared_ptr<ScriptBundle> {
    AssetVOPtr vo = ResPool::GetAssetVO(abName);
    return vo ? std::make_shared<AssetVOScripts>(std::move(vo)) : nullptr;
  };
  LuaHostSeams::disposeAllBundles = &MemoryDispose::DisposeAllAB;
  LuaHostSeams::batchLoadScripts = [](std::function<void(int, int)> progress, std::function<void()> complete) {
    AssetLoader::DoBatchLoad(LoaderUtil::luaList(), std::move(complete), std::move(progress), true);
  };
  LuaHostSeams::showLoadingProgress = [](float rate, const std::string& text, float duration) {
    Single<ApkLoading>::Instance()->ShowProgress(rate, text, duration);
  };
  LuaHostSeams::registerSdkCallback = [](std::function<void(const std::string&)> fun) {
    SDKCallback::RegisterLuaCallback(std::move(fun));
  };
  LuaHostSeams::unregisterSdkCallback = &SDKCallback::UnregisterLuaCallback;
  LuaHostSeams::setLossServerClock = [](std::function<std::int32_t()> source) {
    GameSendLose::AddgetServerTime(std::move(source));
  };
}

void FillGlobals() {
  LuaRegister::SetProvider("C_SDKInterface", [] { return platform::Value(platform::BoxShared(SDKInterface::Instance())); });
  LuaRegister::SetProvider("C_ApkLoading", [] { return platform::Value(platform::BoxShared(Single<ApkLoading>::Instance())); });
  LuaRegister::SetProvider("C_SysAlert", [] { return platform::Value(platform::BoxShared(Single<SystemAlert>::Instance())); });
  LuaRegister::SetProvider("C_RemoteDown", [] { return platform::Value(platform::BoxShared(RemoteDown::Instance())); });
}

}  // namespace

void LuaHostWiring::Install() {
  FillGameSeams();
  FillHostSeams();
  FillGlobals();
}

void LuaHostWiring::Uninstall() {
  GameSeams::luaVersion = nullptr;
  GameSeams::disposeObject = nullptr;
  GameSeams::doDispatcher = nullptr;
  GameSeams::doBackPress = nullptr;
  GameSeams::doNetClose = nullptr;
  GameSeams::initEngine = nullptr;
  GameSeams::destroyLuaEngine = nullptr;
  GameSeams::markMainThread = nullptr;
  GameSeams::disposeGlobalData = nullptr;
  const auto upper = LuaHostSeams::bindUpperLayers;
  LuaHostSeams::Reset();
  LuaHostSeams::bindUpperLayers = upper;
  for (const char* global : {"C_SDKInterface", "C_ApkLoading", "C_SysAlert", "C_RemoteDown"}) {
    LuaRegister::SetProvider(global, nullptr);
  }
}

}  // namespace kova
