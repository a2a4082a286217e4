// The click component: click, double click (the event system's click count), press, release and
// a held-press long press with repeats on the engine clock, plus a click sound through the host.
// Under several touches (KovaUIUtil::IsMultiTouch) it ignores every event, sound included, except
// that a release still ends the press silently: no long press outlives its finger. Main thread.
#pragma once

#include <string>
#include <utility>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova::KovaUI::Script::Core {

class CClick final : public platform::UIBehaviour,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler,
                     public platform::IPointerClickHandler {
 public:
  // Seconds held before the first long press, and between its repeats.
  static constexpr float longTrigerTime = 0.5f;
  static constexpr float longUpdateTime = 0.1f;

  CClick() = default;

  // Each replaces the handler of its kind; an empty function clears it.
  void AddClick(UIEventListener::PointerDelegate func) { _onClick = std::move(func); }
  void AddDoubleClick(UIEventListener::PointerDelegate func) { _onDoubleClick = std::move(func); }
  // Repeats every longUpdateTime while the press is held past the first long press.
  void AddLongClick(UIEventListener::ObjectDelegate func) { _onLongClick = std::move(func); }
  // Once per press, on the first frame the press has been held longer than longTrigerTime.
  void AddFirstLongClick(UIEventListener::ObjectDelegate func) { _onFirstLongClick = std::move(func); }
  void AddMouseDown(UIEventListener::PointerDelegate callback) { _onDown = std::move(callback); }
  void AddMouseUp(UIEventListener::PointerDelegate callback) { _onUp = std::move(callback); }

  // The sound key played through KovaUIAgent::PlaySound on every click, set or not a click
  // handler; empty plays nothing.
  std::string clickSound = "cClickSound";

  void OnPointerDown(platform::PointerEventData& eventData) final;
  // Ends the press (also under several touches); then the release handler, on one touch only.
  // The second finger's own release is still a multi-touch event: IsMultiTouch counts a finger
  // lifted in this frame.
  void OnPointerUp(platform::PointerEventData& eventData) final;
  // The sound, then the click handler on a click count of 1 and the double-click handler on 2:
  // a double click reaches both, one each; later clicks of a series only play the sound.
  void OnPointerClick(platform::PointerEventData& eventData) final;

 protected:
  // Long presses, timed with Time::deltaTime (scaled: a paused game holds them back).
  void Update() final;
  // A press that loses its object's activity never gets its release: it ends here, silently.
  void OnDisable() final;
  // Hands itself to KovaUIAgent::Dispose, then clears every handler.
  void OnDestroy() final;

 private:
  void EndPress();

  UIEventListener::PointerDelegate _onClick;
  UIEventListener::PointerDelegate _onDoubleClick;
  UIEventListener::ObjectDelegate _onLongClick;
  UIEventListener::ObjectDelegate _onFirstLongClick;
  UIEventListener::PointerDelegate _onDown;
  UIEventListener::PointerDelegate _onUp;
  float _longTime = 0;      // seconds since the last press began
  // Seconds since the last repeat. It starts full and keeps what is left over from an earlier
  // press, so the first repeat may come right after a first long press.
  float _updateTime = longUpdateTime;
  bool _isFirst = false;    // the first long press of this press has fired
  bool _isDown = false;
};

}  // namespace kova::KovaUI::Script::Core
