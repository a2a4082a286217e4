// The UI runtime's clip pass (see RunClipping in ui_runtime.h): rect masks clip the maskable
// graphics below them. What takes part is listed once per change of the hierarchy, so a frame
// in which only positions moved walks flat lists (no component scans, no casts), and a frame in
// which nothing changed does nothing.
#include <algorithm>

#include "platform/engine/scene_changes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/graphics/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform::detail {
namespace {

// Rectangles that do not meet give zero size instead of a negative one: 0 to 10 and 20 to 30 give
// x = 20, width 0.
Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10 and 10
// to 20 give false.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// An enabled rect mask above `t` (below any sorting canvas): that one clips `t`'s subtree.
bool HasOuterRectMask(const Transform& t) {
  for (const Transform* p = &t; p != nullptr; p = p->parent()) {
    for (Component* c : p->gameObject()->components()) {
      // Masks on t itself are not outer ones, but a sorting canvas on t does end the search, as it
      // cuts t off from the masks above.
      if (p != &t) {
        if (auto* mask = dynamic_cast<RectMask2D*>(c); mask != nullptr && mask->IsActive()) return true;
      }
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && canvas->IsActive() && canvas->overrideSorting()) {
        return false;
      }
    }
  }
  return false;
}

// Where the walk of one node leaves what is below it.
struct NodeState {
  Matrix4x4 toCanvas;
  Rect clip;
  bool first = true;  // no mask applied yet on the way down
};

}  // namespace

void UiRuntime::AddRectMask(RectMask2D& mask) {
  // Removing first keeps the list free of duplicates when a mask is added twice.
  RemoveRectMask(mask);
  rectMasks_.emplace_back(&mask);
  MarkStructureChanged();
}

void UiRuntime::RemoveRectMask(RectMask2D& mask) {
  // Entries whose mask no longer exists are dropped along the way.
  std::erase_if(rectMasks_, [&mask](const Ref<RectMask2D>& ref) { return !ref || ref.Get() == &mask; });
  MarkStructureChanged();
}

void UiRuntime::RunClipping() {
  // With no masks left, a pass is still needed while clipped_ holds graphics, because ClipListed
  // is what takes their old clip rectangles away.
  if (rectMasks_.empty() && clipped_.empty()) return;
  // A change of structure relists and then clips in any case, even if the placement count stands
  // still.
  if (clipStructure_ != sceneChanges.structure) {
    ListClipTrees();
    clipStructure_ = sceneChanges.structure;
  } else if (clipPlacement_ == sceneChanges.placement) {
    return;  // nothing moved: last pass's rectangles stand
  }
  ClipListed();
  clipPlacement_ = sceneChanges.placement;
}

// Makes one tree for each outermost active mask; masks further down become nodes of that tree. The
// lists hold plain pointers into the scene, good only until the structure changes, so RunClipping
// must relist before it clips.
void UiRuntime::ListClipTrees() {
  clipTrees_.clear();
  clipGraphics_.clear();
  for (const Ref<RectMask2D>& ref : rectMasks_) {
    RectMask2D* mask = ref.Get();
    if (mask == nullptr || !mask->IsActive() || HasOuterRectMask(*mask->transform())) continue;
    const Canvas* canvas = nullptr;
    // Finds the nearest active canvas, starting at the mask's own object. A mask without one gets
    // no tree and clips nothing.
    for (const Transform* t = mask->transform(); t != nullptr && canvas == nullptr; t = t->parent()) {
      if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->IsActive()) canvas = c;
    }
    if (canvas == nullptr) continue;
    ClipTree& tree = clipTrees_.emplace_back();
    tree.maskParent = mask->transform()->parent();
    tree.rootCanvas = canvas->rootCanvas()->transform();
    ListClipNodes(tree, *mask->transform(), -1, true);
  }
}

// Depth first, with each node stored before its children, so a parent's index is always lower than
// its child's. ClipListed depends on that order. The index is -1 for the node the tree starts
// from.
void UiRuntime::ListClipNodes(ClipTree& tree, const Transform& node, int parent, bool start) {
  const GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  const auto* rect = dynamic_cast<const RectTransform*>(&node);
  ClipNode listed{&node, parent, rect};
  for (Component* c : object->components()) {
    // The starting node is exempt: a sorting canvas on the mask's own object does not separate the
    // mask from its subtree.
    if (!start) {
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && canvas->IsActive() && canvas->overrideSorting()) {
        return;  // drawn apart from the masks above
      }
    }
    if (auto* mask = dynamic_cast<RectMask2D*>(c); mask != nullptr && mask->IsActive() && rect != nullptr) ++listed.masks;
  }
  // The graphics of one node form the range [graphicsBegin, graphicsEnd). It is closed before the
  // children are visited, as they append to the same list.
  listed.graphicsBegin = static_cast<int>(clipGraphics_.size());
  for (Component* c : object->components()) {
    auto* graphic = dynamic_cast<MaskableGraphic*>(c);
    if (graphic == nullptr || !graphic->IsActive() || !graphic->maskable() || rect == nullptr) continue;
    clipGraphics_.push_back(graphic);
  }
  listed.graphicsEnd = static_cast<int>(clipGraphics_.size());
  const int self = static_cast<int>(tree.nodes.size());
  tree.nodes.push_back(listed);
  for (int i = 0; i < node.childCount(); ++i) ListClipNodes(tree, *node.GetChild(i), self, false);
}

void UiRuntime::ClipListed() {
  // Graphics reached in this pass are stamped with the new number, which lets the sweep at the end
  // tell them from those left over.
  ++clipPass_;
  std::vector<NodeState> states;
  for (const ClipTree& tree : clipTrees_) {
    // Starts from the mask's parent, because the mask's own local transform is applied as the
    // first node; a mask without a parent starts from world space.
    const Matrix4x4 parentToCanvas = tree.maskParent != nullptr
                                         ? tree.rootCanvas->worldToLocalMatrix() * tree.maskParent->localToWorldMatrix()
                                         : tree.rootCanvas->worldToLocalMatrix();
    // States left from the previous tree do no harm: each is assigned before it is read, and a
    // parent's comes before its children's.
    states.resize(tree.nodes.size());
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
      const ClipNode& node = tree.nodes[i];
      NodeState& state = states[i];
      const Transform& t = *node.node;
      const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
      if (node.parent < 0) {
        state = {parentToCanvas * local, Rect{}, true};
      } else {
        const NodeState& above = states[static_cast<std::size_t>(node.parent)];
        state = {above.toCanvas * local, above.clip, above.first};
      }
      // Masks run before graphics, so a mask also clips the graphics on its own object. The first
      // one sets the clip, since intersecting with the empty initial Rect would leave nothing;
      // later ones narrow it: 0 to 100 and then 50 to 200 give 50 to 100.
      for (int m = 0; m < node.masks; ++m) {
        const Rect own = BoxInSpace(node.rect->rect(), state.toCanvas);
        state.clip = state.first ? own : Intersection(state.clip, own);
        state.first = false;
      }
      for (int g = node.graphicsBegin; g < node.graphicsEnd; ++g) {
        MaskableGraphic* graphic = clipGraphics_[static_cast<std::size_t>(g)];
        // hasClipRect_ doubles as the mark of being in clipped_, so it must be tested before it is
        // set, or the graphic would never be listed.
        if (!graphic->hasClipRect_) clipped_.emplace_back(graphic);
        graphic->hasClipRect_ = true;
        graphic->clipRect_ = state.clip;
        graphic->clipPass_ = clipPass_;
        graphic->culled_ = !Overlaps(state.clip, BoxInSpace(node.rect->rect(), state.toCanvas));
      }
    }
  }
  // Releases graphics that were clipped earlier but not reached this time, for example after their
  // mask was disabled. Without this they would stay clipped or culled.
  std::erase_if(clipped_, [this](const Ref<MaskableGraphic>& ref) {
    MaskableGraphic* graphic = ref.Get();
    if (graphic == nullptr) return true;
    if (graphic->clipPass_ == clipPass_) return false;
    graphic->hasClipRect_ = false;
    graphic->culled_ = false;
    return true;
  });
}

}  // namespace kova::platform::detail
