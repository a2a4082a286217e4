// Routines: C++20 coroutines that resume over several frames. A function returning Routine is a
// routine; Behaviour::StartRoutine runs its first step inside the call and later steps in the
// frame order of Engine. Main thread only. Awaitables, inside a routine:
//   co_await NextFrame{};                  the next frame's routine step (step 6)
//   co_await WaitFrames{n};                the routine step n frames later
//   co_await WaitForSeconds{s};            the first routine step at engine time (scaled) >= now + s
//   co_await WaitForSecondsRealtime{s};    the same against real time (Time::realtimeSinceStartup)
//   co_await WaitForEndOfFrame{};          this frame's end-of-frame step (step 10), else the next one's
//   co_await WaitUntil{condition};         the first routine step of a later frame where condition() holds
//   co_await operation;                    std::shared_ptr<AsyncOperation>: once isDone (see async_operation.h)
//   co_await otherHandle;                  RoutineHandle: the first routine step after that routine ended
//   co_await SubRoutine(...);              a Routine: runs inside this one, on the same host, stopped with
//                                          it; its exception comes out of the co_await
// Something already done (a finished operation, a true condition, an ended routine) continues at once.
// An exception escaping a routine is written to the engine console and the routine ends.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kova::platform {

class AsyncOperation;
struct AsyncOperationAwaiter;

namespace detail {
struct RoutineState;
class RoutineScheduler;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine never started is discarded without running.
  ~Routine();

  struct SubRoutineAwaiter;
  SubRoutineAwaiter operator co_await() && noexcept;

 private:
  friend class detail::RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

struct Routine::promise_type {
  detail::RoutineState* state = nullptr;  // the started routine this frame belongs to
  Handle parent;                          // the frame awaiting this one, when run as a sub-routine
  std::exception_ptr error;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // An asynchronous operation is awaited through its shared pointer (async_operation.h).
  template <class T>
    requires std::is_base_of_v<AsyncOperation, T>
  AsyncOperationAwaiter await_transform(std::shared_ptr<T> operation);
  template <class A>
  A&& await_transform(A&& awaitable) noexcept {
    return std::forward<A>(awaitable);
  }
};

struct Routine::SubRoutineAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_; }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume();
};

inline Routine::SubRoutineAwaiter Routine::operator co_await() && noexcept { return SubRoutineAwaiter{std::move(*this)}; }

// A started routine. Tests false once the routine ended or was stopped; stopping an ended
// routine, or awaiting one, is harmless.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

  struct Awaiter {
    std::weak_ptr<detail::RoutineState> awaited;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  friend class Behaviour;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::weak_ptr<detail::RoutineState> state_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct WaitFrames {
  int count = 1;  // below 1 counts as 1
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  double seconds = 0;  // engine clock, scaled by Time::timeScale; NaN counts as 0
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds = 0;  // real time; NaN counts as 0
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;  // an exception from it ends the routine, like one from the routine
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

}  // namespace kova::platform
