/*
 * Stores the group's settings and notifies the subtree only when a value really changes while the
 * group is active, or when the group is enabled or disabled.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/console.h"

namespace kova::platform {

void CanvasGroup::SetAlpha(float alpha) {
  // Tested before the clamp, which lets NaN through; NaN equals nothing, so the check below would
  // never stop it.
  if (std::isnan(alpha)) {
    Console::Warning(fmt::format("CanvasGroup '{}': ignored an alpha that is not a number", name()));
    return;
  }
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Compared after clamping: setting 1.5 on a group at 1 sends no notice.
  if (alpha == alpha_) return;
  alpha_ = alpha;
  Changed();
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (blocks == blocksRaycasts_) return;
  blocksRaycasts_ = blocks;
  Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
  if (ignore == ignoreParentGroups_) return;
  ignoreParentGroups_ = ignore;
  Changed();
}

void CanvasGroup::OnEnable() { detail::UiNotify::CanvasGroupChanged(*transform()); }

// Sent directly, since the IsActive check in Changed could hold it back.
void CanvasGroup::OnDisable() { detail::UiNotify::CanvasGroupChanged(*transform()); }

void CanvasGroup::OnTransformParentChanged() { Changed(); }

void CanvasGroup::Changed() {
  // A disabled group counts for nothing, so changing it changes nothing below.
  if (IsActive()) detail::UiNotify::CanvasGroupChanged(*transform());
}

}  // namespace kova::platform
