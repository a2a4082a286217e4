/*
 * Checks that an event calls its listeners in the order they were added, and what happens when one
 * of them throws or changes the list during the call.
 */
#include "platform/ui/events/ui_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/core/exception.h"

namespace kova::platform {
namespace {

using ::testing::ElementsAre;

TEST(UIEventTest, ListenersRunInOrderAndAThrowingOneIsLogged) {
  Console::Reset();
  UIEvent<int> event;
  std::vector<std::string> calls;
  event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.AddListener([](int) { throw InvalidOperationException("listener failed"); });
  event.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });

  event.Invoke(7);

  EXPECT_THAT(calls, ElementsAre("a7", "c7"));
  ASSERT_EQ(Console::Recent().size(), 1u);
  EXPECT_EQ(Console::Recent()[0].type, LogType::Exception);
  Console::Reset();
}

TEST(UIEventTest, ChangesDuringACallApplyAsDocumented) {
  UIEvent<> event;
  std::vector<std::string> calls;
  UIListenerId second = 0;
  event.AddListener([&] {
    calls.push_back("first");
    // second is captured by reference because its id is assigned only after this lambda has been
    // added.
    event.RemoveListener(second);                           // not called in this round
    event.AddListener([&] { calls.push_back("added"); });  // waits for the next round
  });
  second = event.AddListener([&] { calls.push_back("second"); });

  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("first"));
  // Of the two original listeners one was removed and one joined during the call, which leaves 2.
  EXPECT_EQ(event.listenerCount(), 2);

  calls.clear();
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_TRUE(calls.empty());
  // A null listener is refused with the id 0.
  EXPECT_EQ(event.AddListener(nullptr), 0u);
}

}  // namespace
}  // namespace kova::platform
