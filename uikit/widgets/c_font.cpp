/*
 * The edit methods find a key's index through GetSymbol, change the parallel lists at that index
 * and mark the object. Matching is separate: MatchSymbol converts and trims the text, then
 * MatchKeyAt tries the keys at one offset.
 */
#include "uikit/widgets/c_font.h"

#include <cstddef>

#include "platform/text.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/paired_lists.h"

namespace kova {

std::size_t CFont::PairCount() const { return kova::PairCount(keyList, valueList); }

void CFont::AddSymbol(const std::string& key, const std::string& spriteName) {
  if (GetSymbol(key) >= 0) return;
  InsertPair(keyList, valueList, key, spriteName);
  MarkAsChanged();
}

void CFont::RemoveSymbol(const std::string& key) {
  const int index = GetSymbol(key);
  if (index < 0) return;
  // Both lists lose the same index, so later pairs stay aligned.
  keyList.erase(keyList.begin() + index);
  valueList.erase(valueList.begin() + index);
  MarkAsChanged();
}

void CFont::RenameSymbol(const std::string& before, const std::string& after) {
  const int index = GetSymbol(before);
  if (index < 0) return;
  // The entry keeps its index, and so its priority in matching.
  keyList[index] = after;
  MarkAsChanged();
}

void CFont::ChangeSymbol(const std::string& key, const std::string& spriteName) {
  const int index = GetSymbol(key);
  if (index < 0) return;
  valueList[index] = spriteName;
  MarkAsChanged();
}

std::string CFont::MatchSymbol(const std::string& text, int offset, int textLength) const {
  // A negative offset must be refused before the cast to an unsigned type would make it huge.
  if (offset < 0 || textLength <= offset) return {};
  std::u16string units = platform::Utf8ToUtf16(text);
  // The caller's length may end before the text or run past it: keys match within both.
  if (static_cast<std::size_t>(textLength) < units.size()) units.resize(static_cast<std::size_t>(textLength));
  std::string spriteName;
  MatchKeyAt(units, static_cast<std::size_t>(offset), spriteName);
  return spriteName;
}

std::size_t CFont::MatchKeyAt(const std::u16string& units, std::size_t offset, std::string& spriteName) const {
  if (offset >= units.size()) return 0;
  const std::size_t room = units.size() - offset;
  // With "1" listed before "10", the text "10" matches "1" and returns 1; list the longer key
  // first to prefer it.
  for (std::size_t i = 0; i < PairCount(); ++i) {
    const std::u16string key = platform::Utf8ToUtf16(keyList[i]);
    // An empty key would compare equal at every offset and hide the keys after it.
    if (key.empty() || key.size() > room) continue;
    if (units.compare(offset, key.size(), key) == 0) {
      spriteName = valueList[i];
      return key.size();
    }
  }
  return 0;
}

int CFont::GetSymbol(const std::string& key) const { return FindPair(keyList, valueList, key); }

void CFont::MarkAsChanged() {
  if (KovaUIAgent::IsEditorMode) KovaUIAgent::EditorSetDirty(gameObject());
}

void CFont::OnDestroy() {
  atlas = nullptr;
  keyList.clear();
  valueList.clear();
}

}  // namespace kova
