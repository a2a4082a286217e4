/*
 * Awake runs before Start, so the object already survives scene loads when Main joins it.
 */
#include "boot/main/launcher.h"

#include "boot/main/main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace kova {

void Launcher::Awake() { platform::DontDestroyOnLoad(gameObject()); }

void Launcher::Start() { gameObject()->AddComponent<Main>(); }

}  // namespace kova
