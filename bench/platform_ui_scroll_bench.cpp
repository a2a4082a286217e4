// One engine frame of a scroll view holding 500 child graphics (rows of images under its
// content, clipped by a rect mask on the view) while a finger drags it: the input step's
// drag, the scroll view's late step and the render step's layout, clipping and mesh rebuild.
// The baseline is the same frame with the finger held still (no drag event, no content move).
// Beside them, the goals: the scroll view held still within 1.2x of the same scene without the
// scroll view and its mask (BM_BaselinePlainImagesStill), and the drag within 2x of the plain
// scene's 500 images moved by their content each frame without a mask
// (BM_BaselinePlainImagesMoved). Reported in microseconds per frame.
#include <benchmark/benchmark.h>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

using namespace kova::platform;

constexpr int kRows = 500;
constexpr float kRowHeight = 40;
constexpr Vector2 kPress = {667, 375};

RectTransform* MakeRect(const char* name, Transform* parent) {
  auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
  rect->SetParent(parent, false);
  return rect;
}

// A canvas with an event system and a 600 x 600 scroll view in the screen's middle whose
// content holds kRows rows; the finger is down on it and the drag has begun. Without
// `scrollView`, the view has neither its scroll view nor its rect mask.
struct ScrollScene {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;

  explicit ScrollScene(bool scrollView = true) {
    Screen::SetSize(1334, 750);
    Input::Reset();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* root = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    root->gameObject()->AddComponent<Canvas>();
    root->gameObject()->AddComponent<GraphicRaycaster>();
    RectTransform* view = MakeRect("View", root);
    view->SetSizeDelta({600, 600});
    view->gameObject()->AddComponent<Image>();
    if (scrollView) {
      view->gameObject()->AddComponent<RectMask2D>();
      scroll = view->gameObject()->AddComponent<ScrollRect>();
      scroll->SetHorizontal(false);
      scroll->SetInertia(false);
    }
    content = MakeRect("Content", view);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, kRows * kRowHeight});
    content->SetAnchoredPosition({0, kRows * kRowHeight / 2});  // mid-way: a drag never meets an edge
    if (scroll != nullptr) scroll->SetContent(content);
    for (int i = 0; i < kRows; ++i) {
      RectTransform* row = MakeRect("Row", content);
      row->SetAnchorMin({0, 1});
      row->SetAnchorMax({1, 1});
      row->SetPivot({0.5f, 1});
      row->SetSizeDelta({-8, kRowHeight - 4});
      row->SetAnchoredPosition({0, -kRowHeight * static_cast<float>(i)});
      row->gameObject()->AddComponent<Image>();
    }
    Engine::Current().Tick(1.0 / 60);
    Input::TouchDown(0, kPress);
    Engine::Current().Tick(1.0 / 60);
    Input::TouchMove(0, {kPress.x, kPress.y + 20});  // past the drag threshold
    Engine::Current().Tick(1.0 / 60);
  }
};

void RunFrames(benchmark::State& state, bool drag) {
  Engine engine;
  ScrollScene scene;
  float y = kPress.y + 20;
  for (auto _ : state) {
    if (drag) {
      y = y > kPress.y + 40 ? kPress.y : y + 5;  // back and forth by 5 pixels a frame
      Input::TouchMove(0, {kPress.x, y});
    }
    engine.Tick(1.0 / 60);
  }
  if (!scene.scroll->dragging()) state.SkipWithError("the scroll view was not being dragged");
  Input::Reset();
}

void BM_ScrollFrameDragging(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_ScrollFrameDragging)->Unit(benchmark::kMicrosecond);

void BM_BaselineScrollFrameHeld(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_BaselineScrollFrameHeld)->Unit(benchmark::kMicrosecond);

// The plain scene: held still, or its content moved back and forth by 5 units a frame.
void RunPlainFrames(benchmark::State& state, bool move) {
  Engine engine;
  ScrollScene scene(false);
  const Vector2 start = scene.content->anchoredPosition();
  float offset = 0;
  for (auto _ : state) {
    if (move) {
      offset = offset >= 20 ? 0 : offset + 5;
      scene.content->SetAnchoredPosition({start.x, start.y + offset});
    }
    engine.Tick(1.0 / 60);
  }
  Input::Reset();
}

void BM_BaselinePlainImagesStill(benchmark::State& state) { RunPlainFrames(state, false); }
BENCHMARK(BM_BaselinePlainImagesStill)->Unit(benchmark::kMicrosecond);

void BM_BaselinePlainImagesMoved(benchmark::State& state) { RunPlainFrames(state, true); }
BENCHMARK(BM_BaselinePlainImagesMoved)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
