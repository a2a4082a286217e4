/*
 * Holds the edited text as UTF-16 units with a UTF-8 copy for callers, and changes both in Commit
 * alone. Text that is set is filtered as a whole; typed text is filtered one code point at a time
 * against what stands around the caret. Commit clamps the caret, refreshes the label and fires the
 * change event only if asked. Typing and the delete keys commit silently and compare the text
 * before and after, so replacing a selection, a deletion plus an insertion, counts as one change.
 * Equal anchor and focus positions mean no selection.
 */
#include "platform/ui/selectables/input_field.h"

#include <algorithm>
#include <string_view>

#include "platform/app/input.h"
#include "platform/text.h"
#include "platform/ui/graphics/text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace kova::platform {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// The code point at `i` and the units it takes.
char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units) {
  // A surrogate without its partner comes back as it is, as one unit, so callers' loops still
  // advance.
  if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    units = 2;
    return CombineSurrogates(text[i], text[i + 1]);
  }
  units = 1;
  return text[i];
}

// Above 0xFFFF the value is split into a pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits
// 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  // The filter applies the present content type too, so text that came in under an earlier type
  // can lose characters here as well as length.
  Commit(Filtered(units_), true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  switch (type) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Custom:
      // These types leave the line type alone but do reset the input type: going from Password to
      // Custom ends the masking.
      inputType_ = type == ContentType::Autocorrected ? InputType::AutoCorrect : InputType::Standard;
      break;
    case ContentType::Password:
      lineType_ = LineType::SingleLine;
      inputType_ = InputType::Password;
      break;
    case ContentType::Pin:
      lineType_ = LineType::SingleLine;
      inputType_ = InputType::Password;
      break;
    default:
      lineType_ = LineType::SingleLine;
      inputType_ = InputType::Standard;
      break;
  }
  UpdateLabel();
}

void InputField::SetLineType(LineType type) {
  if (type == lineType_) return;
  lineType_ = type;
  // Assigned directly, since SetContentType would reset the input type. As Custom the field also
  // stops filtering by character: an IntegerNumber field made multi-line then accepts letters.
  if (contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected) contentType_ = ContentType::Custom;
}

void InputField::SetInputType(InputType type) {
  if (type == inputType_) return;
  inputType_ = type;
  UpdateLabel();
  if (contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected) contentType_ = ContentType::Custom;
}

Text* InputField::textComponent() const { return textComponent_.Get(); }

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

Graphic* InputField::placeholder() const { return placeholder_.Get(); }

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  anchorPosition_ = focusPosition_ = static_cast<int>(units_.size());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again returns at once.
  focused_ = false;
  anchorPosition_ = focusPosition_;
  // Listeners get a copy, so one that changes the field's text does not alter the string being
  // passed around.
  onEndEdit_.Invoke(std::string(utf8_));
}

void InputField::SetCaretPosition(int position) { anchorPosition_ = focusPosition_ = ClampPosition(position); }
void InputField::SetSelectionAnchorPosition(int position) { anchorPosition_ = ClampPosition(position); }
void InputField::SetSelectionFocusPosition(int position) { focusPosition_ = ClampPosition(position); }

void InputField::SelectAll() {
  anchorPosition_ = 0;
  focusPosition_ = static_cast<int>(units_.size());
}

void InputField::TypeText(std::string_view typed) {
  if (!focused_ || readOnly_ || !IsInteractable()) return;
  std::u16string piece = Utf8ToUtf16(typed);
  if (lineType_ == LineType::MultiLineNewline) {
    // A keyboard's "\r\n" or "\r" is one line break.
    std::u16string joined;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] == u'\r') {
        joined.push_back(u'\n');
        if (i + 1 < piece.size() && piece[i + 1] == u'\n') ++i;
      } else {
        joined.push_back(piece[i]);
      }
    }
    piece.swap(joined);
  }
  // Comparing the text, not counting edits, keeps typing "b" over a selected "b" silent.
  const std::u16string before = units_;
  Insert(piece);
  if (units_ != before) onValueChanged_.Invoke(std::string(utf8_));
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
  if (!focused_) return;
  const std::u16string before = units_;
  const bool shift = Input::KeyHeld(KeyCode::LeftShift) || Input::KeyHeld(KeyCode::RightShift);
  if (Input::KeyDown(KeyCode::Backspace) && !readOnly_) {
    // With nothing selected, the anchor steps back to select one character, so the deletion below
    // serves both cases and takes a surrogate pair whole. At position 0 the step stays put and
    // nothing is deleted.
    if (anchorPosition_ == focusPosition_) anchorPosition_ = StepLeft(focusPosition_);
    DeleteSelection();
  }
  if (Input::KeyDown(KeyCode::Delete) && !readOnly_) {
    if (anchorPosition_ == focusPosition_) anchorPosition_ = StepRight(focusPosition_);
    DeleteSelection();
  }
  if (Input::KeyDown(KeyCode::LeftArrow)) {
    focusPosition_ = StepLeft(focusPosition_);
    // Without Shift the anchor follows the focus. With anchor 2 and focus 5, Left leaves both at
    // 4; with Shift the anchor stays at 2.
    if (!shift) anchorPosition_ = focusPosition_;
  }
  if (Input::KeyDown(KeyCode::RightArrow)) {
    focusPosition_ = StepRight(focusPosition_);
    if (!shift) anchorPosition_ = focusPosition_;
  }
  // Fired before Return is handled, so listeners hear of a deletion before the end of the edit or
  // the submit. The line break typed below reports its own change.
  if (units_ != before) onValueChanged_.Invoke(std::string(utf8_));
  if (Input::KeyDown(KeyCode::Return)) {
    if (lineType_ == LineType::MultiLineNewline) {
      TypeText("\n");
    } else {
      Submit();
    }
  }
  // If Return has just submitted, the field is no longer focused and this does nothing.
  if (Input::KeyDown(KeyCode::Escape)) DeactivateInputField();
  eventData.Use();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != InputButton::Left) return;
  if (!focused_) {
    ActivateInputField();
    return;
  }
  SetCaretPosition(CaretAt(eventData));
}

void InputField::OnSubmit(BaseEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& eventData) {
  // The base class handles the selection first, then the edit starts; deselecting runs in the
  // reverse order.
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
  // Disabling a focused field ends its edit, so onEndEdit fires here too.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Replace(std::string_view text, bool notify) {
  std::u16string filtered = Filtered(Utf8ToUtf16(text));
  // The comparison comes after the filter: text that filters down to the present one moves no
  // caret and fires nothing.
  if (filtered == units_) return;
  // Set ahead of Commit, so listeners it runs already find the caret at the end.
  anchorPosition_ = focusPosition_ = static_cast<int>(filtered.size());
  Commit(std::move(filtered), notify);
}

// Judges each code point against what has been kept so far, with nothing after it. As a
// DecimalNumber, "1-2.5.3" becomes "12.53": the minus is not leading and the second point is a
// repeat.
std::u16string InputField::Filtered(std::u16string_view text) const {
  std::u16string kept;
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); i += units) {
    const char32_t c = CodePointAt(text, i, units);
    if (!Accepts(c, kept, {})) continue;
    // Stops at the first character that does not fit instead of trying shorter ones behind it.
    // With a limit of 3, "ab", a surrogate pair and "c" leave "ab", not "abc".
    if (characterLimit_ > 0 && kept.size() + units > static_cast<std::size_t>(characterLimit_)) break;
    AppendCodePoint(kept, c);
  }
  return kept;
}

bool InputField::Accepts(char32_t c, std::u16string_view before, std::u16string_view after) const {
  if (IsLineBreak(c) && !multiLine()) return false;
  auto nowhere = [&](char16_t sign) {
    return before.find(sign) == std::u16string_view::npos && after.find(sign) == std::u16string_view::npos;
  };
  // Both sides are searched, so a second minus is refused at the start of "-5".
  const bool leadingMinus = c == U'-' && before.empty() && nowhere(u'-');
  switch (contentType_) {
    case ContentType::IntegerNumber:
      return IsDigit(c) || leadingMinus;
    case ContentType::DecimalNumber:
      return IsDigit(c) || leadingMinus || (c == U'.' && nowhere(u'.'));
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name:
      return IsAsciiLetter(c) || c >= 0x80 || c == U' ' || c == U'\'' || c == U'-';
    case ContentType::EmailAddress:
      if (c == U'@') return nowhere(u'@');
      return IsDigit(c) || IsAsciiLetter(c) || std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos;
    case ContentType::Pin:
      return IsDigit(c);
    default:
      return true;
  }
}

void InputField::Insert(std::u16string_view piece) {
  // The selection goes first, which frees its room under the limit and leaves one caret to split
  // the text at.
  DeleteSelection();
  std::u16string before = units_.substr(0, static_cast<std::size_t>(focusPosition_));
  const std::u16string after = units_.substr(static_cast<std::size_t>(focusPosition_));
  std::size_t units = 0;
  for (std::size_t i = 0; i < piece.size(); i += units) {
    const char32_t c = CodePointAt(piece, i, units);
    if (!Accepts(c, before, after)) continue;
    if (characterLimit_ > 0 && before.size() + after.size() + units > static_cast<std::size_t>(characterLimit_)) break;
    // Accepted characters join the left part, so later ones are judged against them. Typing ".5."
    // at position 1 of a decimal "12" gives "1.52" with the caret at 3; the second point is
    // refused.
    AppendCodePoint(before, c);
  }
  const int caret = static_cast<int>(before.size());
  Commit(before + after, false);
  // Set after Commit, which clamps the old positions and would otherwise leave the caret where it
  // was.
  anchorPosition_ = focusPosition_ = caret;
}

void InputField::DeleteSelection() {
  const int from = std::min(anchorPosition_, focusPosition_);
  const int to = std::max(anchorPosition_, focusPosition_);
  if (from == to) return;
  std::u16string text = units_;
  text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  Commit(std::move(text), false);
  // Both ends collapse to the lower one, whichever way the selection ran.
  anchorPosition_ = focusPosition_ = from;
}

void InputField::Commit(std::u16string text, bool notify) {
  if (text == units_) return;
  units_ = std::move(text);
  utf8_ = Utf16ToUtf8(units_);
  // Clamping reads the stored units, so it has to follow their replacement. The event comes last,
  // when text, caret and label agree.
  anchorPosition_ = ClampPosition(anchorPosition_);
  focusPosition_ = ClampPosition(focusPosition_);
  UpdateLabel();
  if (notify) onValueChanged_.Invoke(std::string(utf8_));
}

void InputField::Submit() {
  DeactivateInputField();
  // The text is read after the onEndEdit listeners have run, so a change they make is what gets
  // submitted.
  onSubmit_.Invoke(std::string(utf8_));
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.Get()) {
    // One mark per unit, not per character, keeps the label's character indices equal to caret
    // positions, which CaretAt relies on.
    label->SetText(inputType_ == InputType::Password ? std::string(units_.size(), '*') : utf8_);
  }
  if (Graphic* shown = placeholder_.Get()) shown->SetEnabled(units_.empty());
}

int InputField::CaretAt(const PointerEventData& eventData) const {
  Text* label = textComponent_.Get();
  RectTransform* area = label != nullptr ? label->rectTransform() : nullptr;
  Vector2 local;
  if (area == nullptr ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position(), eventData.pressEventCamera(), local)) {
    return static_cast<int>(units_.size());
  }
  // The generator's records are pixels from the rect's pivot: the local point times the scale.
  const Vector2 point = local * label->pixelsPerUnit();
  const TextGenerator& layout = label->cachedTextGenerator();
  const auto& characters = layout.characters();
  const auto& lines = layout.lines();
  if (characters.empty() || lines.empty()) return static_cast<int>(units_.size());
  // Moves down while the point is at or below the next line's top. With tops at -20 and -40 for
  // the next two lines, y = -25 stops on the second line. Points above the text stay on the first
  // line, points below it reach the last.
  std::size_t line = 0;
  while (line + 1 < lines.size() && point.y <= lines[line + 1].topY) ++line;
  const int start = lines[line].startCharIdx;
  int end = line + 1 < lines.size() ? lines[line + 1].startCharIdx : static_cast<int>(characters.size());
  // A line's closing break is left out, so a click beyond its end puts the caret before the break
  // and not on the next line.
  if (end > start && static_cast<std::size_t>(end - 1) < units_.size() && units_[static_cast<std::size_t>(end - 1)] == u'\n') --end;
  for (int i = start; i < end; ++i) {
    const CharacterInfo& c = characters[static_cast<std::size_t>(i)];
    // The middle of the character decides: one starting at 10 with width 8 takes the caret before
    // it for x below 14, otherwise the search goes on to the next.
    if (point.x < c.cursorPos.x + c.charWidth / 2) return ClampPosition(i);
  }
  return ClampPosition(end);
}

int InputField::ClampPosition(int position) const {
  position = std::clamp(position, 0, static_cast<int>(units_.size()));
  const auto p = static_cast<std::size_t>(position);
  // With a pair at units 1 and 2, position 2 moves back to 1. The bounds tests keep both reads
  // inside the text.
  if (p > 0 && p < units_.size() && IsLowSurrogate(units_[p]) && IsHighSurrogate(units_[p - 1])) --position;
  return position;
}

int InputField::StepLeft(int position) const {
  if (position <= 0) return 0;
  const auto p = static_cast<std::size_t>(position);
  // A pair is crossed in one step of two units; the test on p keeps the second read from going
  // below the start.
  return (p >= 2 && IsLowSurrogate(units_[p - 1]) && IsHighSurrogate(units_[p - 2])) ? position - 2 : position - 1;
}

int InputField::StepRight(int position) const {
  const auto p = static_cast<std::size_t>(position);
  if (p >= units_.size()) return static_cast<int>(units_.size());
  return (p + 1 < units_.size() && IsHighSurrogate(units_[p]) && IsLowSurrogate(units_[p + 1])) ? position + 2 : position + 1;
}

}  // namespace kova::platform
