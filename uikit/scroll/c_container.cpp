/*
 * Keeps the content of a scroll view as large as what it holds, by marking changes and settling
 * them later. Adding or removing a child sets contentChanged through ContentChanged; OnUpdate then
 * runs OnContentChange, which measures through GetBounds and writes the size back. Several changes
 * between two updates therefore share one resize. The position listener that feeds OnValueChanged
 * exists only while the component is enabled.
 */
#include "uikit/scroll/c_container.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/rect_size.h"

namespace kova {

using platform::RectTransform;
using platform::Vector2;

RectTransform* CContainer::SelfTransform() {
  if (!_selfTransform) _selfTransform = GetComponent<RectTransform>();
  return _selfTransform.Get();
}

Vector2 CContainer::Size() { return SelfTransform()->rect().size(); }

void CContainer::SetSize(const Vector2& value) {
  // Stops an unchanged size from triggering OnDimensionsChange.
  if (value == Size()) return;
  SetSizeWithCurrentAnchors(SelfTransform(), value);
  OnDimensionsChange();
}

int CContainer::NumberChildren() const { return content() != nullptr ? content()->childCount() : 0; }

bool CContainer::Contains(const RectTransform* rect) const {
  return rect != nullptr && content() != nullptr && rect->IsChildOf(content());
}

void CContainer::AddChild(platform::GameObject* object, const Vector2& position) {
  if (object == nullptr) return;
  if (auto* rect = object->GetComponent<RectTransform>()) AddChild(rect, position);
}

// The content must be set, as its pivot is read here. Both anchors sit on that one point, so
// resizing the content does not stretch the child. With the pivot (0, 1) from OnInit, a position
// of (0, −50) puts the child's own pivot 50 below the top edge.
void CContainer::AddChild(RectTransform* rect, const Vector2& position) {
  RectTransform* parent = content();
  rect->SetParent(parent, false);
  rect->SetAnchorMin(parent->pivot());
  rect->SetAnchorMax(parent->pivot());
  rect->SetAnchoredPosition(position);
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalRotation(platform::Quaternion::Identity());
  ContentChanged(false);
}

void CContainer::RemoveChild(RectTransform* rect) {
  if (!Contains(rect)) return;
  if (KovaUIAgent::IsEditorMode) {
    platform::Object::DestroyImmediate(rect->gameObject());
  } else {
    platform::Object::Destroy(rect->gameObject());
  }
  ContentChanged(false);
}

void CContainer::ContentChanged(bool updateNow) {
  contentChanged = true;
  if (updateNow) OnContentChange();
}

// The content is first set back to the mask's size, because its own rectangle counts in the
// measurement. If it was 1000 high, the mask is 300 and the children now reach 500, the result is
// 500; without the reset it would stay 1000. The mark is left set, so calls made before
// OnContentChange measure again. Without content the last bounds are returned.
platform::Bounds CContainer::GetBounds() {
  if (contentChanged && content() != nullptr) {
    SetSizeWithCurrentAnchors(content(), MaskSize());
    mBounds = platform::RectTransformUtility::CalculateRelativeRectTransformBounds(*content());
  }
  return mBounds;
}

void CContainer::Awake() {
  ScrollRect::Awake();
  OnInit();
}

void CContainer::OnEnable() {
  ScrollRect::OnEnable();
  // The id is kept so that OnDisable can remove exactly this listener, whose lambda holds a plain
  // pointer to the container.
  _valueListener = onValueChanged().AddListener([this](Vector2 position) { OnValueChanged(position); });
}

void CContainer::OnDisable() {
  ScrollRect::OnDisable();
  onValueChanged().RemoveListener(_valueListener);
  _valueListener = 0;
}

void CContainer::OnDestroy() {
  ScrollRect::OnDestroy();
  mask = nullptr;
  _selfTransform = nullptr;
  _onContentChange = nullptr;
  _onDimensionsChange.clear();
  KovaUIAgent::Dispose(this);
}

void CContainer::OnInit() {
  RectTransform* rect = content();
  if (rect == nullptr) return;
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  rect->SetAnchoredPosition({0, 0});
  SetSizeWithCurrentAnchors(rect, MaskSize());
}

void CContainer::OnUpdate() {
  if (contentChanged) OnContentChange();
}

void CContainer::OnContentChange() {
  // Must come before the mark is cleared, or GetBounds would hand back the old bounds.
  const platform::Bounds b = GetBounds();
  if (content() != nullptr) SetSizeWithCurrentAnchors(content(), {b.size().x, b.size().y});
  // Cleared before the handler runs, so a change the handler makes sets the mark again and is
  // settled in a later update.
  contentChanged = false;
  if (_onContentChange) _onContentChange();
}

Vector2 CContainer::MaskSize() const {
  if (mask) return mask->rectTransform()->rect().size();
  RectTransform* view = viewRect();
  return view != nullptr ? view->rect().size() : Vector2();
}

}  // namespace kova
