/*
 * Keeps a list of level names and a current index in one State; SetNames and the one-step methods
 * go through SetLevel, which holds the index inside the list.
 */
#include "platform/app/quality.h"

#include <algorithm>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

struct State {
  std::vector<std::string> names{"Low", "Medium", "High"};
  int level = 2;
};

State& state() {
  static State instance;
  return instance;
}

}  // namespace

const std::vector<std::string>& Quality::Names() { return state().names; }
int Quality::Level() { return state().level; }
const std::string& Quality::LevelName() { return state().names[static_cast<std::size_t>(state().level)]; }

void Quality::SetLevel(int level) {
  State& s = state();
  s.level = std::clamp(level, 0, static_cast<int>(s.names.size()) - 1);
}
void Quality::IncreaseLevel() { SetLevel(Level() + 1); }
void Quality::DecreaseLevel() { SetLevel(Level() - 1); }

void Quality::SetNames(std::vector<std::string> names) {
  if (names.empty()) throw ArgumentException("the list of quality levels is empty", "names");
  state().names = std::move(names);
  // Clamps the old index to the new list: level 2 with a single name becomes 0, so LevelName stays
  // in range.
  SetLevel(Level());
}

void Quality::Reset() { state() = State{}; }

}  // namespace kova::platform
