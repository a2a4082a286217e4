// Fonts: the metrics text layout asks for, and the texture the glyphs sample. The built-in
// font (fixed metrics, glyphs as solid blocks of its white texture) keeps layouts deterministic;
// a font asset brings metrics of its own. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui/font_metrics.h"

namespace kova::platform {

class Texture;

class Font : public Object {
 public:
  // `metrics` null: the built-in metrics; `texture` (not kept alive) null: the white texture.
  Font(std::string name, std::shared_ptr<const FontMetrics> metrics, Texture* texture = nullptr);

  // The built-in font, "Builtin", one per engine: what a new text uses.
  static Font* builtin();

  const FontMetrics& metrics() const { return *metrics_; }
  Texture* texture() const;

 private:
  std::shared_ptr<const FontMetrics> metrics_;
  Ref<Texture> texture_;
};

}  // namespace kova::platform
