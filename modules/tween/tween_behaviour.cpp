/*
 * Plays the tween steps of one object and chains to other behaviours as steps complete. PlayTween
 * records the time scale and starts or schedules each step; StartStep builds the tween and hooks
 * its completion, which calls PlayTween on the listed behaviours and so hands the scale on.
 */
#include "modules/tween/tween_behaviour.h"

#include "foundation/foundation.h"
#include "modules/tween/tween_steps.h"
#include "platform/ui.h"

namespace kova {

void TweenBehaviour::PlayTween(float timeScale) {
  _timeScale = timeScale;
  for (std::size_t i = 0; i < TweenNodes.size(); ++i) {
    const float delay = TweenNodes[i].Delay;
    if (delay <= 0) {
      StartStep(i);
      continue;
    }
    // The timer holds a Ref: a step whose behaviour is destroyed meanwhile never starts.
    platform::Ref<TweenBehaviour> self(this);
    // Captures the index, not a reference to the node, because the list may change during the
    // delay; the bound is tested again when the timer fires.
    std::function<void()> start = [self, i] {
      if (TweenBehaviour* behaviour = self.Get(); behaviour != nullptr && i < behaviour->TweenNodes.size()) {
        behaviour->StartStep(i);
      }
    };
    // A Delay of 0.5 with a timeScale of 2 waits one second.
    LoopManager::SetTimeout(platform::Callable::Function<void>(std::move(start), "TweenBehaviour.StartStep"),
                            delay * timeScale);
  }
}

void TweenBehaviour::StartStep(std::size_t index) {
  const TweenNode& node = TweenNodes[index];
  platform::Tween tween = tween_steps::MakeTween(*gameObject(), node, node.Time * _timeScale);
  if (!tween || node.CompleteBehaviours.empty()) return;
  platform::Ref<TweenBehaviour> self(this);
  // The follower list is copied into the callback, so it stays valid if TweenNodes changes while
  // the tween runs.
  tween.SetOnComplete([self, next = node.CompleteBehaviours] {
    TweenBehaviour* behaviour = self.Get();
    if (behaviour == nullptr) return;
    for (const platform::Ref<TweenBehaviour>& listed : next) {
      // The completing behaviour's time scale as it is now, read again for each start.
      if (TweenBehaviour* b = listed.Get()) b->PlayTween(behaviour->_timeScale);
    }
  });
}

void TweenBehaviour::StopTween() {
  platform::Tweens::KillByTarget(transform(), false);
  if (auto* graphic = GetComponent<platform::Graphic>()) platform::Tweens::KillByTarget(graphic, false);
}

void TweenBehaviour::InitArgs() {
  for (const TweenNode& node : TweenNodes) {
    if (node.IsInitArgs) tween_steps::ApplyInitial(*gameObject(), node);
  }
}

}  // namespace kova
