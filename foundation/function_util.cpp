/*
 * Runs callables and callbacks behind a catch-all, so that what they throw ends as an Error line
 * with its stack. The argument forms of DoFunc meet in DoFuncPrivate, which brackets the call with
 * loss codes and turns the outcome into a bool.
 */
#include "foundation/function_util.h"

#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/glog.h"

namespace kova {
namespace {

constexpr const char* kLoseCode = "loseCode";

void Report(const std::string& code) {
  if (!code.empty()) BootServices::SendLose(code, std::nullopt, kLoseCode);
}

}  // namespace

bool FunctionUtil::DoFunc(const platform::Callable& func, const std::string& startLoseStr,
                          const std::string& endLoseStr, const std::string& errorLoseStr) {
  return DoFuncPrivate(func, {}, startLoseStr, endLoseStr, errorLoseStr);
}

bool FunctionUtil::DoFuncPrivate(const platform::Callable& func, const platform::Value::List& args,
                                 const std::string& startLoseStr, const std::string& endLoseStr,
                                 const std::string& errorLoseStr) {
  Report(startLoseStr);
  if (!func) return false;
  // Keeps the exception alive after the catch block has ended, so it can still be described below.
  std::exception_ptr failure;
  try {
    func.Invoke(std::span<const platform::Value>(args));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Reported and logged outside the catch: a failing reporter reaches the caller.
    Report(errorLoseStr);
    const FailureText text = DescribeFailure(failure);
    GLog::Error(text.message + "_" + OwnerAndMethod(func) + "\n" + text.stack, true);
    return false;
  }
  // Sent outside the try: a reporter that throws here reaches the caller and does not count as a
  // failure of `func`.
  Report(endLoseStr);
  return true;
}

void FunctionUtil::SecurityRunFunc(const std::function<void()>& func) {
  if (!func) return;
  try {
    func();
  } catch (...) {
    LogCallbackFailure(std::current_exception());
  }
}

void FunctionUtil::LogCallbackFailure(const std::exception_ptr& failure) {
  const FailureText text = DescribeFailure(failure);
  GLog::Error("LoadCallBack Exception:" + text.message + "\n" + text.stack, true);
}

}  // namespace kova
