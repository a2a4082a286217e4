// LoaderData: the loader's settings for editor mode and its routine host. Main thread only.
#pragma once

#include <string>

#include "platform/engine.h"

namespace kova {

class LoaderData {
 public:
  static inline std::string luaFilePath;
  static inline bool isCfgFromAb = false;  // nothing reads it

  // SystemConfig::main(): the component that runs the loader's routines.
  static platform::Behaviour* routineHost();
  // The downloaded resource folder in bundle mode, else "Assets/OriginalResource/".
  static std::string resRootDir();
  // Keeps the script folder; the resource folder argument is not used.
  static void InitForEditorMode(const std::string& mLaFilePath, const std::string& mResRootDir);
  static void Release();
};

}  // namespace kova
