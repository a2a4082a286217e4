// ShaderMgr: shaders by name for the client and the UI toolkit's shader hook: the engine's,
// else the cached shader bundle's. Each lookup answered by the bundle takes one reference on
// it, which is never given back (the bundle is preloaded as BATCH). Main thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/shader.h"

namespace kova {

class ShaderMgr {
 public:
  static constexpr std::string_view SHADER_URL = "shaders/shaderinit";

  static platform::Shader* Find(const std::string& name);
};

}  // namespace kova
