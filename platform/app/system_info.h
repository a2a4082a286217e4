// Device data: model, name, kind, unique id, operating system, memory, processor and graphics
// device. Fixed defaults (the same on every machine, so runs and tests are deterministic)
// until the host loads its `--device` file or a test sets them. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova::platform {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
// "Unknown", "Handheld", "Console", "Desktop".
const char* DeviceTypeName(DeviceType type);
std::optional<DeviceType> ParseDeviceType(std::string_view name);

// Field names are also the keys of the device file's "systemInfo" object.
struct DeviceInfo {
  std::string deviceModel = "Kova Simulated Phone";
  std::string deviceName = "kova-device";
  DeviceType deviceType = DeviceType::Handheld;
  std::string deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
  std::string operatingSystem = "Android OS 12 / API-31";
  int systemMemorySize = 4096;  // megabytes
  std::string processorType = "ARMv8 Simulated";
  int processorCount = 8;
  int processorFrequency = 2000;  // MHz
  std::string graphicsDeviceName = "Kova Headless Renderer";
  std::string graphicsDeviceVendor = "Kovaline";
  std::string graphicsDeviceVersion = "Headless 1.0";
  std::string graphicsDeviceType = "Null";  // the graphics programming interface
  int graphicsDeviceID = 0;
  int graphicsDeviceVendorID = 0;
  int graphicsMemorySize = 1024;  // megabytes
  int graphicsShaderLevel = 50;
};

class SystemInfo {
 public:
  static const DeviceInfo& Get();
  static void Set(DeviceInfo info);

  // The device file is a JSON object; this reads its "systemInfo" object, each key a field
  // above (texts as strings, numbers as integers, "deviceType" as its name). Fields it does not
  // name keep their defaults; other top-level keys belong to other readers (the simulated Java
  // side) and are ignored. An unknown field or a value of the wrong type raises
  // FormatException, an unreadable file IOException; either way nothing changes.
  static void LoadFile(const std::string& path);
  static DeviceInfo Parse(std::string_view json);

  static void Reset();
};

}  // namespace kova::platform
