/*
 * Finds the graphics of one canvas under a screen point and appends them to the caller's list,
 * topmost first. Raycast resolves the canvas and its camera, turns the point into a world ray,
 * then narrows the canvas's graphics by screen box, state, rect, clip distance and finally
 * Graphic::Raycast. Survivors go into a local list, are sorted by depth and become RaycastResults.
 * The canvas look-up is cached against the scene's structure counter, so calls between structure
 * changes reuse it.
 */
#include "platform/ui/raycast/graphic_raycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_changes.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/raycast/local_rays.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform {

// A null look-up is cached too: an object without a canvas is not searched again until the
// structure counter moves.
Canvas* GraphicRaycaster::canvas() const {
  if (canvasStructure_ != detail::sceneChanges.structure) {
    canvas_ = GetComponent<Canvas>();
    canvasStructure_ = detail::sceneChanges.structure;
  }
  return canvas_.Get();
}

namespace {

Camera* EventCameraOf(const Canvas& c) {
  switch (c.renderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return c.worldCamera();
    case RenderMode::WorldSpace:
      break;
  }
  Camera* camera = c.worldCamera();
  return camera != nullptr ? camera : Camera::main();
}

}  // namespace

Camera* GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  return c != nullptr ? EventCameraOf(*c) : nullptr;
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (c == nullptr || !c->IsActive()) return;
  Camera* camera = EventCameraOf(*c);
  if (camera != nullptr && !camera->pixelRect().Contains(screenPoint)) return;

  const Ray ray = RectTransformUtility::ScreenPointToRay(camera, screenPoint);
  detail::LocalRays rays(ray);
  struct Hit {
    Graphic* graphic;
    int depth;
    float distance;
  };
  std::vector<Hit> hits;
  detail::UiRuntime& runtime = detail::UiRuntime::Get();
  const std::vector<Ref<Graphic>>& graphics = runtime.GraphicsOf(*c);
  // Without a camera the ray is a line along the screen's axis: graphics whose screen box
  // leaves the point out cannot be met, and are passed over before anything else is read.
  const std::vector<Rect>* boxes = camera == nullptr ? &runtime.ScreenBoxesOf(*c) : nullptr;
  for (std::size_t i = 0; i < graphics.size(); ++i) {
    // The boxes run parallel to the graphics, so an index found in one is valid in the other.
    // Assigning i skips straight to the next candidate, and the size as answer means none is left.
    if (boxes != nullptr && (i = detail::NextBoxHolding(*boxes, i, screenPoint)) == graphics.size()) break;
    Graphic* graphic = graphics[i].Get();
    if (graphic == nullptr || !graphic->raycastTarget() || graphic->culled()) continue;
    const int depth = graphic->depth();
    const RectTransform* rect = graphic->rectTransform();
    if (depth < 0 || rect == nullptr) continue;
    Vector2 local;
    float distance = 0;
    if (!rays.MeetRectPlane(*rect, camera == nullptr, local, distance) || !rect->rect().Contains(local)) continue;
    if (camera != nullptr && distance > camera->farClipPlane()) continue;
    // Asked last, so it runs only for graphics whose rect already holds the point.
    if (!graphic->Raycast(screenPoint, camera)) continue;
    // On an overlay canvas the measured distance only tells how far the plane is from the ray's
    // arbitrary start, so 0 is stored.
    hits.push_back({graphic, depth, camera != nullptr ? distance : 0});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

  // The list may already hold other hits, and index counts from this call's first: with 3 entries
  // present, the first hit gets 3 - 3 = 0.
  const int firstIndex = static_cast<int>(results.size());
  for (const Hit& hit : hits) {
    Transform* t = hit.graphic->transform();
    const Vector3 forward = t->rotation() * Vector3::Forward();
    // An unrotated graphic has forward (0, 0, 1), and a ray along +z gives 1, a hit. Turned half
    // around y it gives -1 and is skipped, as is an edge-on graphic at 0.
    if (ignoreReversedGraphics_ && Vector3::Dot(ray.direction, forward) <= 0) continue;
    RaycastResult result;
    result.gameObject = hit.graphic->gameObject();
    result.module = this;
    result.distance = hit.distance;
    result.index = static_cast<float>(static_cast<int>(results.size()) - firstIndex);
    result.depth = hit.depth;
    result.sortingLayer = c->sortingLayerID();
    result.sortingOrder = c->sortingOrder();
    // An overlay hit carries distance 0, so GetPoint would return the ray's start; the screen
    // point with the graphic's own z stands in.
    result.worldPosition = camera != nullptr ? ray.GetPoint(hit.distance) : Vector3{screenPoint.x, screenPoint.y, t->position().z};
    result.worldNormal = -forward;
    result.screenPosition = screenPoint;
    results.push_back(result);
  }
}

}  // namespace kova::platform
