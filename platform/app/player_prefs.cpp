/*
 * Holds the preferences in one process-wide map and mirrors it to a JSON file. The public calls
 * other than Reset go through Use(), which loads the file of the current writable folder when
 * nothing is loaded or the folder has changed. Getters look a key up by type with Find; setters go
 * through Store, which marks the state dirty. Save encodes the whole map and clears the mark once
 * the write has succeeded. Nothing here takes a lock, so calls must stay on one thread.
 */
#include "platform/app/player_prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <utility>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/app/application.h"
#include "platform/console.h"
#include "platform/core/exception.h"
#include "platform/files.h"

namespace kova::platform {
namespace {

using Json = nlohmann::json;
using Entry = std::variant<int, float, std::string>;

// The file: {"ints": {key: integer}, "floats": {key: number or "NaN"/"Infinity"/"-Infinity"},
// "strings": {key: text}}; keys sorted, each key in one group. Other top-level keys are ignored.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

struct State {
  bool loaded = false;
  std::string folder;  // the writable folder the values were loaded from
  std::map<std::string, Entry> values;
  bool dirty = false;
};

State& state() {
  static State instance;
  return instance;
}

std::string FilePath(const std::string& folder) { return folder + "/" + PlayerPrefs::kFileName; }

// JSON has no literal for NaN or the infinities, and the library would write them as null, so they
// are stored as text.
Json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Widening a float to double is exact, so FloatFromJson gets the same float back when it
  // narrows.
  return static_cast<double>(value);
}

float FloatFromJson(const std::string& key, const Json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (value == "Infinity") return std::numeric_limits<float>::infinity();
  if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
  throw FormatException(fmt::format("\"{}\" is not a float", key));
}

int IntFromJson(const std::string& key, const Json& value) {
  if (!value.is_number_integer()) throw FormatException(fmt::format("\"{}\" is not an integer", key));
  // The library keeps a non-negative parsed integer as unsigned and a negative one as signed, so
  // each kind is compared in its own type. 2147483647 passes, 2147483648 is refused, and
  // -2147483648 passes through the signed branch.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : std::in_range<int>(value.get<std::int64_t>());
  if (!fits) throw FormatException(fmt::format("\"{}\" is out of the integer range", key));
  return value.get<int>();
}

std::map<std::string, Entry> Decode(const std::string& text) {
  // With exceptions turned off, bad text gives a discarded value, so it is reported as a
  // FormatException like the other format errors here.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) throw FormatException("not valid JSON");
  if (!root.is_object()) throw FormatException("not a JSON object");
  std::map<std::string, Entry> values;
  auto group = [&](const char* name, auto&& decode) {
    auto found = root.find(name);
    if (found == root.end()) return;
    if (!found->is_object()) throw FormatException(fmt::format("\"{}\" is not an object", name));
    for (const auto& [key, value] : found->items()) {
      // emplace leaves an existing key alone and reports false, so "a" under "ints" and again
      // under "strings" fails at the strings group.
      if (!values.emplace(key, decode(key, value)).second) {
        throw FormatException(fmt::format("\"{}\" appears in more than one group", key));
      }
    }
  };
  group(kInts, [](const std::string& key, const Json& value) { return Entry(IntFromJson(key, value)); });
  group(kFloats, [](const std::string& key, const Json& value) { return Entry(FloatFromJson(key, value)); });
  group(kStrings, [](const std::string& key, const Json& value) {
    if (!value.is_string()) throw FormatException(fmt::format("\"{}\" is not a string", key));
    return Entry(value.get<std::string>());
  });
  return values;
}

std::string Encode(const std::map<std::string, Entry>& values) {
  Json root = {{kInts, Json::object()}, {kFloats, Json::object()}, {kStrings, Json::object()}};
  for (const auto& [key, entry] : values) {
    if (const int* i = std::get_if<int>(&entry)) root[kInts][key] = *i;
    else if (const float* f = std::get_if<float>(&entry)) root[kFloats][key] = FloatToJson(*f);
    else root[kStrings][key] = std::get<std::string>(entry);
  }
  // Invalid UTF-8 in a key or text becomes U+FFFD rather than failing the whole save.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A file that cannot be read or decoded is kept as "<name>.bad" for a person to look at, and
// the preferences start empty; the next Save writes a fresh file.
void MoveAside(const std::string& path, const std::string& reason) {
  const std::string bad = path + ".bad";
  std::error_code error;
  // The error_code form does not throw; if the move fails, the file stays in place until a later
  // Save replaces it.
  std::filesystem::rename(path, bad, error);
  if (error) {
    Console::Warning(fmt::format("PlayerPrefs: the file {} is damaged ({}) and could not be moved to {} ({}); starting empty",
                                 path, reason, bad, error.message()));
  } else {
    Console::Warning(fmt::format("PlayerPrefs: the file {} is damaged ({}); starting empty, the damaged file is kept as {}",
                                 path, reason, bad));
  }
}

void Load(State& s) {
  const std::string path = FilePath(s.folder);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  try {
    // Decode returns its map only when complete, so an error halfway through never leaves part of
    // a file in use.
    s.values = Decode(ReadWholeFile(path));
  } catch (const Exception& e) {
    s.values.clear();
    MoveAside(path, e.Message());
  }
}

// The state for the current writable folder, loaded on first use after the folder is set.
State& Use() {
  State& s = state();
  std::string folder = Application::WritableDataFolder();
  // A new folder starts from a fresh State, so values held under the previous folder are not
  // carried over.
  if (!s.loaded || folder != s.folder) {
    s = State{};
    s.loaded = true;
    s.folder = std::move(folder);
    // With no folder set, the state still counts as loaded, so values set now survive later calls
    // in memory.
    if (!s.folder.empty()) Load(s);
  }
  return s;
}

// Gives null both for a missing key and for a value of another type, which is how the getters fall
// back to the default. The pointer leads into the map, so it is good only until the entry changes;
// the getters copy at once.
template <class T>
const T* Find(const std::string& key) {
  State& s = Use();
  auto found = s.values.find(key);
  return found == s.values.end() ? nullptr : std::get_if<T>(&found->second);
}

void Store(const std::string& key, Entry value) {
  State& s = Use();
  s.values.insert_or_assign(key, std::move(value));
  s.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Store(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Use().values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  State& s = Use();
  // Deleting a missing key leaves the mark alone, so it causes no write.
  if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  State& s = Use();
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}

void PlayerPrefs::Save() {
  State& s = Use();
  if (!s.dirty || s.folder.empty()) return;
  std::error_code ignored;  // a missing folder shows up as the write's own failure
  std::filesystem::create_directories(s.folder, ignored);
  // A failed write throws here, before the mark is cleared, so the next Save tries again.
  ReplaceFileAtomically(FilePath(s.folder), Encode(s.values));
  s.dirty = false;
}

void PlayerPrefs::Reset() { state() = State{}; }

}  // namespace kova::platform
