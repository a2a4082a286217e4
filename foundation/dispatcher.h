// Dispatcher: the client's own message bus, message names to ordered lists of listeners. A
// listener is a Callable of zero to four parameters; Dispatch calls, in order, each listener
// whose parameters fit the arguments and drops, without a log line, every failure of a fit test
// or a call. Lists live for the whole process. Main thread only, no lock.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/callable.h"
#include "platform/core/value.h"

namespace kova {

class Dispatcher {
 public:
  // Appends `call` unless an equal listener (same callable, same owner) is in the list of `type`.
  // More than four parameters raise ArgumentOutOfRangeException.
  static void AddMessageListener(const std::string& type, const platform::Callable& call);
  // Removes the listener equal to `call`, of any parameter count (so a listener can be taken
  // out before its owner goes); nothing when there is none.
  static void RemoveMessageListener(const std::string& type, const platform::Callable& call);

  // Walks the list by position while the position is below its current length: a listener
  // added during the walk is reached in the same dispatch; one removed shifts the later ones
  // forward (the one right after a removed earlier entry is passed over). Fit test, with n
  // arguments and p parameters: n > p never fits; n < p fits when every parameter after the
  // n-th has a default whose text form is not empty (the n arguments are not tested), and the
  // defaults complete the call; n = p tests in order, a nil argument ending the test with a fit:
  // an Any parameter takes everything, else the argument's kind must equal the parameter's,
  // its object class derive from the parameter's (interfaces do not count), or its kind widen
  // to the parameter's (TypeConvertUtil::CanConvert; the listener gets the widened value).
  static void Dispatch(std::string_view type, std::span<const platform::Value> arg);
  template <class... A>
    requires(sizeof...(A) != 1 || !(std::is_convertible_v<A, std::span<const platform::Value>> && ...))
  static void Dispatch(std::string_view type, A&&... arg) {
    const platform::Value args[] = {platform::Value(), platform::ToValue(std::forward<A>(arg))...};
    Dispatch(type, std::span<const platform::Value>(args).subspan(1));
  }

 private:
  static bool CheckParamSame(std::span<const platform::Value> arg, const platform::Callable& handler);
  static platform::Value::List GetDefaultArg(std::span<const platform::Value> arg, const platform::Callable& handler);
};

}  // namespace kova
