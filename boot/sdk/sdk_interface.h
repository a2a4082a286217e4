// SDKInterface: the text-based bridge to the platform SDK: an action or query named by a call
// type with its parameters as one JSON text; later results come back through SDKCallback. The
// instance is of the running platform's variant; without a Java side every call answers its
// empty value (nothing, 0, false, "") instead of raising. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/android/java_object.h"

namespace kova {

class SDKInterface {
 public:
  virtual ~SDKInterface() = default;

  // Made at first use (Android: SDKInterfaceAndroid; iOS: SDKInterfaceIOS; editor:
  // SDKInterfaceDefault), after which SDKCallback::InitCallback runs.
  static const std::shared_ptr<SDKInterface>& Instance();
  // Forgets the instance; the next Instance() makes a new one.
  static void DestroyInstance();

  // An absent jsonStr reaches the Java side as a null text.
  virtual void DoAction(const std::string& callType, const std::optional<std::string>& jsonStr) = 0;
  virtual std::int32_t GetInt(const std::string& callType, const std::optional<std::string>& jsonStr) = 0;
  virtual bool GetBool(const std::string& callType, const std::optional<std::string>& jsonStr) = 0;
  virtual std::string GetString(const std::string& callType, const std::optional<std::string>& jsonStr) = 0;

 private:
  inline static std::shared_ptr<SDKInterface> _instance;
};

// Over the Java class "com.kovaline.comsdk.bridge.SDKInterfaceAndroid": its object is made at
// the first call. A Java-side failure is an Error line and the empty value; when the class
// cannot be reached (no Java side) the call logs a warning and answers the empty value too.
class SDKInterfaceAndroid : public SDKInterface {
 public:
  static constexpr const char* JavaBridgeClass = "com.kovaline.comsdk.bridge.SDKInterfaceAndroid";

  void DoAction(const std::string& callType, const std::optional<std::string>& jsonStr) override;
  std::int32_t GetInt(const std::string& callType, const std::optional<std::string>& jsonStr) override;
  bool GetBool(const std::string& callType, const std::optional<std::string>& jsonStr) override;
  std::string GetString(const std::string& callType, const std::optional<std::string>& jsonStr) override;

 private:
  // The Java object, made when absent; null (with a warning) when the class cannot be reached.
  const platform::AndroidJavaObject* Bridge();
  template <class T>
  T CallBridge(const char* method, const std::string& callType, const std::optional<std::string>& jsonStr);

  platform::AndroidJavaObject _javaBridgeClass;
};

// The empty answers: nothing, 0, false, "".
class SDKInterfaceDefault : public SDKInterface {
 public:
  void DoAction(const std::string&, const std::optional<std::string>&) override {}
  std::int32_t GetInt(const std::string&, const std::optional<std::string>&) override { return 0; }
  bool GetBool(const std::string&, const std::optional<std::string>&) override { return false; }
  std::string GetString(const std::string&, const std::optional<std::string>&) override { return {}; }
};

class SDKInterfaceIOS : public SDKInterfaceDefault {};

}  // namespace kova
