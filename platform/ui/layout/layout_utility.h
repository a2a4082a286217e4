// The sizes a rect's layout elements ask for: for each, among the enabled layout elements on
// the rect's object, the one of the highest priority that gives a value of 0 or more; the
// largest value among several of that priority. Main thread.
#pragma once

#include <functional>

#include "platform/ui/rect_transform.h"

namespace kova::platform {

class ILayoutElement;

class LayoutUtility {
 public:
  // 0 when no element says.
  static float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
  // At least the minimum size; 0 when no element says.
  static float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
  // 0 when no element says.
  static float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);
  static float GetLayoutProperty(const RectTransform& rect, const std::function<float(const ILayoutElement&)>& property,
                                 float defaultValue);
};

}  // namespace kova::platform
