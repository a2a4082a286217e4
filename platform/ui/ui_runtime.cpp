/*
 * Runs the UI's share of a frame and keeps the records it works from. A step sizes the root
 * canvases, rebuilds queued layouts, clips, rebuilds marked graphics and then advances fades, so
 * later stages see the rectangles set by earlier ones. Graphics sit in one list per canvas and
 * each stores its own index there, which must follow every move in the list. Draw depths are
 * renumbered on request after something sets the dirty flag. Change counters tell when dead
 * entries need sweeping and when cached screen boxes are out of date.
 */
#include "platform/ui/ui_runtime.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/engine/time.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/layout/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/raycast/local_rays.h"
#include "platform/ui/rendering/canvas_drawing.h"

namespace kova::platform::detail {
namespace {

// Holds a Ref, so once the runtime is destroyed with its engine this reads null and Get makes
// another.
Ref<UiRuntime>& current() {
  static Ref<UiRuntime> runtime;
  return runtime;
}

// Where a transform sits in the scenes: its scene, then its sibling indices from the root.
std::vector<int> HierarchyPath(Transform* t) {
  std::vector<int> path;
  // Read before the loop, which leaves t null. A child 0 under root object 2 in scene 1 gives 0,
  // 2, 1, reversed to 1, 2, 0, so comparing paths element by element gives hierarchy order.
  const int scene = t->gameObject()->scene().handle();
  for (; t != nullptr; t = t->parent()) path.push_back(t->GetSiblingIndex());
  path.push_back(scene);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

UiRuntime::UiRuntime() : Object("UI Runtime") {}

UiRuntime& UiRuntime::Get() {
  if (UiRuntime* runtime = current().Get()) return *runtime;
  auto* runtime = Object::Create<UiRuntime>();
  current() = runtime;
  // The callbacks capture a Ref, so one that is called after the runtime has gone does nothing.
  const Ref<UiRuntime> ref = runtime;
  runtime->hook_ = Engine::Current().AddFrameHook(FrameStep::Render, [ref] {
    if (UiRuntime* live = ref.Get()) live->RunRenderStepOnce();
  });
  // Drawing may come first in the render step (or before any frame): the UI's step runs then.
  FrameRenderer& renderer = FrameRenderer::Get();
  renderer.AddPreparation([ref] {
    if (UiRuntime* live = ref.Get()) live->RunRenderStepOnce();
  });
  renderer.AddSource(CollectCanvasItems);
  return *runtime;
}

UiRuntime* UiRuntime::Find() { return current().Get(); }

void UiRuntime::RunRenderStepOnce() {
  if (lastStepFrame_ == Time::frameCount()) return;
  // Stamped before the step runs, so a call made from inside the step returns at once and a step
  // that throws is not repeated in the same frame.
  lastStepFrame_ = Time::frameCount();
  RunRenderStep();
}

void UiRuntime::RunRenderStep() {
  for (Canvas* canvas : Canvases()) {
    if (canvas->IsActive() && canvas->isRootCanvas()) canvas->UpdateRootRect();
  }
  RunLayout();
  RunClipping();

  // Graphics marked while these rebuild wait for the next step.
  const std::vector<Ref<Graphic>> queue = std::move(rebuildQueue_);
  rebuildQueue_.clear();
  for (const Ref<Graphic>& ref : queue) {
    Graphic* graphic = ref.Get();
    if (graphic == nullptr) continue;
    // Cleared before the rebuild so that a graphic marked again during it can rejoin the queue.
    // Inactive graphics are cleared too, or QueueRebuild would ignore them from then on.
    graphic->queued_ = false;
    if (!graphic->IsActive()) continue;
    try {
      graphic->RebuildDirty();
    } catch (...) {
      Console::ReportCurrentException();
    }
  }

  // Both clocks are read once, so graphics fading on the same clock step to the same moment.
  const double scaled = Time::time(), unscaled = Time::unscaledTime();
  std::erase_if(fading_, [&](const Ref<Graphic>& ref) {
    Graphic* graphic = ref.Get();
    if (graphic == nullptr || graphic->StepFade(graphic->fade_.unscaled ? unscaled : scaled)) return false;
    if (graphic != nullptr) graphic->fading_ = false;
    return true;
  });
}

void UiRuntime::AddCanvas(Canvas& canvas) {
  // Removing first prevents a second entry and moves a canvas that is added again to the end.
  RemoveCanvas(canvas);
  canvases_.emplace_back(&canvas);
  depthDirty_ = true;
}

void UiRuntime::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
  depthDirty_ = true;
}

std::vector<Canvas*> UiRuntime::Canvases() const {
  std::vector<Canvas*> live;
  live.reserve(canvases_.size());
  for (const Ref<Canvas>& ref : canvases_) {
    if (Canvas* canvas = ref.Get()) live.push_back(canvas);
  }
  return live;
}

void UiRuntime::RegisterGraphic(Graphic& graphic, Canvas& canvas) {
  // Must precede the new values, because it resets the canvas, index and depth; it also keeps a
  // graphic out of two lists.
  UnregisterGraphic(graphic);
  auto& list = graphics_[canvas.GetInstanceID()];
  graphic.canvas_ = &canvas;
  graphic.registryIndex_ = static_cast<int>(list.size());
  list.emplace_back(&graphic);
  ++graphicsChanges_;
  depthDirty_ = true;
}

void UiRuntime::UnregisterGraphic(Graphic& graphic) {
  const Canvas* canvas = graphic.canvas_.Get();
  if (graphic.registryIndex_ >= 0 && canvas != nullptr) {
    auto& list = graphics_[canvas->GetInstanceID()];
    auto index = static_cast<std::size_t>(graphic.registryIndex_);
    // The stored index normally avoids a search; a stale one falls back to find, which gives the
    // list's size when the graphic is absent.
    if (index >= list.size() || list[index].Get() != &graphic) {
      index = static_cast<std::size_t>(
          std::find(list.begin(), list.end(), Ref<Graphic>(&graphic)) - list.begin());
    }
    if (index < list.size()) {
      // The last entry fills the gap: removing A from A, B, C leaves C, B, and C's index becomes
      // 0. If the graphic is itself last, it gets its own index back here, so the reset to -1 has
      // to come afterwards.
      list[index] = list.back();
      if (Graphic* moved = list[index].Get()) moved->registryIndex_ = static_cast<int>(index);
      list.pop_back();
      ++graphicsChanges_;
    }
  }
  graphic.canvas_ = nullptr;
  graphic.registryIndex_ = -1;
  graphic.depth_ = -1;
  depthDirty_ = true;
}

const std::vector<Ref<Graphic>>& UiRuntime::GraphicsOf(const Canvas& canvas) {
  auto& list = graphics_[canvas.GetInstanceID()];
  // Graphics released without their callbacks (engine teardown) leave dead entries behind;
  // releasing them moved the structure count on, so the lists are looked over once after that.
  if (deadCheckedAt_ == sceneChanges.structure) return list;
  deadCheckedAt_ = sceneChanges.structure;
  // One stamp serves every canvas, so all lists are swept, not just the one asked for.
  for (auto& [id, graphics] : graphics_) DropDeadGraphics(graphics);
  return list;
}

void UiRuntime::DropDeadGraphics(std::vector<Ref<Graphic>>& list) {
  if (std::any_of(list.begin(), list.end(), [](const Ref<Graphic>& ref) { return !ref; })) {
    std::erase_if(list, [](const Ref<Graphic>& ref) { return !ref; });
    // Erasing shifts the later entries, so their stored indices are written again.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->registryIndex_ = static_cast<int>(i);
    ++graphicsChanges_;
  }
}

const std::vector<Rect>& UiRuntime::ScreenBoxesOf(const Canvas& canvas) {
  // Fetched first because the sweep inside may advance graphicsChanges_, which the test below
  // compares.
  const std::vector<Ref<Graphic>>& graphics = GraphicsOf(canvas);
  ScreenBoxes& cached = screenBoxes_[canvas.GetInstanceID()];
  if (cached.placement == sceneChanges.placement && cached.graphics == graphicsChanges_ &&
      cached.boxes.size() == graphics.size()) {
    return cached.boxes;
  }
  cached.placement = sceneChanges.placement;
  cached.graphics = graphicsChanges_;
  cached.boxes.clear();
  cached.boxes.reserve(graphics.size());
  for (const Ref<Graphic>& ref : graphics) {
    const Graphic* graphic = ref.Get();
    const RectTransform* rect = graphic != nullptr ? graphic->rectTransform() : nullptr;
    // A missing rect still gets an empty box, keeping box i paired with graphic i.
    cached.boxes.push_back(rect != nullptr ? ScreenBoxAround(*rect) : Rect{});
  }
  return cached.boxes;
}

void UiRuntime::QueueLayout(RectTransform& layoutRoot) {
  for (const Ref<RectTransform>& queued : layoutQueue_) {
    if (queued.Get() == &layoutRoot) return;
  }
  layoutQueue_.emplace_back(&layoutRoot);
}

void UiRuntime::RunLayout() {
  if (layoutQueue_.empty()) return;
  std::vector<std::pair<int, Ref<RectTransform>>> roots;  // parents first: fewer ancestors
  for (const Ref<RectTransform>& ref : layoutQueue_) {
    int ancestors = 0;
    if (RectTransform* rect = ref.Get()) {
      for (const Transform* t = rect->parent(); t != nullptr; t = t->parent()) ++ancestors;
      roots.emplace_back(ancestors, ref);
    }
  }
  // Emptied before any rebuild, so roots queued by a rebuild wait for the next RunLayout.
  layoutQueue_.clear();
  // Roots with 3, 1 and 3 ancestors run as 1, 3, 3, the equal ones in the order they were queued.
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [ancestors, ref] : roots) {
    // Looked up again because an earlier rebuild may have destroyed or deactivated this root.
    RectTransform* rect = ref.Get();
    if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) continue;
    try {
      LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

void UiRuntime::QueueRebuild(Graphic& graphic) {
  if (graphic.queued_) return;
  graphic.queued_ = true;
  rebuildQueue_.emplace_back(&graphic);
}

void UiRuntime::StartFade(Graphic& graphic) {
  if (graphic.fading_) return;
  graphic.fading_ = true;
  fading_.emplace_back(&graphic);
}

std::vector<Canvas*> UiRuntime::RootCanvasesInHierarchyOrder() const {
  std::vector<std::pair<std::vector<int>, Canvas*>> ordered;
  for (Canvas* canvas : Canvases()) {
    if (canvas->IsActive() && canvas->isRootCanvas()) ordered.emplace_back(HierarchyPath(canvas->transform()), canvas);
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> roots;
  roots.reserve(ordered.size());
  for (auto& [path, root] : ordered) roots.push_back(root);
  return roots;
}

void UiRuntime::RefreshDepths() {
  if (!depthDirty_) return;
  depthDirty_ = false;
  // Reset first, so graphics the walk does not reach, such as those under inactive objects, stay
  // at -1.
  for (auto& [id, list] : graphics_) {
    for (const Ref<Graphic>& ref : list) {
      if (Graphic* graphic = ref.Get()) graphic->depth_ = -1;
    }
  }
  // One counter runs through all the roots: if the first uses 0 to 4, the next starts at 5.
  int next = 0;
  for (Canvas* root : RootCanvasesInHierarchyOrder()) AssignDepths(*root->transform(), next);
}

void UiRuntime::AssignDepths(Transform& node, int& next) {
  GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  // A node's graphics are numbered before its children's, so a parent at 0 is followed by children
  // at 1 and 2.
  for (Component* c : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(c);
    if (graphic != nullptr && graphic->registryIndex_ >= 0) graphic->depth_ = next++;
  }
  for (int i = 0; i < node.childCount(); ++i) AssignDepths(*node.GetChild(i), next);
}

void UiRuntime::OnDestroying() {
  if (Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hook_);
}

}  // namespace kova::platform::detail
