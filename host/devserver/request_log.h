// RequestLog: kova-devserver's one line per request or frame, printed to standard output as it
// happens (each line whole, "[devserver] " first) and kept, so a test can read what the server
// saw. Any thread.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace kova::devserver {

class RequestLog {
 public:
  // `out` null: lines are only kept.
  explicit RequestLog(std::FILE* out = stdout) : out_(out) {}

  void Line(const std::string& text);
  std::vector<std::string> Lines() const;
  // Whether a kept line holds `part`.
  bool Saw(const std::string& part) const;

 private:
  std::FILE* out_;
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace kova::devserver
