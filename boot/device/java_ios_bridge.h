// JavaIosBridge: the process-wide handle on the Java utility object of
// "com.kovaline.comsdk.utils.KVGClientUtil", and the one place that calls it by method name.
// Making it (Single<JavaIosBridge>::Instance) raises when the Java side cannot be reached (no
// such class, off Android); after that every call's failure is an Error line and an empty value.
#pragma once

#include <string>
#include <string_view>

#include "foundation/single.h"
#include "platform/android.h"

namespace kova {

class JavaIosBridge : public Single<JavaIosBridge> {
 public:
  static constexpr const char* JavaBridgeClass = "com.kovaline.comsdk.utils.KVGClientUtil";

  // getInstance() of the class, then init() on the object; a failure reaches the caller.
  JavaIosBridge();

  // A call without result; a failure is logged at Error (with the stack) and swallowed.
  void CallJava(std::string_view funcName, platform::JavaArgs args = {});
  // T: std::int32_t, std::int64_t, bool, std::string or platform::JavaBytes. A failure is logged
  // the same way and gives T's empty value.
  template <class T>
  T CallJava(std::string_view funcName, platform::JavaArgs args = {}) {
    try {
      return _clientUtil.Call<T>(funcName, std::move(args));
    } catch (const std::exception& e) {
      LogFailure(e);
      return T{};
    }
  }

 private:
  static void LogFailure(const std::exception& e);

  platform::AndroidJavaObject _clientUtil;
};

}  // namespace kova
