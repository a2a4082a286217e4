// Textures, sprites, materials and fonts as the scripts meet them on images and texts: read
// their sizes, set a material's properties and keywords; the UI camera as a handle. Scripts make
// none of them.
#include <string_view>

#include "platform/lua.h"
#include "platform/lua/binders/binders.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova::platform::lua {

void BindRender(lua_State* L) {
  Class<Texture, Object>(L, "Texture")
      .Property("width", &Texture::width)
      .Property("height", &Texture::height);
  Class<Texture2D, Texture>(L, "Texture2D")
      .Property("format", &Texture2D::format)
      .Method("GetPixel", &Texture2D::GetPixel)
      .Method("Apply", &Texture2D::Apply);
  Enum<TextureFormat>(L, "TextureFormat",
                      {{"Alpha8", TextureFormat::Alpha8}, {"RGB24", TextureFormat::RGB24}, {"RGBA32", TextureFormat::RGBA32}});
  // Handed out by the UI root and the pointer events; scripts pass it back to the conversions.
  Class<Camera, Behaviour>(L, "Camera");

  Class<Sprite, Object>(L, "Sprite")
      .Property("texture", &Sprite::texture)
      .Property("rect", &Sprite::rect)
      .Property("pivot", &Sprite::pivot)
      .Property("border", &Sprite::border)
      .Property("pixelsPerUnit", &Sprite::pixelsPerUnit);

  using Name = std::string_view;
  Class<Material, Object>(L, "Material")
      .Property("color", &Material::color, static_cast<void (Material::*)(const Color&)>(&Material::SetColor))
      .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
      .Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue)
      .Method("HasProperty", &Material::HasProperty)
      .Method("GetFloat", &Material::GetFloat)
      .Method("SetFloat", &Material::SetFloat)
      .Method("GetInt", &Material::GetInt)
      .Method("SetInt", &Material::SetInt)
      .Method("GetColor", &Material::GetColor)
      .Method("SetColor", static_cast<void (Material::*)(Name, const Color&)>(&Material::SetColor))
      .Method("GetVector", &Material::GetVector)
      .Method("SetVector", &Material::SetVector)
      .Method("GetTexture", &Material::GetTexture)
      .Method("SetTexture", &Material::SetTexture)
      .Method("EnableKeyword", &Material::EnableKeyword)
      .Method("DisableKeyword", &Material::DisableKeyword)
      .Method("IsKeywordEnabled", &Material::IsKeywordEnabled);

  Class<Font, Object>(L, "Font");
}

}  // namespace kova::platform::lua
