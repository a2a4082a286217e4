/*
 * Engine value changes pass through OnChange to the handler, which is dropped before the base
 * teardown runs.
 */
#include "uikit/value/c_slider.h"

#include "uikit/agent/kova_ui_agent.h"

namespace kova {

void CSlider::Awake() {
  platform::Slider::Awake();
  onValueChanged().AddListener([this](float v) { OnChange(v); });
}

void CSlider::OnDestroy() {
  _onChange = nullptr;
  platform::Slider::OnDestroy();
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
