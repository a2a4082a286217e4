// LoaderUtil: the bundle naming rule, the choice between the downloaded and the shipped copy of
// a bundle file, the check that a bundle name is safe to become a path, and the preload list
// "preload.json" (read once per process; a missing or broken list, or a missing array, reads as
// empty, so the preload message always comes). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

class LoaderUtil {
 public:
  // Bundle mode: the path + ".ab" unless its extension is exactly ".ab", in lower case; else
  // the path in lower case. A bundle name maps to itself.
  static std::string GetABName(std::string_view url);
  // True when GetABName(name) == name: a lookup by it needs no new text.
  static bool IsABName(std::string_view name);
  // The downloaded copy of the bundle file when it exists, else the shipped one.
  static std::string GetLocalFullPath(std::string_view resName);
  // False for names that could leave the bundle folders: empty, absolute ("/..."), with a
  // backslash, an empty segment ("a//b", "a/") or a ".." segment.
  static bool IsSafeBundleName(std::string_view abName);

  // Reads the preload list once and dispatches "LOAD_PRELOAD_CONFIG_COMPLETE" with it.
  static void InitPreloadCfg();
  // The list's reader: "ui", then "rig2d", then "lua" (scripts from bundles; also to luaList),
  // then "shader" (bundle mode); then the Info line and the message.
  static void OnComleteLoad(const std::string& jsonStr);

  // Editor mode: no bundle URL; the folder part of the path below LoaderData's root.
  static std::string GetEditorResURL(std::string_view resName);
  static std::string GetEditorResDir(std::string_view resName);

  static const std::optional<std::vector<std::string>>& preloadList() { return _preloadList; }
  static const std::vector<std::string>& luaList() { return _luaList; }

  static void Reset();  // tests

 private:
  static inline std::optional<std::vector<std::string>> _preloadList;
  static inline std::vector<std::string> _luaList;
};

}  // namespace kova
