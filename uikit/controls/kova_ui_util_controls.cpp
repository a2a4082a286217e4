// The KovaUIUtil operations on the controls: the press effect and the panel lookup.
#include "uikit/controls/c_button_effect.h"
#include "uikit/controls/c_panel.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/live_object.h"

namespace kova {

// An effect already on the object is reused and switched on again, so repeated calls do not stack
// effects.
CButtonEffect* KovaUIUtil::AddButtonEffect(platform::GameObject* gameObject) {
  Live(gameObject, "gameObject");
  auto* effect = gameObject->GetComponent<CButtonEffect>();
  if (effect == nullptr) effect = gameObject->AddComponent<CButtonEffect>();
  effect->SetEnabled(true);
  return effect;
}

// The walk starts at the object itself and goes up, so with nested panels the innermost one wins;
// null means no panel up to the root.
CPanel* KovaUIUtil::GetCPanel(platform::GameObject* go) {
  for (platform::Transform* t = Live(go, "go")->transform(); t != nullptr; t = t->parent()) {
    if (auto* panel = t->gameObject()->GetComponent<CPanel>()) return panel;
  }
  return nullptr;
}

// An object outside every panel gets 0, the same answer as a panel whose order is 0.
int KovaUIUtil::GetCPanelOrder(platform::GameObject* go) {
  CPanel* panel = GetCPanel(go);
  return panel != nullptr ? panel->SortingOrder() : 0;
}

}  // namespace kova
