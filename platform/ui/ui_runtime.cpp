#include "platform/ui/ui_runtime.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/engine/time.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/graphics/rect_mask_2d.h"
#include "platform/ui/layout/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rendering/canvas_drawing.h"

namespace kova::platform::detail {
namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Ref<UiRuntime>& current() {
  static Ref<UiRuntime> runtime;
  return runtime;
}

// Where a transform sits in the scenes: its scene, then its sibling indices from the root.
std::vector<int> HierarchyPath(Transform* t) {
  std::vector<int> path;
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
    graphic->queued_ = false;
    if (!graphic->IsActive()) continue;
    try {
      graphic->RebuildDirty();
    } catch (...) {
      Console::ReportCurrentException();
    }
  }

  const double scaled = Time::time(), unscaled = Time::unscaledTime();
  std::erase_if(fading_, [&](const Ref<Graphic>& ref) {
    Graphic* graphic = ref.Get();
    if (graphic == nullptr || graphic->StepFade(graphic->fade_.unscaled ? unscaled : scaled)) return false;
    if (graphic != nullptr) graphic->fading_ = false;
    return true;
  });
}

void UiRuntime::AddCanvas(Canvas& canvas) {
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
  UnregisterGraphic(graphic);
  auto& list = graphics_[canvas.GetInstanceID()];
  graphic.canvas_ = &canvas;
  graphic.registryIndex_ = static_cast<int>(list.size());
  list.emplace_back(&graphic);
  depthDirty_ = true;
}

void UiRuntime::UnregisterGraphic(Graphic& graphic) {
  const Canvas* canvas = graphic.canvas_.Get();
  if (graphic.registryIndex_ >= 0 && canvas != nullptr) {
    auto& list = graphics_[canvas->GetInstanceID()];
    auto index = static_cast<std::size_t>(graphic.registryIndex_);
    if (index >= list.size() || list[index].Get() != &graphic) {
      index = static_cast<std::size_t>(
          std::find(list.begin(), list.end(), Ref<Graphic>(&graphic)) - list.begin());
    }
    if (index < list.size()) {
      list[index] = list.back();
      if (Graphic* moved = list[index].Get()) moved->registryIndex_ = static_cast<int>(index);
      list.pop_back();
    }
  }
  graphic.canvas_ = nullptr;
  graphic.registryIndex_ = -1;
  graphic.depth_ = -1;
  depthDirty_ = true;
}

const std::vector<Ref<Graphic>>& UiRuntime::GraphicsOf(const Canvas& canvas) {
  auto& list = graphics_[canvas.GetInstanceID()];
  // Graphics released without their callbacks (engine teardown) leave dead entries behind.
  if (std::any_of(list.begin(), list.end(), [](const Ref<Graphic>& ref) { return !ref; })) {
    std::erase_if(list, [](const Ref<Graphic>& ref) { return !ref; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->registryIndex_ = static_cast<int>(i);
  }
  return list;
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
  layoutQueue_.clear();
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [ancestors, ref] : roots) {
    RectTransform* rect = ref.Get();
    if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) continue;
    try {
      LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

void UiRuntime::AddRectMask(RectMask2D& mask) {
  RemoveRectMask(mask);
  rectMasks_.emplace_back(&mask);
}

void UiRuntime::RemoveRectMask(RectMask2D& mask) {
  std::erase_if(rectMasks_, [&mask](const Ref<RectMask2D>& ref) { return !ref || ref.Get() == &mask; });
}

void UiRuntime::RunClipping() {
  if (rectMasks_.empty() && clipped_.empty()) return;
  ++clipPass_;
  const std::vector<Ref<RectMask2D>> masks = rectMasks_;
  for (const Ref<RectMask2D>& ref : masks) {
    RectMask2D* mask = ref.Get();
    if (mask == nullptr || !mask->IsActive() || HasOuterRectMask(*mask->transform())) continue;
    const Canvas* canvas = nullptr;
    for (const Transform* t = mask->transform(); t != nullptr && canvas == nullptr; t = t->parent()) {
      if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->IsActive()) canvas = c;
    }
    if (canvas == nullptr) continue;
    const Transform* parent = mask->transform()->parent();
    const Matrix4x4 parentToCanvas = parent != nullptr
                                         ? canvas->rootCanvas()->transform()->worldToLocalMatrix() * parent->localToWorldMatrix()
                                         : canvas->rootCanvas()->transform()->worldToLocalMatrix();
    ClipBelow(*mask->transform(), parentToCanvas, Rect{}, true);
  }
  std::erase_if(clipped_, [this](const Ref<MaskableGraphic>& ref) {
    MaskableGraphic* graphic = ref.Get();
    if (graphic == nullptr) return true;
    if (graphic->clipPass_ == clipPass_) return false;
    graphic->hasClipRect_ = false;
    graphic->culled_ = false;
    return true;
  });
}

bool UiRuntime::HasOuterRectMask(const Transform& t) {
  for (const Transform* p = &t; p != nullptr; p = p->parent()) {
    for (Component* c : p->gameObject()->components()) {
      if (p != &t) {
        if (auto* mask = dynamic_cast<RectMask2D*>(c); mask != nullptr && mask->IsActive()) return true;
      }
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && canvas->IsActive() && canvas->overrideSorting()) {
        return false;
      }
    }
  }
  return false;
}

void UiRuntime::ClipBelow(Transform& node, const Matrix4x4& parentToCanvas, Rect clip, bool first) {
  GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  const Matrix4x4 toCanvas = parentToCanvas * Matrix4x4::TRS(node.localPosition(), node.localRotation(), node.localScale());
  const auto* rect = dynamic_cast<const RectTransform*>(&node);
  const bool start = first;
  for (Component* c : object->components()) {
    if (!start) {
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && canvas->IsActive() && canvas->overrideSorting()) {
        return;  // drawn apart from the masks above
      }
    }
    if (auto* mask = dynamic_cast<RectMask2D*>(c); mask != nullptr && mask->IsActive() && rect != nullptr) {
      const Rect own = BoxInSpace(rect->rect(), toCanvas);
      clip = first ? own : Intersection(clip, own);
      first = false;
    }
  }
  for (Component* c : object->components()) {
    auto* graphic = dynamic_cast<MaskableGraphic*>(c);
    if (graphic == nullptr || !graphic->IsActive() || !graphic->maskable() || rect == nullptr) continue;
    if (!graphic->hasClipRect_) clipped_.emplace_back(graphic);
    graphic->hasClipRect_ = true;
    graphic->clipRect_ = clip;
    graphic->clipPass_ = clipPass_;
    graphic->culled_ = !Overlaps(clip, BoxInSpace(rect->rect(), toCanvas));
  }
  for (int i = 0; i < node.childCount(); ++i) ClipBelow(*node.GetChild(i), toCanvas, clip, false);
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
  for (auto& [id, list] : graphics_) {
    for (const Ref<Graphic>& ref : list) {
      if (Graphic* graphic = ref.Get()) graphic->depth_ = -1;
    }
  }
  int next = 0;
  for (Canvas* root : RootCanvasesInHierarchyOrder()) AssignDepths(*root->transform(), next);
}

void UiRuntime::AssignDepths(Transform& node, int& next) {
  GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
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
