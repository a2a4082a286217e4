// Materials: a shader with named float, colour, vector and texture values, a render queue and
// keyword flags. Headless: nothing is drawn with them; the UI reads and writes their values
// (masks set the stencil values, widgets a gray switch). Main thread. Textures are not kept
// alive by the material.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render/shader.h"

namespace kova::platform {

class Texture;

// The engine's hide flags, a bit set. A material flagged DontUnloadUnusedAsset stays when
// unused assets are unloaded.
struct HideFlags {
  static constexpr int None = 0;
  static constexpr int HideInHierarchy = 1;
  static constexpr int HideInInspector = 2;
  static constexpr int DontSaveInEditor = 4;
  static constexpr int NotEditable = 8;
  static constexpr int DontSaveInBuild = 16;
  static constexpr int DontUnloadUnusedAsset = 32;
  static constexpr int DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset;
  static constexpr int HideAndDontSave = HideInHierarchy | DontSave | NotEditable;
};

// Stencil state as the UI's masks set it in a material's "_StencilComp" and "_StencilOp".
enum class CompareFunction {
  Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8,
};
enum class StencilOp {
  Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4, Invert = 5, IncrementWrap = 6,
  DecrementWrap = 7,
};
// The colour channels a material writes ("_ColorMask"), a bit set.
struct ColorWriteMask {
  static constexpr int None = 0;
  static constexpr int Alpha = 1;
  static constexpr int Blue = 2;
  static constexpr int Green = 4;
  static constexpr int Red = 8;
  static constexpr int All = 15;
};

class Material : public Object {
 public:
  // Named after the shader ("" without one).
  explicit Material(Shader* shader);
  // A new material with the shader, values, keywords, render queue and name of `source`.
  Material(const Material& source);

  // Null once the shader is destroyed, or when none was given.
  Shader* shader() const;
  void SetShader(Shader* shader);
  // The shader's blending; Alpha without a shader.
  BlendMode blendMode() const;

  // The shader declares the property; values can be set for any name all the same.
  bool HasProperty(std::string_view name) const;
  // A value never set reads as the shader's default, or zero (no texture) when undeclared.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color);
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Texture* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* texture);
  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& color) { SetColor("_Color", color); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
  // What drawing multiplies the vertex colours by: "_Color" when the shader declares it, else
  // twice "_TintColor" (the particle shaders': their grey default leaves colours as they are),
  // else white. Without a shader, white.
  Color tint() const;

  // The material's own queue, or its shader's while it has none (-1).
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  // The values (not the shader, keywords or queue) of `source`, replacing this one's.
  void CopyPropertiesFromMaterial(const Material& source);

  int hideFlags() const { return hideFlags_; }
  void SetHideFlags(int flags) { hideFlags_ = flags; }

 private:
  Vector4 Default(std::string_view name) const;

  Ref<Shader> shader_;
  // Floats, colours and vectors all as four floats (a float in x).
  std::map<std::string, Vector4, std::less<>> values_;
  std::map<std::string, Ref<Texture>, std::less<>> textures_;
  std::vector<std::string> keywords_;
  int renderQueue_ = -1;
  int hideFlags_ = HideFlags::None;
};

}  // namespace kova::platform
