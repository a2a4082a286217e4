/*
 * Exercises a text field through its setters, simulated presses and keys, and typed text. The
 * fixture logs change, end and submit events into one list, so the tests can check their order as
 * well as their content. Both SetText and typing pass through the content type filter and the
 * character limit, while typing also needs focus and a field that is not read-only.
 */
#include "platform/ui/selectables/input_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/graphics/graphic.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A field over (0, 0)-(200, 50), its events logged as "change:text", "end:text" and
// "submit:text"; a plain box beside it to press elsewhere.
class InputFieldTest : public HitBoxFixture {
 protected:
  void SetUp() override {
    HitBoxFixture::SetUp();
    field_ = Box("field", {0, 0, 200, 50})->AddComponent<InputField>();
    field_->onValueChanged().AddListener([this](const std::string& t) { events_.push_back("change:" + t); });
    field_->onEndEdit().AddListener([this](const std::string& t) { events_.push_back("end:" + t); });
    field_->onSubmit().AddListener([this](const std::string& t) { events_.push_back("submit:" + t); });
    Box("elsewhere", {300, 0, 100, 50});
  }
  void Focus() { Click(0, {100, 25}); }
  void Key(KeyCode key) {
    TapKey(key);
    StepFrames();
  }

  InputField* field_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(InputFieldTest, ValueChangedFiresOnlyOnARealChange) {
  field_->SetText("abc");
  field_->SetText("abc");
  // The silent write still replaces the stored text, so the SetText after it finds nothing to
  // change and logs nothing.
  field_->SetTextWithoutNotify("xyz");
  field_->SetText("xyz");
  field_->SetText("");

  EXPECT_THAT(events_, ElementsAre("change:abc", "change:"));
}

TEST_F(InputFieldTest, FilterAndLimitApplyToSetText) {
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* input;
    const char* kept;
  };
  using T = InputField::ContentType;
  // A limit of 0 means no limit. The filters look at position and earlier characters: a minus
  // counts only at the front, and a second dot or @ is dropped while the text after it stays.
  const Case cases[] = {
      {T::Standard, 3, "a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80"},  // the pair counts two units
      {T::Standard, 2, "a\xF0\x9F\x98\x80", "a"},                      // a pair is never split
      {T::Standard, 0, "line\nbreak", "linebreak"},                    // single-line
      {T::IntegerNumber, 0, "-12a-3", "-123"},
      {T::DecimalNumber, 0, "1.2.3", "1.23"},
      {T::Pin, 0, "-12", "12"},
      {T::Alphanumeric, 0, "a_b 1", "ab1"},
      {T::EmailAddress, 0, "a@b@c.d", "a@bc.d"},
      {T::Name, 0, "Ann-Marie O'Neil 2", "Ann-Marie O'Neil "},
  };
  for (const Case& c : cases) {
    // Emptying the field first keeps the new type and limit from acting on the previous case's
    // text.
    field_->SetTextWithoutNotify("");
    field_->SetContentType(c.type);
    field_->SetCharacterLimit(c.limit);
    field_->SetText(c.input);
    EXPECT_EQ(field_->text(), c.kept) << c.input;
  }
}

TEST_F(InputFieldTest, LowerLimitCutsTheTextAsAChange) {
  field_->SetText("abcdef");
  field_->SetCharacterLimit(4);
  // Raising the limit does not bring the cut text back, so no third event follows.
  field_->SetCharacterLimit(10);
  EXPECT_THAT(events_, ElementsAre("change:abcdef", "change:abcd"));
}

TEST_F(InputFieldTest, PressFocusesAndTypingEditsAtTheCaret) {
  field_->SetText("ac");
  events_.clear();
  Focus();
  ASSERT_TRUE(field_->isFocused());
  EXPECT_EQ(field_->caretPosition(), 2);

  Key(KeyCode::LeftArrow);
  field_->TypeText("b");
  EXPECT_EQ(field_->text(), "abc");
  EXPECT_EQ(field_->caretPosition(), 2);

  field_->SelectAll();
  field_->TypeText("x\xF0\x9F\x98\x80");  // replaces the selection
  // The caret counts units, not characters: one for x and two for the pair.
  EXPECT_EQ(field_->caretPosition(), 3);
  Key(KeyCode::Backspace);  // the whole pair
  Key(KeyCode::Backspace);
  Key(KeyCode::Backspace);  // at the start: nothing changes

  EXPECT_THAT(events_, ElementsAre("change:abc", "change:x\xF0\x9F\x98\x80", "change:x", "change:"));
}

TEST_F(InputFieldTest, TypingStopsAtTheLimitAndFollowsTheContentType) {
  field_->SetContentType(InputField::ContentType::IntegerNumber);
  field_->SetCharacterLimit(4);
  Focus();
  field_->TypeText("-1x2");
  // The minus is refused because it is no longer at the front, 3 fills the fourth place, and 4 and
  // 5 no longer fit.
  field_->TypeText("-345");

  EXPECT_EQ(field_->text(), "-123");
  EXPECT_THAT(events_, ElementsAre("change:-12", "change:-123"));
}

TEST_F(InputFieldTest, TypingNeedsFocus) {
  field_->TypeText("lost");
  EXPECT_EQ(field_->text(), "");
  Focus();
  field_->SetReadOnly(true);
  field_->TypeText("lost");
  EXPECT_EQ(field_->text(), "");
}

TEST_F(InputFieldTest, ReturnEndsTheEditThenSubmitsAndTheNextReturnFocusesAgain) {
  Focus();
  field_->TypeText("hi");
  Key(KeyCode::Return);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), field_->gameObject());
  // The field stayed selected when the edit ended, so this Return reaches it again and starts a
  // new edit without another submit.
  Key(KeyCode::Return);
  EXPECT_TRUE(field_->isFocused());

  EXPECT_THAT(events_, ElementsAre("change:hi", "end:hi", "submit:hi"));
}

TEST_F(InputFieldTest, PressElsewhereOrEscapeEndsTheEditWithoutSubmit) {
  Focus();
  field_->TypeText("a");
  Click(0, {350, 25});
  EXPECT_FALSE(field_->isFocused());
  Focus();
  Key(KeyCode::Escape);

  // The second edit changed nothing, yet Escape still ends it with its own event and keeps the
  // text.
  EXPECT_THAT(events_, ElementsAre("change:a", "end:a", "end:a"));
}

TEST_F(InputFieldTest, MultiLineNewlineTakesReturnAsALineBreak) {
  field_->SetLineType(InputField::LineType::MultiLineNewline);
  Focus();
  // The carriage return and line feed become a single line break.
  field_->TypeText("a\r\nb");
  Key(KeyCode::Return);
  EXPECT_EQ(field_->text(), "a\nb\n");
  EXPECT_TRUE(field_->isFocused());
}

TEST_F(InputFieldTest, ListenerWritingTheTextBackSeesBothTexts) {
  // As a script would: the second listener strips what lies outside the basic plane.
  field_->onValueChanged().AddListener([this](const std::string& t) {
    std::string kept;
    for (std::size_t i = 0; i < t.size(); ++i) {
      // A byte of the form 11110xxx leads a four-byte UTF-8 sequence. Adding 3 here and 1 in the
      // loop header skips all of it.
      if ((static_cast<unsigned char>(t[i]) & 0xF8) == 0xF0) {
        i += 3;
      } else {
        kept += t[i];
      }
    }
    // This write fires the event again from inside the listener. The nested call strips nothing
    // more and writes the same text, which is no change, so the recursion ends there.
    field_->SetText(kept);
  });
  Focus();
  field_->TypeText("a\xF0\x9F\x98\x80");

  EXPECT_EQ(field_->text(), "a");
  EXPECT_THAT(events_, ElementsAre("change:a\xF0\x9F\x98\x80", "change:a"));
}

TEST_F(InputFieldTest, PlaceholderShowsWhileTheTextIsEmpty) {
  auto* hint = GameObject::Create("hint")->AddComponent<Graphic>();
  field_->SetPlaceholder(hint);
  EXPECT_TRUE(hint->enabled());
  field_->SetText("x");
  EXPECT_FALSE(hint->enabled());
  // The placeholder follows the stored text and not the change event, so a silent write has to
  // update it too.
  field_->SetTextWithoutNotify("");
  EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotFocus) {
  field_->SetInteractable(false);
  Focus();
  EXPECT_FALSE(field_->isFocused());
  EXPECT_THAT(events_, IsEmpty());
}

}  // namespace
}  // namespace kova::platform::testing
