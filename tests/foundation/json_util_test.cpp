/*
 * Checks the readers of JsonUtil on one small JSON object that holds their edge cases: empty text,
 * zero, null, a list with a null in it, and good and bad Base64. A failing read can leave two
 * traces: a log line of level Error, captured by the logger fixture, and a fatal report, recorded
 * by RecordingBootServices as step "3102" together with an alert. The tests pin down which traces
 * appear, because the required and optional markers do not have the same effect in each reader.
 * Recorded state is dropped between cases, so the counts belong to a single read.
 */
#include "foundation/json_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/app.h"
#include "recording_boot_services.h"

namespace kova {
namespace {

using platform::Json;
using testing::FreshLogger;
using testing::RecordingBootServices;

constexpr std::string_view kRequired = JsonUtil::jsonNotNull;
constexpr std::string_view kOptional = JsonUtil::jsonOption;

class JsonReads : public FreshLogger {
 protected:
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    for (const auto& line : captured_.Lines()) {
      // Only a prefix at position 0 counts, so a line of another level that merely contains the
      // word is not taken for an error.
      if (line.rfind("[Error]", 0) == 0) errors.push_back(line);
    }
    return errors;
  }
  void Forget() {
    boot_.reports.clear();
    boot_.alerts.clear();
    captured_.Clear();
  }

  // The list has the indexes 0 to 2 with null at 1, which gives the array reads a valid, a null
  // and an out of range element.
  const Json data_ = platform::ParseJson(
      R"({"name":"kova","empty":"","zero":0,"on":true,"none":null,"list":[1,null,"x"],"b64":"5paH5a2X","bad64":"%%"})");
  RecordingBootServices boot_;
};

// The two traces are independent. The error line comes from a failed lookup, such as an absent
// field or data that is not an object; the fatal report comes from an empty result with the
// required marker. So a required null is fatal without an error line, and an absent optional field
// logs without being fatal. Zero reads as "0", which is not empty and passes.
TEST_F(JsonReads, GetJsonStringReadsTextFormsAndIsFatalOnlyForARequiredEmptyResult) {
  struct Case {
    const char* name;
    const Json* data;
    const char* field;
    std::string_view require;
    std::string result;
    bool errorLine;
    bool fatal;
  };
  const Case cases[] = {
      {"text", &data_, "name", kRequired, "kova", false, false},
      {"number zero", &data_, "zero", kRequired, "0", false, false},
      {"truth value", &data_, "on", kOptional, "True", false, false},
      {"null, optional", &data_, "none", kOptional, "", false, false},
      {"null, required", &data_, "none", kRequired, "", false, true},
      {"empty text, required", &data_, "empty", kRequired, "", false, true},
      {"absent, optional", &data_, "missing", kOptional, "", true, false},
      {"absent, any other marker", &data_, "missing", "whatever", "", true, false},
      {"absent, required", &data_, "missing", kRequired, "", true, true},
      {"no JSON value, optional", nullptr, "name", kOptional, "", false, false},
      {"no JSON value, required", nullptr, "name", kRequired, "", false, true},
      {"array, not an object", &data_["list"], "name", kOptional, "", true, false},
  };
  for (const Case& c : cases) {
    Forget();
    EXPECT_EQ(JsonUtil::GetJsonString(c.data, c.field, c.require), c.result) << c.name;
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), c.errorLine ? 1u : 0u) << c.name;
    if (c.errorLine) {
      EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-" + std::string(c.field) + "==>", 0), 0u) << errors[0];
    }
    EXPECT_EQ(boot_.alerts.size(), c.fatal ? 1u : 0u) << c.name;
    EXPECT_EQ(boot_.Steps(), c.fatal ? std::vector<std::string>{"3102"} : std::vector<std::string>{}) << c.name;
  }
}

TEST_F(JsonReads, TheFatalReportSends3102AndShowsTheQuittingAlert) {
  JsonUtil::GetJsonString(&data_, "missing", kRequired);
  ASSERT_EQ(boot_.reports.size(), 1u);
  EXPECT_EQ(boot_.reports[0].type, "loseCode");
  ASSERT_TRUE(boot_.reports[0].json.has_value());
  // The report carries the whole JSON value that was read, while the alert names only the field.
  EXPECT_EQ(*boot_.reports[0].json, Json({{"message", data_}}));

  ASSERT_EQ(boot_.alerts.size(), 1u);
  const auto& alert = boot_.alerts[0];
  EXPECT_EQ(alert.msg, "解析JSON出错，属性missing");
  EXPECT_EQ(alert.sureLabel, "确定");
  EXPECT_EQ(alert.cancelLabel, "取消");
  EXPECT_TRUE(alert.onlySure);
  EXPECT_EQ(alert.align, platform::TextAnchor::MiddleCenter);
  EXPECT_FALSE(alert.cancel);
  // Showing the alert does not quit yet; the request is made by its confirm callback, and there is
  // no cancel callback to avoid it.
  EXPECT_FALSE(platform::Application::QuitRequested());
  alert.sure();
  EXPECT_TRUE(platform::Application::QuitRequested());

  // Each fatal read shows the alert again; the reporter keeps one "3102" per run itself.
  JsonUtil::GetJsonData(&data_, "missing", kOptional, "the tip");
  EXPECT_EQ(boot_.alerts.size(), 2u);
  // A tip given by the caller takes the place of the field name in the alert.
  EXPECT_EQ(boot_.alerts[1].msg, "解析JSON出错，属性the tip");
  EXPECT_EQ(boot_.Steps(), (std::vector<std::string>{"3102", "3102"}));
  JsonUtil::JsonException("", nullptr);
  EXPECT_EQ(boot_.alerts[2].msg, "解析JSON出错，属性");
  // Missing data is reported as a JSON null, so the report keeps its "message" member.
  EXPECT_EQ(*boot_.reports[2].json, Json({{"message", nullptr}}));
}

TEST_F(JsonReads, GetJsonDataIsFatalForEveryFailureAndSilentForAnOptionalNull) {
  // Compares addresses: the result points into the data that was passed in and is not a copy, so
  // it is valid only as long as that data is.
  EXPECT_EQ(JsonUtil::GetJsonData(&data_, "list", kRequired, ""), &data_["list"]);
  EXPECT_EQ(JsonUtil::GetJsonData(&data_, "none", kOptional, ""), nullptr);
  EXPECT_TRUE(boot_.alerts.empty());
  EXPECT_TRUE(captured_.Lines().empty());

  // Here a required null leaves an error line as well as the alert, whereas GetJsonString gives
  // only the alert.
  EXPECT_EQ(JsonUtil::GetJsonData(&data_, "none", kRequired, ""), nullptr);
  auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-none==>属性:none不允许为空\n", 0), 0u) << errors[0];
  EXPECT_EQ(boot_.alerts.back().msg, "解析JSON出错，属性none");

  Forget();
  EXPECT_EQ(JsonUtil::GetJsonData(&data_, "missing", kOptional, ""), nullptr);
  EXPECT_EQ(JsonUtil::GetJsonData(nullptr, "name", kOptional, ""), nullptr);
  EXPECT_EQ(ErrorLines().size(), 2u);
  // Both reads were marked optional and are fatal all the same; the marker excuses a null value,
  // not an absent field or absent data.
  EXPECT_EQ(boot_.alerts.size(), 2u);
}

TEST_F(JsonReads, Base64AndArrayReads) {
  EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&data_, "b64", kRequired), "文字");
  EXPECT_TRUE(boot_.alerts.empty());
  EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&data_, "bad64", kOptional), "");
  // Text that cannot be decoded counts as an empty result: it is logged, and being optional it is
  // not fatal.
  EXPECT_EQ(ErrorLines().size(), 1u);
  EXPECT_TRUE(boot_.alerts.empty());

  Forget();
  const Json& list = data_["list"];
  EXPECT_EQ(JsonUtil::GetJsonStringByArr(&list, 2, "tip", kRequired), "x");
  EXPECT_EQ(JsonUtil::GetJsonStringByArr(&list, 1, "tip", kOptional), "");
  EXPECT_EQ(*JsonUtil::GetJsonDataByArr(&data_, "list", 0, kRequired), Json(1));
  EXPECT_EQ(JsonUtil::GetJsonDataByArr(&data_, "list", 1, kOptional), nullptr);
  // An optional array field that is itself null gives null quietly, without the index being looked
  // at as an error.
  EXPECT_EQ(JsonUtil::GetJsonDataByArr(&data_, "none", 0, kOptional), nullptr);
  EXPECT_EQ(*JsonUtil::GetJsonDataByArrOnlyIndex(&list, 2, kRequired, "tip"), Json("x"));
  EXPECT_EQ(JsonUtil::GetJsonDataByArrOnlyIndex(&list, 1, kOptional, "tip"), nullptr);
  // Up to here the null elements were all read as optional, so none of them may leave a trace.
  EXPECT_TRUE(captured_.Lines().empty());
  EXPECT_TRUE(boot_.alerts.empty());

  struct Case {
    const char* name;
    std::function<bool()> read;  // true when the read gave its empty result
    std::string alert;
    // Readers that are given a field name put it in front of "==>". Those that are given only the
    // list have no name to log and leave that place empty; their tip appears in the alert alone.
    std::string linePrefix;
  };
  // A null element is fatal only when it is required, but a wrong index, an absent field or a
  // value that is not an array is fatal even when optional. Each of them leaves exactly one error
  // line and one alert.
  const Case fatal[] = {
      {"text element null, required", [&] { return JsonUtil::GetJsonStringByArr(&list, 1, "tip", kRequired).empty(); },
       "解析JSON出错，属性tip", "[Error](09:05:03:7)-==>属性不允许为空\n"},
      {"text element out of range", [&] { return JsonUtil::GetJsonStringByArr(&list, 3, "tip", kOptional).empty(); },
       "解析JSON出错，属性tip", "[Error](09:05:03:7)-==>"},
      {"field element null, required", [&] { return !JsonUtil::GetJsonDataByArr(&data_, "list", 1, kRequired); },
       "解析JSON出错，属性list", "[Error](09:05:03:7)-list==>属性:list不允许为空\n"},
      {"field element out of range", [&] { return !JsonUtil::GetJsonDataByArr(&data_, "list", -1, kOptional); },
       "解析JSON出错，属性list", "[Error](09:05:03:7)-list==>"},
      {"absent array field", [&] { return !JsonUtil::GetJsonDataByArr(&data_, "missing", 0, kOptional); },
       "解析JSON出错，属性missing", "[Error](09:05:03:7)-missing==>"},
      {"element null, required", [&] { return !JsonUtil::GetJsonDataByArrOnlyIndex(&list, 1, kRequired, "t"); },
       "解析JSON出错，属性t", "[Error](09:05:03:7)-==>属性不允许为空\n"},
      {"not an array", [&] { return !JsonUtil::GetJsonDataByArrOnlyIndex(&data_, 0, kOptional, "t"); },
       "解析JSON出错，属性t", "[Error](09:05:03:7)-==>"},
  };
  for (const Case& c : fatal) {
    Forget();
    EXPECT_TRUE(c.read()) << c.name;
    ASSERT_EQ(boot_.alerts.size(), 1u) << c.name;
    EXPECT_EQ(boot_.alerts[0].msg, c.alert) << c.name;
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].rfind(c.linePrefix, 0), 0u) << c.name << ": " << errors[0];
  }
}

}  // namespace
}  // namespace kova
