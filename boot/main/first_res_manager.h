// FirstResManager: the first-package resources, the font bundle "Font/msyh" (loaded for the
// whole run) and a name-to-asset map of the start-up bundle "UI/1FirstRes/Prefabs/1FirstRes",
// from which the loading screen and the alert are made. The start-up bundle itself is released
// one frame after the map is built; its assets stay usable. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/single.h"
#include "platform/bundles/asset_bundle.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/template.h"
#include "platform/render/texture.h"

namespace kova {

class FirstResManager : public Single<FirstResManager> {
 public:
  static constexpr std::string_view fontAbName = "Font/msyh";
  static constexpr std::string_view firstResAbName = "UI/1FirstRes/Prefabs/1FirstRes";

  // Loads both bundles (synchronously) and builds the map once, then calls `callback`; when the
  // map exists already, calls it at once. A missing font bundle leaves fontAb empty and goes on;
  // a missing start-up bundle leaves no map and `callback` is not called (start-up stops there).
  void LoadFirstRes(std::function<void()> callback);

  // The asset of that name when it is a T, else null; a name missing from the map (or no map)
  // logs the Error "找不到首包资源：<name>".
  template <class T>
  T* GetRes(std::string_view name) {
    return dynamic_cast<T*>(GetAsset(name));
  }
  // A new instance (without parent) of the template `name`, or null when it is missing.
  platform::GameObject* GetInstance(std::string_view name);
  platform::Texture2D* GetTexture(std::string_view name);

  // The loaded bundles (null when absent or already released).
  platform::AssetBundle* fontAb() const { return fontAb_.Get(); }
  void SetfontAb(platform::AssetBundle* bundle) { fontAb_ = bundle; }
  platform::AssetBundle* firstResAb() const { return firstResAb_.Get(); }
  void SetfirstResAb(platform::AssetBundle* bundle) { firstResAb_ = bundle; }
  bool HasMap() const { return _objMaps.has_value(); }

  // The game entry's teardown: releases firstResAb when still held (keeping its assets) and
  // unloads every texture, material and mesh of the map. The map is kept.
  void Dispose();

 private:
  platform::Object* GetAsset(std::string_view name);

  std::optional<std::map<std::string, platform::Ref<platform::Object>, std::less<>>> _objMaps;
  std::function<void()> _callback;
  platform::Ref<platform::AssetBundle> fontAb_;
  platform::Ref<platform::AssetBundle> firstResAb_;
};

}  // namespace kova
