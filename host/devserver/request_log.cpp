/*
 * Keeps and prints lines under one mutex, so the kept order is the printed order and lines from
 * several threads do not mix.
 */
#include "host/devserver/request_log.h"

namespace kova::devserver {

void RequestLog::Line(const std::string& text) {
  std::lock_guard guard(lock_);
  lines_.push_back(text);
  if (out_ == nullptr) return;
  std::fprintf(out_, "[devserver] %s\n", text.c_str());
  std::fflush(out_);
}

std::vector<std::string> RequestLog::Lines() const {
  std::lock_guard guard(lock_);
  // The copy is made before the guard lets go.
  return lines_;
}

bool RequestLog::Saw(const std::string& part) const {
  std::lock_guard guard(lock_);
  for (const std::string& line : lines_) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace kova::devserver
