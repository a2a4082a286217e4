// A material's descriptor: its shader by name and its named values. Pure.
//   { "shader": "UI/Gray", "renderQueue": 3000, "keywords": [ "GRAY_ON" ],
//     "properties": { "_GraySwitch": 1, "_Color": [1, 0.5, 0.5, 1], "_MainTex": "noise" } }
// A number is a float value, 2 to 4 numbers a vector or colour (missing parts zero), a text
// the name of a texture asset (a texture, or an atlas's picture) of the same bundle. The
// shader is looked for among the bundle's shaders first, then by Shader::Find.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kova::platform {

struct MaterialValue {
  enum class Kind { Float, Vector, Texture };
  std::string name;
  Kind kind = Kind::Float;
  Vector4 value;        // a float in x
  std::string texture;  // the texture asset's name
};

struct MaterialData {
  std::string shader;
  int renderQueue = -1;  // the shader's
  std::vector<std::string> keywords;
  std::vector<MaterialValue> values;  // in the descriptor's order

  // FormatException naming `source` and the member at fault.
  static MaterialData Parse(std::string_view json, std::string_view source);
};

}  // namespace kova::platform
