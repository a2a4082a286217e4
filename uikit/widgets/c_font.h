// A symbol font: a table from key strings to sprite names of one atlas, which the sprite-glyph
// label uses to turn text into sprites. Keys are unique; their insertion order decides matches.
// Main thread. Offsets and lengths count UTF-16 units, as every character count of the client.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "uikit/widgets/c_atlas.h"

namespace kova {

class CFont : public platform::Behaviour {
 public:
  CFont() = default;

  // Appends the entry when `key` is not listed yet (then MarkAsChanged); a listed key is left as it is.
  void AddSymbol(const std::string& key, const std::string& spriteName);
  // The next three change a listed key's entry and call MarkAsChanged; an unlisted key does nothing.
  void RemoveSymbol(const std::string& key);
  void RenameSymbol(const std::string& before, const std::string& after);
  void ChangeSymbol(const std::string& key, const std::string& spriteName);
  // The sprite name of the first key, in list order, that `text` holds in full at `offset`,
  // among the non-empty keys no longer than `textLength - offset` units; empty when none. The
  // first match wins even when a longer key would also match.
  std::string MatchSymbol(const std::string& text, int offset, int textLength) const;
  // The same match on text already in UTF-16 units, up to the text's end: the matched key's
  // length in units (0 when none) and its sprite name in `spriteName`.
  std::size_t MatchKeyAt(const std::u16string& units, std::size_t offset, std::string& spriteName) const;
  // The key's index in keyList (exact equality), -1 when absent.
  int GetSymbol(const std::string& key) const;
  // While in editor mode the font's object is marked as changed; otherwise nothing.
  void MarkAsChanged();

  platform::Ref<CAtlas> atlas;
  // Entry i maps keyList[i] to the sprite name valueList[i]. Scripts write the lists directly
  // and may replace one before the other, so their lengths can differ for a while: every
  // reader and operation here uses only the pairs both hold (PairCount), and never reads or
  // writes past the end of either list; the longer list's extra entries are left alone.
  std::vector<std::string> keyList;
  std::vector<std::string> valueList;
  std::size_t PairCount() const;

 protected:
  void OnDestroy() override;
};

}  // namespace kova
