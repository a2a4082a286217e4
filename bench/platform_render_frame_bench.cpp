// One 1334 x 750 frame of a loading screen as the sample draws it (a full-screen background
// picture, a sliced panel, a sliced progress bar and its fill, ten icons, two labels), rastered
// single-threaded, against the floor of any software raster in the same run: a memset of the
// same frame plus one alpha-blended full-screen quad written as a plain loop. Reported in
// milliseconds per frame (the Time column); the ratio to the floor is the figure to watch
// (target 4x or less).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using namespace kova::platform;

constexpr int kWidth = 1334;
constexpr int kHeight = 750;

Texture2D* Picture(int w, int h) {
  std::vector<Color32> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      pixels.push_back({static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), 120, 255});
    }
  }
  return Object::Create<Texture2D>(w, h, std::move(pixels));
}

template <class T>
T* Add(Transform* parent, Vector2 size, Vector2 at) {
  auto* rect = GameObject::Create("Graphic")->AddComponent<RectTransform>();
  rect->SetParent(parent, false);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect->gameObject()->AddComponent<T>();
}

struct LoadingScene {
  LoadingScene() {
    Screen::SetSize(kWidth, kHeight);
    auto* root = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    root->gameObject()->AddComponent<Canvas>();
    Add<RawImage>(root, {kWidth, kHeight}, {0, 0})->SetTexture(Picture(667, 375));
    Sprite* frame = Object::Create<Sprite>(Picture(48, 48), Rect{0, 0, 48, 48}, Vector2{0.5f, 0.5f}, 100,
                                           Vector4{12, 12, 12, 12});
    auto* panel = Add<Image>(root, {600, 300}, {0, 60});
    panel->SetSprite(frame);
    panel->SetType(Image::Type::Sliced);
    panel->SetColor({1, 1, 1, 0.85f});
    auto* bar = Add<Image>(root, {800, 30}, {0, -250});
    bar->SetSprite(frame);
    bar->SetType(Image::Type::Sliced);
    auto* fill = Add<Image>(root, {780, 20}, {0, -250});
    fill->SetSprite(frame);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.6f);
    Sprite* icon = Object::Create<Sprite>(Picture(64, 64), Rect{0, 0, 64, 64});
    for (int i = 0; i < 10; ++i) Add<Image>(root, {64, 64}, {-450 + i * 100.0f, -160})->SetSprite(icon);
    auto* title = Add<Text>(root, {600, 40}, {0, 150});
    title->SetFontSize(28);
    title->SetText("Loading resources 42%");
    auto* tip = Add<Text>(root, {800, 30}, {0, -290});
    tip->SetFontSize(18);
    tip->SetText("Tip: the first start unpacks the shipped bundles once");
  }
};

void BM_LoadingScreenFrame(benchmark::State& state) {
  Engine engine;
  LoadingScene scene;
  FrameRenderer& renderer = FrameRenderer::Get();
  engine.Tick(1.0 / 60);
  for (auto _ : state) {
    engine.Tick(1.0 / 60);
    benchmark::DoNotOptimize(renderer.ScreenFrame().pixels().data());
  }
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMillisecond);

// The floor: clear the frame, then blend one colour over every pixel.
void BM_FloorMemsetAndBlendedQuad(benchmark::State& state) {
  std::vector<Color32> frame(static_cast<std::size_t>(kWidth) * kHeight);
  const Color32 src{200, 100, 50, 128};
  for (auto _ : state) {
    std::memset(static_cast<void*>(frame.data()), 0, frame.size() * sizeof(Color32));
    const int a = src.a, keep = 255 - a;
    for (Color32& p : frame) {
      p.r = static_cast<std::uint8_t>((src.r * a + p.r * keep) / 255);
      p.g = static_cast<std::uint8_t>((src.g * a + p.g * keep) / 255);
      p.b = static_cast<std::uint8_t>((src.b * a + p.b * keep) / 255);
      p.a = static_cast<std::uint8_t>(a + p.a * keep / 255);
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorMemsetAndBlendedQuad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
