// A canvas group: alpha, interactability and ray-cast blocking for its object and everything
// below it, combined with the groups above unless it ignores them; a disabled group counts for
// nothing. Each change that counts (a value, being enabled or disabled, a new parent) is told
// at once to the UI behaviours of its subtree through OnCanvasGroupChanged. Main thread.
#pragma once

#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class CanvasGroup : public UIBehaviour {
 public:
  CanvasGroup() = default;

  // Clamped to [0, 1]; a value that is not a number is refused with an engine-console warning.
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  // Read by the selectables below: false makes them non-interactable.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // False: nothing below is hit by the UI's ray casts.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks);
  // True: the groups above this one no longer count for its subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  void Changed();

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace kova::platform
