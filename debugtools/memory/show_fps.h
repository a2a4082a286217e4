// ShowFPS ("Assets.Script.ShowFPS"): a red frame-rate label near the top right, refreshed every
// half second of real time, drawn over a button without visible text that switches the memory
// monitor on and off. Nothing in the client adds one. Main thread only.
#pragma once

#include "platform/imgui.h"

namespace kova {

class ShowFPS final : public platform::GuiBehaviour {
 public:
  static ShowFPS* instance();

  // The last frame rate, truncated.
  int getFPS() const { return static_cast<int>(f_Fps); }

  float f_UpdateInterval = 0.5f;
  float f_LastInterval = 0;
  int i_Frames = 0;
  float f_Fps = 0;
  platform::GuiStyle style{30, {1, 0, 0, 1}};
  bool _showDetail = false;

 protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace kova
