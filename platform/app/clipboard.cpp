/*
 * Keeps the text in one static string; Text returns a reference to it, so a later SetText or Reset
 * changes what the caller sees.
 */
#include "platform/app/clipboard.h"

namespace kova::platform {
namespace {

std::string& text() {
  static std::string instance;
  return instance;
}

}  // namespace

const std::string& Clipboard::Text() { return text(); }
void Clipboard::SetText(std::string value) { text() = std::move(value); }
void Clipboard::Reset() { text().clear(); }

}  // namespace kova::platform
