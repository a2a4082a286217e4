/*
 * Turns automatic loading off for BaseRender templates as they awake, and passes trigger clicks to
 * the scripts when a dispatcher is installed.
 */
#include "runtime/entry/entry_components.h"

#include "runtime/entry/game_seams.h"

namespace kova {

void ModuleCreateOptions::Awake() {
  if (viewType == ViewType::BaseRender) autoLoad = false;
}

void SceneTrigger::OnPointerClick(platform::PointerEventData&) {
  if (GameSeams::doDispatcher) GameSeams::doDispatcher(std::string(ModuleCommand::ON_SCENE_TRIGGER_CLICK), data);
}

}  // namespace kova
