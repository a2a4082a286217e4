// Textures: an image's size and, while it is readable, its pixels on the CPU side, which the
// UI's alpha hit tests sample. Headless: nothing is uploaded anywhere. Main thread. Pixels are
// stored row by row from the bottom row up (texture coordinate v = 0 at the bottom).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/bundles/image_decoder.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

// The largest side a texture may have: a bigger one is refused when it is made or loaded (the
// same limit as decoded pictures), so no size asks for gigabytes of pixels.
inline constexpr int kMaxTextureSide = kMaxImageSide;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
// How coordinates outside [0, 1] (pixels outside the image) are read.
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

 protected:
  // ArgumentOutOfRangeException for a width or height below 1 or above kMaxTextureSide.
  Texture(std::string name, int width, int height);

 private:
  int width_;
  int height_;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
};

// What a texture's pixels hold: RGB24 keeps no alpha (every pixel reads opaque), Alpha8 only
// alpha (colour reads white). The engine's numbering.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4 };

class Texture2D : public Texture {
 public:
  // Transparent black pixels.
  Texture2D(int width, int height, bool readable = true, std::string name = {});
  // Readable, black (opaque for RGB24, transparent otherwise); mip maps are not kept here, so
  // `mipChain` changes nothing.
  Texture2D(int width, int height, TextureFormat format, bool mipChain, std::string name = {});
  // ArgumentException unless there are width * height pixels.
  Texture2D(int width, int height, std::vector<Color32> pixels, bool readable = true, std::string name = {});

  // 4 x 4 opaque white, shared (one per engine): what a graphic without a texture samples.
  static Texture2D* whiteTexture();

  // False for a texture made unreadable (as bundles may import them) and after Unload; the
  // pixel reads below then raise InvalidOperationException.
  bool isReadable() const { return readable_; }
  // (x, y) from the bottom-left pixel; outside the image the wrap mode decides.
  Color GetPixel(int x, int y) const;
  TextureFormat format() const { return format_; }
  // Bilinear between the four nearest pixel centres, at texture coordinates (u, v).
  Color GetPixelBilinear(float u, float v) const;
  const std::vector<Color32>& GetPixels32() const;
  void SetPixel(int x, int y, const Color& color);
  void SetPixels32(std::vector<Color32> pixels);
  // A block of blockWidth x blockHeight pixels (rows from the bottom) with its bottom-left at
  // (x, y); ArgumentException unless it fits the texture and the pixels fill it. Readable or not:
  // this is how a glyph atlas is filled.
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
  // The pixels as drawing samples them, readable or not (the GPU copy of an engine); empty
  // after Unload.
  std::span<const Color32> texels() const { return pixels_; }

  // The screen read-back: copies the screen pixels of `source` (pixels from the bottom-left,
  // the frame the cameras drew, rastered now when nothing asked for it yet in this frame; the
  // active RenderTexture's instead while one is set) to
  // (destX, destY) of this texture, converted to its format. The part of `source` outside the
  // screen, or that would land outside the texture, is left out with an engine-console warning.
  void ReadPixels(const Rect& source, int destX, int destY);
  // Uploads the pixels to the drawing copy: nothing to do here, the renderer samples these.
  void Apply() {}

  // The asset unload: frees the pixels; the size stays and the texture is no longer readable.
  void Unload();

 private:
  void RequireReadable() const;
  const Color32& Texel(int x, int y) const;

  std::vector<Color32> pixels_;
  bool readable_;
  TextureFormat format_ = TextureFormat::RGBA32;
};

}  // namespace kova::platform
