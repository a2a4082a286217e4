// SimpleLoadAbRes: the start-up bundle loader for the first-package resources, used before the
// game runtime's loader exists. A bundle is looked for in the downloaded resources first, then
// in the shipped package, and kept by its resolved path (a failed load too) until UnloadAb.
// Main thread only; the asynchronous load runs as a routine on SystemConfig::main().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/single.h"
#include "platform/bundles/asset_bundle.h"
#include "platform/engine/routine.h"
#include "platform/render/texture.h"

namespace kova {

class SimpleLoadAbRes : public Single<SimpleLoadAbRes>, public std::enable_shared_from_this<SimpleLoadAbRes> {
 public:
  // Called with the bundle, or null after a failed load.
  using LoadCallback = std::function<void(platform::AssetBundle*)>;
  // Called with the bundle name as asked for and its texture, or null.
  using TextureCallback = std::function<void(const std::string& abName, platform::Texture2D*)>;

  // `abName` when its extension is exactly ".ab" (case counts), otherwise `abName` + ".ab".
  static std::string GetRealAbName(std::string_view abName);
  // The bundle file of a resource name: GetRealAbName in lower case, under ResPathPackOut when
  // that file exists, else under ResPathPackIn (on Android a URL into the package).
  static std::string GetResUrl(std::string_view resName);

  // The cached bundle, or a synchronous load; then `callBack` (which may be empty).
  void LoadResource(const std::string& abName, LoadCallback callBack);
  // The cached bundle at once, or an asynchronous load whose `callBack` runs in a later frame.
  // Loads under way are not tracked: a second request before the first has finished starts a
  // second load, and the later result replaces the earlier entry (the earlier bundle stays
  // loaded, held by whoever its callback gave it to).
  void LoadResourceAsync(const std::string& abName, LoadCallback callBack);
  void SyncLoad(const std::string& abName, LoadCallback callBack);
  // The routine of the asynchronous load; LoadResourceAsync starts it on the routine host.
  platform::Routine AsyncLoad(std::string abName, LoadCallback callBack);

  // The bundle's first asset when it is a texture, else null (no bundle, no asset, another kind).
  void LoadUITexture(const std::string& abName, TextureCallback callback);
  void LoadUITextureAsync(const std::string& abName, TextureCallback callback);

  // Unloads the cached bundle of that name with every object loaded from it and forgets it.
  // The path is resolved again now: a bundle loaded from the package, unloaded after a
  // downloaded copy has appeared, is not found and stays loaded. Nothing for "" or an unknown name.
  void UnloadAb(const std::string& abName);
  // A routine: one frame later, unloads `bundle` keeping the objects loaded from it. A cache
  // entry of an unloaded bundle counts as absent, so a later request loads the file afresh.
  platform::Routine UnloadAb(platform::AssetBundle* bundle);

  // The bytes of the first object of `ls` when it is a text asset; otherwise the Error line
  // "Tran ab to ByteArr fail" (with the stack text) and none.
  static std::optional<std::vector<std::uint8_t>> TransAbToByte(const std::vector<platform::Object*>& ls);

 private:
  // None: the load failed, and later requests report nothing until UnloadAb forgets it.
  using Entry = std::optional<platform::Ref<platform::AssetBundle>>;

  // True, with `bundle` set, when the path has a usable entry.
  bool Cached(const std::string& path, platform::AssetBundle*& bundle) const;
  platform::AssetBundle* Store(const std::string& path, platform::AssetBundle* bundle);
  static platform::Routine AsyncLoadRoutine(std::shared_ptr<SimpleLoadAbRes> self, std::string path,
                                            LoadCallback callBack);
  static platform::Texture2D* FirstTexture(platform::AssetBundle* bundle);

  std::map<std::string, Entry> _assetBundles;
};

}  // namespace kova
