/*
 * Awake forwards engine value changes to OnChange; OnDestroy drops the handler first, so base
 * teardown cannot reach it.
 */
#include "uikit/value/c_scroll_bar.h"

#include "uikit/agent/kova_ui_agent.h"

namespace kova {

void CScrollBar::Awake() {
  platform::Scrollbar::Awake();
  onValueChanged().AddListener([this](float v) { OnChange(v); });
}

void CScrollBar::OnDestroy() {
  _onChange = nullptr;
  platform::Scrollbar::OnDestroy();
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
