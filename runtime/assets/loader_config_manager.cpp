/*
 * Reads the two bundle manifests one after the other and answers dependency questions from them.
 * FindManifest starts the reads, the two OnComplete methods parse the texts into static tables,
 * and GetDepends flattens the direct entries into a deep list through a depth-first walk. Results
 * go into depDic, so a name is walked once and later calls get the stored list.
 */
#include "runtime/assets/loader_config_manager.h"

#include <algorithm>
#include <filesystem>

#include "foundation/coroutine_util.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/json.h"

namespace kova {

std::string LoaderConfigManager::JsonFilePath(const std::string& fileName) {
  const std::string downloaded = SystemConfig::JsonPathPackOut() + "/" + fileName;
  // With an error code, a failed check counts as a missing file and falls through to the shipped
  // copy instead of throwing.
  std::error_code error;
  if (std::filesystem::exists(downloaded, error)) return downloaded;
  return SystemConfig::JsonPathPackIn() + "/" + fileName;
}

void LoaderConfigManager::FindManifest(std::function<void()> call) {
  loaderCfgCompAction = std::move(call);
  if (!SystemConfig::IsResFromAB()) {
    if (loaderCfgCompAction) loaderCfgCompAction();
    return;
  }
  CoroutineUtil::DoCoroutine(FileUtils::ReadFileStrWithStandardPath(JsonFilePath("depends.json"), [](const std::string& text) {
    OnCompleteLoad(text);
    // The second read starts inside the first one's callback, so the completion runs only after
    // both texts were handled.
    CoroutineUtil::DoCoroutine(
        FileUtils::ReadFileStrWithStandardPath(JsonFilePath("alias.json"), [](const std::string& alias) {
          OnCompleteLoadBeDepend(alias);
          if (loaderCfgCompAction) loaderCfgCompAction();
        }));
  }));
}

void LoaderConfigManager::OnCompleteLoad(const std::string& text) {
  if (text.empty()) return;
  try {
    const platform::Json json = platform::ParseJson(text, "depends.json");
    // Parsed into a local first: an entry of the wrong shape throws before depList is touched,
    // leaving no half-filled manifest.
    std::unordered_map<std::string, std::vector<std::string>> parsed;
    for (const auto& [name, deps] : json.items()) parsed[name] = deps.get<std::vector<std::string>>();
    depList = std::move(parsed);
  } catch (const std::exception& e) {
    GLog::Error(std::string("FindManifest ") + e.what(), true);
  }
}

void LoaderConfigManager::OnCompleteLoadBeDepend(const std::string& text) {
  if (text.empty()) return;
  try {
    const platform::Json json = platform::ParseJson(text, "alias.json");
    auto names = json.get<std::vector<std::string>>();
    beDependedList = std::unordered_set<std::string>(names.begin(), names.end());
  } catch (const std::exception& e) {
    GLog::Error(std::string("FindManifest ") + e.what(), true);
  }
}

const std::vector<std::string>& LoaderConfigManager::GetDepends(const std::string& abName, bool withSelf) {
  if (auto found = depDic.find(abName); found != depDic.end()) return found->second;
  // Unknown names are stored too. The returned reference stays valid while other names are added,
  // since an unordered_map does not move its elements.
  if (!depList || !depList->contains(abName)) return depDic.emplace(abName, emptyDepends).first->second;
  std::vector<std::string> list;
  DeepDepends(abName, list);
  if (!withSelf) list.erase(std::remove(list.begin(), list.end(), abName), list.end());
  return depDic.emplace(abName, std::move(list)).first->second;
}

const std::vector<std::string>* LoaderConfigManager::GetDirectDepends(const std::string& abName) {
  if (!depList) return nullptr;
  auto found = depList->find(abName);
  return found == depList->end() ? nullptr : &found->second;
}

void LoaderConfigManager::DeepDepends(const std::string& abName, std::vector<std::string>& list) {
  // The walk is seeded with what the list already holds, so those names are not appended again.
  Walk walk{list, {list.begin(), list.end()}, {}};
  DeepDepends(abName, walk);
}

// Appends a name after its dependencies. With a -> b, c and b -> c, the walk goes a, b, c and
// lists c, b, a; the second visit to c is skipped.
void LoaderConfigManager::DeepDepends(const std::string& abName, Walk& walk) {
  walk.walking.insert(abName);
  if (const auto* direct = GetDirectDepends(abName)) {
    for (const std::string& dep : *direct) {
      if (walk.listed.contains(dep)) continue;  // its whole subtree is listed already
      // A name still on the current path closes a cycle. With a -> b and b -> a, the edge "b -> a"
      // is skipped and the list is b, a; without this check the recursion would not end.
      if (walk.walking.contains(dep)) {
        const std::string edge = abName + " -> " + dep;
        if (reportedCycles.insert(edge).second) GLog::Error("depends.json 循环依赖，跳过：" + edge);
        continue;
      }
      DeepDepends(dep, walk);
    }
  }
  walk.walking.erase(abName);
  if (walk.listed.insert(abName).second) walk.list.push_back(abName);
}

bool LoaderConfigManager::IsBeDepend(const std::string& abName) {
  return beDependedList && beDependedList->contains(abName);
}

void LoaderConfigManager::Reset() {
  depList.reset();
  beDependedList.reset();
  loaderCfgCompAction = nullptr;
  depDic.clear();
  reportedCycles.clear();
}

}  // namespace kova
