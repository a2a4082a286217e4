/*
 * Holds the process-wide limits and changes them from text settings. An assignment is split at its
 * equals sign, the name is looked up in a table of member pointers, and the parsed byte count is
 * written to that field. Nothing here locks, so changes belong before other threads start reading.
 */
#include "platform/core/limits.h"

#include <charconv>
#include <limits>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

InputLimits& Current() {
  static InputLimits limits;
  return limits;
}

struct Setting {
  const char* name;
  std::uint64_t InputLimits::*field;
};

constexpr Setting kSettings[] = {
    {"settings-file-bytes", &InputLimits::settingsFileBytes},
    {"picture-bytes", &InputLimits::pictureBytes},
    {"lua-heap-bytes", &InputLimits::luaHeapBytes},
};

std::uint64_t ParseBytes(std::string_view name, std::string_view text) {
  std::uint64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K': unit = 1ull << 10; break;
      case 'M': unit = 1ull << 20; break;
      case 'G': unit = 1ull << 30; break;
      default: break;
    }
    // Only upper-case suffixes are cut off; a lower-case one stays in the text and fails the
    // full-match test below.
    if (unit != 1) text.remove_suffix(1);
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // What is left must be digits to the end, so "12x", "-1" and a bare "K" are refused. Dividing
  // the maximum by the unit keeps the product from wrapping: with G the largest accepted number is
  // 17179869183, and "4G" gives 4294967296.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 ||
      value > std::numeric_limits<std::uint64_t>::max() / unit) {
    throw ArgumentException("the limit " + std::string(name) + " takes a positive number of bytes, not '" +
                                std::string(text) + "'",
                            std::string(name));
  }
  return value * unit;
}

}  // namespace

const InputLimits& Limits() { return Current(); }

void SetLimit(std::string_view name, std::string_view value) {
  for (const Setting& setting : kSettings) {
    if (name == setting.name) {
      // A bad value throws before the assignment, so the old limit stays in force.
      Current().*setting.field = ParseBytes(name, value);
      return;
    }
  }
  throw ArgumentException("there is no limit named '" + std::string(name) + "'", std::string(name));
}

void SetLimit(std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    throw ArgumentException("a limit is NAME=VALUE, not '" + std::string(assignment) + "'", "--limit");
  }
  // The split is at the first equals sign; a second one lands in the value, where parsing refuses
  // it.
  SetLimit(assignment.substr(0, equals), assignment.substr(equals + 1));
}

void ResetLimits() { Current() = InputLimits(); }

}  // namespace kova::platform
