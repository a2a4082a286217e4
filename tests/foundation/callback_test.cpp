/*
 * Checks how callbacks are made, named and described, and how exceptions become text. Names come
 * from the strings given to MakeCallback or from the owner object's declared class.
 * DescribeFailure takes an exception_ptr and splits it into message, stack and full text.
 */
#include <gtest/gtest.h>

#include "foundation/callback.h"
#include "platform/core.h"

namespace kova {
namespace {

using platform::Value;

TEST(CallbackTest, MadeCallbacksCarryTheirNamesAndParameters) {
  int sum = 0;
  platform::Callable add = MakeCallback("kova.Game.Counter", "Add", [&sum](int a, int b) { sum += a + b; });
  ASSERT_EQ(add.Parameters().size(), 2u);
  add.Invoke({Value(2), Value(3)});
  EXPECT_EQ(sum, 5);
  EXPECT_EQ(CallbackName(add), "kova.Game.Counter.Add");
  // No owner object is bound here, so the part before the colon is empty although a class name was
  // given.
  EXPECT_EQ(OwnerAndMethod(add), ":Add");
  EXPECT_EQ(MakeCallback("", "", [] { return 4; }).Invoke({}).ToInt64(), 4);
  EXPECT_EQ(CallbackName(MakeCallback("", "", [] {})), "???.???");
}

struct Widget {
  void Refresh() {}
};

TEST(CallbackTest, OwnerTextComesFromTheOwnerObject) {
  platform::DeclareClass<Widget>("Widget");
  Widget widget;
  const platform::Callable refresh = platform::Callable::Method(&widget, &Widget::Refresh, "Refresh");
  EXPECT_EQ(OwnerAndMethod(refresh), "Widget:Refresh");
  EXPECT_EQ(CallbackName(refresh), "Widget.Refresh");
}

// Inlining would remove this function's frame, and the stack test below looks for its name.
[[gnu::noinline]] void ThrowDeep() { throw platform::FormatException("deep"); }

TEST(CallbackTest, FailureTextsNameKindMessageAndStack) {
  std::exception_ptr inner;
  try {
    ThrowDeep();
  } catch (...) {
    inner = std::current_exception();
  }
  const FailureText own = DescribeFailure(std::make_exception_ptr(platform::IOException("outer", inner)));
  EXPECT_EQ(own.message, "outer");
  // Finding the text at index 0 makes this a prefix check, since the frames after it vary between
  // builds.
  EXPECT_EQ(own.fullText.rfind("IOException: outer ---> FormatException: deep\n  at ", 0), 0u) << own.fullText;
  EXPECT_NE(own.stack.find("  at "), std::string::npos);

  const FailureText plain = DescribeFailure(std::make_exception_ptr(std::runtime_error("plain")));
  // Standard exceptions carry no stack, and a thrown int has no message, so fixed answers stand
  // in.
  EXPECT_EQ(plain.message, "plain");
  EXPECT_EQ(plain.stack, "");
  EXPECT_EQ(DescribeFailure(std::make_exception_ptr(42)).message, "unknown exception");

  const platform::IOException outer("outer", inner);
  EXPECT_NE(InnermostStackText(outer).find("ThrowDeep"), std::string::npos);
  EXPECT_EQ(InnermostStackText(std::runtime_error("x")), "");
}

}  // namespace
}  // namespace kova
