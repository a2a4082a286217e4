// The toolkit's button: handlers for press, release, click, double click, pointer exit and a
// frame-counted long press whose repeats speed up (from longClickThreshold frames down to every
// 5), a click cool-down in whole seconds, label colours and marks per state, a red-dot badge,
// gray when disabled and the press-scale effect. Main thread. The click sound plays on every
// click, even one the button refuses (disabled, several touches down).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

class CButton : public platform::Button {
 public:
  using PointerDelegate = UIEventListener::PointerDelegate;
  using ObjectDelegate = UIEventListener::ObjectDelegate;

  CButton() = default;

  bool IsEnabled() const { return _isEnabled; }
  // Interactable, press effect, label colour, disable mark and (isCanSetGray) the subtree's gray.
  void SetIsEnabled(bool value);
  bool OpenButtonEffect() const { return _openButtonEffect; }
  // True adds or enables the object's CButtonEffect; false disables it.
  void SetOpenButtonEffect(bool value);
  // The label's text; the label must be set.
  const std::string& Text() const;
  void SetText(const std::string& value);
  const std::string& Sound() const { return clickSound; }
  void SetSound(const std::string& value) { clickSound = value; }
  platform::RectTransform* SelfTransform();
  platform::Vector2 Size();
  void SetSize(const platform::Vector2& value);
  float Width() { return Size().x; }
  void SetWidth(float value) { SetSize({value, Size().y}); }
  float Height() { return Size().y; }
  void SetHeight(float value) { SetSize({Size().x, value}); }

  // Each replaces, or clears, its one handler. Object handlers get no object.
  void AddClick(PointerDelegate f) { _onClick = std::move(f); }
  void RemoveClick() { _onClick = nullptr; }
  void AddDoubleClick(PointerDelegate f) { _onDoubleClick = std::move(f); }
  void RemoveDoubleClick() { _onDoubleClick = nullptr; }
  void AddMouseDown(PointerDelegate f) { _onDown = std::move(f); }
  void RemoveMouseDown() { _onDown = nullptr; }
  void AddMouseUp(PointerDelegate f) { _onUp = std::move(f); }
  void RemoveMouseUp() { _onUp = nullptr; }
  void AddLongClick(ObjectDelegate f) { _onLongClick = std::move(f); }
  void RemoveLongClick() { _onLongClick = nullptr; }
  void AddFirstLongClick(ObjectDelegate f) { _onFirstLongClick = std::move(f); }
  void RemoveFirstLongClick() { _onFirstLongClick = nullptr; }
  void AddPointExitCallBack(ObjectDelegate f) { _onPointExit = std::move(f); }
  void RemovePointExitCallBack() { _onPointExit = nullptr; }
  // Called, with the seconds left as an Int64, instead of the click handler during the cool-down.
  void AddTimeProtectCallBack(ObjectDelegate f) { _timeProtectCallBack = std::move(f); }
  void RemoveTimeProtectCallBack() { _timeProtectCallBack = nullptr; }

  void ShowRedTip(bool value);
  void ClearCD() { _lastClickTime = 0; }
  // Ends the long press of the current press.
  void ClearDownTag() { _pointDownTag = false; }
  // One touch, the primary button, active, and interactable.
  bool CanReceiveEvent(const platform::PointerEventData& eventData) const;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  // Authored on the template.
  platform::Ref<platform::Text> label;
  platform::Ref<CSprite> icon;
  platform::Ref<CSprite> redTip;
  bool isCanSetGray = true;
  std::int32_t clickTimeProtect = 0;      // seconds; 0: none
  std::int32_t longClickThreshold = 30;   // frames
  platform::Color labelNormalColor{1, 0, 0, 1};
  platform::Color labelPressedColor{0, 0, 1, 1};
  platform::Color labelDisableColor{150.0f / 255, 149.0f / 255, 144.0f / 255, 1};
  platform::Ref<platform::GameObject> normaleMark;
  platform::Ref<platform::GameObject> pressedMark;
  platform::Ref<platform::GameObject> disableMark;
  std::string clickSound = "normalClick";

 protected:
  void Awake() override;
  void Start() override;
  // The long press, counted in rendered frames.
  void Update() override;
  void OnDestroy() override;

 private:
  friend void uikit::RegisterTypes();

  void ShowMarks(bool pressed);

  PointerDelegate _onDown;
  PointerDelegate _onUp;
  PointerDelegate _onClick;
  PointerDelegate _onDoubleClick;
  ObjectDelegate _onPointExit;
  ObjectDelegate _onLongClick;
  ObjectDelegate _onFirstLongClick;
  bool _isFirstLongClick = false;
  ObjectDelegate _timeProtectCallBack;
  bool _pointDownTag = false;
  std::int32_t _frameCount = 0;
  float _frameAdd = 30;
  std::int64_t _lastClickTime = 0;  // seconds since 1970, of the last accepted click
  bool _openButtonEffect = true;
  bool _isEnabled = true;
  platform::Ref<platform::RectTransform> _selfTransform;
};

}  // namespace kova
