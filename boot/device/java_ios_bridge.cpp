/*
 * Fetches the Java singleton once and then forwards calls to it by method name; a failure while
 * fetching reaches the caller, later ones are caught and logged.
 */
#include "boot/device/java_ios_bridge.h"

#include "foundation/glog.h"

namespace kova {

JavaIosBridge::JavaIosBridge() {
  platform::AndroidJavaClass javaClass(JavaBridgeClass);
  _clientUtil = javaClass.CallStatic<platform::AndroidJavaObject>("getInstance");
  // Runs in the constructor, so init() precedes any CallJava.
  _clientUtil.Call("init");
  javaClass.Dispose();
}

void JavaIosBridge::CallJava(std::string_view funcName, platform::JavaArgs args) {
  try {
    _clientUtil.Call(funcName, std::move(args));
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

void JavaIosBridge::LogFailure(const std::exception& e) { GLog::Error(e.what(), true); }

}  // namespace kova
