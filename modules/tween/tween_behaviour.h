// A component holding the tween steps of one UI object: PlayTween starts them side by side
// (each after its own delay, counted from the call), StopTween kills the running ones,
// InitArgs puts the object at the steps' initial values. A step waiting for its delay still
// starts after StopTween, but not once this behaviour is destroyed. Main thread; no script
// binding (templates call these by name, see ClickCalls).
#pragma once

#include <vector>

#include "modules/tween/tween_node.h"
#include "platform/engine.h"

namespace kova {

class TweenBehaviour : public platform::Behaviour {
 public:
  // Not started by TweenGenerate::PlayAllTween; a completing step that lists it starts it.
  bool IsCallPlay = false;
  std::vector<TweenNode> TweenNodes;
  // The time scale of the latest PlayTween.
  float _timeScale = 1;

  // Starts every step: at once when its Delay is 0 or less, else after Delay x timeScale
  // seconds of the frame loop's clock; each lasts Time x timeScale (read when it starts).
  void PlayTween(float timeScale);
  // Kills, without completing them, the tweens aimed at this object's transform, then those
  // aimed at its graphic. A running fade is aimed at the group-alpha component: not killed.
  void StopTween();
  // Applies each IsInitArgs step's initial value, in order.
  void InitArgs();

 private:
  void StartStep(std::size_t index);
};

}  // namespace kova
