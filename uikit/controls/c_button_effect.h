// The press-scale animation a button switches on: the object shrinks while pressed and springs
// back on release (primary pointer button only). Main thread. Disabling it puts the scale back.
#pragma once

#include "platform/tween.h"
#include "platform/ui.h"

namespace kova {

class CButtonEffect : public platform::Behaviour,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler {
 public:
  CButtonEffect() = default;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  // Kills the running scale tween uncompleted and restores the original scale.
  void ClearTween();

  platform::Vector3 orginScale{1, 1, 1};  // the object's local scale at creation
  float pressDownTime = 0.08f;            // seconds
  float pressDownScale = 0.95f;
  platform::Ease pressDownEase = platform::Ease::Linear;
  float pressUpTime = 0.5f;  // seconds
  float pressUpScale = 1;
  platform::Ease pressUpEase = platform::Ease::OutElastic;

 protected:
  void Awake() override;
  void OnDisable() override { ClearTween(); }
  void OnDestroy() override;

 private:
  void ScaleTo(float scale, float time, platform::Ease ease);

  platform::Tween _tweener;
};

}  // namespace kova
