#include "boot/main/first_res_manager.h"

#include "foundation/coroutine_util.h"
#include "foundation/glog.h"
#include "foundation/simple_load_ab_res.h"
#include "platform/render/material.h"

namespace kova {
namespace {

// One frame after the map is built the start-up bundle goes, keeping what was loaded from it:
// the templates and pictures of the map stay usable, the archive is closed.
platform::Routine ReleaseAfterAFrame(std::shared_ptr<FirstResManager> self) {
  co_await platform::NextFrame{};
  if (platform::AssetBundle* bundle = self->firstResAb()) bundle->Unload(false);
  self->SetfirstResAb(nullptr);
}

}  // namespace

void FirstResManager::LoadFirstRes(std::function<void()> callback) {
  if (_objMaps) {
    if (callback) callback();
    return;
  }
  _callback = std::move(callback);
  SimpleLoadAbRes& loader = *SimpleLoadAbRes::Instance();
  loader.LoadResource(std::string(fontAbName), [this](platform::AssetBundle* bundle) { fontAb_ = bundle; });
  loader.LoadResource(std::string(firstResAbName), [this](platform::AssetBundle* bundle) { firstResAb_ = bundle; });
  platform::AssetBundle* firstRes = firstResAb_.Get();
  // The loader has logged the failure; without the start-up bundle nothing can be shown.
  if (firstRes == nullptr) return;
  auto& map = _objMaps.emplace();
  for (platform::Object* asset : firstRes->LoadAllAssets()) {
    if (asset != nullptr) map[asset->name()] = asset;
  }
  std::function<void()> done = std::move(_callback);
  _callback = nullptr;
  if (done) done();
  CoroutineUtil::DoCoroutine(ReleaseAfterAFrame(Instance()));
}

platform::Object* FirstResManager::GetAsset(std::string_view name) {
  if (_objMaps) {
    auto it = _objMaps->find(name);
    if (it != _objMaps->end()) return it->second.Get();
  }
  GLog::Error("找不到首包资源：" + std::string(name), true);
  return nullptr;
}

platform::GameObject* FirstResManager::GetInstance(std::string_view name) {
  platform::Template* source = GetRes<platform::Template>(name);
  return source == nullptr ? nullptr : platform::Instantiate(*source);
}

platform::Texture2D* FirstResManager::GetTexture(std::string_view name) { return GetRes<platform::Texture2D>(name); }

void FirstResManager::Dispose() {
  if (platform::AssetBundle* bundle = firstResAb_.Get()) bundle->Unload(false);
  firstResAb_ = nullptr;
  if (!_objMaps) return;
  for (auto& [name, asset] : *_objMaps) {
    if (auto* texture = dynamic_cast<platform::Texture2D*>(asset.Get())) {
      texture->Unload();
    } else if (auto* material = dynamic_cast<platform::Material*>(asset.Get())) {
      platform::Object::DestroyImmediate(material);
    }
  }
}

}  // namespace kova
