// Launcher: the component on the first scene's boot object. It keeps that object across scene
// loads and, on its first frame, adds Main, which drives the whole start-up. Registered by its
// type name "Launcher"; the host's first scene adds it by that name.
#pragma once

#include "platform/engine/component.h"

namespace kova {

class Launcher : public platform::Behaviour {
 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace kova
