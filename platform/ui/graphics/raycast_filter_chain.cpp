/*
 * Keeps, for each graphic asked about, a list of the components from its object up to the root
 * that matter to ray casts. RaycastChainOf builds a list on first use and hands out shared
 * ownership of it; a change in the scene's structure count discards all lists at once.
 */
#include "platform/ui/graphics/raycast_filter_chain.h"

#include <cstdint>
#include <unordered_map>

#include "platform/engine/scene_changes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphics/graphic.h"

namespace kova::platform::detail {
namespace {

// Graphics' chains, for the structure count they were listed under.
struct Chains {
  std::uint64_t structure = 0;
  std::unordered_map<const Graphic*, RaycastChain> byGraphic;
};

Chains& chains() {
  static Chains kept;
  return kept;
}

RaycastChain ListChain(const Graphic& graphic) {
  auto links = std::make_shared<std::vector<RaycastLink>>();
  for (Transform* t = graphic.transform(); t != nullptr; t = t->parent()) {
    for (Component* c : t->gameObject()->components()) {
      RaycastLink link;
      link.component = c;
      // The first matching cast decides the kind, so a canvas or group that is also a filter is
      // listed only as canvas or group.
      if (auto* canvas = dynamic_cast<Canvas*>(c)) {
        link.kind = RaycastLink::Kind::Canvas;
        link.canvas = canvas;
      } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        link.kind = RaycastLink::Kind::Group;
        link.group = group;
      } else if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c)) {
        if (c == &graphic) {
          link.kind = RaycastLink::Kind::Own;
        } else if (dynamic_cast<Graphic*>(c) != nullptr) {
          continue;  // other graphics' own tests are theirs
        } else {
          link.kind = RaycastLink::Kind::Filter;
          link.filter = filter;
          link.behaviour = dynamic_cast<Behaviour*>(c);
        }
      } else {
        continue;
      }
      links->push_back(std::move(link));
    }
    // Added even when the object gave no links, so the number of LevelEnd entries equals the
    // number of objects walked.
    links->push_back(RaycastLink{});
  }
  return links;
}

}  // namespace

RaycastChain RaycastChainOf(const Graphic& graphic) {
  Chains& kept = chains();
  if (kept.structure != sceneChanges.structure) {
    kept.byGraphic.clear();
    kept.structure = sceneChanges.structure;
  }
  // A first lookup inserts a null chain, which the next line fills. The caller gets its own shared
  // pointer, so clearing the map later does not free a list still in use.
  RaycastChain& chain = kept.byGraphic[&graphic];
  if (!chain) chain = ListChain(graphic);
  return chain;
}

}  // namespace kova::platform::detail
