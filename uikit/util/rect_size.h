// The size setter the containers and buttons share: a rect's width, then its height, set with
// its current anchors (exact under stretched anchors).
#pragma once

#include "platform/ui.h"

namespace kova {

inline void SetSizeWithCurrentAnchors(platform::RectTransform* rect, const platform::Vector2& size) {
  rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, size.x);
  rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, size.y);
}

}  // namespace kova
