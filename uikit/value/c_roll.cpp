/*
 * Start caches the two rectangles, and Update then moves the target's anchored x each frame
 * between 0 and a negative limit, with _dir and _stayTime carried from frame to frame.
 */
#include "uikit/value/c_roll.h"

#include "platform/console.h"
#include "platform/engine.h"

namespace kova::KovaUI::Script::Core {

using platform::Vector2;

void CRoll::Start() {
  _mask = gameObject()->GetComponent<platform::Mask>();
  if (_mask) _mask->SetShowMaskGraphic(false);
  if (!target) {
    platform::Console::Error("target is null");
    return;
  }
  // With the pivot on the left edge, x follows that edge, whatever the child's width.
  target->SetPivot({0, target->pivot().y});
  _rectTransform = gameObject()->GetComponent<platform::RectTransform>();
  _stayTime = stayTime;
  _dir = -1;
}

void CRoll::Update() {
  if (!target || !_rectTransform) return;
  const float overflow = target->rect().width - _rectTransform->rect().width;
  Vector2 at = target->anchoredPosition();
  const auto dt = static_cast<float>(platform::Time::deltaTime());
  if (overflow < 0) {
    at.x = 0;
  } else {
    // A child 150 wide in a parent 100 wide gives overflow 50 and limit -52.
    const float limit = -(overflow + 2);
    if (isPingPong) {
      if (_dir == -1 && at.x < limit) _dir = 1;
      if (_dir == 1 && at.x >= 0) _dir = -1;
      at.x += static_cast<float>(_dir) * dt * speed;
    } else if (at.x > limit) {
      at.x -= dt * speed;
    } else if (_stayTime > 0) {
      _stayTime -= dt;
    } else {
      at.x = 0;
      _stayTime = stayTime;
    }
  }
  target->SetAnchoredPosition(at);
}

}  // namespace kova::KovaUI::Script::Core
