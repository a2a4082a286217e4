/*
 * Keeps one process-wide set of signing texts and scramble rules, and fills it together with the
 * swap table of Encrypt from a single JSON text. Load chooses where the text comes from and hands
 * it to Apply, which checks the values into locals and stores them last, so a refused text leaves
 * the stored set as it was. The getters return references into that set: a later Apply changes the
 * text behind them and Reset ends their life, so copy a text that has to last.
 */
#include "foundation/signing_settings.h"

#include <cstdlib>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/encrypt.h"
#include "foundation/glog.h"
#include "platform/app/url_reader.h"
#include "platform/core/exception.h"
#include "platform/files.h"
#include "platform/json.h"

namespace kova {
namespace {

// Rules are tried from front to back. OptionalScramble accepts a list only when its last divisor
// is 1, and ScrambleStride relies on that to find a match for each sequence number.
struct Scramble {
  std::vector<std::pair<std::int32_t, std::uint8_t>> strides;  // (divisor, stride), in order
  std::uint8_t keyMask = 0;
};

struct Texts {
  std::string routerSign;
  std::string routerUrlSign;
  std::string appKey;
  std::optional<Scramble> scramble;
  std::string consoleAppKey;   // "" when the file has none
  std::string clientLogSign;
};

// None means no text has been applied yet. The static is built on the first call, so use from
// another file's static set-up finds it constructed. There is no lock.
std::optional<Texts>& Current() {
  static std::optional<Texts> texts;
  return texts;
}

// The message ends up in the log through ApplyLogged, so callers pass the key or the broken rule
// here and leave the offending value out.
[[noreturn]] void Invalid(std::string_view what) {
  throw platform::FormatException(std::string("the signing settings are invalid: ") + std::string(what));
}

std::string RequiredText(const platform::Json& object, const char* key) {
  const auto it = object.find(key);
  // Empty is refused as well as absent, which is why RouterSign, RouterUrlSign and AppKey need no
  // further check once Require has passed.
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    Invalid(std::string(key) + " is missing or not a non-empty text");
  }
  return it->get<std::string>();
}

// Absent is "": the debug console's texts are only needed when its uploads run.
std::string OptionalText(const platform::Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  // An explicit "" is accepted and looks the same as an absent key afterwards; RequireConsoleText
  // refuses both when the text is asked for.
  if (!it->is_string()) Invalid(std::string(key) + " is not a text");
  return it->get<std::string>();
}

// Checks shape and range and keeps the positions 1-based as the file has them. A position named
// twice passes here; Encrypt::SetSwapTable refuses it and Apply rewords that error.
Encrypt::SwapTable RequiredTable(const platform::Json& object) {
  const auto it = object.find("SwapTable");
  if (it == object.end() || !it->is_array() || it->size() != 2) Invalid("SwapTable is not two rows");
  Encrypt::SwapTable table{};
  for (std::size_t row = 0; row < 2; ++row) {
    const platform::Json& positions = (*it)[row];
    if (!positions.is_array() || positions.size() != 32) Invalid("a SwapTable row does not hold 32 positions");
    for (std::size_t column = 0; column < 32; ++column) {
      if (!positions[column].is_number_integer()) Invalid("a SwapTable position is not a whole number");
      // Read as 64 bits so that the range test sees the real number: 4294967297 cut to 32 bits
      // first would become 1 and pass.
      const auto position = positions[column].get<std::int64_t>();
      if (position < 1 || position > 64) Invalid("a SwapTable position is outside 1 to 64");
      table[row][column] = static_cast<std::int32_t>(position);
    }
  }
  return table;
}

std::optional<Scramble> OptionalScramble(const platform::Json& object) {
  const auto strides = object.find("ScrambleStrides");
  const auto mask = object.find("ScrambleKeyMask");
  if (strides == object.end() && mask == object.end()) return std::nullopt;
  if (strides == object.end() || mask == object.end()) Invalid("ScrambleStrides and ScrambleKeyMask come together");
  // The type test has to come first, because get on a text raises the JSON library's own error
  // instead of the message below.
  if (!mask->is_number_integer() || mask->get<std::int64_t>() < 0 || mask->get<std::int64_t>() > 255) {
    Invalid("ScrambleKeyMask is not a whole number from 0 to 255");
  }
  if (!strides->is_array() || strides->empty()) Invalid("ScrambleStrides is not a list of rules");
  Scramble scramble;
  scramble.keyMask = static_cast<std::uint8_t>(mask->get<std::int64_t>());
  for (const platform::Json& rule : *strides) {
    if (!rule.is_array() || rule.size() != 2 || !rule[0].is_number_integer() || !rule[1].is_number_integer()) {
      Invalid("a ScrambleStrides rule is not two whole numbers");
    }
    const auto divisor = rule[0].get<std::int64_t>();
    const auto stride = rule[1].get<std::int64_t>();
    // Zero must not get through, as ScrambleStride divides by this number; the upper bound keeps
    // the cast to 32 bits exact.
    if (divisor < 1 || divisor > INT32_MAX) Invalid("a ScrambleStrides divisor is not positive");
    if (stride < 1 || stride > 255) Invalid("a ScrambleStrides stride is outside 1 to 255");
    scramble.strides.emplace_back(static_cast<std::int32_t>(divisor), static_cast<std::uint8_t>(stride));
  }
  // The list cannot be empty here, so back() exists. With [[2, 5]] alone, sequence 3 would match
  // no rule.
  if (scramble.strides.back().first != 1) Invalid("the last ScrambleStrides rule does not have the divisor 1");
  return scramble;
}

const Texts& Require() {
  if (!Current()) {
    throw platform::InvalidOperationException("The signing settings have not been loaded (signing.json)");
  }
  return *Current();
}

void LogFailure(const std::string& path, std::string_view reason) {
  GLog::Error("读取签名配置失败：" + path + "：" + std::string(reason), true);
}

// Settings applied earlier stay in force after a logged failure.
void ApplyLogged(const std::string& path, std::string_view text) {
  try {
    SigningSettings::Apply(text);
  } catch (const platform::Exception& e) {
    LogFailure(path, e.Message());
  }
}

}  // namespace

platform::Routine SigningSettings::Load(std::string path) {
  // A variable that is set but empty counts as unset. When it is used, `path` is not read at all
  // and the log names the variable instead of a file.
  if (const char* overriding = std::getenv(kEnvironmentVariable); overriding != nullptr && *overriding != '\0') {
    ApplyLogged(kEnvironmentVariable, overriding);
    co_return;
  }
  if (path.find("://") != std::string::npos) {
    const auto request = platform::UrlReader::Read(path);
    // A named awaitable: GCC 12 destroys a temporary one that owns captures twice.
    const platform::WaitUntil done{[request] { return request->IsDone(); }};
    // The routine is suspended until the reader is done; Result is read only after that.
    co_await done;
    if (request->Result().Ok()) {
      ApplyLogged(path, request->Result().Text());
    } else {
      LogFailure(path, request->Result().error);
    }
    co_return;
  }
  std::string text;
  try {
    text = platform::ReadSettingsFile(path);
  } catch (const platform::Exception& e) {
    LogFailure(path, e.Message());
    co_return;
  }
  ApplyLogged(path, text);
}

void SigningSettings::Apply(std::string_view text) {
  platform::Json object;
  try {
    object = platform::ParseJson(text);
  } catch (const std::exception&) {
    Invalid("the text is no JSON");  // the parser's message would quote the text
  }
  if (!object.is_object()) Invalid("the text is no JSON object");
  // Braces evaluate their parts from left to right, so when several required keys are missing the
  // first one in this order is reported.
  Texts texts{RequiredText(object, "RouterSign"), RequiredText(object, "RouterUrlSign"),
              RequiredText(object, "AppKey"), {}, {}, {}};
  texts.scramble = OptionalScramble(object);
  texts.consoleAppKey = OptionalText(object, "ConsoleAppKey");
  texts.clientLogSign = OptionalText(object, "ClientLogSign");
  const Encrypt::SwapTable table = RequiredTable(object);
  try {
    Encrypt::SetSwapTable(table);
  } catch (const platform::ArgumentException&) {
    Invalid("SwapTable names a position twice");  // the table's own message names a position
  }
  // Stored only after the swap table was accepted. The other way round, a table with a repeated
  // position would leave new texts beside the old table.
  Current() = std::move(texts);
}

bool SigningSettings::IsLoaded() { return Current().has_value(); }
const std::string& SigningSettings::RouterSign() { return Require().routerSign; }
const std::string& SigningSettings::RouterUrlSign() { return Require().routerUrlSign; }
const std::string& SigningSettings::AppKey() { return Require().appKey; }

namespace {
// Returns the reference it was given, so `text` must be a stored member and not a temporary.
const std::string& RequireConsoleText(const std::string& text, const char* key) {
  if (text.empty()) {
    throw platform::InvalidOperationException(std::string("The signing settings hold no ") + key + " (signing.json)");
  }
  return text;
}
}  // namespace

// Two causes raise here with different messages: nothing has been applied yet, or the applied file
// holds no such text.
const std::string& SigningSettings::ConsoleAppKey() {
  return RequireConsoleText(Require().consoleAppKey, "ConsoleAppKey");
}
const std::string& SigningSettings::ClientLogSign() {
  return RequireConsoleText(Require().clientLogSign, "ClientLogSign");
}

// False before any load and also after a file without the two scramble keys. Senders can ask this
// first to avoid the exception of the two getters below.
bool SigningSettings::HasScramble() { return Current() && Current()->scramble; }

namespace {
const Scramble& RequireScramble() {
  if (!SigningSettings::HasScramble()) {
    throw platform::InvalidOperationException("The scramble settings have not been loaded (signing.json)");
  }
  return *Current()->scramble;
}
}  // namespace

// The first matching rule wins, so order matters. With [[6, 9], [2, 5], [1, 3]], sequence 12 gives
// 9, 4 gives 5 and 7 gives 3; with the divisor 2 in front, the rule for 6 would never be reached.
// Sequence 0 is divisible by everything and takes the first rule.
std::uint8_t SigningSettings::ScrambleStride(std::int32_t sequence) {
  for (const auto& [divisor, stride] : RequireScramble().strides) {
    if (sequence % divisor == 0) return stride;
  }
  return RequireScramble().strides.back().second;  // unreachable: the last divisor is 1
}

std::uint8_t SigningSettings::ScrambleKeyMask() { return RequireScramble().keyMask; }

// Apply fills two stores, so both are cleared here; otherwise a table could outlive the texts it
// came with.
void SigningSettings::Reset() {
  Current().reset();
  Encrypt::ClearSwapTable();
}

}  // namespace kova
