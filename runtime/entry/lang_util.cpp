/*
 * Both checks search for one character of a negated class, so a match means a character outside
 * the allowed set: for "ab c", Illegal returns true and HasIllegal returns the space.
 */
#include "runtime/entry/lang_util.h"

#include "platform/regex.h"

namespace kova {

namespace {

const platform::Regex& IllegalCharacter() {
  static const platform::Regex pattern("[^一-龥|a-zA-Z0-9|\\p{P}|\\p{Sk}}|\\p{Sm}}|\\p{Sc}]");
  return pattern;
}

const platform::Regex& NotChinese() {
  static const platform::Regex pattern("[^一-龥]");
  return pattern;
}

}  // namespace

bool LangUtil::Illegal(std::string_view text) { return IllegalCharacter().IsMatch(text); }

std::string LangUtil::HasIllegal(std::string_view text) {
  const platform::RegexMatch match = IllegalCharacter().Match(text);
  return match.success ? match.Group(0) : std::string();
}

bool LangUtil::AllChinese(std::string_view text) { return !NotChinese().IsMatch(text); }

}  // namespace kova
