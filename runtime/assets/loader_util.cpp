/*
 * Turns resource paths into bundle names, and bundle names into file paths that prefer the
 * downloaded copy. It also loads the preload list: InitPreloadCfg starts the read, and
 * OnComleteLoad fills the static lists and dispatches the result. GetABName and IsABName state the
 * same naming rule twice and must change together.
 */
#include "runtime/assets/loader_util.h"

#include <filesystem>

#include "foundation/coroutine_util.h"
#include "foundation/dispatcher.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/json.h"
#include "platform/text.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_data.h"

namespace kova {

std::string LoaderUtil::GetABName(std::string_view url) {
  if (SystemConfig::IsResFromAB()) {
    // Only the last segment is searched for an extension, so a dot in a folder name does not
    // count. In bundle mode "UI/v1.2/Main" gives "ui/v1.2/main.ab", "UI/Main.prefab" gives
    // "ui/main.prefab.ab", and "Main.AB" gives "main.ab.ab" because the comparison is made before
    // lowering.
    const auto slash = url.rfind('/');
    const auto segment = slash == std::string_view::npos ? url : url.substr(slash + 1);
    const auto dot = segment.rfind('.');
    if (dot == std::string_view::npos || segment.substr(dot) != ".ab") {
      std::string name = platform::AsciiLower(url);
      name += ".ab";
      return name;
    }
  }
  return platform::AsciiLower(url);
}

bool LoaderUtil::IsABName(std::string_view name) {
  // Checks the rule on the characters in place, without building the lower-case copy that
  // GetABName makes.
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') return false;
  }
  if (!SystemConfig::IsResFromAB()) return true;
  const auto slash = name.rfind('/');
  const auto segment = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const auto dot = segment.rfind('.');
  return dot != std::string_view::npos && segment.substr(dot) == ".ab";
}

std::string LoaderUtil::GetLocalFullPath(std::string_view resName) {
  const std::string name = GetABName(resName);
  const std::string downloaded = SystemConfig::ResPathPackOut() + "/" + name;
  std::error_code error;
  if (std::filesystem::exists(downloaded, error)) return downloaded;
  return SystemConfig::ResPathPackIn() + "/" + name;
}

bool LoaderUtil::IsSafeBundleName(std::string_view abName) {
  if (abName.empty() || abName.front() == '/' || abName.find('\\') != std::string_view::npos) return false;
  // Checks one segment per turn. For "a//b" the first is "a", then start is 2 and the next slash
  // is also at 2, so the segment is empty and the name is refused. A trailing slash ends the same
  // way, with an empty last segment.
  std::size_t start = 0;
  while (true) {
    const auto end = abName.find('/', start);
    const auto segment = abName.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty() || segment == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

void LoaderUtil::InitPreloadCfg() {
  if (_preloadList) return;
  // The list exists from here on, before the read ends, so a second call in the meantime returns
  // early and starts no second read.
  _preloadList.emplace();
  _luaList.clear();
  CoroutineUtil::DoCoroutine(FileUtils::ReadFileStrWithStandardPath(LoaderConfigManager::JsonFilePath("preload.json"),
                                                                    [](const std::string& text) { OnComleteLoad(text); }));
}

void LoaderUtil::OnComleteLoad(const std::string& jsonStr) {
  // Needed when the reader is called directly, without InitPreloadCfg. An existing list is
  // appended to, not replaced.
  if (!_preloadList) _preloadList.emplace();
  platform::Json json = platform::Json::object();
  if (!jsonStr.empty()) {
    try {
      json = platform::ParseJson(jsonStr, "preload.json");
      // Thrown inside the try so that valid JSON of another kind, such as an array, is logged and
      // replaced by an empty object like broken text.
      if (!json.is_object()) throw platform::FormatException("preload.json: not a JSON object");
    } catch (const std::exception& e) {
      GLog::Error(std::string("InitPreloadCfg ") + e.what(), true);
      json = platform::Json::object();
    }
  }
  // A missing or malformed array reads as empty; entries that are not texts are skipped.
  const auto append = [&json](const char* key, std::vector<std::string>* also) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array()) return;
    for (const auto& entry : *found) {
      if (!entry.is_string()) continue;
      _preloadList->push_back(entry.get<std::string>());
      if (also != nullptr) also->push_back(entry.get<std::string>());
    }
  };
  append("ui", nullptr);
  append("rig2d", nullptr);
  if (SystemConfig::IsLuaFromAb()) append("lua", &_luaList);
  if (SystemConfig::IsResFromAB()) append("shader", nullptr);
  GLog::Info("正确初始化preload");
  Dispatcher::Dispatch("LOAD_PRELOAD_CONFIG_COMPLETE", *_preloadList);
}

std::string LoaderUtil::GetEditorResURL(std::string_view) { return {}; }

std::string LoaderUtil::GetEditorResDir(std::string_view resName) {
  // The part before the last slash is kept: outside bundle mode "UI/Main" gives
  // "Assets/OriginalResource/UI". A path with no slash is logged and then throws.
  const auto slash = resName.rfind('/');
  if (slash == std::string_view::npos) {
    const std::string message = std::string(resName) + "资源路径非法：";
    GLog::Error(message, true);
    throw platform::ArgumentException(message, "resName");
  }
  return LoaderData::resRootDir() + std::string(resName.substr(0, slash));
}

void LoaderUtil::Reset() {
  // An empty optional, unlike an empty list, lets InitPreloadCfg read the file again.
  _preloadList.reset();
  _luaList.clear();
}

}  // namespace kova
