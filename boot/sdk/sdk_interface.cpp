/*
 * Sends named actions and queries to the running platform's SDK and turns failures into empty
 * values. Instance() picks one variant and then sets up the SDKCallback receiver, so that step
 * comes before the caller can send anything. On Android the four calls go through CallBridge,
 * which asks Bridge() for the cached Java object and catches what the call raises.
 */
#include "boot/sdk/sdk_interface.h"

#include "boot/sdk/sdk_callback.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"

namespace kova {

const std::shared_ptr<SDKInterface>& SDKInterface::Instance() {
  if (_instance) return _instance;
  if (SystemConfig::IsAndroid()) {
    _instance = std::make_shared<SDKInterfaceAndroid>();
  } else if (SystemConfig::IsIOS()) {
    _instance = std::make_shared<SDKInterfaceIOS>();
  } else {
    _instance = std::make_shared<SDKInterfaceDefault>();
  }
  SDKCallback::InitCallback();
  return _instance;
}

// Instance() hands out a reference to _instance itself, so a kept reference turns null here, while
// a copied shared_ptr keeps the old object alive.
void SDKInterface::DestroyInstance() { _instance.reset(); }

const platform::AndroidJavaObject* SDKInterfaceAndroid::Bridge() {
  // A failed attempt leaves the member null, so the next call tries the class again.
  if (_javaBridgeClass.IsNull()) {
    try {
      platform::AndroidJavaClass javaClass(JavaBridgeClass);
      _javaBridgeClass = javaClass.CallStatic<platform::AndroidJavaObject>("getInstance");
      javaClass.Dispose();
    } catch (const std::exception& e) {
      GLog::Warning(std::string("SDK bridge unreachable: ") + e.what());
      return nullptr;
    }
  }
  return &_javaBridgeClass;
}

// T() is 0, false or an empty string, so a caller cannot tell a failed query from a real answer of
// that value; only the log differs.
template <class T>
T SDKInterfaceAndroid::CallBridge(const char* method, const std::string& callType,
                                  const std::optional<std::string>& jsonStr) {
  const platform::AndroidJavaObject* bridge = Bridge();
  if (bridge == nullptr) return T();
  // An absent JSON text is a Java null: the monostate argument.
  platform::JavaArgs args{callType, jsonStr ? platform::JavaValue(*jsonStr) : platform::JavaValue()};
  try {
    if constexpr (std::is_void_v<T>) {
      bridge->Call(method, std::move(args));
    } else {
      return bridge->Call<T>(method, std::move(args));
    }
  } catch (const std::exception& e) {
    GLog::Error(e.what(), true);
    return T();
  }
}

void SDKInterfaceAndroid::DoAction(const std::string& callType, const std::optional<std::string>& jsonStr) {
  CallBridge<void>("DoAction", callType, jsonStr);
}

std::int32_t SDKInterfaceAndroid::GetInt(const std::string& callType, const std::optional<std::string>& jsonStr) {
  return CallBridge<std::int32_t>("GetInt", callType, jsonStr);
}

bool SDKInterfaceAndroid::GetBool(const std::string& callType, const std::optional<std::string>& jsonStr) {
  return CallBridge<bool>("GetBool", callType, jsonStr);
}

std::string SDKInterfaceAndroid::GetString(const std::string& callType, const std::optional<std::string>& jsonStr) {
  return CallBridge<std::string>("GetString", callType, jsonStr);
}

}  // namespace kova
