/*
 * Keeps one table of display texts in static state. The table's mere presence marks that a load
 * has begun: InitNativeLanguage puts in an empty one, starts the read and leaves the rest to
 * OnCompleteLoad, which swaps in the parsed table and fires the stored callback. Lookups meanwhile
 * find nothing and fall back to the key.
 */
#include "foundation/lang_util_first.h"

#include <filesystem>
#include <optional>
#include <unordered_map>

#include "foundation/callback.h"
#include "foundation/coroutine_util.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "platform/core/exception.h"
#include "platform/json.h"

namespace kova {
namespace {

struct State {
  std::optional<std::unordered_map<std::string, std::string>> _langDic;  // none until a load starts
  std::function<void()> _callback;
};

State& S() {
  static State state;
  return state;
}

std::unordered_map<std::string, std::string> ParseTable(const std::string& text) {
  const platform::Json object = platform::ParseJson(text, "language table");
  if (!object.is_object()) {
    throw platform::FormatException(std::string("The language table is a JSON ") + object.type_name() + ", not an object");
  }
  std::unordered_map<std::string, std::string> table;
  for (const auto& [key, value] : object.items()) {
    // One entry that is no text rejects the file as a whole, so no half-filled table is returned.
    if (!value.is_string()) {
      throw platform::FormatException("The language table's entry \"" + key + "\" is no text");
    }
    table[key] = value.get<std::string>();
  }
  return table;
}

}  // namespace

void LangUtilFirst::InitNativeLanguage(std::function<void()> calback) {
  State& s = S();
  if (s._langDic) {
    if (calback) calback();
    return;
  }
  // Set before the read starts, so that a second call takes the early return and does not start
  // another read.
  s._langDic.emplace();
  s._callback = std::move(calback);
  const std::string fileName = "/lang_" + SystemConfig::GetSysCfg("Lang") + ".json";
  std::string path = SystemConfig::JsonPathPackOut() + fileName;
  std::error_code error;
  // The error_code form reports a failed lookup as no file, which leads to the shipped folder,
  // where the other form would throw.
  if (!std::filesystem::is_regular_file(path, error)) path = SystemConfig::JsonPathPackIn() + fileName;
  CoroutineUtil::DoCoroutine(FileUtils::ReadFileStrWithStandardPath(path, OnCompleteLoad));
}

std::string LangUtilFirst::GetLang(std::string_view key) {
  const State& s = S();
  if (s._langDic) {
    if (const auto it = s._langDic->find(std::string(key)); it != s._langDic->end()) return it->second;
  }
  return std::string(key);
}

void LangUtilFirst::OnCompleteLoad(const std::string& langStr) {
  State& s = S();
  if (!langStr.empty()) {
    try {
      s._langDic = ParseTable(langStr);
    } catch (...) {
      s._langDic.emplace();
      GLog::Error("InitNativeLanguage Fail: " + DescribeFailure(std::current_exception()).message, true);
    }
  }
  // Taken out first: the callback may start anything, a load of its own included.
  const std::function<void()> callback = std::move(s._callback);
  // A moved-from std::function has no specified content, so it is cleared by hand.
  s._callback = nullptr;
  if (callback) callback();
}

void LangUtilFirst::Reset() {
  S()._langDic.reset();
  S()._callback = nullptr;
}

}  // namespace kova
