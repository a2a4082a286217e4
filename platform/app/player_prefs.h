// Player preferences: named integers, floats and texts kept across runs in the writable data
// folder ("playerprefs.json"). Main thread. Loaded on first use after the writable folder is
// set; changes stay in memory until Save(). Without a writable folder they live in memory only.
// A damaged file is moved aside to "playerprefs.json.bad" with a warning on the engine console,
// and the preferences start empty.
#pragma once

#include <string>

namespace kova::platform {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "playerprefs.json";

  // Each key holds one value of one type; a Get of another type, or of a missing key, gives
  // `defaultValue`. A Set replaces the key's value and type.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = {});
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes every value when something changed since the last save or load: the file is written
  // whole beside the old one, flushed, then renamed over it, so a crash or a failed write leaves
  // the old file intact. A failed write raises IOException; the values stay in memory and the
  // next Save tries again. A missing writable folder is created; nothing is written while no
  // writable folder is set.
  static void Save();

  // Forgets the values in memory without saving; the next use loads the file again (a
  // "restart" in tests).
  static void Reset();
};

}  // namespace kova::platform
