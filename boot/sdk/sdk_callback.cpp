/*
 * Routes SDK result texts to a script function. InitCallback puts the component on the persistent
 * object, Awake publishes it through gInstance, and OnSdkCallback passes each text on. The
 * callback is static, so it outlives the component that delivers to it.
 */
#include "boot/sdk/sdk_callback.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace kova {
namespace {

platform::Ref<SDKCallback> gInstance;

}  // namespace

void SDKCallback::InitCallback() {
  std::lock_guard<std::mutex> hold(_lock);
  platform::GameObject* shell = platform::GameObject::FindIncludingInactive("Shell");
  if (shell == nullptr) shell = platform::GameObject::Create("Shell");
  platform::DontDestroyOnLoad(shell);
  // One receiver per object: a recreated bridge would otherwise deliver every result twice.
  if (shell->GetComponent<SDKCallback>() == nullptr) shell->AddComponent<SDKCallback>();
}

void SDKCallback::RegisterLuaCallback(LuaCallback fun) { _luaCallback = std::move(fun); }

void SDKCallback::UnregisterLuaCallback() { _luaCallback = nullptr; }

SDKCallback* SDKCallback::Instance() { return gInstance.Get(); }

void SDKCallback::OnSdkCallback(const std::string& jsonstr) {
  if (_luaCallback) _luaCallback(jsonstr);
}

void SDKCallback::Awake() { gInstance = this; }

// A newer component may already have taken gInstance in its Awake; the check keeps a late destroy
// of the older one from clearing it.
void SDKCallback::OnDestroy() {
  if (gInstance.Get() == this) gInstance = nullptr;
}

}  // namespace kova
