/*
 * Finds one size for a rect by asking the layout elements on its own object, not those on its
 * children. The three named getters choose a width or a height reading and leave the selection to
 * GetLayoutProperty. Sizes are read as they stand, so an element that works them out in its
 * CalculateLayoutInput calls must have had those first.
 */
#include "platform/ui/layout/layout_utility.h"

#include <algorithm>

#include "platform/ui/layout/layout_element.h"

namespace kova::platform {

float LayoutUtility::GetMinSize(const RectTransform& rect, RectTransform::Axis axis) {
  const bool horizontal = axis == RectTransform::Axis::Horizontal;
  return GetLayoutProperty(rect, [horizontal](const ILayoutElement& e) { return horizontal ? e.minWidth() : e.minHeight(); },
                           0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis) {
  const bool horizontal = axis == RectTransform::Axis::Horizontal;
  const float preferred = GetLayoutProperty(
      rect, [horizontal](const ILayoutElement& e) { return horizontal ? e.preferredWidth() : e.preferredHeight(); }, 0);
  // The two figures may come from different elements: a minimum of 80 beats a preferred size of
  // 50.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis) {
  const bool horizontal = axis == RectTransform::Axis::Horizontal;
  return GetLayoutProperty(
      rect, [horizontal](const ILayoutElement& e) { return horizontal ? e.flexibleWidth() : e.flexibleHeight(); }, 0);
}

float LayoutUtility::GetLayoutProperty(const RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
  bool found = false;
  int bestPriority = 0;
  float value = defaultValue;
  for (Component* c : rect.gameObject()->components()) {
    const auto* element = dynamic_cast<const ILayoutElement*>(c);
    if (element == nullptr || c->IsDestroying()) continue;
    if (const auto* b = dynamic_cast<const Behaviour*>(c); b != nullptr && !b->isActiveAndEnabled()) continue;
    const float v = property(*element);
    // Skipped before its priority is looked at, so a high-priority element without a preference
    // does not silence the lower ones.
    if (v < 0) continue;
    const int priority = element->layoutPriority();
    // The found flag lets a first element of negative priority win over the initial 0. For
    // priority and value pairs (0, 40), (1, 10), (1, 25), the value goes 40, 10, 25.
    if (!found || priority > bestPriority) {
      found = true;
      bestPriority = priority;
      value = v;
    } else if (priority == bestPriority && v > value) {
      value = v;
    }
  }
  return value;
}

}  // namespace kova::platform
