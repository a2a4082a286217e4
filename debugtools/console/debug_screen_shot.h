// DebugScreenShot: a component that takes a screenshot when its button is clicked: at the end of
// that frame it reads the screen into an RGB texture, encodes it as JPEG at the console's
// quality (on the main thread, in that step), tells the scripts ("ADD_TIPS") and hands the bytes
// to the console's upload. The scene that holds it supplies `shotBtn`; nothing in the client
// adds one. Each click starts its own routine.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "uikit/controls/c_button.h"

namespace kova::Assets::Script::Module::DebugConsole {

class DebugScreenShot : public platform::Behaviour {
 public:
  platform::Ref<CButton> shotBtn;

  platform::Routine DoScreenShot();

 protected:
  void Start() override;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
