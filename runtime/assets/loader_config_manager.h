// LoaderConfigManager: the bundle manifests "depends.json" (bundle -> its direct dependencies, in
// load order) and "alias.json" (the bundles others depend on), and the deep dependency lists
// built from them, memoised per name for the life of the process (an answer given before the
// manifests were read stays empty). A manifest that is missing or no JSON reads as empty, with
// an Error line, and the completion still comes; a cycle's back edge is logged once and skipped.
// Main thread only; the files are read as routines on SystemConfig::main().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kova {

class LoaderConfigManager {
 public:
  // Reads both manifests (the downloaded JSON folder's copy when it exists, else the shipped
  // one), then calls `call`; outside bundle mode calls it at once.
  static void FindManifest(std::function<void()> call);
  // Every deep dependency of `abName`, each after its own dependencies, each once; the name
  // itself last only with `withSelf`. Empty when the manifest is absent or has no entry.
  static const std::vector<std::string>& GetDepends(const std::string& abName, bool withSelf);
  // The manifest entry, or null.
  static const std::vector<std::string>* GetDirectDepends(const std::string& abName);
  static void DeepDepends(const std::string& abName, std::vector<std::string>& list);
  static bool IsBeDepend(const std::string& abName);

  // Manifest readers, also used directly by tests and tools: parse the text ("" leaves the
  // manifest absent; text that is no JSON of the right shape logs "FindManifest " + the reason).
  static void OnCompleteLoad(const std::string& text);
  static void OnCompleteLoadBeDepend(const std::string& text);

  // The path a JSON file of the client is read from: downloaded folder first, else shipped.
  static std::string JsonFilePath(const std::string& fileName);

  // Everything forgotten: manifests, memo, completion (tests).
  static void Reset();

 private:
  struct Walk {
    std::vector<std::string>& list;
    std::unordered_set<std::string> listed;   // what `list` holds
    std::unordered_set<std::string> walking;  // the path from the first name down
  };
  static void DeepDepends(const std::string& abName, Walk& walk);

  static inline std::optional<std::unordered_map<std::string, std::vector<std::string>>> depList;
  static inline std::optional<std::unordered_set<std::string>> beDependedList;
  static inline std::function<void()> loaderCfgCompAction;
  static inline const std::vector<std::string> emptyDepends;
  static inline std::unordered_map<std::string, std::vector<std::string>> depDic;
  static inline std::unordered_set<std::string> reportedCycles;  // "a -> b" back edges logged
};

}  // namespace kova
