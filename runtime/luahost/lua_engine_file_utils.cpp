/*
 * Turns a script path into bytes, read either from a loose file under the root directory or from a
 * text asset in a script bundle. In bundle mode ReadFile derives both names from the path, gets
 * the handle through GetAssetVO and asks it for the text. Handles that were found stay in _luaMaps
 * until Dispose forgets them or UnloadAsset destroys them too.
 */
#include "runtime/luahost/lua_engine_file_utils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/system_config.h"
#include "platform/text.h"

namespace kova {

namespace {

// Empty pieces are kept, so "" gives one empty part and "A//B" gives three. The result thus has at
// least one part, which BundleNameOf relies on when it reads parts[0].
std::vector<std::string> SplitPath(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

LuaEngineFileUtils::LuaEngineFileUtils()
    : _isReadLuaFile(!SystemConfig::IsLuaFromAb()), _luaFileRootDir(SystemConfig::LuaFilePathPackIn()) {}

void LuaEngineFileUtils::Dispose() {
  _luaMaps.clear();
  LuaScriptReader::Dispose();
}

std::string LuaEngineFileUtils::BundleNameOf(const std::string& name) {
  const std::vector<std::string> parts = SplitPath(name);
  if (parts.size() == 1) return "luascript/lua.ab";
  // Two parts are not enough here: "Modules/Bag" falls through to "luascript/modules.ab". Only the
  // bundle name is lower-cased; the asset name keeps its case.
  if (parts[0] == "Modules" && parts.size() >= 3) return "luascript/modules_" + platform::AsciiLower(parts[1]) + ".ab";
  return "luascript/" + platform::AsciiLower(parts[0]) + ".ab";
}

std::string LuaEngineFileUtils::AssetNameOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::optional<std::vector<std::uint8_t>> LuaEngineFileUtils::ReadFile(const std::string& name) {
  if (_isReadLuaFile) {
    std::ifstream file(FindFile(name), std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  const std::shared_ptr<ScriptBundle> bundle = GetAssetVO(BundleNameOf(name));
  if (!bundle) return std::nullopt;
  return bundle->ReadText(AssetNameOf(name));
}

std::string LuaEngineFileUtils::FindFile(const std::string& name) {
  if (_isReadLuaFile) return _luaFileRootDir + "/" + name + ".lua";
  return BundleNameOf(name) + "/" + AssetNameOf(name);
}

std::string LuaEngineFileUtils::FindFileError(const std::string& name) { return FindFile(name); }

void LuaEngineFileUtils::UnloadAsset() {
  // Moved out first: a handle's destruction may reach back into the reader.
  std::map<std::string, std::shared_ptr<ScriptBundle>> kept;
  kept.swap(_luaMaps);
  for (auto& [abName, bundle] : kept) {
    if (bundle) bundle->Destroy();
  }
}

std::shared_ptr<ScriptBundle> LuaEngineFileUtils::GetAssetVO(const std::string& abName) {
  if (const auto kept = _luaMaps.find(abName); kept != _luaMaps.end()) return kept->second;
  if (!LuaHostSeams::getScriptBundle) return nullptr;
  std::shared_ptr<ScriptBundle> bundle = LuaHostSeams::getScriptBundle(abName);
  // A miss is not remembered, so a bundle that gets loaded later is found by the next call.
  if (bundle) _luaMaps.emplace(abName, bundle);
  return bundle;
}

}  // namespace kova
