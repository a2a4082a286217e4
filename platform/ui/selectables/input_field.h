// InputField: an editable text. Lengths, positions and the character limit count UTF-16
// units (a surrogate pair is never split: a pair that would pass the limit is left out).
// Every text, set or typed, goes through the content type's filter and the limit;
// onValueChanged fires synchronously on every real change of the text and not otherwise.
// Editing needs focus: a press selects the field, which focuses it (caret at the end, no
// selection); a click on the focused field puts the caret at the character boundary nearest
// the pointer in the text component's last layout. Typed text (TypeText, as a keyboard
// delivers it) and the keys Backspace, Delete, Left and Right (Shift extends the selection)
// edit it. Return ends the edit of a single-line or multi-line-submit field (onEndEdit, then
// onSubmit, the field staying selected) and inserts a line break in a multi-line-newline
// field; Escape and losing the selection end the edit (onEndEdit only). Main thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/events/ui_event.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Graphic;
class Text;

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler, public ISubmitHandler {
 public:
  // What the filter lets through. Standard, Autocorrected, Password and Custom: everything;
  // IntegerNumber: digits and a leading minus sign; DecimalNumber: digits, one point and a
  // leading minus sign; Alphanumeric: ASCII letters and digits; Name: letters (any
  // character beyond ASCII counts as one), spaces, apostrophes and hyphens; EmailAddress:
  // ASCII letters, digits, one "@" and the signs !#$%&'*+-/=?^_`{|}~.; Pin: digits.
  // A single-line field also drops line breaks.
  enum class ContentType {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
    Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9,
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };

  const std::string& text() const { return utf8_; }
  // The caret goes to the end of a changed text.
  void SetText(std::string_view text) { Replace(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Replace(text, false); }

  // UTF-16 units; 0 is no limit. A lower limit cuts the current text (a change).
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  // A content type brings its line and input type (the numbers, the name, the e-mail
  // address and the pin are single-line; password and pin are masked). It filters what is
  // set or typed afterwards.
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  // Changing the line or input type of a content type other than Standard or Autocorrected
  // makes it Custom (setting the one it has changes nothing).
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType type);
  InputType inputType() const { return inputType_; }
  void SetInputType(InputType type);
  bool multiLine() const { return lineType_ != LineType::SingleLine; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  bool isFocused() const { return focused_; }
  // Focuses the field when it is interactable (caret at the end); does nothing when focused.
  void ActivateInputField();
  // Ends the edit: onEndEdit with the text. Does nothing when not focused.
  void DeactivateInputField();

  // The caret and the selection's two ends, in UTF-16 units (the selection runs between the
  // anchor and the focus, in either order). Set positions are clamped to the text and moved
  // off the middle of a surrogate pair.
  int caretPosition() const { return focusPosition_; }
  void SetCaretPosition(int position);  // clears the selection
  int selectionAnchorPosition() const { return anchorPosition_; }
  void SetSelectionAnchorPosition(int position);
  int selectionFocusPosition() const { return focusPosition_; }
  void SetSelectionFocusPosition(int position);
  void SelectAll();

  // Text from the keyboard, inserted at the caret in place of the selection, while focused
  // and not read-only; one onValueChanged for the whole piece.
  void TypeText(std::string_view typed);

  // Shows the text: as it is, or one "*" per UTF-16 unit for the password input type. Not
  // kept alive by the field.
  Text* textComponent() const;
  void SetTextComponent(Text* text);
  // Shown (enabled) exactly while the text is empty; not kept alive by the field.
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* placeholder);

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
  UIEvent<const std::string&>& onSubmit() { return onSubmit_; }

  void OnUpdateSelected(BaseEventData& eventData) override;
  // Focuses the field, or places the caret when it is focused.
  void OnPointerClick(PointerEventData& eventData) override;
  // The event system's submit (Return while the field is selected but not editing): focuses it.
  void OnSubmit(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void Replace(std::string_view text, bool notify);
  // Filters and cuts `text`; the result is what the field may hold.
  std::u16string Filtered(std::u16string_view text) const;
  // Whether `character` may stand between `before` and `after`.
  bool Accepts(char32_t character, std::u16string_view before, std::u16string_view after) const;
  // Inserts at the caret in place of the selection, as far as the filter and limit allow.
  void Insert(std::u16string_view piece);
  void DeleteSelection();
  void Commit(std::u16string text, bool notify);
  void Submit();
  int ClampPosition(int position) const;
  int StepLeft(int position) const;
  int StepRight(int position) const;
  void UpdateLabel();
  // The caret position nearest the pointer in the text component's layout.
  int CaretAt(const PointerEventData& eventData) const;

  std::u16string units_;
  std::string utf8_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  InputType inputType_ = InputType::Standard;
  bool readOnly_ = false;
  bool focused_ = false;
  int anchorPosition_ = 0;
  int focusPosition_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
  UIEvent<const std::string&> onSubmit_;
};

}  // namespace kova::platform
