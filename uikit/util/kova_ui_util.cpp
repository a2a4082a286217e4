#include "uikit/util/kova_ui_util.h"

#include "platform/app.h"
#include "platform/ui.h"

namespace kova {

using platform::CanvasGroup;
using platform::Transform;

float KovaUIUtil::GetGroupAlpha(platform::GameObject* go) {
  float alpha = 1;
  for (Transform* t = go->transform(); t != nullptr; t = t->parent()) {
    for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      alpha *= group->alpha();
      if (group->ignoreParentGroups()) return alpha;
    }
  }
  return alpha;
}

bool KovaUIUtil::IsMultiTouch() { return platform::Input::TouchCount() > 1; }

}  // namespace kova
