/*
 * Sizes are not stored here: each getter reads the rect afresh, so the preferred size given to the
 * layout follows the rect. The setters for one side go through SetSize.
 */
#include "uikit/util/layout_element_container.h"

namespace kova {

using platform::RectTransform;
using platform::Vector2;

RectTransform* LayoutElementContainer::SelfTransform() const {
  // Looked up again only if the kept rect is gone (the object's transform was replaced).
  if (!_selfTransform) _selfTransform = GetComponent<RectTransform>();
  return _selfTransform.Get();
}

float LayoutElementContainer::Width() const { return SelfTransform()->rect().width; }
// The other side is read back from the rect and passed along unchanged.
void LayoutElementContainer::SetWidth(float width) { SetSize({width, Height()}); }
float LayoutElementContainer::Height() const { return SelfTransform()->rect().height; }
void LayoutElementContainer::SetHeight(float height) { SetSize({Width(), height}); }
Vector2 LayoutElementContainer::Size() const {
  const platform::Rect& r = SelfTransform()->rect();
  return {r.width, r.height};
}

void LayoutElementContainer::SetSize(Vector2 size) {
  RectTransform* rect = SelfTransform();
  // Returning here leaves the rect untouched when a caller sets the same size again.
  if (size == Size()) return;
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

}  // namespace kova
