// The base of components that draw with the immediate-mode GUI: OnGUI runs in every GUI pass
// while the component is active and enabled, components in creation order. Subclasses put their
// own set-up in OnAwake (Awake joins the pass).
#pragma once

#include "platform/engine/component.h"

namespace kova::platform {

class GuiPass;

class GuiBehaviour : public Behaviour {
 protected:
  GuiBehaviour() = default;
  virtual void OnAwake() {}
  virtual void OnGUI() = 0;

 private:
  friend class GuiPass;
  void Awake() final;
};

}  // namespace kova::platform
