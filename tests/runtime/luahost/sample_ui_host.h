// The toolkit's loaders for the sample's tests, as the game entry installs them: a path names
// the bundle "<path in lower case>.ab" of a folder of packed bundles, its main asset served as
// the handle's object and, for an object template, cloned by getInstance. Loaded synchronously.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/bundles.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "uikit/uikit.h"

namespace kova::testing {

class SampleUiHost {
 public:
  explicit SampleUiHost(std::filesystem::path packed) : packed_(std::move(packed)) {
    auto load = [this](const std::string& path, ItemVoCallback callBack) { Load(path, callBack); };
    KovaUIAgent::InitLoadProxy(load, load);
  }
  ~SampleUiHost() { KovaUIAgent::InitLoadProxy(nullptr, nullptr); }
  SampleUiHost(const SampleUiHost&) = delete;
  SampleUiHost& operator=(const SampleUiHost&) = delete;

  std::map<std::string, int> loads;  // by path

 private:
  void Load(const std::string& path, const ItemVoCallback& callBack) {
    ++loads[path];
    const std::string file = (packed_ / (platform::AsciiLower(path) + ".ab")).string();
    platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile(file);
    if (bundle == nullptr) return;
    std::vector<platform::Object*> assets = bundle->LoadAllAssets();
    platform::Object* main = assets.empty() ? nullptr : assets.front();
    auto item = std::make_shared<ItemVo>();
    item->abName = platform::AsciiLower(path) + ".ab";
    platform::Ref<platform::Object> kept(main);
    item->getObject = [kept] { return kept.Get(); };
    item->getInstance = [kept]() -> platform::Object* {
      auto* source = dynamic_cast<platform::Template*>(kept.Get());
      return source ? platform::Instantiate(*source) : nullptr;
    };
    item->onRelease = [] {};
    callBack(item);
  }

  std::filesystem::path packed_;
};

}  // namespace kova::testing
