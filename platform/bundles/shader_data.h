// A shader reference's descriptor: the shader's name, with the properties it declares and its
// render queue, since a headless shader is nothing more. The loaded asset is a Shader of its
// own (found through the host's shader lookup), never a built-in one, so unloading the bundle
// cannot destroy a shader the engine owns:
//   { "shader": "Kova/UI/Flow", "renderQueue": 3000,
//     "properties": [ { "name": "_MainTex", "type": "texture" },
//                     { "name": "_Speed", "type": "float", "default": 1.5 },
//                     { "name": "_Tint", "type": "color", "default": [1, 1, 1, 1] } ] }
// Types: "color", "vector", "float", "range", "texture"; defaults are a number or 2 to 4
// numbers (zero when left out); the render queue defaults to the geometry queue. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/shader.h"

namespace kova::platform {

struct ShaderData {
  std::string name;
  int renderQueue = Shader::kGeometryQueue;
  std::vector<ShaderProperty> properties;

  // FormatException naming `source` and the member at fault.
  static ShaderData Parse(std::string_view json, std::string_view source);
};

}  // namespace kova::platform
