/*
 * Compares two hits by the first drawing key in which they differ, falling back to the index so
 * that hits tied within one ray caster keep its order.
 */
#include "platform/ui/events/raycast_result.h"

namespace kova::platform {

bool RaycastResult::DrawnAbove(const RaycastResult& a, const RaycastResult& b) {
  const Camera* cameraA = a.eventCamera.Get();
  const Camera* cameraB = b.eventCamera.Get();
  // Past this line both cameras are null or both are set, so testing one is enough.
  if ((cameraA == nullptr) != (cameraB == nullptr)) return cameraA == nullptr;
  if (cameraA != nullptr && cameraA->depth() != cameraB->depth()) return cameraA->depth() > cameraB->depth();
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace kova::platform
