// Graphics quality levels: a list of named levels and the current one. Headless: a level
// changes nothing but what is reported. Main thread.
#pragma once

#include <string>
#include <vector>

namespace kova::platform {

class Quality {
 public:
  // "Low", "Medium", "High" until set; the current level starts at the highest.
  static const std::vector<std::string>& Names();
  static int Level();
  static const std::string& LevelName();
  // A level outside the list is clamped to its ends (the debug tools' one-up and one-down
  // buttons rely on that at the lowest and highest level).
  static void SetLevel(int level);
  static void IncreaseLevel();
  static void DecreaseLevel();

  // Host and tests. An empty list raises ArgumentException; the current level is clamped.
  static void SetNames(std::vector<std::string> names);

  static void Reset();
};

}  // namespace kova::platform
