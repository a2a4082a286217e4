/*
 * Supplies fallbacks for what a font lacks: metrics once, at construction, and the texture at each
 * call, so a texture destroyed later also gives way to white.
 */
#include "platform/ui/graphics/font.h"

#include "platform/render/texture.h"

namespace kova::platform {

// The built-in metrics are a static instance, hence the deleter that does nothing.
Font::Font(std::string name, std::shared_ptr<const FontMetrics> metrics, Texture* texture)
    : Object(std::move(name)),
      metrics_(metrics != nullptr ? std::move(metrics)
                                  : std::shared_ptr<const FontMetrics>(&BuiltinFont::Instance(), [](const FontMetrics*) {})),
      texture_(texture) {}

Font* Font::builtin() {
  static Ref<Font> font;
  // Created on first use, and again once the earlier font has been destroyed.
  if (!font) font = Object::Create<Font>("Builtin", nullptr);
  return font.Get();
}

Texture* Font::texture() const {
  Texture* texture = texture_.Get();
  return texture != nullptr ? texture : Texture2D::whiteTexture();
}

}  // namespace kova::platform
