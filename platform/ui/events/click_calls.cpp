#include "platform/ui/events/click_calls.h"

#include "platform/ui/selectables/button.h"

namespace kova::platform {

void ClickCalls::Awake() {
  button_ = GetComponent<Button>();
  if (!button_) return;
  // The calls as they stand at each click: a template may set them after Awake.
  listener_ = button_->onClick().AddListener([this] { InvokePersistentCalls(calls); });
}

void ClickCalls::OnDestroy() {
  if (Button* button = button_.Get()) button->onClick().RemoveListener(listener_);
}

}  // namespace kova::platform
