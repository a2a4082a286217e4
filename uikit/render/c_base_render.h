// The view half of an item render: a sprite widget on the render's template instance with a
// normal and a selection background, a default label and click handling (a press handler that
// may veto the click that follows it). Main thread. The lists own the object; the handlers it
// keeps are cleared when it is destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

class CBaseRender : public CSprite,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler,
                    public platform::IPointerClickHandler {
 public:
  CBaseRender() = default;

  bool Select() const { return _select; }
  // Applies when the value changes, and always the first time: the source background fades
  // out while selected (selectHide), the selection background shows, then the select handler.
  void SetSelect(bool value);

  // Each sets or clears its one handler.
  void AddSelect(UIEventListener::BoolDelegate callback) { _onSelect = std::move(callback); }
  void RemoveSelect() { _onSelect = nullptr; }
  void AddClick(UIEventListener::PointerDelegate callback) { _onClick = std::move(callback); }
  void RemoveClick() { _onClick = nullptr; }
  // A press handler, run at press time on one touch; it may cancel the click that follows with
  // SetCurrentLogicClickIsValid(false).
  void AddLogicClick(UIEventListener::PointerDelegate callback) { _onLogicClick = std::move(callback); }
  void RemoveLogicClick() { _onLogicClick = nullptr; }
  void SetCurrentLogicClickIsValid(bool value) { _currLogicClickIsValid = value; }

  // The default label's text; "" without a label, and setting it without one does nothing.
  std::string DefultLabel() const;
  void SetDefultLabel(const std::string& value);
  // A script table whose `label` is a non-empty text sets the default label; anything else
  // leaves it.
  void SetDefultLabel(const platform::Value& data);

  std::int32_t Index = 0;  // the entry's index, kept by the lists
  bool IsChange = false;   // set by the scripts on a changed entry
  // A sound key stored for the scripts; the render plays nothing itself.
  const std::string& Sound() const { return _sound; }
  void SetSound(const std::string& value) { _sound = value; }

  // Authored on the template.
  bool selectHide = false;
  platform::Ref<CSprite> sourceBg;  // empty: the render itself
  platform::Ref<CSprite> selectBg;
  platform::Ref<CLabel> defaultLabel;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  // The click handler, unless the press's logic-click handler vetoed it or several touches are
  // down.
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  // The sprite's destruction, then the handlers and backgrounds cleared and the render handed
  // to KovaUIAgent::Dispose once more.
  void OnDestroy() override;

 private:
  friend void uikit::RegisterTypes();

  UIEventListener::BoolDelegate _onSelect;
  UIEventListener::PointerDelegate _onClick;
  UIEventListener::PointerDelegate _onLogicClick;
  bool _currLogicClickIsValid = true;
  bool _select = false;
  bool _isForceSelect = true;
  std::string _sound = "subTab";
};

}  // namespace kova
