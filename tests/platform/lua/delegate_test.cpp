// Lua functions as C++ callbacks: std::function and Callable, their threads, their state's
// end, their errors and the delegate-factory hooks.
#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

// Where the scripts hand their callbacks over.
struct Hub {
  // These statics outlive each test, so a callback left here would carry over into the next one
  // and still refer to a state that has closed.
  static inline std::function<void(const std::string&)> notify;
  static inline std::function<int(int)> query;
  static inline Callable callable;
  static inline std::vector<std::thread::id> threads;
  static void Reset() {
    notify = nullptr;
    query = nullptr;
    callable = Callable();
    threads.clear();
  }
};

class DelegateFixture : public LuaFixture {
 protected:
  // The base comes first because it creates the state that L() reads. Reset then runs before any
  // script can store a callback.
  void SetUp() override {
    LuaFixture::SetUp();
    Hub::Reset();
    lua::Class<Hub>(L(), "Hub")
        .Static("SetNotify", [](std::function<void(const std::string&)> f) { Hub::notify = std::move(f); })
        .Static("SetQuery", [](std::function<int(int)> f) { Hub::query = std::move(f); })
        .Static("SetCallable", [](Callable f) { Hub::callable = std::move(f); })
        .Static("SameCallable", [](Callable a, Callable b) { return a == b; })
        .Static("Here", [] { Hub::threads.push_back(std::this_thread::get_id()); });
  }
  // Hub lets go of its delegates before the base closes the state, so they are released while
  // their Lua functions still exist.
  void TearDown() override {
    Hub::Reset();
    LuaFixture::TearDown();
  }
};

TEST_F(DelegateFixture, LuaFunctionsBecomeCallbacks) {
  Run("got = {}; Hub.SetNotify(function(s) got[#got + 1] = s end); Hub.SetQuery(function(x) return x * 3 end)");
  Hub::notify("a");
  Hub::notify("b");
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "a,b");
  EXPECT_EQ(Hub::query(14), 42);
  // A Lua nil arrives as an empty std::function, which is how a script clears a callback.
  Run("Hub.SetNotify(nil)");
  EXPECT_FALSE(Hub::notify);
}

TEST_F(DelegateFixture, CallablesTakeTheFunctionsParameters) {
  Run("function two(a, b) return (a or 0) + (b or 0) end; function any(...) return select('#', ...) end");
  Run("Hub.SetCallable(two)");
  EXPECT_EQ(Hub::callable.Parameters().size(), 2u);
  EXPECT_FALSE(Hub::callable.HasVarArgs());
  EXPECT_EQ(Hub::callable.Invoke({Value(2), Value(3)}), Value(5.0));
  EXPECT_EQ(Hub::callable.Invoke({Value(2)}), Value(2.0));  // the missing one is nil
  // two declares two parameters and no varargs, so a third argument raises instead of being
  // dropped as a plain Lua call would do.
  EXPECT_THROW(Hub::callable.Invoke({Value(1), Value(2), Value(3)}), ArgumentException);
  Run("Hub.SetCallable(any)");
  EXPECT_TRUE(Hub::callable.HasVarArgs());
  // select('#', ...) counts the three arguments; the answer is a Lua number and so comes back as
  // the double 3.0.
  EXPECT_EQ(Hub::callable.Invoke({Value(1), Value(2), Value(3)}), Value(3.0));
  // One function is one delegate: a listener registered twice is recognised.
  EXPECT_TRUE(Eval<bool>("Hub.SameCallable(two, two)"));
  EXPECT_FALSE(Eval<bool>("Hub.SameCallable(two, any)"));
}

TEST_F(DelegateFixture, CallsFromAnotherThreadRunOnTheMainThread) {
  Run("Hub.SetNotify(function(s) last = s; Hub.Here() end); Hub.SetQuery(function(x) Hub.Here() return x end)");
  Run("Hub.SetCallable(function(x) last = x; Hub.Here() end)");
  // Starting at -1 lets the check below tell a returned 0 from a call that never assigned
  // anything.
  int answer = -1;
  std::thread worker([&] {
    Hub::notify("from the worker");
    answer = Hub::query(5);  // a value cannot wait: the empty value, nothing posted
    Hub::callable.Invoke({Value("callable")});
  });
  // Joining first makes it safe to read answer and Hub here, and guarantees that both posts are in
  // the queue before they are counted.
  worker.join();
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(Hub::threads.empty());
  // Two of the three calls are queued: notify and the callable. The query had to answer at once,
  // so it returned 0 without running its function.
  EXPECT_EQ(MainThreadQueue::Pending(), 2u);
  MainThreadQueue::RunPending();
  ASSERT_EQ(Hub::threads.size(), 2u);
  EXPECT_EQ(Hub::threads[0], std::this_thread::get_id());
  EXPECT_EQ(Hub::threads[1], std::this_thread::get_id());
  // Both functions write last, so "callable" shows that the queue ran them in the order they were
  // posted.
  EXPECT_EQ(Eval<std::string>("last"), "callable");
}

TEST_F(DelegateFixture, DelegatesOfAClosedStateDoNothing) {
  Run("Hub.SetNotify(function(s) error('must not run') end); Hub.SetQuery(function(x) return x end)");
  Run("Hub.SetCallable(function() return 1 end)");
  // Closes the state while Hub still holds all three delegates. Calling them must then give the
  // empty result of each signature: nothing, 0 and nil.
  state.reset();
  EXPECT_NO_THROW(Hub::notify("late"));
  EXPECT_EQ(Hub::query(5), 0);
  EXPECT_TRUE(Hub::callable.Invoke({}).IsNil());
  // Posted before the state closed, run after: nothing either.
  state = std::make_unique<LuaState>();
  // The new state is made here and not by SetUp, so it has no Hub until the class is registered
  // again. SetNotify is enough for this part.
  lua::Class<Hub>(L(), "Hub").Static("SetNotify", [](std::function<void(const std::string&)> f) { Hub::notify = std::move(f); });
  Run("Hub.SetNotify(function(s) error('must not run') end)");
  // The join puts the call in the queue before the state closes, leaving RunPending to meet a
  // delegate whose state is gone.
  std::thread([] { Hub::notify("posted"); }).join();
  state.reset();
  MainThreadQueue::RunPending();
  // Had the posted function run, its error would have reached the error hook and been recorded
  // here.
  EXPECT_TRUE(log.errors.empty());
  Hub::Reset();  // released after the state: nothing to give back
}

TEST_F(DelegateFixture, ErrorsReachTheCallerOrTheErrorHook) {
  Run("Hub.SetNotify(function(s) error('broken: ' .. s) end)");
  try {
    // On the main thread the call runs at once, so the Lua error comes back through the
    // std::function as an exception.
    Hub::notify("direct");
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_EQ(e.Message(), "chunk:1: broken: direct");
    EXPECT_FALSE(e.Traceback().empty());
  }
  // A posted call has no caller left to catch its error, so RunPending hands message and traceback
  // to the error hook instead of throwing.
  std::thread([] { Hub::notify("posted"); }).join();
  MainThreadQueue::RunPending();
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("broken: posted"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("stack traceback:"), std::string::npos);
}

TEST_F(DelegateFixture, FactoryHooksMakeAndHearOfDelegates) {
  // Both hooks hold references to these locals and stay installed until TearDown, so the binding's
  // delegate is released before the body ends.
  std::vector<std::string> removed;
  int made = 0;
  LuaBinding::SetDelegateFactoryHooks(
      [&made](const LuaFunction& f) {
        ++made;
        return made == 1 ? Callable::Function(std::function<int()>([] { return 99; }), "made") : Callable();
      },
      [&removed](const std::string& description) { removed.push_back(description); });
  Run("Hub.SetCallable(function() return 1 end)");
  EXPECT_EQ(Hub::callable.Invoke({}), Value(99));  // the hook's own
  Run("Hub.SetCallable(function() return 1 end)");
  EXPECT_EQ(Hub::callable.Invoke({}), Value(1.0));  // the hook declined: the binding's
  Hub::callable = Callable();
  // Two delegates were replaced or cleared, but only one is reported: the callable that the hook
  // itself supplied is not the binding's to announce.
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], "function <chunk:1>");
}

TEST_F(DelegateFixture, RefreshForgetsDroppedDelegates) {
  // Each assignment replaces the one before, so 49 of the 50 delegates have no holder left when
  // the table is refreshed.
  Run("for i = 1, 50 do Hub.SetNotify(function() end) end");
  EXPECT_EQ(state->RefreshDelegates(), 1u);  // the last one, still held
  Run("f = function() end; Hub.SetNotify(f); Hub.SetQuery(f); Hub.SetCallable(f)");
  // Storing f also replaced the loop's last delegate. The three Hub members now share one entry
  // although their C++ types differ.
  EXPECT_EQ(state->RefreshDelegates(), 1u);  // one function, one delegate
  Hub::Reset();
  // The script still has f as a global, but an entry counts only while C++ holds the delegate.
  EXPECT_EQ(state->RefreshDelegates(), 0u);
}

}  // namespace
}  // namespace kova::platform::testing
