/*
 * Keeps listeners in a map from message name to an ordered list and calls those whose parameters
 * accept a message's arguments. Adding and removing edit one list; Dispatch walks it, tests each
 * listener with CheckParamSame, builds the arguments with GetDefaultArg and invokes. The test has
 * to run first, since the builder reads defaults without checking that they exist. The map is
 * shared by all calls, and a listener may add or remove entries while a walk is under way.
 */
#include "foundation/dispatcher.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/type_convert_util.h"

namespace kova {
namespace {

using platform::TypeDesc;
using platform::Value;
using platform::ValueKind;

constexpr std::size_t kMaxParameters = 4;

// std::map keeps each list in place while others are made, so a walk's reference stays good.
std::map<std::string, std::vector<platform::Callable>, std::less<>>& Observers() {
  // Created at the first call, so a listener can also be registered while other static objects are
  // still being constructed.
  static std::map<std::string, std::vector<platform::Callable>, std::less<>> observers;
  return observers;
}

bool Fits(const Value& argument, const TypeDesc& parameter) {
  if (parameter.any) return true;
  const ValueKind kind = argument.Kind();
  if (kind == ValueKind::Object && parameter.kind == ValueKind::Object) {
    return parameter.cls == nullptr || argument.AsObjectBox()->Class().IsA(*parameter.cls);
  }
  return kind == parameter.kind || TypeConvertUtil::CanConvert(kind, parameter.kind);
}

// A number or character as a value of the primitive kind it widens to.
Value Widened(const Value& argument, const TypeDesc& parameter) {
  if (parameter.any || argument.Kind() == parameter.kind || !TypeConvertUtil::CanConvert(argument.Kind(), parameter.kind)) {
    return argument;
  }
  // Both forms are worked out because neither serves every kind: a double holds each whole number
  // exactly only up to 2^53, so a large 64-bit integer must go through whole, while a fraction
  // survives only in real. A character counts by its code unit: u'A' for an Int32 parameter
  // becomes 65.
  const bool isChar = argument.Is<char16_t>();
  const double real = isChar ? static_cast<double>(argument.Get<char16_t>()) : argument.ToDouble();
  const auto whole = isChar ? static_cast<std::int64_t>(argument.Get<char16_t>()) : argument.ToInt64();
  switch (parameter.kind) {
    case ValueKind::Char: return Value(static_cast<char16_t>(whole));
    case ValueKind::Int16: return Value(static_cast<std::int16_t>(whole));
    case ValueKind::UInt16: return Value(static_cast<std::uint16_t>(whole));
    case ValueKind::Int32: return Value(static_cast<std::int32_t>(whole));
    case ValueKind::UInt32: return Value(static_cast<std::uint32_t>(whole));
    case ValueKind::Int64: return Value(whole);
    case ValueKind::UInt64:
      return argument.Is<std::uint64_t>() ? argument : Value(static_cast<std::uint64_t>(whole));
    case ValueKind::Float: return Value(static_cast<float>(real));
    case ValueKind::Double: return Value(real);
    default: return argument;
  }
}

}  // namespace

void Dispatcher::AddMessageListener(const std::string& type, const platform::Callable& call) {
  // Checked before the map is touched, so a refused listener leaves no empty list behind.
  if (call.Parameters().size() > kMaxParameters) {
    throw platform::ArgumentOutOfRangeException(
        fmt::format("A listener takes at most {} parameters, not {}", kMaxParameters, call.Parameters().size()), "call");
  }
  auto& list = Observers()[type];
  if (std::find(list.begin(), list.end(), call) == list.end()) list.push_back(call);
}

void Dispatcher::RemoveMessageListener(const std::string& type, const platform::Callable& call) {
  auto found = Observers().find(type);
  if (found == Observers().end()) return;
  auto& list = found->second;
  // An emptied list stays in the map, because a Dispatch further up the stack may still hold a
  // reference to it.
  if (auto it = std::find(list.begin(), list.end(), call); it != list.end()) list.erase(it);
}

void Dispatcher::Dispatch(std::string_view type, std::span<const Value> arg) {
  auto found = Observers().find(type);
  if (found == Observers().end()) return;
  const std::vector<platform::Callable>& list = found->second;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A copy: the listener may change the list, and so the vector's storage, while it runs.
    const platform::Callable listener = list[i];
    try {
      if (CheckParamSame(arg, listener)) listener.Invoke(GetDefaultArg(arg, listener));
    } catch (...) {
      // Listener failures are dropped without a log line.
    }
  }
}

bool Dispatcher::CheckParamSame(std::span<const Value> arg, const platform::Callable& handler) {
  const auto& parameters = handler.Parameters();
  if (arg.size() > parameters.size()) return false;
  if (arg.size() < parameters.size()) {
    for (std::size_t i = arg.size(); i < parameters.size(); ++i) {
      const auto& defaultValue = parameters[i].defaultValue;
      if (!defaultValue || defaultValue->ToText().empty()) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < arg.size(); ++i) {
    // Arguments behind the nil go untested too: (nil, 5) passes for any two parameters.
    if (arg[i].IsNil()) return true;
    if (!Fits(arg[i], parameters[i].type)) return false;
  }
  return true;
}

Value::List Dispatcher::GetDefaultArg(std::span<const Value> arg, const platform::Callable& handler) {
  const auto& parameters = handler.Parameters();
  Value::List full;
  full.reserve(std::max(arg.size(), parameters.size()));
  for (std::size_t i = 0; i < arg.size(); ++i) {
    // In a call that relies on defaults these arguments were not tested; one that cannot be
    // widened is handed on unchanged.
    full.push_back(i < parameters.size() ? Widened(arg[i], parameters[i].type) : arg[i]);
  }
  // With one argument and three parameters, positions 1 and 2 are filled from the defaults that
  // CheckParamSame found present.
  for (std::size_t i = arg.size(); i < parameters.size(); ++i) full.push_back(*parameters[i].defaultValue);
  return full;
}

}  // namespace kova
