/*
 * Turns a clip's JSON text into a checked descriptor, throwing at the first rule broken, so a
 * returned descriptor gives a division by a positive rate in length().
 */
#include "platform/media/video_clip.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/exception.h"
#include "platform/json.h"

namespace kova::platform {

VideoClip::Descriptor VideoClip::Parse(std::string_view json, std::string_view source) {
  // With exceptions off, malformed text gives a discarded value, which the object test below turns
  // away.
  const Json document = Json::parse(json, nullptr, false);
  auto fail = [source](const char* what) { return FormatException(fmt::format("{}: {}", source, what)); };
  if (!document.is_object()) throw fail("a video clip is a JSON object");
  const auto rate = document.find("frameRate");
  const auto count = document.find("frameCount");
  // Written as a negated comparison so that NaN fails too.
  if (rate == document.end() || !rate->is_number() || !(rate->get<double>() > 0) || !std::isfinite(rate->get<double>())) {
    throw fail("\"frameRate\" is no positive number");
  }
  if (count == document.end() || !count->is_number_integer() || count->get<long>() <= 0) {
    throw fail("\"frameCount\" is no positive whole number");
  }
  return {rate->get<double>(), count->get<long>()};
}

}  // namespace kova::platform
