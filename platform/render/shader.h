// Shaders by name: the built-in table (the UI's default and gray shaders and the particle and
// clipping variants the UI toolkit names), then the host's lookup for the shaders it brings in
// bundles. Headless: a shader is its name, its declared properties with their defaults and its
// render queue. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

// How a shader's colour meets what is already drawn: Alpha mixes by the source alpha
// (src * a + dst * (1 - a)); Additive adds the colour weighted by its alpha (src * a + dst) and
// leaves the stored alpha as it is, as the additive particle shaders do.
enum class BlendMode { Alpha = 0, Additive = 1 };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue;  // a float's value in x; a colour as (r, g, b, a)
};

class Shader : public Object {
 public:
  // The engine's render queue numbers: opaque geometry, transparent geometry (the UI's).
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue = kGeometryQueue,
         BlendMode blendMode = BlendMode::Alpha);

  // The built-in shader of that name (made once per engine), else what the host's lookup
  // answers; null when neither knows it.
  static Shader* Find(std::string_view name);
  // Replaces the host's lookup; an empty function removes it.
  static void SetHostLookup(std::function<Shader*(std::string_view name)> lookup);

  int renderQueue() const { return renderQueue_; }
  BlendMode blendMode() const { return blendMode_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  // Null when the shader declares no such property.
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }

 private:
  std::vector<ShaderProperty> properties_;
  int renderQueue_;
  BlendMode blendMode_;
};

}  // namespace kova::platform
