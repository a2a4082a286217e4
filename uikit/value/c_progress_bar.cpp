/*
 * Animates a slider's value with tweens that have the bar as their target, which is how StopTween
 * finds them. Multi-part fills are chains: the completion of one tween resets the bar and starts
 * the next. Awake forwards the slider's value changes to the handler chain.
 */
#include "uikit/value/c_progress_bar.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/live_object.h"

namespace kova {

using platform::LuaFunction;
using platform::Tween;

std::string CProgressBar::Text() const { return Live(label.Get(), "label")->text(); }
void CProgressBar::SetText(const std::string& value) { Live(label.Get(), "label")->SetText(value); }

void CProgressBar::Awake() {
  platform::Slider::Awake();
  onValueChanged().AddListener([this](float v) {
    // A handler may add or clear handlers: walk a copy.
    const auto chain = _onChange;
    for (const auto& f : chain) f(v);
  });
}

Tween CProgressBar::SetEndTweenValue(float value, float time) {
  return platform::TweenValue(this, value, time, false);
}

void CProgressBar::StopTween() { platform::Tweens::KillByTarget(this, false); }

void CProgressBar::SetValueByTween(float endValue, bool nextLv, float time, const LuaFunction& endCallBack) {
  StopTween();
  const auto finish = [endCallBack] {
    if (endCallBack) endCallBack.Call();
  };
  if (!nextLv) {
    SetEndTweenValue(endValue, time).SetOnComplete(finish);
    return;
  }
  // Each part takes the full time: from 0.8 to 0.3 with time 1, the bar fills in 1 s, drops to 0
  // and reaches 0.3 after 2 s.
  SetEndTweenValue(1, time).SetOnComplete([this, endValue, time, finish] {
    SetValue(0);
    SetEndTweenValue(endValue, time).SetOnComplete(finish);
  });
}

void CProgressBar::TweenToOffsetValue(int totalOffset, float endValue, float loopTime, const LuaFunction& stepCallBack,
                                      const LuaFunction& endCallBack) {
  StopTween();
  float t = loopTime;
  int n = totalOffset;
  if (totalOffset < 0) {
    t = 0;
    n = 0;
  } else if (totalOffset == 0) {
    t = 0.5f;
  }
  // Offset 2 with loopTime 1 makes two full laps and a last run to endValue, 3 s in all.
  SetLoopTweenValue(endValue, t, 0, n, stepCallBack, endCallBack);
}

void CProgressBar::SetLoopTweenValue(float endValue, float loopTime, int currOffset, int totalOffset,
                                     const LuaFunction& stepCallBack, const LuaFunction& endCallBack) {
  // Equality is the only way out, so currOffset must not start above totalOffset.
  if (currOffset == totalOffset) {
    SetEndTweenValue(endValue, loopTime).SetOnComplete([endCallBack] {
      if (endCallBack) endCallBack.Call();
    });
    return;
  }
  SetEndTweenValue(1, loopTime)
      .SetOnComplete([this, endValue, loopTime, currOffset, totalOffset, stepCallBack, endCallBack] {
        // Called before the bar drops back to 0 for the next lap.
        if (stepCallBack) stepCallBack.Call(currOffset);
        SetValue(0);
        SetLoopTweenValue(endValue, loopTime, currOffset + 1, totalOffset, stepCallBack, endCallBack);
      });
}

void CProgressBar::OnDestroy() {
  // Killed first, because the completion callbacks hold this bar's pointer.
  StopTween();
  _onChange.clear();
  platform::Slider::OnDestroy();
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
