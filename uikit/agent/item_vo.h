// The handle through which the host delivers one loaded asset to a widget. The host's loader
// fills all four members before it calls the completion callback; the consumer that keeps it
// gives back the one reference `getObject` took, exactly once, when it stops showing the asset.
// A handle rejected before `getObject` or `getInstance` was called is simply dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace kova {

class ItemVo {
 public:
  ItemVo() = default;

  // The requested path in lower case, followed by ".ab" when the host loads from bundles.
  std::string abName;
  // The bundle's main asset (the shared asset itself, or null when the bundle has none); takes one
  // reference on the bundle. The main asset of an object template is its prefab: an inactive
  // scene object the host keeps, which `getInstance` clones.
  std::function<platform::Object*()> getObject;
  // A new instance of the main asset carrying its own reference (given back when the host
  // releases the instance); null, without a reference, when there is no main asset.
  std::function<platform::Object*()> getInstance;
  // Gives one reference back.
  std::function<void()> onRelease;
};

using ItemVoPtr = std::shared_ptr<ItemVo>;
// Called once per delivery, inside the load call or on a later frame, on the main thread.
using ItemVoCallback = std::function<void(const ItemVoPtr& item)>;

}  // namespace kova
