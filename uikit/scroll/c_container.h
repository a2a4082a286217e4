// The toolkit's base scroll view: the content is pinned to the top-left corner of a rectangle
// mask and kept as large as the union of the mask and its children, measured at most once a
// frame (in the per-frame step after any change, or at once on ContentChanged(true)); children
// are placed at positions from that corner, x right and y up (rows below the top have negative
// y). Main thread. Build it on an inactive object and set `mask` before activating it: the
// content is pinned when the component wakes.
#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"

namespace kova {

namespace uikit {
void RegisterTypes();
}

class CContainer : public platform::ScrollRect {
 public:
  using VoidDelegate = std::function<void()>;

  CContainer() = default;

  platform::RectTransform* SelfTransform();
  platform::Vector2 Size();
  // A different size is set (width, then height, with the current anchors) and reported to
  // OnDimensionsChange; the current size does nothing.
  void SetSize(const platform::Vector2& value);
  float Width() { return Size().x; }
  void SetWidth(float value) { SetSize({value, Size().y}); }
  float Height() { return Size().y; }
  void SetHeight(float value) { SetSize({Size().x, value}); }
  int NumberChildren() const;
  // The rectangle is the content or lies anywhere below it.
  bool Contains(const platform::RectTransform* rect) const;

  // Objects without a layout rectangle are not added.
  virtual void AddChild(platform::GameObject* object, const platform::Vector2& position);
  // Under the content, anchored at its top-left pivot at `position`, unit scale, no rotation.
  virtual void AddChild(platform::RectTransform* rect, const platform::Vector2& position);
  // Destroys the rectangle's object when it belongs to the content (at once in editor mode,
  // else at the end of the frame); anything else is left alone.
  virtual void RemoveChild(platform::RectTransform* rect);
  virtual void ContentChanged(bool updateNow);
  void AddContentChange(VoidDelegate handler) { _onContentChange = std::move(handler); }
  void RemoveContentChange() { _onContentChange = nullptr; }
  // Kept for the host; the containers themselves call none of them (OnDimensionsChange is the
  // step that reacts to a size change).
  void AddDimensionsChange(VoidDelegate handler) { _onDimensionsChange.push_back(std::move(handler)); }
  void RemoveDimensionsChange() { _onDimensionsChange.clear(); }

  // The content's bounds in its own space, measured again only while the content is marked.
  virtual platform::Bounds GetBounds();

  platform::Ref<platform::RectMask2D> mask;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() final { OnUpdate(); }
  void OnDestroy() override;

  // Pins the content to the mask's top-left corner at the mask's size.
  virtual void OnInit();
  virtual void OnValueChanged(const platform::Vector2& /*position*/) {}
  virtual void OnUpdate();
  // Sizes the content to GetBounds, clears the mark, then the content-change handler.
  virtual void OnContentChange();
  virtual void OnDimensionsChange() {}
  // The mask's rectangle size (the viewport's when no mask is set).
  platform::Vector2 MaskSize() const;

  platform::Bounds mBounds;
  bool contentChanged = true;

 private:
  friend void uikit::RegisterTypes();

  platform::Ref<platform::RectTransform> _selfTransform;
  VoidDelegate _onContentChange;
  std::vector<VoidDelegate> _onDimensionsChange;
  platform::UIListenerId _valueListener = 0;
};

}  // namespace kova
