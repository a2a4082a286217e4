/*
 * Reads fields and elements out of parsed JSON, turning lookup failures into a log line and an
 * empty result. Member and Element do the lookups and raise on a wrong shape; the public reads
 * catch that, pass it to LogFailure and then decide on Fatal. The two text-by-field reads go on to
 * Fatal only when the value is required, while the others also do so when an optional lookup
 * raises. Returned pointers refer into the caller's JSON, which has to outlive them.
 */
#include "foundation/json_util.h"

#include <fmt/format.h>

#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/glog.h"
#include "platform/app/application.h"
#include "platform/codec/base64.h"
#include "platform/core/exception.h"
#include "platform/text.h"

namespace kova {
namespace {

using platform::Json;

constexpr const char* kJsonStep = "3102";

bool IsRequired(std::string_view require) { return require == JsonUtil::jsonNotNull; }

// The reads below raise the platform's kinds, so every logged failure carries its stack.
const Json& Member(const Json* data, std::string_view name) {
  // The null test comes first because the shape test dereferences `data`; find then runs on an
  // object only.
  if (data == nullptr) throw platform::ArgumentNullException(fmt::format("No JSON value to read {} from", name), "jsonData");
  if (!data->is_object()) {
    throw platform::InvalidCastException(fmt::format("A JSON {} has no field {}", data->type_name(), name));
  }
  const auto it = data->find(name);
  if (it == data->end()) throw platform::KeyNotFoundException(fmt::format("The field {} is not present", name));
  return *it;
}

const Json& Element(const Json* data, std::int32_t index) {
  if (data == nullptr) throw platform::ArgumentNullException("No JSON array to read from", "jsonData");
  if (!data->is_array()) throw platform::InvalidCastException(fmt::format("A JSON {} has no elements", data->type_name()));
  // For an array of 3 the indexes 0 to 2 pass, while 3 and -1 both raise.
  if (index < 0 || static_cast<std::size_t>(index) >= data->size()) {
    throw platform::IndexOutOfRangeException(fmt::format("Index {} is outside an array of {}", index, data->size()));
  }
  return (*data)[static_cast<std::size_t>(index)];
}

std::string TextOf(const Json& value) { return value.is_null() ? std::string() : platform::JsonText(value); }

// Thrown inside the callers' own try blocks, so an empty required value is logged like a missing
// one before Fatal runs.
[[noreturn]] void MustNotBeEmpty(std::string_view name) {
  throw platform::Exception(name.empty() ? std::string("属性不允许为空") : fmt::format("属性:{}不允许为空", name));
}

// Array reads without a field name pass an empty `name`, so their line starts with "==>".
void LogFailure(std::string_view name, const std::exception_ptr& failure) {
  const FailureText text = DescribeFailure(failure);
  GLog::Error(std::string(name) + "==>" + text.message + "\n" + text.stack, true);
}

// The fatal report as the last step of a read, which must not throw.
void Fatal(std::string_view name, const Json* json) {
  try {
    JsonUtil::JsonException(name, json);
  } catch (...) {
    LogFailure(name, std::current_exception());
  }
}

std::string ReadText(const Json* jsonData, std::string_view name, std::string_view require, bool base64) {
  std::string result;
  // With no JSON value the lookup is skipped and nothing is logged here; the result stays empty,
  // which is still fatal when required.
  if (jsonData != nullptr) {
    try {
      result = TextOf(Member(jsonData, name));
      if (base64) {
        const std::vector<std::uint8_t> bytes = platform::Base64Decode(result);
        result = platform::Utf16ToUtf8(platform::Utf8ToUtf16(std::string_view(
            reinterpret_cast<const char*>(bytes.data()), bytes.size())));
      }
    } catch (...) {
      // A failed decode leaves the encoded text in `result`; without the clear it would be
      // returned and would pass the required test below.
      result.clear();
      LogFailure(name, std::current_exception());
    }
  }
  if (result.empty() && IsRequired(require)) Fatal(name, jsonData);
  return result;
}

}  // namespace

std::string JsonUtil::GetJsonString(const Json* jsonData, std::string_view name, std::string_view require) {
  return ReadText(jsonData, name, require, false);
}

std::string JsonUtil::GetJsonStringByBase64(const Json* jsonData, std::string_view name, std::string_view require) {
  return ReadText(jsonData, name, require, true);
}

const Json* JsonUtil::GetJsonData(const Json* jsonData, std::string_view name, std::string_view require,
                                  std::string_view tip) {
  try {
    const Json& field = Member(jsonData, name);
    if (!field.is_null()) return &field;
    // Returning here skips the Fatal call below, which only a raised failure reaches.
    if (!IsRequired(require)) return nullptr;
    MustNotBeEmpty(name);
  } catch (...) {
    LogFailure(name, std::current_exception());
  }
  Fatal(tip.empty() ? name : tip, jsonData);
  return nullptr;
}

std::string JsonUtil::GetJsonStringByArr(const Json* jsonData, std::int32_t index, std::string_view tip,
                                         std::string_view require) {
  try {
    std::string text = TextOf(Element(jsonData, index));
    if (text.empty() && IsRequired(require)) MustNotBeEmpty({});
    return text;
  } catch (...) {
    LogFailure({}, std::current_exception());
  }
  Fatal(tip, jsonData);
  return {};
}

const Json* JsonUtil::GetJsonDataByArr(const Json* jsonData, std::string_view name, std::int32_t index,
                                       std::string_view require) {
  try {
    const Json& field = Member(jsonData, name);
    // Tested before Element, which would raise on a null field and so make it fatal even in an
    // optional read.
    if (field.is_null()) {
      if (!IsRequired(require)) return nullptr;
      MustNotBeEmpty(name);
    }
    const Json& element = Element(&field, index);
    if (!element.is_null()) return &element;
    if (!IsRequired(require)) return nullptr;
    MustNotBeEmpty(name);
  } catch (...) {
    LogFailure(name, std::current_exception());
  }
  Fatal(name, jsonData);
  return nullptr;
}

const Json* JsonUtil::GetJsonDataByArrOnlyIndex(const Json* jsonData, std::int32_t index, std::string_view require,
                                                std::string_view tip) {
  try {
    // With [1, null] and an optional read, index 1 gives null silently, but index 2 raises and
    // ends in Fatal.
    const Json& element = Element(jsonData, index);
    if (!element.is_null()) return &element;
    if (!IsRequired(require)) return nullptr;
    MustNotBeEmpty({});
  } catch (...) {
    LogFailure({}, std::current_exception());
  }
  Fatal(tip, jsonData);
  return nullptr;
}

void JsonUtil::JsonException(std::string_view name, const Json* json) {
  Json record = Json::object();
  record["message"] = json != nullptr ? *json : Json();
  // The report is handed over before the alert, whose button ends the application.
  BootServices::SendLose(kJsonStep, record, "loseCode");
  BootServices::ShowAlert("解析JSON出错，属性" + std::string(name), [] { platform::Application::Quit(); }, {}, "确定",
                          "取消", true, platform::TextAnchor::MiddleCenter);
}

}  // namespace kova
