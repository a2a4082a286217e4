// The engine's input field with change, end-edit, submit and focus handlers. Characters outside
// the basic multilingual plane (code points above U+FFFF, such as emoji) leave the text: the
// change handler sees the typed text first, then the cleaned one. The submit handler always
// receives "提交了", not the text. Main thread.
#pragma once

#include <string>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CTextInput : public platform::InputField {
 public:
  CTextInput() = default;

  // Each Add… replaces, each Remove… clears, its one handler.
  void AddChange(UIEventListener::StringDelegate f) { _onChange = std::move(f); }
  void RemoveChange() { _onChange = nullptr; }
  void AddSubmit(UIEventListener::StringDelegate f) { _onSubmit = std::move(f); }
  void RemoveSubmit() { _onSubmit = nullptr; }
  void AddEndEdit(UIEventListener::StringDelegate f) { _onEndEdit = std::move(f); }
  void RemoveEndEdit() { _onEndEdit = nullptr; }
  void AddFocus(UIEventListener::ObjectDelegate f) { _onFocus = std::move(f); }
  void RemoveFocus() { _onFocus = nullptr; }

  void Clear() { SetText(""); }
  // The text of the placeholder graphic, when it is a text.
  void SetPlaceholder(const std::string& str);
  void OnChange(const std::string& str);
  void OnEndEdit(const std::string& str);

  void OnSubmit(platform::BaseEventData& eventData) override;
  // The base click, then everything selected and the focus handler (with no value).
  void OnPointerClick(platform::PointerEventData& eventData) override;

  // `text` without its code points above U+FFFF.
  static std::string WithoutSupplementary(const std::string& text);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  UIEventListener::StringDelegate _onChange, _onSubmit, _onEndEdit;
  UIEventListener::ObjectDelegate _onFocus;
};

}  // namespace kova
