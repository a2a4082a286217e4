/*
 * Tests a process-wide message dispatcher together with the table of kind conversions. Listeners
 * are Callables registered under a message name; Dispatch calls, in order of registration, those
 * whose parameters fit the arguments by kind, widening, declared class or default value, and
 * passes over the others. The fixture's Recorder writes each call down as a line of text in
 * calls_, which the tests compare with the calls expected. Registered lists outlive a test, so
 * each one works under its own message names.
 */
#include "foundation/dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/type_convert_util.h"
#include "platform/core.h"

namespace kova {
namespace {

using platform::Callable;
using platform::Value;
using K = platform::ValueKind;

TEST(TypeConvertUtilTest, WideningFollowsTheTable) {
  struct Case {
    K from, to;
    bool widens;
  };
  // An equal kind is not enough: Int32 to Int32 converts, String to String and Object to Object do
  // not. Char goes to UInt16 but not to Int16, and the signed kinds listed do not go to unsigned
  // ones. Int64 to Float counts as widening although large values lose digits.
  const Case cases[] = {
      {K::Int32, K::Int32, true},   {K::Bool, K::Bool, true},     {K::UInt8, K::Char, true},
      {K::Char, K::UInt16, true},   {K::Char, K::Int16, false},   {K::Int8, K::Int16, true},
      {K::Int8, K::UInt16, false},  {K::UInt8, K::UInt64, true},  {K::Int16, K::UInt32, false},
      {K::UInt16, K::Int32, true},  {K::Int32, K::Int64, true},   {K::Int32, K::UInt32, false},
      {K::Int32, K::Float, true},   {K::UInt32, K::Int64, true},  {K::Int64, K::Int32, false},
      {K::Int64, K::Float, true},   {K::UInt64, K::Int64, false}, {K::Float, K::Double, true},
      {K::Double, K::Float, false}, {K::Bool, K::Int32, false},   {K::Int32, K::Bool, false},
      {K::String, K::String, false}, {K::Int32, K::String, false}, {K::Object, K::Object, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeConvertUtil::CanConvert(c.from, c.to), c.widens)
        << platform::KindName(c.from) << " -> " << platform::KindName(c.to);
  }
}

struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};
struct IFace {
  virtual ~IFace() = default;
};
// Derives from both bases in C++, but only Base is declared to the platform below, so a listener
// for IFace* does not match it.
struct Implementer : Base, IFace {};

// Listeners that record what they were called with, by name.
class Dispatching : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the class relations are known when objects
  // are dispatched.
  static void SetUpTestSuite() {
    platform::DeclareClass<Base>("Test.Base");
    platform::DeclareClass<Derived, Base>("Test.Derived");
    platform::DeclareClass<IFace>("Test.IFace");
    platform::DeclareClass<Implementer, Base>("Test.Implementer");  // the interface is no base
  }
  // A unique message name per test: the dispatcher's lists live for the whole process.
  std::string Message(const std::string& suffix = "") const {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
  }
  template <class... A>
  Callable Recorder(const std::string& name) {
    // Captures the fixture, which ends with its test while the registration stays, so the message
    // must not be dispatched again later.
    return Callable::Function(std::function<void(A...)>([this, name](A... args) {
      // The line is the name and then each argument after a space, for example "b 3 5"; a nil text
      // adds the space alone.
      std::string line = name;
      ((line += " " + platform::ToValue(args).ToText()), ...);
      calls_.push_back(line);
    }), name, name);
  }

  static Callable MakeFailing() {
    return Callable::Function(std::function<void()>([] { throw std::runtime_error("listener"); }), "failing", "failing");
  }

  std::vector<std::string> calls_;
};

TEST_F(Dispatching, ArgumentsFitByKindWideningAndDefaults) {
  struct Case {
    const char* name;
    Callable listener;
    std::vector<Value> args;
    std::string call;  // "" when the listener must not be called
  };
  auto withDefault = [](Callable c, std::vector<Value> defaults) { return c.WithDefaults(std::move(defaults)); };
  // Fitting is decided by kind, not by value: a 64-bit 7 does not reach an int parameter although
  // it would fit. A nil argument ends the check, so in the nil case the 64-bit 7 behind it is
  // accepted and recorded as 7. Defaults belong to the last parameters: with the default 5, one
  // argument 3 gives "b 3 5", while no arguments leave the first parameter unfilled and the
  // listener is not called. Nil and empty text are not taken as defaults.
  const Case cases[] = {
      {"int for a 16-bit argument, widened", Recorder<std::int32_t>("i"), {Value(std::int16_t{7})}, "i 7"},
      {"int for a 64-bit argument", Recorder<std::int32_t>("i"), {Value(std::int64_t{7})}, ""},
      {"double for a float", Recorder<double>("d"), {Value(0.5f)}, "d 0.5"},
      {"int for a character", Recorder<std::int32_t>("c"), {Value(u'A')}, "c 65"},
      {"text for a text", Recorder<std::string>("s"), {Value("x")}, "s x"},
      {"text for a number", Recorder<std::string>("s"), {Value(1)}, ""},
      {"any value for a text", Recorder<Value>("v"), {Value("x")}, "v x"},
      {"any value for a number", Recorder<Value>("v"), {Value(2.5)}, "v 2.5"},
      {"too many arguments", Recorder<std::int32_t>("i"), {Value(1), Value(2)}, ""},
      {"nil ends the test with a fit", Recorder<std::string, std::int32_t>("n"), {Value(), Value(std::int64_t{7})},
       "n  7"},
      {"second argument checked", Recorder<std::int32_t, std::string>("p"), {Value(1), Value(2)}, ""},
      {"default completes the call", withDefault(Recorder<std::int32_t, std::int32_t>("b"), {Value(5)}),
       {Value(3)}, "b 3 5"},
      {"no default for the first parameter", withDefault(Recorder<std::int32_t, std::int32_t>("b"), {Value(5)}), {}, ""},
      {"only defaults", withDefault(Recorder<std::int32_t>("a"), {Value(1)}), {}, "a 1"},
      {"an empty text default does not count", withDefault(Recorder<std::string>("e"), {Value("")}), {}, ""},
      {"a nil default does not count", withDefault(Recorder<Value>("z"), {Value()}), {}, ""},
      {"no parameters, no arguments", Recorder<>("none"), {}, "none"},
  };
  for (const Case& c : cases) {
    calls_.clear();
    // The case name makes the message unique, so recorders of earlier rows are not called again.
    const std::string message = Message(c.name);
    Dispatcher::AddMessageListener(message, c.listener);
    Dispatcher::Dispatch(message, std::span<const Value>(c.args));
    EXPECT_EQ(calls_, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call}) << c.name;
  }
}

TEST_F(Dispatching, ObjectParametersTakeTheirClassAndDerivedOnesButNotInterfaces) {
  std::vector<std::string> seen;
  const Callable takesBase = Callable::Function(std::function<void(Base*)>([&seen](Base* b) {
    seen.push_back(b ? "base" : "base null");
  }), "base", "base");
  const Callable takesIFace = Callable::Function(std::function<void(IFace*)>([&seen](IFace* i) {
    seen.push_back(i ? "iface" : "iface null");
  }), "iface", "iface");
  Dispatcher::AddMessageListener(Message(), takesBase);
  Dispatcher::AddMessageListener(Message(), takesIFace);

  Dispatcher::Dispatch(Message(), std::make_shared<Derived>());
  EXPECT_EQ(seen, std::vector<std::string>{"base"});
  seen.clear();
  Dispatcher::Dispatch(Message(), std::make_shared<Implementer>());
  EXPECT_EQ(seen, std::vector<std::string>{"base"});  // the implemented interface does not count
  seen.clear();
  Dispatcher::Dispatch(Message(), Value());
  EXPECT_EQ(seen, (std::vector<std::string>{"base null", "iface null"}));  // an absent argument fits all
  seen.clear();
  Dispatcher::Dispatch(Message(), 5);
  Dispatcher::Dispatch(Message(), "text");
  EXPECT_TRUE(seen.empty());
}

TEST_F(Dispatching, ListenersAreKeptOncePerNameAndFailuresAreDropped) {
  const Callable first = Recorder<>("first");
  Dispatcher::AddMessageListener(Message("a"), first);
  Dispatcher::AddMessageListener(Message("a"), first);
  Dispatcher::AddMessageListener(Message("b"), first);
  // It throws between two recorders; the exception stays inside Dispatch and the third listener
  // still runs.
  Dispatcher::AddMessageListener(Message("a"), MakeFailing());
  Dispatcher::AddMessageListener(Message("a"), Recorder<>("third"));
  Dispatcher::Dispatch(Message("a"));
  Dispatcher::Dispatch(Message("b"));
  Dispatcher::Dispatch(Message("nobody"));
  // Adding first twice under one message counts once; the last entry comes from message b, whose
  // list is separate.
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "third", "first"}));

  calls_.clear();
  const Callable two = Recorder<std::int32_t, std::int32_t>("two");
  Dispatcher::AddMessageListener(Message("c"), two);
  Dispatcher::RemoveMessageListener(Message("c"), two);  // any parameter count can be removed
  // Removing what is already gone, or from a message never used, does nothing.
  Dispatcher::RemoveMessageListener(Message("c"), two);
  Dispatcher::RemoveMessageListener(Message("never"), two);
  Dispatcher::Dispatch(Message("c"), 1, 2);
  EXPECT_TRUE(calls_.empty());

  const Callable five = Callable::Function(std::function<void(int, int, int, int, int)>([](int, int, int, int, int) {}),
                                           "five");
  EXPECT_THROW(Dispatcher::AddMessageListener(Message("d"), five), platform::ArgumentOutOfRangeException);
}

TEST_F(Dispatching, ListenersAddedOrRemovedDuringADispatchFollowThePosition) {
  const std::string message = Message();
  Callable self;
  // Takes self by reference because the variable is assigned after the lambda is built; a copy
  // would be an empty Callable.
  self = Callable::Function(std::function<void()>([this, &self, message] {
    calls_.push_back("self");
    Dispatcher::RemoveMessageListener(message, self);
  }), "self", "self");
  const Callable late = Recorder<>("late");
  const Callable adder = Callable::Function(std::function<void()>([this, message, late] {
    calls_.push_back("adder");
    Dispatcher::AddMessageListener(message, late);
  }), "adder", "adder");
  Dispatcher::AddMessageListener(message, self);
  Dispatcher::AddMessageListener(message, Recorder<>("skipped"));
  Dispatcher::AddMessageListener(message, adder);

  // The list is self, skipped, adder. Self removes itself at position 0, skipped moves down to 0,
  // and the dispatch goes on at position 1 with adder, which appends late at position 2, still
  // ahead of the walk.
  Dispatcher::Dispatch(message);
  // The one right after the removed listener is passed over; the added one is reached at once.
  EXPECT_EQ(calls_, (std::vector<std::string>{"self", "adder", "late"}));
  calls_.clear();
  Dispatcher::Dispatch(message);
  // Adder registers late again, but the name is already in the list, so late runs once.
  EXPECT_EQ(calls_, (std::vector<std::string>{"skipped", "adder", "late"}));
}

}  // namespace
}  // namespace kova
