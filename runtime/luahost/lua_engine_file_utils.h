// LuaEngineFileUtils: the Lua host's script reader: loose ".lua" files under
// SystemConfig.LuaFilePathPackIn, or (SystemConfig.IsLuaFromAb) text assets of script bundles
// already loaded ("Main" from "luascript/lua.ab", "Modules/Bag/BagView" from
// "luascript/modules_bag.ab"). Mode and root are taken at construction. Main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/script_reader.h"
#include "runtime/luahost/lua_host_seams.h"

namespace kova {

class LuaEngineFileUtils : public platform::LuaScriptReader {
 public:
  LuaEngineFileUtils();

  // Clears the bundle map without destroying its handles (they belong to the asset cache).
  void Dispose() override;
  // Loose mode: the file's bytes, none when missing. Bundle mode: the text asset named by the
  // last part from the bundle the path names, none when that bundle is not loaded or lacks it.
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name) override;
  std::string FindFileError(const std::string& name) override;
  std::string FindFile(const std::string& name);
  // Destroys every kept bundle handle and forgets them, so a later read resolves afresh and
  // never touches a destroyed handle.
  void UnloadAsset();
  // The kept handle, else one the asset cache already has (kept from now on), else none.
  std::shared_ptr<ScriptBundle> GetAssetVO(const std::string& abName);

  // The bundle a script path reads from, and the text asset's name in it.
  static std::string BundleNameOf(const std::string& name);
  static std::string AssetNameOf(const std::string& name);

  bool isReadLuaFile() const { return _isReadLuaFile; }

 private:
  bool _isReadLuaFile;
  std::string _luaFileRootDir;
  std::map<std::string, std::shared_ptr<ScriptBundle>> _luaMaps;
};

}  // namespace kova
