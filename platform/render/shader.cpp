/*
 * Answers a shader name from the built-in table first and from the host's lookup second, so a host
 * shader with a built-in name is not reached through Find. The table holds only descriptions; the
 * Shader object is made from its row at the first Find, then shared through a map of Refs. Table,
 * map and lookup are function-local statics, built at first use.
 */
#include "platform/render/shader.h"

#include <map>

#include "platform/render/clip_rect.h"

namespace kova::platform {
namespace {

using Type = ShaderPropertyType;

struct BuiltinShader {
  std::string_view name;
  std::vector<ShaderProperty> properties;
  BlendMode blendMode = BlendMode::Alpha;
};

// The stencil and colour-mask properties every UI shader declares, so that masks can use them.
std::vector<ShaderProperty> UiProperties() {
  return {
      {"_MainTex", Type::Texture, {}},
      {"_Color", Type::Color, {1, 1, 1, 1}},
      {"_StencilComp", Type::Float, {8, 0, 0, 0}},
      {"_Stencil", Type::Float, {}},
      {"_StencilOp", Type::Float, {}},
      {"_StencilWriteMask", Type::Float, {255, 0, 0, 0}},
      {"_StencilReadMask", Type::Float, {255, 0, 0, 0}},
      {"_ColorMask", Type::Float, {15, 0, 0, 0}},
      {"_UseUIAlphaClip", Type::Float, {}},
  };
}

std::vector<ShaderProperty> ParticleProperties() {
  return {{"_MainTex", Type::Texture, {}}, {"_TintColor", Type::Color, {0.5f, 0.5f, 0.5f, 0.5f}}};
}

// Clipping variants add the world rectangle outside which they draw nothing.
std::vector<ShaderProperty> WithClipRect(std::vector<ShaderProperty> properties) {
  // Unbounded until set: 0 on every side would clip everything away.
  properties.push_back({"_MinX", Type::Float, {-kUnboundedClip, 0, 0, 0}});
  properties.push_back({"_MinY", Type::Float, {-kUnboundedClip, 0, 0, 0}});
  properties.push_back({"_MaxX", Type::Float, {kUnboundedClip, 0, 0, 0}});
  properties.push_back({"_MaxY", Type::Float, {kUnboundedClip, 0, 0, 0}});
  return properties;
}

const std::vector<BuiltinShader>& BuiltinTable() {
  static const std::vector<BuiltinShader> table = [] {
    std::vector<ShaderProperty> gray = UiProperties();
    gray.push_back({"_GraySwitch", Type::Float, {}});
    // Three rows use this list. WithClipRect takes its argument by value, so the clipping row
    // extends a copy and the two plain rows keep their single property.
    const std::vector<ShaderProperty> unlit = {{"_MainTex", Type::Texture, {}}};
    return std::vector<BuiltinShader>{
        {"UI/Default", UiProperties()},
        {"UI/Gray", gray},
        {"UI/Particles/Hidden", {{"_MainTex", Type::Texture, {}}}},
        {"Particles/Additive", ParticleProperties(), BlendMode::Additive},
        {"Particles/Alpha Blended", ParticleProperties()},
        {"Unlit/Transparent", unlit},
        {"Unlit/Texture", unlit},
        {"Unlit/Color", {{"_Color", Type::Color, {1, 1, 1, 1}}}},
        {"UI/Particles/Additive", WithClipRect(ParticleProperties()), BlendMode::Additive},
        {"UI/Particles/Alpha Blended", WithClipRect(ParticleProperties())},
        {"UI/Unlit/Transparent", WithClipRect(unlit)},
    };
  }();
  return table;
}

// Returned by reference so that SetHostLookup and Find work on the same function, whichever of
// them runs first.
std::function<Shader*(std::string_view)>& hostLookup() {
  static std::function<Shader*(std::string_view)> lookup;
  return lookup;
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue, BlendMode blendMode)
    : Object(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue), blendMode_(blendMode) {}

Shader* Shader::Find(std::string_view name) {
  // The transparent comparator std::less<> lets find take the string_view without building a
  // string.
  static std::map<std::string, Ref<Shader>, std::less<>> made;
  for (const BuiltinShader& builtin : BuiltinTable()) {
    if (builtin.name != name) continue;
    auto it = made.find(name);
    // The map does not keep shaders alive: an entry whose shader was destroyed counts as absent,
    // and the new shader overwrites it.
    if (it == made.end() || !it->second) {
      // Passes the transparent queue for each built-in, the unlit ones included, because the
      // constructor would otherwise default to the geometry queue.
      Shader* shader = Object::Create<Shader>(std::string(name), builtin.properties, kTransparentQueue, builtin.blendMode);
      made[std::string(name)] = shader;
      return shader;
    }
    return it->second.Get();
  }
  // Calling an empty std::function throws, so it is tested first. The host's answer is not stored
  // in the map: the lookup is asked each time, and a replaced lookup takes effect at the next
  // Find.
  return hostLookup() ? hostLookup()(name) : nullptr;
}

void Shader::SetHostLookup(std::function<Shader*(std::string_view name)> lookup) { hostLookup() = std::move(lookup); }

// The pointer leads into properties_, which does not change after construction, so it holds as
// long as the shader does.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& property : properties_) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace kova::platform
