/*
 * Checks the basic types the rest of the platform layer builds on: exceptions with kind names and
 * stack text, the variant Value, Callable, the main-thread queue and the console. Values tie
 * several of them together, since callables take their arguments and return their results as
 * Value. The queue and the console are process-wide, so their tests clear them before use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/console.h"
#include "platform/core.h"

namespace kova::platform {
namespace {

// Kept out of line so that the throw has a stack frame of its own.
[[noinline]] void ThrowInner() { throw FormatException("bad digit"); }

TEST(ExceptionTest, KindsAreCatchableByBaseAndKeepTheirNames) {
  try {
    // Caught by reference to the base, so the object keeps its own kind and KindName still gives
    // the derived name.
    throw EmptyQueueException("Queue empty.");
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.KindName(), "EmptyQueueException");
    EXPECT_EQ(e.Message(), "Queue empty.");
  }
  ArgumentOutOfRangeException range("index below zero", "index");
  EXPECT_EQ(range.ParamName(), "index");
  EXPECT_STREQ(range.KindName(), "ArgumentOutOfRangeException");
}

TEST(ExceptionTest, InnerExceptionAndStackTextAppearInToString) {
  std::exception_ptr inner;
  try {
    ThrowInner();
  } catch (...) {
    inner = std::current_exception();
  }
  // The outer exception is built but never thrown, yet its stack text is checked below. The stack
  // must therefore be recorded at construction, not at the throw.
  IOException outer("could not read", inner);
  const std::string text = outer.ToString();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves room for the stack text behind it.
  EXPECT_EQ(text.rfind("IOException: could not read ---> FormatException: bad digit", 0), 0u) << text;
  EXPECT_NE(outer.StackText().find("  at "), std::string::npos);
}

TEST(ValueTest, EqualityFollowsTheKeyRules) {
  struct Case {
    Value a, b;
    bool equal;
  };
  // Numbers compare by value across widths and kinds, so a 16-bit 5 equals 5.0. The second row has
  // the same 64 bits on both sides once -1 is widened, and a plain cast would wrongly call them
  // equal. Booleans and texts never equal the number they resemble.
  const Case cases[] = {
      {Value(std::int16_t{5}), Value(5.0), true},
      {Value(std::int32_t{-1}), Value(std::uint64_t{0xFFFFFFFFFFFFFFFFull}), false},
      {Value("abc"), Value(std::string("abc")), true},
      {Value("1"), Value(1), false},
      {Value(), Value(nullptr), true},
      {Value(true), Value(1), false},
      {Value(Value::List{1, "x"}), Value(Value::List{1, "x"}), true},
      {Value(Vector2{1, 2}), Value(Vector2{1, 2}), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToText() << " vs " << c.b.ToText();
  }
}

TEST(ValueTest, TextFormOfEachKind) {
  struct Case {
    Value v;
    const char* text;
  };
  // A whole double prints without a fraction, and an 8-bit integer prints as a number, 200, not as
  // a character.
  const Case cases[] = {
      {Value(), ""},          {Value(true), "True"},        {Value(false), "False"},
      {Value(42), "42"},      {Value(-7LL), "-7"},          {Value(0.5f), "0.5"},
      {Value(2.0), "2"},      {Value("text"), "text"},      {Value(u'A'), "A"},
      {Value(std::uint8_t{200}), "200"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToText(), c.text);
}

TEST(ValueTest, CTextsConvertToTexts) {
  const char* pointer = "pointer";
  char buffer[] = "buffer";
  // A null pointer has to become nil; reading it as text would be undefined behaviour.
  const char* none = nullptr;
  EXPECT_EQ(ToValue("literal"), Value("literal"));
  EXPECT_EQ(ToValue(pointer), Value("pointer"));
  EXPECT_EQ(ToValue(buffer), Value("buffer"));
  EXPECT_TRUE(ToValue(none).IsNil());
}

TEST(ValueTest, WrongKindReadsRaiseInvalidCast) {
  EXPECT_THROW(Value("x").ToDouble(), InvalidCastException);
  EXPECT_THROW(Value(1).AsString(), InvalidCastException);
  // NaN has no integer value, so it is refused even though the kind is numeric.
  EXPECT_THROW(Value(std::nan("")).ToInt64(), InvalidCastException);
}

struct Animal {
  virtual ~Animal() = default;
  int legs = 4;
};
struct Padding {
  virtual ~Padding() = default;
  int pad = 0;
};
// Animal comes second, so its part of a Bird does not start at the Bird's own address. A cast that
// reused the raw pointer would look at Padding's data and not find the 2 legs.
struct Bird : Padding, Animal {
  Bird() { legs = 2; }
};

TEST(ValueTest, ObjectsCarryTheirRuntimeClassAndCastThroughBases) {
  // The classes are declared before boxing, and Bird names Animal as its base so that a boxed Bird
  // can be read as an Animal.
  DeclareClass<Animal>("Test.Animal");
  DeclareClass<Bird, Animal>("Test.Bird");
  auto bird = std::make_shared<Bird>();
  // The pointer's static type is Animal, but the box must record the object's runtime class, Bird.
  Value v(BoxShared(std::static_pointer_cast<Animal>(bird)));
  EXPECT_EQ(v.AsObjectBox()->Class().name, "Test.Bird");
  ASSERT_NE(v.AsObject<Animal>(), nullptr);
  EXPECT_EQ(v.AsObject<Animal>()->legs, 2);  // the cast adjusts past the Padding base
  EXPECT_EQ(v.AsObject<Bird>(), bird.get());
  EXPECT_EQ(Value(v.AsObjectBox()), v);
  // Objects are equal by identity: a second Bird with the same contents is a different value.
  EXPECT_FALSE(Value(BoxShared(std::make_shared<Bird>())) == v);
}

struct Counter {
  int total = 0;
  int Add(int n, std::string label) {
    total += n;
    return total + static_cast<int>(label.size());
  }
};

TEST(CallableTest, MethodCallsConvertArgumentsAndTakeDefaults) {
  Counter counter;
  Callable add = Callable::Method(&counter, &Counter::Add, "Add");
  // The single default belongs to the last parameter, so n stays required and a call without
  // arguments fails.
  add.WithNames({"n", "label"}).WithDefaults({Value("ab")});
  // The 16-bit 3 is converted to int and the label defaults to "ab": total 3 plus length 2 gives
  // 5.
  EXPECT_EQ(add.Invoke({Value(std::int16_t{3})}).ToInt64(), 5);
  // The counter keeps its total between calls: 3 + 1 is 4, and the empty label adds nothing.
  EXPECT_EQ(add.Invoke({Value(1), Value("")}).ToInt64(), 4);
  EXPECT_EQ(add.Parameters()[0].type.kind, ValueKind::Int32);
  EXPECT_EQ(add.Parameters()[1].type.kind, ValueKind::String);
  EXPECT_THROW(add.Invoke({}), ArgumentException);
  EXPECT_THROW(add.Invoke({Value(1), Value("a"), Value(2)}), ArgumentException);
  EXPECT_THROW(add.Invoke({Value("not a number")}), InvalidCastException);
}

TEST(CallableTest, IdentityComparesMethodAndOwner) {
  Counter a, b;
  EXPECT_EQ(Callable::Method(&a, &Counter::Add, "Add"), Callable::Method(&a, &Counter::Add, "Add"));
  EXPECT_FALSE(Callable::Method(&a, &Counter::Add, "Add") == Callable::Method(&b, &Counter::Add, "Add"));
  // Two function objects cannot be compared, so a shared name does not make them equal. Only a
  // copy of the same callable, or the same explicit key as in the last check, does.
  auto f = Callable::Function(std::function<void()>([] {}), "f");
  auto g = Callable::Function(std::function<void()>([] {}), "f");
  EXPECT_EQ(f, f);
  EXPECT_FALSE(f == g);
  EXPECT_EQ(Callable::Function(std::function<void()>([] {}), "h", "key"),
            Callable::Function(std::function<void()>([] {}), "h", "key"));
}

TEST(MainThreadQueueTest, ActionsFromOtherThreadsRunInOrderOnDrain) {
  MainThreadQueue::Clear();
  std::vector<int> seen;
  std::thread worker([&] {
    // The worker only posts; the actions run on the thread that drains the queue. So the vector
    // needs no lock, and i is captured by value because each action runs after the loop has moved
    // on.
    for (int i = 0; i < 100; ++i) MainThreadQueue::Post([&seen, i] { seen.push_back(i); });
  });
  worker.join();
  EXPECT_EQ(MainThreadQueue::RunPending(30), 30u);
  MainThreadQueue::Post([] { throw InvalidOperationException("boom"); });
  // 70 actions remain from the first 100, plus the one that throws. It counts as run, and its
  // exception must not escape or stop the queue.
  EXPECT_EQ(MainThreadQueue::RunPending(), 71u);
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(ConsoleTest, SameKeySubscribesOnceAndHandlersSeeExceptions) {
  Console::Reset();
  int calls = 0;
  LogType last = LogType::Log;
  // Only the address of this variable serves as the key; its value is never used.
  int key = 0;
  Console::Subscribe(&key, [&](const std::string&, const std::string&, LogType t) { ++calls; last = t; });
  // Subscribing again under the same key must not add a second handler, or the one exception below
  // would be counted twice.
  Console::Subscribe(&key, [&](const std::string&, const std::string&, LogType t) { ++calls; last = t; });
  EXPECT_EQ(Console::SubscriberCount(), 1u);
  Console::LogException(InvalidCastException("nope"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last, LogType::Exception);
  EXPECT_EQ(Console::Recent().back().text, "InvalidCastException: nope");
  Console::Unsubscribe(&key);
  Console::Log("after");
  EXPECT_EQ(calls, 1);
  Console::Reset();
}

}  // namespace
}  // namespace kova::platform
