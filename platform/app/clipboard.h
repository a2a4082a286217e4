// The system clipboard's text. Headless: a text kept in memory, so tests can read what the
// client copied and the host can seed it. Main thread.
#pragma once

#include <string>

namespace kova::platform {

class Clipboard {
 public:
  static const std::string& Text();  // "" until set
  static void SetText(std::string text);
  static void Reset();
};

}  // namespace kova::platform
