/*
 * Answers device queries by sending a Java method name through the shared bridge, whose typed call
 * turns a failed Java call into 0 or an empty value. Making the bridge can still raise, and the
 * try blocks around bridge calls here cover that case. IniPlatInfo stores the start-up answers in
 * SystemConfig, and the bytes from GetImage become a texture in GetJavaTexture2D.
 */
#include "boot/device/plat_form_info.h"

#include <fmt/format.h>

#include "boot/device/java_ios_bridge.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "foundation/url_util.h"
#include "platform/bundles/image_texture.h"

namespace kova {
namespace {

JavaIosBridge& Bridge() { return *Single<JavaIosBridge>::Instance(); }

}  // namespace

void PlatFormInfo::IniPlatInfo() {
  if (SystemConfig::IsAndroid()) {
    SystemConfig::SetdeviceId(Bridge().CallJava<std::string>("GetSystemInfo", {std::int32_t{1}}));
    SystemConfig::SetmMachine(Bridge().CallJava<std::string>("GetSystemInfo", {std::int32_t{2}}));
    SystemConfig::SetssVersion(Bridge().CallJava<std::string>("GetSystemInfo", {std::int32_t{3}}));
  }
  InitInfo();
}

void PlatFormInfo::InitInfo() {
  try {
    // The address comes first: if finding it raises, Setidfa is skipped too and idfa keeps its
    // earlier value.
    SystemConfig::SetipAddress(UrlUtil::GetLocalIp());
    SystemConfig::Setidfa(GetIdfa());
  } catch (const std::exception& e) {
    GLog::Info(std::string("platForm init error:") + e.what());
  }
}

std::string PlatFormInfo::GetIdfa() { return {}; }

// A result of 0 can also mean that the Java call failed, here and in the other size queries.
std::int64_t PlatFormInfo::GetAvailableInternalMemorySize() {
  return Bridge().CallJava<std::int64_t>("getAvailableInternalMemorySize");
}

std::int64_t PlatFormInfo::GetTotalInternalMemorySize() {
  return Bridge().CallJava<std::int64_t>("getTotalInternalMemorySize");
}

std::int64_t PlatFormInfo::GetAvailableExternalMemorySize() {
  return Bridge().CallJava<std::int64_t>("getAvailableExternalMemorySize");
}

std::int64_t PlatFormInfo::GetTotalMemorySize() { return Bridge().CallJava<std::int64_t>("getTotalMemorySize"); }

std::int64_t PlatFormInfo::GetAvailableMemory() {
  if (SystemConfig::IsEditor()) return 0;
  return Bridge().CallJava<std::int64_t>("getAvailableMemory");
}

std::optional<platform::JavaBytes> PlatFormInfo::GetImage(const std::string& name) {
  try {
    return Bridge().CallJava<platform::JavaBytes>("getImage", {name});
  } catch (const std::exception&) {
    GLog::Info("----------> has no getImage java func");
    return std::nullopt;
  }
}

platform::Texture2D* PlatFormInfo::GetJavaTexture2D(const std::string& picName, std::int32_t width,
                                                    std::int32_t height) {
  std::optional<platform::JavaBytes> bytes = GetImage("kv_image/" + picName + ".png");
  // No value means that the bridge could not be reached; an empty array means that the Java call
  // failed or had no data.
  if (!bytes || bytes->empty()) return nullptr;
  try {
    return platform::LoadImageTexture(*bytes, picName);
  } catch (const std::exception&) {
    GLog::Error("--------->load " + picName + " fail , check plugin kv_img res", true);
    // The width and height arguments count only for this blank texture; an image that decodes does
    // not use them.
    return platform::Object::Create<platform::Texture2D>(width, height, true, picName);
  }
}

float PlatFormInfo::GetBatteryLevel() {
  if (SystemConfig::IsEditor()) return 1;
  try {
    // A Java answer of 85 becomes 0.85. A failed call arrives as 0 from the bridge, so it ends in
    // the same result as the catch below.
    return static_cast<float>(Bridge().CallJava<std::int32_t>("getBatterLevel")) / 100.0f;
  } catch (const std::exception&) {
    return 0;
  }
}

void PlatFormInfo::CopyStrToCliy(const std::string& str) { Bridge().CallJava("copyStr", {str}); }

std::string PlatFormInfo::GetOperatorName() { return Bridge().CallJava<std::string>("getOperatorName"); }

std::string PlatFormInfo::GetNetworkType() { return Bridge().CallJava<std::string>("getNetworkType"); }

void PlatFormInfo::OpenUrl(const std::string&) {}

void PlatFormInfo::OutOpenAppWithId() {}

}  // namespace kova
