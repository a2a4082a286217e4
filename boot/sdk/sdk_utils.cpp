/*
 * Converts between the SDK's texts, ordered text tables and Java collections. Each function builds
 * a new result from its argument and shares no state with the others.
 */
#include "boot/sdk/sdk_utils.h"

#include "platform/regex.h"

namespace kova {

SdkUtils::Table SdkUtils::StringToDictionary(const std::optional<std::string>& message) {
  if (!message) return {};
  static const platform::Regex withInfo("code=(.*)&msg=(.*)&info=(.*)");
  static const platform::Regex plain("code=(.*)&msg=(.*)");
  // The pattern is chosen by the presence of "&info=": "code=1&msg=ok" gives code 1 and msg ok,
  // while "code=1&info=x&msg=ok" picks the longer pattern, fails its order and gives an empty
  // table.
  const bool hasInfo = message->find("&info=") != std::string::npos;
  platform::RegexMatch match = (hasInfo ? withInfo : plain).Match(*message);
  if (!match.success) return {};
  Table table{{"code", match.Group(1)}, {"msg", match.Group(2)}};
  if (hasInfo) table.emplace_back("info", match.Group(3));
  return table;
}

platform::AndroidJavaObject SdkUtils::dictionary2JavaMap(const std::optional<Table>& maps) {
  platform::AndroidJavaObject map("java.util.HashMap");
  // An absent table gives an empty map, not a null one. With a repeated key the later put replaces
  // the earlier value.
  if (!maps) return map;
  for (const auto& [key, value] : *maps) {
    platform::AndroidJavaObject javaKey("java.lang.String", {key});
    platform::AndroidJavaObject javaValue("java.lang.String", {value});
    map.Call("put", {javaKey, javaValue});
  }
  return map;
}

platform::AndroidJavaObject SdkUtils::arrayList2JavaArrayList(const std::vector<std::string>& list) {
  platform::AndroidJavaObject array("java.util.ArrayList");
  for (const std::string& element : list) {
    platform::AndroidJavaObject javaElement("java.lang.String", {element});
    array.Call<bool>("add", {javaElement});
  }
  return array;
}

std::string SdkUtils::dictionary2String(const Table& maps) {
  std::string joined;
  // Keys are dropped and values are not escaped: (a, 1), (b, 2) becomes "1,2", and a comma inside
  // a value looks like a separator.
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (i > 0) joined += ",";
    joined += maps[i].second;
  }
  return joined;
}

platform::Json SdkUtils::DictionaryToJson(const Table& dic) {
  platform::Json object = platform::Json::object();
  for (const auto& [key, value] : dic) object[key] = value;
  return object;
}

std::vector<std::string> SdkUtils::ListToDataProvider(const std::vector<std::string>& source) { return source; }

}  // namespace kova
