/*
 * Turns the command line into a ClientOptions in one pass from left to right, then applies the
 * checks and defaults that need the whole line. Values are parsed and range-checked as they are
 * met, and the first bad one throws, so the caller gets no half-filled result. A repeated option
 * overwrites its field, while taps add up and limits go straight to the platform.
 */
#include "host/client/options.h"

#include <charconv>
#include <cmath>

#include "platform/core/limits.h"

namespace kova::host {
namespace {

using platform::ArgumentException;

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// 60fps leaves end short of the text and is refused. Empty text, a leading space or plus sign and
// an out-of-range value fail too.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw ArgumentException(option + " takes a number, not '" + text + "'", option);
  }
  return value;
}

}  // namespace

const char* const kClientUsage =
    "usage: kova-client --shipped DIR --data DIR [--appdata DIR] [--builtin DIR]\n"
    "                   [--platform android|ios|editor] [--screen 1334x750] [--fps 60]\n"
    "                   [--frames N | --seconds S] [--fast] [--device FILE]\n"
    "                   [--limit NAME=VALUE]... [--window] [--screenshot FILE.png [--at-frame N]]\n"
    "                   [--offline] [--answer-alerts | --answer-alerts-after N]\n"
    "                   [--tap X,Y@N]...\n";

ClientOptions ParseClientOptions(const std::vector<std::string>& args) {
  ClientOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Steps i onto the next word, so the loop does not read that word as an option. The word is
    // taken even when it starts with dashes. The name option still refers to the earlier element,
    // so errors name the right one.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw ArgumentException(option + " needs a value", option);
      return args[++i];
    };
    if (option == "--shipped") {
      options.shipped = value();
    } else if (option == "--data") {
      options.data = value();
    } else if (option == "--appdata") {
      options.appdata = value();
    } else if (option == "--builtin") {
      options.builtin = value();
    } else if (option == "--device") {
      options.device = value();
    } else if (option == "--platform") {
      const std::string& name = value();
      auto kind = platform::ParsePlatformKind(name);
      if (!kind) throw ArgumentException("--platform is android, ios or editor, not '" + name + "'", option);
      options.platform = *kind;
    } else if (option == "--screen") {
      const std::string& size = value();
      // For 1334x750 the x is at index 4, giving 1334 and 750. A second x lands in the height text
      // and is refused there as no number.
      auto x = size.find('x');
      if (x == std::string::npos) throw ArgumentException("--screen is WIDTHxHEIGHT, not '" + size + "'", option);
      options.screenWidth = ParseNumber<int>(option, size.substr(0, x));
      options.screenHeight = ParseNumber<int>(option, size.substr(x + 1));
      if (options.screenWidth <= 0 || options.screenHeight <= 0) {
        throw ArgumentException("--screen needs a positive size", option);
      }
    } else if (option == "--fps") {
      options.fps = ParseNumber<int>(option, value());
      if (options.fps <= 0) throw ArgumentException("--fps must be positive", option);
    } else if (option == "--frames") {
      options.frames = ParseNumber<long>(option, value());
      if (*options.frames < 0) throw ArgumentException("--frames must not be negative", option);
    } else if (option == "--seconds") {
      options.seconds = ParseNumber<double>(option, value());
      // from_chars reads inf and nan as valid doubles. A nan would pass the negative check below
      // and, as a bound, never be reached, so the run would not end on it.
      if (!std::isfinite(*options.seconds)) throw ArgumentException("--seconds takes a finite number", option);
      if (*options.seconds < 0) throw ArgumentException("--seconds must not be negative", option);
    } else if (option == "--limit") {
      platform::SetLimit(value());
    } else if (option == "--offline") {
      options.offline = true;
    } else if (option == "--answer-alerts") {
      options.answerAlertsAfter = 30;
    } else if (option == "--answer-alerts-after") {
      options.answerAlertsAfter = ParseNumber<long>(option, value());
      // Zero is the field's own mark for never, so it cannot be given here.
      if (options.answerAlertsAfter < 1) throw ArgumentException("--answer-alerts-after counts from 1", option);
    } else if (option == "--fast") {
      options.fast = true;
    } else if (option == "--window") {
      options.window = true;
    } else if (option == "--screenshot") {
      options.screenshot = value();
    } else if (option == "--at-frame") {
      options.atFrame = ParseNumber<long>(option, value());
      if (options.atFrame < 1) throw ArgumentException("--at-frame counts from 1", option);
    } else if (option == "--tap") {
      const std::string& tap = value();
      const auto comma = tap.find(',');
      const auto at = tap.find('@');
      // An @ before the comma must be refused here, because the unsigned Y length below, at -
      // comma - 1, would wrap around. In 100,200@5 the comma is at 3 and the @ at 7, so Y takes 3
      // characters.
      if (comma == std::string::npos || at == std::string::npos || at < comma) {
        throw ArgumentException("--tap is X,Y@FRAME, not '" + tap + "'", option);
      }
      Tap t{ParseNumber<float>(option, tap.substr(0, comma)), ParseNumber<float>(option, tap.substr(comma + 1, at - comma - 1)),
            ParseNumber<long>(option, tap.substr(at + 1))};
      if (t.frame < 1) throw ArgumentException("--tap frames count from 1", option);
      options.taps.push_back(t);
    } else {
      throw ArgumentException("unknown option '" + option + "'", option);
    }
  }
  // Checked after the loop so that options may come in any order; an empty value counts as
  // missing.
  if (options.shipped.empty()) throw ArgumentException("--shipped is required", "--shipped");
  if (options.data.empty()) throw ArgumentException("--data is required", "--data");
  if (options.frames && options.seconds) throw ArgumentException("--frames and --seconds exclude each other");
  // Derived only now, when data is final: --data run gives run-appdata.
  if (options.appdata.empty()) options.appdata = options.data + "-appdata";
  if (!options.screenshot.empty() && !options.frames && !options.seconds) options.frames = options.atFrame;
  return options;
}

}  // namespace kova::host
