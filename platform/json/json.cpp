/*
 * Reads JSON text into order-keeping documents, writes them back, and converts between them and
 * Value. ParseJson first scans the raw text for nesting depth, then lets nlohmann's event parser
 * drive an OrderedBuilder, which fills the root in place; a failure in either step ends in a
 * FormatException naming line and column. ToValue and ToJson are recursive counterparts that carry
 * a depth, counted from 0 at the public entry points and held to the limit the scan uses. They are
 * not exact inverses: a Char comes back as a string and a vector as a map.
 */
#include "platform/json.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace kova::platform {
namespace {

struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
};

// `offset` counts bytes from 0; the column counts bytes within the line from 1.
Position PositionOf(std::string_view text, std::size_t offset) {
  Position p;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

[[noreturn]] void ThrowParseError(std::string_view text, std::string_view source, std::size_t offset,
                                  std::string_view reason) {
  const Position p = PositionOf(text, offset);
  const std::string where = source.empty() ? std::string("JSON") : fmt::format("{}: JSON", source);
  throw FormatException(fmt::format("{} is invalid at line {}, column {}: {}", where, p.line, p.column, reason));
}

// nlohmann's message is "[json.exception.parse_error.101] parse error at line 1, column 7:
// syntax error while parsing value - ..." (or "[json.exception.out_of_range.406] number
// overflow parsing '1e999999'"); keep the part after the position, or after the kind.
std::string ReasonOf(const std::string& what) {
  const std::size_t column = what.find("column ");
  const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  // Searching backwards from the first space finds the bracket that closes the kind, and not a "]
  // " later in the message. With neither marker the whole message is kept.
  const std::size_t kind = what.rfind("] ", what.find(' '));
  return kind == std::string::npos ? what : what.substr(kind + 2);
}

// Builds the document from the parser's events in linear time: an open object gathers its
// members in a list of its own (whose entries move as it grows, where the order-keeping
// object's would be copied) with an index of its keys once past a few, so a repeated key is
// found without a search; the object takes the list whole when it closes. A repeated key keeps its first position and
// takes the last value, as the order-keeping object's own insertion does. Any failure the
// parser reports (syntax, a number past a double's range) is kept for ParseJson to raise.
class OrderedBuilder {
 public:
  explicit OrderedBuilder(Json& root) : root_(root) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(Json::number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v) != nullptr; }
  bool string(Json::string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Json::string_t& key) {
    Frame& frame = frames_.back();
    auto& members = frame.members;
    // The index is built once, when a key arrives at an object of 16 members, and kept up to date
    // from then on. It maps to positions, as addresses would change when the list grows.
    if (members.size() >= kIndexFrom && frame.index.empty()) {
      frame.index.reserve(members.size() * 2);
      for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
    }
    // For {"a":1,"b":2,"a":3} the third key finds position 0, so 3 replaces 1 and the order stays
    // a, b.
    std::size_t found = members.size();
    if (!frame.index.empty()) {
      if (const auto it = frame.index.find(key); it != frame.index.end()) found = it->second;
    } else {
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == key) found = i;
      }
    }
    if (found == members.size()) {
      // The key has to be copied into the index before the next line moves it into the list.
      if (!frame.index.empty()) frame.index.emplace(key, found);
      members.emplace_back(std::move(key), nullptr);
    }
    // The address holds until this list grows again. That cannot happen while the value is being
    // read, as a nested object gathers into a frame of its own.
    frame.slot = &members[found].second;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    failed_ = true;
    position_ = position;
    reason_ = ReasonOf(e.what());
    return false;
  }

  bool failed() const { return failed_; }
  std::size_t position() const { return position_; }  // counts from 1, at the last byte read
  const std::string& reason() const { return reason_; }

 private:
  static constexpr std::size_t kIndexFrom = 16;  // smaller objects are searched
  struct Frame {
    Json* container;
    Json* slot = nullptr;  // an object's value for the last key
    std::vector<std::pair<std::string, Json>> members;  // an object's, in document order
    std::unordered_map<std::string, std::size_t> index;
  };

  // Places a value where the parser is and answers where it went.
  Json* Put(Json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& frame = frames_.back();
    if (frame.container->is_array()) {
      auto& elements = frame.container->get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      // The address stays good while a child container is open, because this array gets no further
      // element until the child closes.
      return &elements.back();
    }
    *frame.slot = std::move(value);
    return frame.slot;
  }
  bool Open(Json container) {
    // Put runs before the push, so the empty container lands in its parent first and the new frame
    // then points at it there.
    frames_.push_back(Frame{Put(std::move(container))});
    return true;
  }
  bool Close() {
    Frame& frame = frames_.back();
    // An array already holds its elements; only an object has a separate list to hand over. Its
    // keys are unique by now, which is what appending without a search relies on.
    if (frame.container->is_object()) {
      // The list under the object, whose own emplace would search by key.
      auto& object = static_cast<Json::object_t::Container&>(frame.container->get_ref<Json::object_t&>());
      object.reserve(frame.members.size());
      for (auto& [key, value] : frame.members) object.emplace_back(std::move(key), std::move(value));
    }
    frames_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Frame> frames_;
  bool failed_ = false;
  std::size_t position_ = 0;
  std::string reason_;
};

// Counts brackets in the raw text without checking that they match, which is left to the parser.
// Brackets inside strings do not count: {"a":"[["} reaches depth 1. A text exactly at the limit
// still converts, since its innermost scalars reach ToValue with a depth equal to kMaxJsonDepth.
void CheckDepth(std::string_view text, std::string_view source) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // The byte after a backslash is skipped, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        ThrowParseError(text, source, i, fmt::format("nested deeper than {} levels", kMaxJsonDepth));
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// A float as the double of its shortest text, so 0.1f stays 0.1 rather than 0.10000000149.
double Widen(float v) {
  const std::string text = fmt::format("{}", v);
  double d = v;
  std::from_chars(text.data(), text.data() + text.size(), d);  // "inf" and "nan" keep the plain widening
  return d;
}

Json Components(std::initializer_list<std::pair<const char*, float>> parts) {
  Json object = Json::object();
  for (const auto& [name, v] : parts) object[name] = Widen(v);
  return object;
}

Value ToValue(const Json& json, int depth);

Json ToJson(const Value& value, int depth) {
  if (depth > kMaxJsonDepth) {
    throw InvalidOperationException(fmt::format("Value nested deeper than {} levels has no JSON form", kMaxJsonDepth));
  }
  switch (value.Kind()) {
    case ValueKind::Nil: return nullptr;
    case ValueKind::Bool: return value.AsBool();
    case ValueKind::Char: return value.ToText();
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32: return value.ToInt64();
    // Kept unsigned, since values above 9223372036854775807 do not fit the signed type the
    // narrower kinds share.
    case ValueKind::UInt64: return value.Get<std::uint64_t>();
    case ValueKind::Float: return Widen(value.Get<float>());
    case ValueKind::Double: return value.Get<double>();
    case ValueKind::String: return value.AsString();
    case ValueKind::Vector2: {
      const auto& v = value.Get<Vector2>();
      return Components({{"x", v.x}, {"y", v.y}});
    }
    case ValueKind::Vector3: {
      const auto& v = value.Get<Vector3>();
      return Components({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    case ValueKind::Vector4: {
      const auto& v = value.Get<Vector4>();
      return Components({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    case ValueKind::Quaternion: {
      const auto& v = value.Get<Quaternion>();
      return Components({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    case ValueKind::Color: {
      const auto& v = value.Get<Color>();
      return Components({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    case ValueKind::Rect: {
      const auto& v = value.Get<Rect>();
      return Components({{"x", v.x}, {"y", v.y}, {"width", v.width}, {"height", v.height}});
    }
    case ValueKind::List: {
      Json array = Json::array();
      for (const Value& e : value.AsList()) array.push_back(ToJson(e, depth + 1));
      return array;
    }
    case ValueKind::Map: {
      Json object = Json::object();
      // Two keys with the same text share one member: it keeps the first one's place and takes the
      // last one's value.
      for (const auto& [k, v] : value.AsMap()) object[k.ToText()] = ToJson(v, depth + 1);
      return object;
    }
    case ValueKind::Object: break;
  }
  throw InvalidCastException(fmt::format("An object reference ({}) has no JSON form", value.ToText()));
}

Value ToValue(const Json& json, int depth) {
  if (depth > kMaxJsonDepth) {
    throw InvalidOperationException(fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth));
  }
  using Limits32 = std::numeric_limits<std::int32_t>;
  switch (json.type()) {
    case Json::value_t::null: return Value();
    case Json::value_t::boolean: return Value(json.get<bool>());
    case Json::value_t::number_integer: {
      const auto i = json.get<std::int64_t>();
      if (i >= Limits32::min() && i <= Limits32::max()) return Value(static_cast<std::int32_t>(i));
      return Value(i);
    }
    // nlohmann stores the non-negative integers it parses as unsigned, so they come through here:
    // 2147483647 becomes a 32-bit integer, 2147483648 a signed 64-bit one, and only values above
    // 9223372036854775807 stay unsigned.
    case Json::value_t::number_unsigned: {
      const auto u = json.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(Limits32::max())) return Value(static_cast<std::int32_t>(u));
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return Value(static_cast<std::int64_t>(u));
      }
      return Value(u);
    }
    case Json::value_t::number_float: return Value(json.get<double>());
    case Json::value_t::string: return Value(json.get<std::string>());
    case Json::value_t::array: {
      Value::List list;
      list.reserve(json.size());
      for (const Json& e : json) list.push_back(ToValue(e, depth + 1));
      return Value(std::move(list));
    }
    case Json::value_t::object: {
      Value::Map map;
      map.reserve(json.size());
      // Json objects hold no repeated key, so the pairs are appended without a check, in document
      // order.
      for (const auto& [k, v] : json.items()) map.emplace_back(Value(k), ToValue(v, depth + 1));
      return Value(std::move(map));
    }
    case Json::value_t::binary:
    case Json::value_t::discarded: break;
  }
  throw InvalidCastException("A JSON value of this kind has no Value form");
}

}  // namespace

Json ParseJson(std::string_view text, std::string_view source) {
  CheckDepth(text, source);
  Json root;
  OrderedBuilder builder(root);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    ThrowParseError(text, source, 0, ReasonOf(e.what()));
  }
  if (!parsed || builder.failed()) {
    // The parser's position counts from 1 and an offset from 0: a failure at byte 7 of a one-line
    // text becomes offset 6, shown as column 7. Position 0 stays 0 instead of wrapping round.
    const std::size_t at = builder.position();
    ThrowParseError(text, source, at > 0 ? at - 1 : 0, builder.failed() ? builder.reason() : "incomplete input");
  }
  return root;
}

std::string DumpJson(const Json& value, int indent) {
  // Bytes that are not valid UTF-8 come out as the replacement character instead of raising an
  // error, and other non-ASCII text is written as it is. A negative indent gives one line.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string JsonText(const Json& value) {
  // A string comes back bare, without quotes or escapes, and null as empty text, so null and an
  // empty string read the same. Arrays and objects fall to the default and come out as JSON.
  switch (value.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_integer: return fmt::format("{}", value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return fmt::format("{}", value.get<std::uint64_t>());
    case Json::value_t::number_float: return Value(value.get<double>()).ToText();
    default: return DumpJson(value);
  }
}

Value JsonToValue(const Json& value) { return ToValue(value, 0); }

Json ValueToJson(const Value& value) { return ToJson(value, 0); }

}  // namespace kova::platform
