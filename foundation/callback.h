// Callbacks kept by the foundation library (the loop's callbacks, guarded calls, listeners)
// are platform Callables; this unit makes them from C++ code with the names their error lines
// show, and builds those lines' texts of a callback and of a failure.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/callable.h"

namespace kova {

// A callable over `fn` (any parameter list) whose error lines name `ownerType`.`method`.
template <class F>
platform::Callable MakeCallback(std::string ownerType, std::string method, F fn);

// "Owner.Type.Method" for the loop's error lines; a missing part reads "???".
std::string CallbackName(const platform::Callable& callable);
// "owner text:Method" for the guarded calls' error lines (the owner's text empty without one).
std::string OwnerAndMethod(const platform::Callable& callable);

// What error lines show of a failure. `fullText` is kind, message, inner failures and stack.
struct FailureText {
  std::string message;
  std::string stack;
  std::string fullText;
};
FailureText DescribeFailure(const std::exception_ptr& failure);
// The stack text of the innermost inner exception (the exception's own when it has none);
// empty for exceptions that carry no stack.
std::string InnermostStackText(const std::exception& e);

// ---- implementation of the template ----

namespace detail {
template <class Signature>
struct CallbackMaker;

template <class R, class... A>
struct CallbackMaker<std::function<R(A...)>> {
  template <class F>
  static platform::Callable Make(std::string ownerType, std::string method, F fn) {
    std::vector<platform::ParamInfo> params{platform::ParamInfo{platform::TypeDesc::Of<A>(), {}, std::nullopt}...};
    platform::Callable::Invoker invoke = [fn = std::move(fn)](std::span<const platform::Value> args) mutable -> platform::Value {
      if constexpr (sizeof...(A) == 0) {
        if constexpr (std::is_void_v<R>) {
          fn();
          return {};
        } else {
          return platform::ToValue(fn());
        }
      } else {
        auto converted = platform::detail::ConvertArgs<A...>(args, std::index_sequence_for<A...>{});
        return platform::detail::ApplyToValue<R>([&fn](auto&&... a) -> R { return fn(a...); }, converted);
      }
    };
    return platform::Callable(std::move(invoke), std::move(params), std::move(method), nullptr, std::move(ownerType));
  }
};
}  // namespace detail

template <class F>
platform::Callable MakeCallback(std::string ownerType, std::string method, F fn) {
  using Signature = decltype(std::function(fn));
  return detail::CallbackMaker<Signature>::Make(std::move(ownerType), std::move(method), std::move(fn));
}

}  // namespace kova
