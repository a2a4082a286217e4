/*
 * Keeps emoji definitions as pairs at equal indexes of keyList and valueList and turns them into
 * Emoji records on demand. Adding, changing and removing edit the pairs; GetEmoji parses a value
 * at the first lookup of its name and answers from _emojiDic afterwards.
 */
#include "uikit/richtext/c_emoji.h"

#include <charconv>

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/paired_lists.h"

namespace kova {

namespace {

// Prefix "smile" with rate 12 gives "smile#12". SPLIT has no terminator, so it is used by index
// and not as a C string.
std::string Value(const std::string& prefix, std::int32_t fps) { return prefix + CEmoji::SPLIT[0] + std::to_string(fps); }

}  // namespace

int CEmoji::IndexOf(const std::string& key) const { return FindPair(keyList, valueList, key); }

void CEmoji::AddEmoji(const std::string& newName, const std::string& newPrefix, std::int32_t newFps) {
  if (IndexOf(newName) >= 0) return;
  InsertPair(keyList, valueList, newName, Value(newPrefix, newFps));
  MarkAsChanged();
}

void CEmoji::RemoveEmoji(const std::string& key) {
  const int index = IndexOf(key);
  if (index < 0) return;
  // Both lists lose the same index, or later names would pair with the wrong values.
  keyList.erase(keyList.begin() + index);
  valueList.erase(valueList.begin() + index);
  MarkAsChanged();
}

void CEmoji::ChangeEmoji(const std::string& key, const std::string& newPrefix, std::int32_t newFps) {
  const int index = IndexOf(key);
  if (index < 0) return;
  valueList[static_cast<std::size_t>(index)] = Value(newPrefix, newFps);
  MarkAsChanged();
}

std::shared_ptr<Emoji> CEmoji::GetEmoji(const std::string& newName) {
  if (auto cached = _emojiDic.find(newName); cached != _emojiDic.end()) return cached->second;
  const int index = IndexOf(newName);
  // A missing name is not cached, so it is found once it has been added.
  if (index < 0) return nullptr;
  const std::string& value = valueList[static_cast<std::size_t>(index)];
  // The first # splits: a#b#5 gives the prefix a, and b#5 is no number, so the rate is 0.
  const std::size_t split = value.find(SPLIT[0]);
  auto emoji = std::make_shared<Emoji>();
  emoji->name = newName;
  emoji->prefix = value.substr(0, split);
  if (split != std::string::npos) {
    const char* begin = value.data() + split + 1;
    const char* end = value.data() + value.size();
    std::int32_t fps = 0;
    auto [last, error] = std::from_chars(begin, end, fps);
    // The test against end refuses trailing characters: 12 reads as 12, but 12x gives 0.
    emoji->fps = error == std::errc() && last == end ? fps : 0;
  }
  _emojiDic[newName] = emoji;
  return emoji;
}

void CEmoji::MarkAsChanged() {
  if (KovaUIAgent::IsEditorMode) KovaUIAgent::EditorSetDirty(gameObject());
}

void CEmoji::OnDestroy() {
  Behaviour::OnDestroy();
  atlas = nullptr;
  keyList.clear();
  valueList.clear();
  _emojiDic.clear();
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
