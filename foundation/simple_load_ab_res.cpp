/*
 * Turns a bundle name into a file path and keeps the load result in a map under that path.
 * LoadResource and LoadResourceAsync ask Cached first, and a real load ends in Store, which
 * records success and failure alike; the texture forms wrap the caller's callback and use the same
 * route. GetResUrl reads the published resource folders, so SystemConfig::Init has to have set
 * them before the first request.
 */
#include "foundation/simple_load_ab_res.h"

#include <filesystem>

#include "foundation/coroutine_util.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/engine/text_asset.h"
#include "platform/text.h"

namespace kova {
namespace {

constexpr std::string_view kFailed = "可能不存在或者ab有问题 Load Ab failed:";

// The extension as the platform's path rule has it: from the last "." of the last path part.
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  // A dot in a folder name is no extension: "res.v1/icon" has its last dot before its last slash
  // and gives "".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot);
}


}  // namespace

// "ui/icon" becomes "ui/icon.ab". "icon.AB" does not match and becomes "icon.AB.ab", which
// GetResUrl then lowers to "icon.ab.ab".
std::string SimpleLoadAbRes::GetRealAbName(std::string_view abName) {
  std::string name(abName);
  if (ExtensionOf(abName) != ".ab") name += ".ab";
  return name;
}

std::string SimpleLoadAbRes::GetResUrl(std::string_view resName) {
  const std::string name = platform::AsciiLower(GetRealAbName(resName));
  // One snapshot serves both folders, so a path change in between cannot mix old and new ones.
  const auto paths = SystemConfig::Paths();
  std::string downloaded = paths->ResPathPackOut + "/" + name;
  std::error_code error;
  // With the error_code form, a file that cannot be examined counts as absent instead of raising.
  if (std::filesystem::is_regular_file(downloaded, error)) return downloaded;
  return paths->ResPathPackIn + "/" + name;
}

void SimpleLoadAbRes::LoadResource(const std::string& abName, LoadCallback callBack) {
  SyncLoad(abName, std::move(callBack));
}

// On a cache hit, a remembered failure included, the callback runs before this call returns;
// callers must cope with both timings.
void SimpleLoadAbRes::LoadResourceAsync(const std::string& abName, LoadCallback callBack) {
  platform::AssetBundle* bundle = nullptr;
  if (Cached(GetResUrl(abName), bundle)) {
    if (callBack) callBack(bundle);
    return;
  }
  CoroutineUtil::DoCoroutine(AsyncLoad(abName, std::move(callBack)));
}

void SimpleLoadAbRes::SyncLoad(const std::string& abName, LoadCallback callBack) {
  const std::string path = GetResUrl(abName);
  platform::AssetBundle* bundle = nullptr;
  // A remembered failure counts as a hit, so it is neither tried again nor logged again.
  if (!Cached(path, bundle)) bundle = Store(path, platform::AssetBundle::LoadFromFile(path));
  if (callBack) callBack(bundle);
}

// The path is resolved at the call, not when the load finishes. The cache is not asked, so calling
// this directly starts a load each time. shared_from_this needs an object owned by a shared_ptr,
// as Instance() makes it.
platform::Routine SimpleLoadAbRes::AsyncLoad(std::string abName, LoadCallback callBack) {
  return AsyncLoadRoutine(shared_from_this(), GetResUrl(abName), std::move(callBack));
}

// The loader is held by the routine, so a DestroyInstance meanwhile leaves it whole.
platform::Routine SimpleLoadAbRes::AsyncLoadRoutine(std::shared_ptr<SimpleLoadAbRes> self, std::string path,
                                                    LoadCallback callBack) {
  const auto request = platform::AssetBundle::LoadFromFileAsync(path);
  co_await request;
  // Stored before the callback runs, so a callback that asks for the same name finds the entry.
  platform::AssetBundle* bundle = self->Store(path, request->assetBundle());
  if (callBack) callBack(bundle);
}

void SimpleLoadAbRes::LoadUITexture(const std::string& abName, TextureCallback callback) {
  LoadResource(abName, [abName, callback = std::move(callback)](platform::AssetBundle* bundle) {
    if (callback) callback(abName, FirstTexture(bundle));
  });
}

void SimpleLoadAbRes::LoadUITextureAsync(const std::string& abName, TextureCallback callback) {
  // The name is copied into the lambda because the caller's string may be gone when a later frame
  // calls it.
  LoadResourceAsync(abName, [abName, callback = std::move(callback)](platform::AssetBundle* bundle) {
    if (callback) callback(abName, FirstTexture(bundle));
  });
}

void SimpleLoadAbRes::UnloadAb(const std::string& abName) {
  if (abName.empty()) return;
  const auto it = _assetBundles.find(GetResUrl(abName));
  if (it == _assetBundles.end()) return;
  // The copy outlives the erase, so the map no longer lists the bundle while it is being unloaded.
  // A remembered failure holds no bundle; erasing it is what allows a new attempt.
  const Entry entry = it->second;
  _assetBundles.erase(it);
  if (entry && *entry) (*entry)->Unload(true);
}

platform::Routine SimpleLoadAbRes::UnloadAb(platform::AssetBundle* bundle) {
  // Held through a Ref across the frame, so that a bundle unloaded meanwhile is noticed below and
  // not touched again.
  const platform::Ref<platform::AssetBundle> held(bundle);
  co_await platform::NextFrame{};
  if (held) held->Unload(false);
}

std::optional<std::vector<std::uint8_t>> SimpleLoadAbRes::TransAbToByte(const std::vector<platform::Object*>& ls) {
  // An empty list, a null first element and an object of another kind all end up as null here and
  // share one Error line.
  const auto* text = ls.empty() ? nullptr : dynamic_cast<const platform::TextAsset*>(ls.front());
  if (text == nullptr || !text->IsAlive()) {
    GLog::Error("Tran ab to ByteArr fail", true);
    return std::nullopt;
  }
  return text->bytes();
}

// A dead bundle returns false although its entry is still there; the Store that follows the new
// load overwrites that entry.
bool SimpleLoadAbRes::Cached(const std::string& path, platform::AssetBundle*& bundle) const {
  const auto it = _assetBundles.find(path);
  if (it == _assetBundles.end()) return false;
  if (!it->second) {
    bundle = nullptr;  // a cached failure
    return true;
  }
  bundle = it->second->Get();
  return bundle != nullptr;  // a bundle unloaded elsewhere is loaded afresh
}

platform::AssetBundle* SimpleLoadAbRes::Store(const std::string& path, platform::AssetBundle* bundle) {
  if (bundle == nullptr) {
    GLog::Error(std::string(kFailed) + path, true);
    _assetBundles[path] = std::nullopt;
  } else {
    _assetBundles[path] = platform::Ref<platform::AssetBundle>(bundle);
  }
  return bundle;
}

platform::Texture2D* SimpleLoadAbRes::FirstTexture(platform::AssetBundle* bundle) {
  if (bundle == nullptr) return nullptr;
  // The whole bundle is loaded though only the first asset counts; a texture in second place is
  // not found.
  const std::vector<platform::Object*> assets = bundle->LoadAllAssets();
  return assets.empty() ? nullptr : dynamic_cast<platform::Texture2D*>(assets.front());
}

}  // namespace kova
