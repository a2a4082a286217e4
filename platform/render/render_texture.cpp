/*
 * Keeps the active render texture in a function-local static Ref that does not keep it alive: once
 * that texture is destroyed, active() answers null, meaning the screen.
 */
#include "platform/render/render_texture.h"

namespace kova::platform {
namespace {

Ref<RenderTexture>& activeTexture() {
  static Ref<RenderTexture> active;
  return active;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(std::move(name), width, height), depth_(depth), frame_(width, height) {}

RenderTexture* RenderTexture::active() { return activeTexture().Get(); }

void RenderTexture::SetActive(RenderTexture* texture) { activeTexture() = texture; }

}  // namespace kova::platform
