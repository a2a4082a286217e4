// Built-in resources by path, from the folder the host names: text assets, and sprites from PNG
// pictures (each a sprite over its whole picture). A path names a file below the folder,
// "/"-separated, with or without its extension. Loading the same path again gives the same
// object while it lives. Main thread only.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/engine/text_asset.h"

namespace kova::platform {

class Resources {
 public:
  // Kept by the running Engine; a new engine starts without a folder.
  static void SetBuiltinFolder(std::filesystem::path folder);
  static std::filesystem::path builtinFolder();

  // Null (none) when there is no folder, no such file, or the path leaves the folder (an
  // absolute path, a ".." part). Without an extension, the first of ".txt", ".json", ".bytes",
  // ".lua", ".xml", ".csv", ".html", ".htm", ".yaml", ".fnt", ".png" that exists is taken. A
  // picture that cannot be decoded is null with an engine-console error.
  static Object* Load(std::string_view path);
  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path));
  }
};

}  // namespace kova::platform
