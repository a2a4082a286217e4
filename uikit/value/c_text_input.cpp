/*
 * Awake connects the field's events to the stored handlers, and Start adds a second change
 * listener that strips four-byte characters and writes the result back. OnDestroy clears the
 * handlers after the base teardown.
 */
#include "uikit/value/c_text_input.h"

#include "uikit/agent/kova_ui_agent.h"

namespace kova {

void CTextInput::Awake() {
  platform::InputField::Awake();
  onValueChanged().AddListener([this](const std::string& s) { OnChange(s); });
  onEndEdit().AddListener([this](const std::string& s) { OnEndEdit(s); });
}

void CTextInput::Start() {
  platform::InputField::Start();
  // Written back through the field, so the change handler runs again with the cleaned text.
  onValueChanged().AddListener([this](const std::string& s) {
    const std::string cleaned = WithoutSupplementary(s);
    // Cleaned text has nothing left to strip, so the comparison stops the write-back from
    // repeating.
    if (cleaned != s) SetText(cleaned);
  });
}

std::string CTextInput::WithoutSupplementary(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A four-byte UTF-8 sequence is a code point above U+FFFF.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut short by the end of the text is clamped, so i never passes the size.
    length = std::min(length, text.size() - i);
    // For a, an emoji and b (six bytes), one byte is copied, four are skipped and one is copied,
    // giving "ab". Invalid leads above 0xF7 are kept.
    if (lead < 0xF0 || lead > 0xF7) out.append(text, i, length);
    i += length;
  }
  return out;
}

void CTextInput::SetPlaceholder(const std::string& str) {
  if (auto* text = dynamic_cast<platform::Text*>(placeholder())) text->SetText(str);
}

void CTextInput::OnChange(const std::string& str) {
  if (_onChange) _onChange(str);
}

void CTextInput::OnEndEdit(const std::string& str) {
  if (_onEndEdit) _onEndEdit(str);
}

void CTextInput::OnSubmit(platform::BaseEventData& eventData) {
  platform::InputField::OnSubmit(eventData);
  if (_onSubmit) _onSubmit("提交了");
}

void CTextInput::OnPointerClick(platform::PointerEventData& eventData) {
  platform::InputField::OnPointerClick(eventData);
  SelectAll();
  if (_onFocus) _onFocus(platform::Value());
}

void CTextInput::OnDestroy() {
  platform::InputField::OnDestroy();
  _onChange = _onSubmit = _onEndEdit = nullptr;
  _onFocus = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
