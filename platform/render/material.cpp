/*
 * Keeps a material's own values by name and falls back to the shader's defaults for those never
 * set. Floats, colours and vectors share one map, so the typed accessors convert to and from four
 * floats; textures have their own map and no default. Tint, blend mode and queue are worked out on
 * each call, so a replaced or destroyed shader shows at once.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace kova::platform {

Material::Material(Shader* shader) : Object(shader != nullptr ? shader->name() : std::string()), shader_(shader) {}

// The base is built from the name alone, as a new Object, which is why each field is listed; a
// field added to the class must be added here too. Textures are shared with the source, not
// duplicated.
Material::Material(const Material& source)
    : Object(source.name()),
      shader_(source.shader_),
      values_(source.values_),
      textures_(source.textures_),
      keywords_(source.keywords_),
      renderQueue_(source.renderQueue_),
      hideFlags_(source.hideFlags_) {}

Shader* Material::shader() const { return shader_.Get(); }

// Values, textures, keywords and the material's own queue stay, even those the new shader does not
// declare.
void Material::SetShader(Shader* shader) { shader_ = shader; }

Color Material::tint() const {
  if (HasProperty("_Color")) return color();
  if (HasProperty("_TintColor")) {
    const Color t = GetColor("_TintColor");
    // A grey of 0.5 becomes 1 and changes nothing; nothing is clamped, so 1 becomes 2.
    return {2 * t.r, 2 * t.g, 2 * t.b, 2 * t.a};
  }
  return Color::White();
}

BlendMode Material::blendMode() const {
  const Shader* shader = shader_.Get();
  return shader != nullptr ? shader->blendMode() : BlendMode::Alpha;
}

bool Material::HasProperty(std::string_view name) const {
  const Shader* shader = shader_.Get();
  return shader != nullptr && shader->HasProperty(name);
}

Vector4 Material::Default(std::string_view name) const {
  const Shader* shader = shader_.Get();
  const ShaderProperty* property = shader != nullptr ? shader->FindProperty(name) : nullptr;
  return property != nullptr ? property->defaultValue : Vector4{};
}

float Material::GetFloat(std::string_view name) const {
  const auto it = values_.find(name);
  return it != values_.end() ? it->second.x : Default(name).x;
}

void Material::SetFloat(std::string_view name, float value) {
  // Replaces all four components: a colour {1, 0.5, 0, 1} set under this name becomes {2, 0, 0, 0}
  // after a float of 2.
  values_.insert_or_assign(std::string(name), Vector4{value, 0, 0, 0});
}

Color Material::GetColor(std::string_view name) const {
  const Vector4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(std::string_view name, const Color& color) {
  SetVector(name, {color.r, color.g, color.b, color.a});
}

Vector4 Material::GetVector(std::string_view name) const {
  const auto it = values_.find(name);
  return it != values_.end() ? it->second : Default(name);
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  values_.insert_or_assign(std::string(name), value);
}

Texture* Material::GetTexture(std::string_view name) const {
  const auto it = textures_.find(name);
  // Also null when the texture set here has since been destroyed.
  return it != textures_.end() ? it->second.Get() : nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
  textures_.insert_or_assign(std::string(name), Ref<Texture>(texture));
}

int Material::renderQueue() const {
  // Any negative queue, not just -1, defers to the shader.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* shader = shader_.Get();
  return shader != nullptr ? shader->renderQueue() : Shader::kGeometryQueue;
}

void Material::EnableKeyword(std::string_view keyword) {
  // Keeps each keyword in the list once.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
  // Whole maps are replaced, so a value set only on this material is lost and reads as the default
  // again.
  values_ = source.values_;
  textures_ = source.textures_;
}

}  // namespace kova::platform
