// JsonUtil: guarded reads of JSON fields. A read never throws: a failure is logged as an Error
// line ("<name>==><message>\n<stack>") and gives an empty result; a required field that is
// missing or empty is fatal (JsonException: step "3102" and the alert whose one button quits).
// The fatal path shows UI, so reads that can reach it run on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace kova {

class JsonUtil {
 public:
  static constexpr std::string_view jsonNotNull = "JASON_NOT_NULL";
  static constexpr std::string_view jsonOption = "JSON_OPTION";  // any text but jsonNotNull is optional

  // `jsonData` null means there is no JSON value at all. Results that are JSON values point into
  // `jsonData`; null means nothing.

  // The text form of field `name` ("" for null); required and empty is fatal.
  static std::string GetJsonString(const platform::Json* jsonData, std::string_view name, std::string_view require);
  // The field's text decoded from base64 as UTF-8 text; a bad base64 text is a failure.
  static std::string GetJsonStringByBase64(const platform::Json* jsonData, std::string_view name,
                                           std::string_view require);
  // The field; null in the optional mode gives nothing silently. Any failure (an absent field in
  // either mode, null when required) is logged and fatal, naming `tip` when it is not empty.
  static const platform::Json* GetJsonData(const platform::Json* jsonData, std::string_view name,
                                           std::string_view require, std::string_view tip);
  // The text form of element `index` of the array `jsonData`; failures are fatal under `tip`.
  static std::string GetJsonStringByArr(const platform::Json* jsonData, std::int32_t index, std::string_view tip,
                                        std::string_view require);
  // Element `index` of the array in field `name`; failures are fatal under `name`.
  static const platform::Json* GetJsonDataByArr(const platform::Json* jsonData, std::string_view name,
                                                std::int32_t index, std::string_view require);
  // Element `index` of the array `jsonData`; failures are fatal under `tip`.
  static const platform::Json* GetJsonDataByArrOnlyIndex(const platform::Json* jsonData, std::int32_t index,
                                                         std::string_view require, std::string_view tip);

  // The fatal report: step "3102" with {"message": jsonData} (null without one), then the alert
  // "解析JSON出错，属性" + name with the one centred button "确定", which quits the application.
  // The caller goes on with its empty result.
  static void JsonException(std::string_view name, const platform::Json* json);
};

}  // namespace kova
