// The timer records AbsTimerData and TimerData<A...> (no argument up to three): a timer id,
// an interval, the next tick and an action with its stored arguments. Nothing in the client
// schedules them; they are kept for the scripts and callers that build their own timers.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <tuple>

#include "platform/core/exception.h"

namespace kova {

class AbsTimerData {
 public:
  virtual ~AbsTimerData() = default;

  // The action as stored (an empty std::any when none).
  virtual std::any Action() const = 0;
  // Stores `action` when it holds this form's own action type, and no action otherwise.
  virtual void SetAction(std::any action) = 0;
  // Calls the action with the stored arguments; InvalidOperationException without one.
  virtual void DoAction() = 0;

  std::uint32_t NTimerId = 0;
  std::int32_t NInterval = 0;
  std::uint64_t UnNextTick = 0;
};

template <class... A>
  requires(sizeof...(A) <= 3)
class TimerData final : public AbsTimerData {
 public:
  using ActionType = std::function<void(A...)>;

  std::any Action() const override { return _mAction ? std::any(_mAction) : std::any(); }
  void SetAction(std::any action) override {
    const ActionType* own = std::any_cast<ActionType>(&action);
    _mAction = own ? *own : ActionType();
  }
  void DoAction() override {
    if (!_mAction) throw platform::InvalidOperationException("The timer has no action");
    std::apply(_mAction, _mArgs);
  }

  const auto& Arg1() const requires(sizeof...(A) >= 1) { return std::get<0>(_mArgs); }
  template <class V>
    requires(sizeof...(A) >= 1)
  void SetArg1(V&& v) {
    std::get<0>(_mArgs) = std::forward<V>(v);
  }
  const auto& Arg2() const requires(sizeof...(A) >= 2) { return std::get<1>(_mArgs); }
  template <class V>
    requires(sizeof...(A) >= 2)
  void SetArg2(V&& v) {
    std::get<1>(_mArgs) = std::forward<V>(v);
  }
  const auto& Arg3() const requires(sizeof...(A) >= 3) { return std::get<2>(_mArgs); }
  template <class V>
    requires(sizeof...(A) >= 3)
  void SetArg3(V&& v) {
    std::get<2>(_mArgs) = std::forward<V>(v);
  }

 private:
  ActionType _mAction;
  std::tuple<A...> _mArgs;  // _mArg1.._mArg3
};

}  // namespace kova
