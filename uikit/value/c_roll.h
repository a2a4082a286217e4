// A marquee: a child wider than its masked parent scrolls, back and forth (ping-pong) or to its
// end, a wait, and back to the start (wrap). Works by itself while enabled, per rendered frame
// at `speed` units per second. Main thread. Without `target` it logs "target is null" at start
// and does nothing; without a mask on its object it still scrolls.
#pragma once

#include "platform/ui.h"

namespace kova::KovaUI::Script::Core {

class CRoll : public platform::UIBehaviour {
 public:
  CRoll() = default;

  float speed = 10;
  platform::Ref<platform::RectTransform> target;
  float stayTime = 1;
  bool isPingPong = true;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Ref<platform::Mask> _mask;
  platform::Ref<platform::RectTransform> _rectTransform;
  float _stayTime = 0;
  int _dir = -1;
};

}  // namespace kova::KovaUI::Script::Core
