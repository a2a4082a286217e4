/*
 * Runs layout passes over a tree of rects and picks the root to queue when a rect changes.
 * ForceRebuildLayoutImmediate does widths completely before heights, each time gathering inputs
 * with CalculateInputs and then sizing with Control, so heights can depend on widths already set.
 * The shared rebuildDepth lets MarkLayoutForRebuild drop the marks that such sizing causes.
 */
#include "platform/ui/layout/layout_rebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/ui/layout/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform {
namespace {

// A count, not a flag: a controller that forces another rebuild raises it to 2, and the end of
// that inner pass brings it back to 1, so the outer pass still ignores marks.
int rebuildDepth = 0;

// Counts a pass in progress, also when a controller throws out of it.
struct PassScope {
  PassScope() { ++rebuildDepth; }
  ~PassScope() { --rebuildDepth; }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
};

// A component that is not a Behaviour has no enabled state and is usable unless it is being
// destroyed.
bool Usable(const Component* c) {
  if (c == nullptr || c->IsDestroying()) return false;
  const auto* b = dynamic_cast<const Behaviour*>(c);
  return b == nullptr || b->isActiveAndEnabled();
}

template <class T>
std::vector<T*> Enabled(const RectTransform& rect) {
  std::vector<T*> found;
  for (Component* c : rect.gameObject()->components()) {
    if (auto* t = dynamic_cast<T*>(c); t != nullptr && Usable(c)) found.push_back(t);
  }
  return found;
}

// Held as Ref because code called during the walk may destroy a sibling; callers test each one
// again before using it.
std::vector<Ref<RectTransform>> ActiveChildren(const RectTransform& rect) {
  std::vector<Ref<RectTransform>> children;
  for (int i = 0; i < rect.childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i));
    if (child != nullptr && child->gameObject()->activeInHierarchy()) children.emplace_back(child);
  }
  return children;
}

// Children first: a group's input depends on its children's.
void CalculateInputs(RectTransform& rect, bool horizontal) {
  const std::vector<ILayoutElement*> elements = Enabled<ILayoutElement>(rect);
  // A rect with neither an element nor a group ends the descent, so elements further down are not
  // asked.
  if (elements.empty() && Enabled<ILayoutGroup>(rect).empty()) return;
  for (const Ref<RectTransform>& child : ActiveChildren(rect)) {
    if (RectTransform* c = child.Get()) CalculateInputs(*c, horizontal);
  }
  // Looked up again instead of reusing the first list, since the calls on the children may have
  // disabled or destroyed components here.
  for (ILayoutElement* element : Enabled<ILayoutElement>(rect)) {
    if (horizontal) {
      element->CalculateLayoutInputHorizontal();
    } else {
      element->CalculateLayoutInputVertical();
    }
  }
}

// Parents first: a child is sized after its parent's controllers placed it.
void Control(RectTransform& rect, bool horizontal) {
  std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(rect);
  if (controllers.empty()) return;
  // An object's own size is settled before its group arranges children inside it; the stable
  // partition otherwise keeps component order.
  std::stable_partition(controllers.begin(), controllers.end(),
                        [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
  for (ILayoutController* controller : controllers) {
    if (horizontal) {
      controller->SetLayoutHorizontal();
    } else {
      controller->SetLayoutVertical();
    }
  }
  for (const Ref<RectTransform>& child : ActiveChildren(rect)) {
    if (RectTransform* c = child.Get()) Control(*c, horizontal);
  }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  const Ref<RectTransform> root = &layoutRoot;
  const PassScope pass;
  for (bool horizontal : {true, false}) {
    // Layout code may destroy the root, so it is tested before each half of the pass.
    if (!root) break;
    CalculateInputs(*root, horizontal);
    if (root) Control(*root, horizontal);
  }
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (IsRebuildingLayout() || !rect.gameObject()->activeInHierarchy()) return;
  RectTransform* root = &rect;
  // A rect in a group that sits in another group under a plain panel yields the outer group;
  // groups above the panel are not reached.
  for (auto* parent = dynamic_cast<RectTransform*>(rect.parent()); parent != nullptr && !Enabled<ILayoutGroup>(*parent).empty();
       parent = dynamic_cast<RectTransform*>(parent->parent())) {
    root = parent;
  }
  // Only the rect itself needs this test: a parent chosen as root holds a group, which is a
  // controller.
  if (root == &rect && Enabled<ILayoutController>(rect).empty()) return;
  detail::UiRuntime::Get().QueueLayout(*root);
}

bool LayoutRebuilder::IsRebuildingLayout() { return rebuildDepth > 0; }

}  // namespace kova::platform
