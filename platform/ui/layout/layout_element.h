// The layout interfaces. A layout element reports the sizes it wants; a layout controller sets
// rect sizes from them, horizontally first, then vertically. A self controller sizes its own
// rect; a group lays out its children. Main thread; the layout rebuilder calls them.
#pragma once

namespace kova::platform {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Work out the sizes below for one axis; called children first, the horizontal pass before
  // the vertical one.
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  // Local units; a negative value does not count (not flexible, no preference).
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  // Among the elements of one object, the highest priority speaks.
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Lays out the children of its object.
class ILayoutGroup : public ILayoutController {};
// Sizes its own object's rect.
class ILayoutSelfController : public ILayoutController {};

}  // namespace kova::platform
