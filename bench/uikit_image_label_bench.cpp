// The sprite-glyph label laying out 2,000 characters on a 100-key symbol font, against
// setting the same pooled CSprites (atlas, sprite name, native size, position) in a plain loop.
// Goal: within 2x; a relayout makes no new object (the glyph widgets are reused).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/uikit_bench_scene.h"
#include "platform/render.h"

namespace {

using namespace kova::platform;
using kova::CAtlas;
using kova::CFont;
using kova::CImageLabel;
using kova::CSprite;

struct GlyphScene {
  Engine engine;
  RectTransform* root;
  CAtlas* atlas;
  CFont* font;
  std::string text;

  GlyphScene() {
    kova::bench::RegisterLayerTypes();
    root = kova::bench::MakeRoot();
    GameObject* holder = GameObject::Create("Font");
    atlas = holder->AddComponent<CAtlas>();
    auto* texture = Object::Create<Texture2D>(256, 256);
    atlas->mainTexture = texture;
    font = holder->AddComponent<CFont>();
    font->atlas = atlas;
    for (int k = 0; k < 100; ++k) {
      const std::string name = "g" + std::to_string(k);
      atlas->AddSprite(Object::Create<Sprite>(texture, Rect{0, 0, 10.0f + static_cast<float>(k % 7), 20}, Vector2{0.5f, 0.5f},
                                              100.0f, Vector4{}, name));
      // 90 one-character keys "!".."z" and 10 of two characters after them: the text's
      // characters match all over the font's key order.
      font->AddSymbol(std::string(1, static_cast<char>('!' + k % 90)) + (k >= 90 ? "~" : ""), name);
    }
    for (int i = 0; i < 2000; ++i) text += static_cast<char>('!' + (i * 37) % 90);
  }
};

void Layout(benchmark::State& state) {
  GlyphScene scene;
  auto* label = kova::bench::MakeRect("Label", scene.root, {1200, 40})->gameObject()->AddComponent<CImageLabel>();
  label->SetFont(scene.font);
  label->SetText(scene.text);
  for (auto _ : state) label->RefreshLabel();
  state.counters["glyphs"] = static_cast<double>(label->Glyphs().size());
  state.counters["children"] = label->transform()->childCount();
}
BENCHMARK(Layout)->Unit(benchmark::kMicrosecond);

// The same widgets, set directly with the sprite names the layout found.
void PlainSpriteLoop(benchmark::State& state) {
  GlyphScene scene;
  auto* label = kova::bench::MakeRect("Label", scene.root, {1200, 40})->gameObject()->AddComponent<CImageLabel>();
  label->SetFont(scene.font);
  label->SetText(scene.text);
  std::vector<CSprite*> sprites;
  std::vector<std::string> names;
  for (const auto& glyph : label->Glyphs()) {
    sprites.push_back(glyph.Get());
    names.push_back(glyph->SpriteName());
  }
  for (auto _ : state) {
    float x = 0;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      CSprite* s = sprites[i];
      s->SetEnabled(false);
      s->SetEnabled(true);
      s->SetAtlas(scene.atlas);
      s->SetSpriteName(names[i]);
      s->SetNativeSize();
      x += s->Width();
      s->rectTransform()->SetAnchoredPosition3D({x, 0, 0});
    }
  }
  state.counters["glyphs"] = static_cast<double>(sprites.size());
}
BENCHMARK(PlainSpriteLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
