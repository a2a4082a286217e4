// A progress bar on the engine's slider: value tweens (optionally passing a level: to full, then
// from 0 to the end value), a multi-loop fill that reports each lap and the end to script
// functions, and a chain of change handlers that every value step reaches. Main thread. A new
// tween, or StopTween, kills the running one without its callbacks.
#pragma once

#include <vector>

#include "platform/lua.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CProgressBar : public platform::Slider {
 public:
  CProgressBar() = default;

  // The label's text; ArgumentNullException without a label.
  std::string Text() const;
  void SetText(const std::string& value);

  // Appends to the chain; RemoveChange clears it.
  void AddChange(UIEventListener::FloatDelegate fun) { _onChange.push_back(std::move(fun)); }
  void RemoveChange() { _onChange.clear(); }

  void SetValueByTween(float endValue, bool nextLv, float time, const platform::LuaFunction& endCallBack = {});
  // Fills to full `totalOffset` times (stepCallBack(0), (1), ... after each), then to endValue
  // (endCallBack()). A negative offset jumps; offset 0 takes 0.5 s whatever loopTime says.
  void TweenToOffsetValue(int totalOffset, float endValue, float loopTime, const platform::LuaFunction& stepCallBack = {},
                          const platform::LuaFunction& endCallBack = {});
  void StopTween();
  // A value tween without callbacks; running tweens are left alone.
  platform::Tween SetEndTweenValue(float value, float time);
  void SetLoopTweenValue(float endValue, float loopTime, int currOffset, int totalOffset,
                         const platform::LuaFunction& stepCallBack, const platform::LuaFunction& endCallBack);

  platform::Ref<platform::Text> label;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<UIEventListener::FloatDelegate> _onChange;
};

}  // namespace kova
