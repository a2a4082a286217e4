/*
 * Keeps a canvas's links to the canvases above it and fits a root screen-space canvas to its
 * pixels. FindParentCanvas caches the nearest active canvas above, and the getters for mode,
 * camera, scale and sorting climb through that cache. The handlers therefore refresh it before
 * UpdateRootRect, which acts only on a root. Setters store on the canvas itself even when it is
 * nested, so a stored value and what the getter answers can differ.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/app/screen.h"
#include "platform/console.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sorting_layer.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform {
namespace {

constexpr int kMinSortingOrder = -32768;
constexpr int kMaxSortingOrder = 32767;

// The canvas that decides how this one sorts: itself when it is a root or overrides sorting.
const Canvas& SortingCanvas(const Canvas& canvas) {
  const Canvas* c = &canvas;
  while (!c->overrideSorting() && c->parentCanvas() != nullptr) c = c->parentCanvas();
  return *c;
}

}  // namespace

void Canvas::ForceUpdateCanvases() { detail::UiRuntime::Get().RunRenderStep(); }

RenderMode Canvas::renderMode() const { return rootCanvas()->renderMode_; }

void Canvas::SetRenderMode(RenderMode mode) {
  // On a nested canvas this is kept but not seen: renderMode() goes on answering with the root's
  // until this canvas is a root itself.
  renderMode_ = mode;
  if (IsActive()) UpdateRootRect();
}

Camera* Canvas::worldCamera() const { return rootCanvas()->worldCamera_.Get(); }

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  if (IsActive()) UpdateRootRect();
}

void Canvas::SetPlaneDistance(float distance) {
  if (!std::isfinite(distance)) return;
  planeDistance_ = distance;
  if (IsActive()) UpdateRootRect();
}

float Canvas::scaleFactor() const {
  // The setter refuses only non-finite factors, so 0 or a negative one can be stored; reading it
  // as 1 keeps UpdateRootRect from dividing by zero.
  const float factor = rootCanvas()->scaleFactor_;
  return factor > 0 ? factor : 1;
}

void Canvas::SetScaleFactor(float factor) {
  // The canvas scaler calls this every frame; without the equality exit each frame would notify
  // the whole subtree.
  if (!std::isfinite(factor) || factor == scaleFactor_) return;
  scaleFactor_ = factor;
  if (!IsActive()) return;
  UpdateRootRect();
  HierarchyChanged();  // texts lay out at the new pixel size
}

float Canvas::referencePixelsPerUnit() const { return rootCanvas()->referencePixelsPerUnit_; }

void Canvas::SetReferencePixelsPerUnit(float pixels) {
  if (std::isfinite(pixels) && pixels > 0) referencePixelsPerUnit_ = pixels;
}

void Canvas::SetOverrideSorting(bool override) {
  // Compared before the store, so that only a real flip marks the structure as changed.
  if (overrideSorting_ != override) detail::MarkStructureChanged();
  overrideSorting_ = override;
}

int Canvas::sortingOrder() const { return SortingCanvas(*this).sortingOrder_; }

void Canvas::SetSortingOrder(int order) { sortingOrder_ = std::clamp(order, kMinSortingOrder, kMaxSortingOrder); }

int Canvas::sortingLayerID() const { return SortingCanvas(*this).sortingLayerID_; }

void Canvas::SetSortingLayerID(int id) { sortingLayerID_ = id; }

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID()); }

void Canvas::SetSortingLayerName(const std::string& name) {
  const int id = SortingLayer::NameToID(name);
  // A negative id means the name is unknown; the layer set before stays in place.
  if (id < 0) {
    Console::Warning(fmt::format("Canvas '{}': there is no sorting layer named '{}'", this->name(), name));
    return;
  }
  sortingLayerID_ = id;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (c->parentCanvas() != nullptr) c = c->parentCanvas();
  return const_cast<Canvas*>(c);
}

Rect Canvas::pixelRect() const {
  // Both getters go to the root, so a nested canvas gets its root's pixels. Without a camera the
  // whole screen is used.
  const Camera* camera = renderMode() == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
  if (camera != nullptr) return camera->pixelRect();
  return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Canvas::UpdateRootRect() {
  if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
  auto* rect = dynamic_cast<RectTransform*>(transform());
  if (rect == nullptr) return;
  const Rect pixels = pixelRect();
  const float scale = scaleFactor();
  // The size is in canvas units: 1920 x 1080 pixels at scale 2 give 960 x 540, and the local scale
  // set below brings it back to pixels.
  rect->Drive({0, 0}, {0.5f, 0.5f}, {pixels.width / scale, pixels.height / scale}, rect->anchoredPosition());

  const Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
  if (camera == nullptr) {
    // The pivot is the middle, so the position is the centre of the pixels: (960, 540) for a 1920
    // x 1080 screen.
    rect->SetPosition({pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 0});
    rect->SetRotation(Quaternion::Identity());
    rect->SetLocalScale({scale, scale, scale});
    return;
  }
  // World units per screen pixel where the canvas stands.
  const float halfHeight =
      camera->orthographic()
          ? camera->orthographicSize()
          : planeDistance_ * std::tan(camera->fieldOfView() * std::numbers::pi_v<float> / 360.0f);
  // The visible height at the canvas is twice halfHeight. An orthographic size of 5 over 1000
  // pixels gives 0.01 world units per pixel, and 0.02 per canvas unit at scale 2. A viewport
  // without height gives scale 0 instead of a division by zero.
  const float unitsPerPixel = pixels.height > 0 ? 2 * halfHeight / pixels.height : 0;
  rect->SetLocalScale(Vector3::One() * (unitsPerPixel * scale));
  // A camera inside the canvas's own subtree moves with it: the canvas stays where it is.
  Transform* eye = camera->transform();
  if (eye->IsChildOf(rect)) return;
  const Quaternion rotation = eye->rotation();
  rect->SetPosition(eye->position() + rotation * Vector3::Forward() * planeDistance_);
  rect->SetRotation(rotation);
}

void Canvas::Awake() {
  if (dynamic_cast<RectTransform*>(transform()) == nullptr) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // The parent comes first, since it decides whether UpdateRootRect may touch the rect. The notice
  // comes last and makes the canvases below search for their parent again.
  FindParentCanvas();
  detail::UiRuntime::Get().AddCanvas(*this);
  UpdateRootRect();
  HierarchyChanged();
}

void Canvas::OnDisable() {
  // Find can return null, and then there is no list to leave.
  if (detail::UiRuntime* runtime = detail::UiRuntime::Find()) runtime->RemoveCanvas(*this);
  HierarchyChanged();
}

void Canvas::OnTransformParentChanged() {
  FindParentCanvas();
  UpdateRootRect();
  HierarchyChanged();
}

// Answers the notice that HierarchyChanged sends, so it must not send one itself: that would
// recurse.
void Canvas::OnCanvasHierarchyChanged() {
  FindParentCanvas();
  UpdateRootRect();
}

void Canvas::FindParentCanvas() {
  // Cleared first, so a search that finds nothing leaves this canvas a root.
  parentCanvas_ = nullptr;
  for (Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
    for (Component* c : t->gameObject()->components()) {
      auto* canvas = dynamic_cast<Canvas*>(c);
      // An inactive or dying canvas is passed over and the search goes on further up.
      if (canvas != nullptr && canvas->IsActive() && !canvas->IsDestroying()) {
        parentCanvas_ = canvas;
        return;
      }
    }
  }
}

void Canvas::HierarchyChanged() { detail::UiNotify::CanvasHierarchyChanged(*transform()); }

}  // namespace kova::platform
