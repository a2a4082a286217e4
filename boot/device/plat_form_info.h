// PlatFormInfo: static device queries through the Java utility object (memory and storage,
// battery, operator, network type, shipped images, clipboard) and the device data collected at
// start-up into SystemConfig. Off Android, the queries not answered for the editor raise when
// the Java side cannot be reached (GetBatteryLevel and GetImage answer 0 and none). Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/android/java_object.h"
#include "platform/render/texture.h"

namespace kova {

class PlatFormInfo {
 public:
  // On Android "GetSystemInfo" 1, 2, 3 into deviceId, mMachine, ssVersion; then InitInfo.
  static void IniPlatInfo();
  // ipAddress from the local address, idfa ""; a failure logs an Info line, the rest as it was.
  static void InitInfo();
  static std::string GetIdfa();  // always ""

  static std::int64_t GetAvailableInternalMemorySize();
  static std::int64_t GetTotalInternalMemorySize();
  static std::int64_t GetAvailableExternalMemorySize();
  static std::int64_t GetTotalMemorySize();
  static std::int64_t GetAvailableMemory();  // 0 in the editor without a call

  // The Java "getImage"; none (with an Info line) when the bridge cannot be reached.
  static std::optional<platform::JavaBytes> GetImage(const std::string& name);
  // "kv_image/<picName>.png" decoded into a new texture; null without bytes. Bytes that do not
  // decode log an Error and still give the (blank) texture.
  static platform::Texture2D* GetJavaTexture2D(const std::string& picName, std::int32_t width, std::int32_t height);
  // 1 in the editor; else the Java percent / 100; 0 when the bridge cannot be reached.
  static float GetBatteryLevel();
  static void CopyStrToCliy(const std::string& str);
  static std::string GetOperatorName();
  static std::string GetNetworkType();
  static void OpenUrl(const std::string& url);  // does nothing
  static void OutOpenAppWithId();             // does nothing
};

}  // namespace kova
