// Puts an effect above or below the UI around it: on its first frame every renderer under the
// object (inactive ones included) gets sorting order 300 (effUp) or 100 (effDown). Main thread.
#pragma once

#include "platform/engine.h"

namespace kova {

class ChangeOrder : public platform::Behaviour {
 public:
  enum class sorting { effUp = 0, effDown = 1 };
  static constexpr int kUpOrder = 300;
  static constexpr int kDownOrder = 100;

  sorting sortingOrder = sorting::effUp;

 protected:
  void Start() override;
};

}  // namespace kova
