// FunctionUtil: guarded calls. DoFunc runs a start-up step so that its failure is logged instead
// of ending the start-up, and sends the step's start, end or error code to the loss reporter
// (BootServices::SendLose, kind "loseCode"); an empty code sends nothing. SecurityRunFunc calls a
// callback and logs its failure. Main thread; a failure of the loss reporter itself is not caught.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/callable.h"
#include "platform/core/value.h"

namespace kova {

class FunctionUtil {
 public:
  // True when `func` returned. A failure sends `errorLoseStr` and logs the Error line
  // "<message>_<owner text>:<method>\n<stack>" (with the stack text); the result is then false.
  // An absent `func` sends only `startLoseStr` and answers false. Build `func` with MakeCallback
  // or Callable::Method so the line can name it.
  static bool DoFunc(const platform::Callable& func, const std::string& startLoseStr, const std::string& endLoseStr,
                     const std::string& errorLoseStr);
  // The same with one to four arguments, passed in order.
  template <class T1>
  static bool DoFunc(const platform::Callable& func, T1 arg1, const std::string& startLoseStr,
                     const std::string& endLoseStr, const std::string& errorLoseStr) {
    return DoFuncPrivate(func, {platform::ToValue(std::move(arg1))}, startLoseStr, endLoseStr, errorLoseStr);
  }
  template <class T1, class T2>
  static bool DoFunc(const platform::Callable& func, T1 arg1, T2 arg2, const std::string& startLoseStr,
                     const std::string& endLoseStr, const std::string& errorLoseStr) {
    return DoFuncPrivate(func, {platform::ToValue(std::move(arg1)), platform::ToValue(std::move(arg2))}, startLoseStr,
                         endLoseStr, errorLoseStr);
  }
  template <class T1, class T2, class T3>
  static bool DoFunc(const platform::Callable& func, T1 arg1, T2 arg2, T3 arg3, const std::string& startLoseStr,
                     const std::string& endLoseStr, const std::string& errorLoseStr) {
    return DoFuncPrivate(func,
                         {platform::ToValue(std::move(arg1)), platform::ToValue(std::move(arg2)),
                          platform::ToValue(std::move(arg3))},
                         startLoseStr, endLoseStr, errorLoseStr);
  }
  template <class T1, class T2, class T3, class T4>
  static bool DoFunc(const platform::Callable& func, T1 arg1, T2 arg2, T3 arg3, T4 arg4,
                     const std::string& startLoseStr, const std::string& endLoseStr, const std::string& errorLoseStr) {
    return DoFuncPrivate(func,
                         {platform::ToValue(std::move(arg1)), platform::ToValue(std::move(arg2)),
                          platform::ToValue(std::move(arg3)), platform::ToValue(std::move(arg4))},
                         startLoseStr, endLoseStr, errorLoseStr);
  }

  // Calls `func` (nothing when it is empty) and logs a failure as the Error line
  // "LoadCallBack Exception:<message>\n<stack>" with the stack text.
  static void SecurityRunFunc(const std::function<void()>& func);
  template <class T>
  static void SecurityRunFunc(const std::function<void(std::type_identity_t<T>)>& func, T param) {
    if (!func) return;
    try {
      func(std::move(param));
    } catch (...) {
      LogCallbackFailure(std::current_exception());
    }
  }

 private:
  static bool DoFuncPrivate(const platform::Callable& func, const platform::Value::List& args,
                            const std::string& startLoseStr, const std::string& endLoseStr,
                            const std::string& errorLoseStr);
  static void LogCallbackFailure(const std::exception_ptr& failure);
};

}  // namespace kova
