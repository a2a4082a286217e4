/*
 * Keeps one process-wide DeviceInfo and fills it from a JSON device file. LoadFile reads the text,
 * Parse builds a fresh DeviceInfo from it, passing each key of "systemInfo" to Apply, and Set puts
 * the result in place. Apply finds the field through tables of member pointers, so a new text or
 * integer field needs a row there as well as a struct member.
 */
#include "platform/app/system_info.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <utility>

#include "platform/core/exception.h"
#include "platform/files.h"

namespace kova::platform {
namespace {

DeviceInfo& state() {
  static DeviceInfo instance;
  return instance;
}

using Json = nlohmann::json;

std::string TextField(const std::string& key, const Json& value) {
  if (!value.is_string()) throw FormatException(fmt::format("device file: \"{}\" must be a string", key));
  return value.get<std::string>();
}

int IntField(const std::string& key, const Json& value) {
  if (!value.is_number_integer()) throw FormatException(fmt::format("device file: \"{}\" must be an integer", key));
  // Parsed integers are unsigned unless negative, so each kind is checked against the int range in
  // its own type: 3000000000 is refused by the first test, -3000000000 by the second.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : std::in_range<int>(value.get<std::int64_t>());
  if (!fits) throw FormatException(fmt::format("device file: \"{}\" is out of range", key));
  return value.get<int>();
}

// One line per field: the key, and where its value goes.
void Apply(DeviceInfo& info, const std::string& key, const Json& value) {
  struct TextEntry {
    const char* key;
    std::string DeviceInfo::*field;
  };
  struct IntEntry {
    const char* key;
    int DeviceInfo::*field;
  };
  static const TextEntry texts[] = {
      {"deviceModel", &DeviceInfo::deviceModel},
      {"deviceName", &DeviceInfo::deviceName},
      {"deviceUniqueIdentifier", &DeviceInfo::deviceUniqueIdentifier},
      {"operatingSystem", &DeviceInfo::operatingSystem},
      {"processorType", &DeviceInfo::processorType},
      {"graphicsDeviceName", &DeviceInfo::graphicsDeviceName},
      {"graphicsDeviceVendor", &DeviceInfo::graphicsDeviceVendor},
      {"graphicsDeviceVersion", &DeviceInfo::graphicsDeviceVersion},
      {"graphicsDeviceType", &DeviceInfo::graphicsDeviceType},
  };
  static const IntEntry ints[] = {
      {"systemMemorySize", &DeviceInfo::systemMemorySize},
      {"processorCount", &DeviceInfo::processorCount},
      {"processorFrequency", &DeviceInfo::processorFrequency},
      {"graphicsDeviceID", &DeviceInfo::graphicsDeviceID},
      {"graphicsDeviceVendorID", &DeviceInfo::graphicsDeviceVendorID},
      {"graphicsMemorySize", &DeviceInfo::graphicsMemorySize},
      {"graphicsShaderLevel", &DeviceInfo::graphicsShaderLevel},
  };
  for (const auto& entry : texts) {
    if (key == entry.key) {
      info.*entry.field = TextField(key, value);
      return;
    }
  }
  for (const auto& entry : ints) {
    if (key == entry.key) {
      info.*entry.field = IntField(key, value);
      return;
    }
  }
  // An enumeration fits neither table, so its name is decoded here.
  if (key == "deviceType") {
    auto type = ParseDeviceType(TextField(key, value));
    if (!type) throw FormatException(fmt::format("device file: unknown deviceType \"{}\"", value.get<std::string>()));
    info.deviceType = *type;
    return;
  }
  throw FormatException(fmt::format("device file: unknown systemInfo field \"{}\"", key));
}

}  // namespace

const char* DeviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Unknown: return "Unknown";
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

// Compares with the output of DeviceTypeName, so the spellings live in one place. Letter case
// counts: "handheld" gives nullopt. A new enumerator must be added to this list too, or its name
// will not parse.
std::optional<DeviceType> ParseDeviceType(std::string_view name) {
  for (DeviceType type : {DeviceType::Unknown, DeviceType::Handheld, DeviceType::Console, DeviceType::Desktop}) {
    if (name == DeviceTypeName(type)) return type;
  }
  return std::nullopt;
}

// The reference is to the shared object itself, so a later Set or Reset changes what the holder
// sees; copy it to keep a snapshot.
const DeviceInfo& SystemInfo::Get() { return state(); }
void SystemInfo::Set(DeviceInfo info) { state() = std::move(info); }

DeviceInfo SystemInfo::Parse(std::string_view json) {
  Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) throw FormatException("device file: not valid JSON");
  if (!root.is_object()) throw FormatException("device file: not a JSON object");
  // Starts from the defaults, not from the current data, so loading a second file keeps nothing
  // from the first.
  DeviceInfo info;
  auto section = root.find("systemInfo");
  if (section == root.end()) return info;
  if (!section->is_object()) throw FormatException("device file: \"systemInfo\" must be an object");
  for (const auto& [key, value] : section->items()) Apply(info, key, value);
  return info;
}

// Set runs only after reading and parsing have both succeeded, so an exception from either leaves
// the current data untouched.
void SystemInfo::LoadFile(const std::string& path) { Set(Parse(ReadSettingsFile(path))); }

void SystemInfo::Reset() { state() = DeviceInfo{}; }

}  // namespace kova::platform
