/*
 * Asks SystemConfig on each call, so the root folder follows the current mode, while the script
 * folder is kept from InitForEditorMode until Release.
 */
#include "runtime/assets/loader_data.h"

#include "foundation/system_config.h"

namespace kova {

platform::Behaviour* LoaderData::routineHost() { return SystemConfig::main(); }

std::string LoaderData::resRootDir() {
  return SystemConfig::IsResFromAB() ? SystemConfig::ResPathPackOut() : std::string("Assets/OriginalResource/");
}

void LoaderData::InitForEditorMode(const std::string& mLaFilePath, const std::string&) { luaFilePath = mLaFilePath; }

void LoaderData::Release() { luaFilePath.clear(); }

}  // namespace kova
