/*
 * Works once, so renderers added later keep their own order; a value other than effUp gives
 * kDownOrder.
 */
#include "modules/components/change_order.h"

#include "platform/render.h"

namespace kova {

void ChangeOrder::Start() {
  const int order = sortingOrder == sorting::effUp ? kUpOrder : kDownOrder;
  for (platform::Renderer* renderer : gameObject()->GetComponentsInChildren<platform::Renderer>(true)) {
    renderer->SetSortingOrder(order);
  }
}

}  // namespace kova
