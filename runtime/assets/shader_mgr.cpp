/*
 * Asks the engine for a shader by name first, and turns to the cached shader bundle only when that
 * fails and the name is not empty.
 */
#include "runtime/assets/shader_mgr.h"

#include "runtime/assets/asset_vo.h"
#include "runtime/assets/res_pool.h"

namespace kova {

platform::Shader* ShaderMgr::Find(const std::string& name) {
  platform::Shader* shader = platform::Shader::Find(name);
  if (shader != nullptr || name.empty()) return shader;
  if (AssetVOPtr bundle = ResPool::GetAssetVO(SHADER_URL)) return bundle->GetObject<platform::Shader>(name);
  return nullptr;
}

}  // namespace kova
