// The update service's check reply read into a plain record: the top fields in their text form
// (a JSON string or number both serve, null and absent read ""), and every "UpdateList" entry
// with its numbers and its "sign" checked. A pure function: it logs, shows and throws nothing, on
// any thread, for any JSON value; what a missing or bad field costs is the update flow's choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace kova {

// One diff package of "UpdateList".
struct UpdateEntry {
  std::string url;   // main address
  std::string url2;  // second address ("" for none)
  // The expected MD5, lower-cased; none when "sign" is absent or not 32 hexadecimal digits.
  std::optional<std::string> sign;
  std::optional<std::int32_t> size;     // bytes; none unless a 32-bit integer
  std::optional<std::int32_t> version;  // none unless a 32-bit integer

  // The first of "size" and "version" that is not a 32-bit integer, or null when both are.
  const char* BadNumber() const;
};

struct UpdateReply {
  // What the reply holds under "UpdateList".
  enum class List { Absent, NotArray, Array };

  std::string code;
  std::string upf;
  std::string srcIp;
  std::string resStatic;
  std::string appResourceUrl;
  // The whole package (code "301").
  std::string newPacket;
  std::string newPacket2;
  std::string sign;
  std::optional<std::int32_t> size;
  // The diff packages (code "302"), in list order; an entry that is not an object reads as an
  // entry of empty fields.
  List list = List::Absent;
  std::vector<UpdateEntry> entries;
};

UpdateReply ReadUpdateReply(const platform::Json& reply);

// The field's text form as a 32-bit integer (decimal digits with an optional "-"); none otherwise.
std::optional<std::int32_t> ReadInt32(std::string_view text);

// A package or service address the build accepts: https, or also http when `allowHttp`.
bool IsAcceptedAddress(std::string_view url, bool allowHttp);

}  // namespace kova
