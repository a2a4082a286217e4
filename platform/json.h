// The dynamic JSON value (nlohmann-json, members in document order, as configuration files,
// replies and reports need) and its text form. Parsing raises FormatException naming the
// source and the line and column; dumping never throws (invalid UTF-8 becomes U+FFFD).
// Pure functions: any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kova::platform {

using Json = nlohmann::ordered_json;

// `source` (a file name or URL) heads the error message when given. Input nested deeper
// than kMaxJsonDepth is refused, so no later walk over the tree can exhaust the stack.
inline constexpr int kMaxJsonDepth = 512;
Json ParseJson(std::string_view text, std::string_view source = {});
// Compact on one line with indent -1, else pretty-printed with that many spaces.
std::string DumpJson(const Json& value, int indent = -1);

// The text form the client reads fields in: a string as itself, a number in decimal
// (integers without ".0", floats in their shortest round-trip form), booleans "True" and
// "False", null "", arrays and objects as their compact JSON.
std::string JsonText(const Json& value);

// Objects become Value::Map with text keys in document order, arrays Value::List; integers
// Int32 when they fit, else Int64 (UInt64 above its range); other numbers Double.
Value JsonToValue(const Json& value);
// The way back: map keys by their text form; math values as objects of their components
// ({"x":..,"y":..}, colours {"r","g","b","a"}, rects {"x","y","width","height"}); a Char as
// a one-character string. Object references raise InvalidCastException; lists and maps
// nested deeper than kMaxJsonDepth (a list that holds itself) raise InvalidOperationException.
Json ValueToJson(const Value& value);

}  // namespace kova::platform
