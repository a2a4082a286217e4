// Inside the UI layer: the components that take part in a graphic's ray cast test (canvases,
// canvas groups, ray cast filters on the graphic and its ancestors), sorted once by kind and
// listed again only after the hierarchy's structure changed. What may change without moving
// the structure (activity of a canvas, a group's flags, a filter's answer) is read at each test.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/object.h"

namespace kova::platform {
class Behaviour;
class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class ICanvasRaycastFilter;
}  // namespace kova::platform

namespace kova::platform::detail {

struct RaycastLink {
  enum class Kind { Canvas, Group, Own, Filter, LevelEnd };
  Kind kind = Kind::LevelEnd;
  Ref<Component> component;  // null at a LevelEnd
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  ICanvasRaycastFilter* filter = nullptr;
  Behaviour* behaviour = nullptr;  // the filter's, when it is a behaviour
};

// From the graphic's object up to the root, each object's links in component order and then a
// LevelEnd. Shared, so a test can hold its chain while a filter's answer changes the structure.
using RaycastChain = std::shared_ptr<const std::vector<RaycastLink>>;

RaycastChain RaycastChainOf(const Graphic& graphic);

}  // namespace kova::platform::detail
