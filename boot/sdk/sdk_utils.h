// SdkUtils: conversions between SDK result texts, text tables and Java collections, for the
// scripts and the SDK's callers (nothing in the client calls them). The Java ones need the Java
// side and raise JavaException without it. Main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/java_object.h"
#include "platform/json.h"

namespace kova {

class SdkUtils {
 public:
  using Table = std::vector<std::pair<std::string, std::string>>;  // in enumeration order

  // "code=..&msg=..&info=.." into code, msg, info (or "code=..&msg=.." into code, msg), greedy
  // groups; none, or a text that does not match, gives an empty table.
  static Table StringToDictionary(const std::optional<std::string>& message);
  // A new java.util.HashMap with one java.lang.String per key and per value, put in order.
  static platform::AndroidJavaObject dictionary2JavaMap(const std::optional<Table>& maps);
  // A new java.util.ArrayList with one java.lang.String per element.
  static platform::AndroidJavaObject arrayList2JavaArrayList(const std::vector<std::string>& list);
  // The values in key order, joined by ",".
  static std::string dictionary2String(const Table& maps);
  // A JSON object with one text member per key.
  static platform::Json DictionaryToJson(const Table& dic);
  static std::vector<std::string> ListToDataProvider(const std::vector<std::string>& source);
};

}  // namespace kova
