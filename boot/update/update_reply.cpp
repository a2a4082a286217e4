/*
 * Turns the update service's JSON into an UpdateReply. ReadUpdateReply fetches the top fields as
 * text through Text(), then walks "UpdateList" and lets ReadEntry do the same for each element.
 * Numbers pass on from that text to ReadInt32, so a quoted number and a bare one take the same
 * path.
 */
#include "boot/update/update_reply.h"

#include <charconv>

#include "platform/text.h"

namespace kova {

namespace {

using platform::Json;

// The text form of field `name` of an object; "" when `data` is no object, or the field is
// absent or null.
std::string Text(const Json& data, std::string_view name) {
  if (!data.is_object()) return {};
  const auto it = data.find(name);
  return it == data.end() ? std::string() : platform::JsonText(*it);
}

bool IsMd5Text(std::string_view text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

UpdateEntry ReadEntry(const Json& data) {
  UpdateEntry entry;
  entry.url = Text(data, "url");
  entry.url2 = Text(data, "url2");
  if (const std::string sign = Text(data, "sign"); IsMd5Text(sign)) entry.sign = platform::AsciiLower(sign);
  entry.size = ReadInt32(Text(data, "size"));
  entry.version = ReadInt32(Text(data, "version"));
  return entry;
}

}  // namespace

// Tests whether the optionals hold a value, so a size of 0 counts as good. When both are bad,
// "size" is reported.
const char* UpdateEntry::BadNumber() const {
  if (!size) return "size";
  if (!version) return "version";
  return nullptr;
}

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use: "12ab" yields 12 with `end` at "a",
  // which the last test rejects. "2147483648" fails through `error` as out of range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsAcceptedAddress(std::string_view url, bool allowHttp) {
  return platform::StartsWithNoCase(url, "https://") || (allowHttp && platform::StartsWithNoCase(url, "http://"));
}

UpdateReply ReadUpdateReply(const Json& data) {
  UpdateReply reply;
  reply.code = Text(data, "code");
  reply.upf = Text(data, "upf");
  reply.srcIp = Text(data, "srcIp");
  reply.resStatic = Text(data, "resStatic");
  reply.appResourceUrl = Text(data, "appResourceUrl");
  reply.newPacket = Text(data, "newPacket");
  reply.newPacket2 = Text(data, "newPacket2");
  // Copied as it came, without the MD5 check and lower-casing that ReadEntry applies.
  reply.sign = Text(data, "sign");
  reply.size = ReadInt32(Text(data, "size"));
  if (!data.is_object()) return reply;
  const auto list = data.find("UpdateList");
  if (list == data.end() || list->is_null()) return reply;
  if (!list->is_array()) {
    reply.list = UpdateReply::List::NotArray;
    return reply;
  }
  reply.list = UpdateReply::List::Array;
  reply.entries.reserve(list->size());
  // Bad entries are kept too, so an index here matches the position in "UpdateList".
  for (const Json& entry : *list) reply.entries.push_back(ReadEntry(entry));
  return reply;
}

}  // namespace kova
