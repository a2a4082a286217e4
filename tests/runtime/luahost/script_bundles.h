// Script bundles for the Lua host's tests: a source tree packed by the client's bundle packer
// into real bundle files, loaded by the engine and served to the script reader through its
// bundle slot, as the asset cache serves loaded bundles.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/bundles.h"
#include "platform/engine.h"
#include "runtime/luahost/lua_host_seams.h"

namespace kova::testing {

// One loaded bundle as the reader keeps it; counts its reads and destruction.
class LoadedScriptBundle : public ScriptBundle {
 public:
  explicit LoadedScriptBundle(platform::AssetBundle* bundle) : bundle_(bundle) {}
  std::optional<std::vector<std::uint8_t>> ReadText(const std::string& assetName) override {
    ++reads;
    platform::AssetBundle* bundle = bundle_.Get();
    if (bundle == nullptr || destroyed) return std::nullopt;
    auto* text = bundle->LoadAsset<platform::TextAsset>(assetName);
    if (text == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes = text->bytes();
    platform::Object::DestroyImmediate(text);
    return bytes;
  }
  void Destroy() override { destroyed = true; }

  int reads = 0;
  bool destroyed = false;

 private:
  platform::Ref<platform::AssetBundle> bundle_;
};

// Packs `input` (with its "groups.json") into `output`, loads every bundle and fills the slot.
class ScriptBundleSet {
 public:
  void PackAndServe(const std::filesystem::path& input, const std::filesystem::path& output) {
    for (const auto& plan : platform::BundlePacker::Pack(input, output)) {
      platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile((output / plan.fileName).string());
      if (bundle != nullptr) bundles[plan.fileName] = std::make_shared<LoadedScriptBundle>(bundle);
    }
    LuaHostSeams::getScriptBundle = [this](const std::string& abName) -> std::shared_ptr<ScriptBundle> {
      ++asked[abName];
      const auto found = bundles.find(abName);
      return found == bundles.end() ? nullptr : found->second;
    };
  }

  std::map<std::string, std::shared_ptr<LoadedScriptBundle>> bundles;  // by file name
  std::map<std::string, int> asked;
};

}  // namespace kova::testing
