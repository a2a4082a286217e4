// The emoji table: one atlas of every emoji frame and a list from emoji names to a frame-name
// prefix and a frame rate ("prefix#fps"). Lookups are cached for the table's life (a later edit
// does not change a name already looked up). Main thread. keyList and valueList are authored
// and script-facing: every reader uses only the pairs both lists hold, never an index past either.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "uikit/widgets/c_atlas.h"

namespace kova {

class Emoji {
 public:
  Emoji() = default;
  std::string name;
  std::string prefix;
  std::int32_t fps = 0;
};

class CEmoji : public platform::Behaviour {
 public:
  static constexpr char SPLIT[1] = {'#'};

  CEmoji() = default;

  // A name already in the table leaves it unchanged; a new pair goes after the last pair.
  void AddEmoji(const std::string& newName, const std::string& newPrefix, std::int32_t newFps);
  void RemoveEmoji(const std::string& key);
  void ChangeEmoji(const std::string& key, const std::string& newPrefix, std::int32_t newFps);
  // The record of `newName`, the same object on every call; null when the name has no pair. A
  // value without "#" or with a rate that is not a decimal integer gives a rate of 0 (a frame
  // rate below 1 holds the animation).
  std::shared_ptr<Emoji> GetEmoji(const std::string& newName);
  void MarkAsChanged();

  // Authored on the template.
  platform::Ref<CAtlas> atlas;
  std::vector<std::string> keyList;
  std::vector<std::string> valueList;

 protected:
  void OnDestroy() override;

 private:
  int IndexOf(const std::string& key) const;

  std::map<std::string, std::shared_ptr<Emoji>> _emojiDic;
};

}  // namespace kova
