/*
 * Tests a ring buffer of fixed capacity that grows and shrinks at both ends; when it is full, a
 * push at one end overwrites the element at the other. Apply plays short scripts of pushes and
 * pops, and the outcome is read by ToArray, by iteration and by index, which must agree in
 * front-to-back order even when the contents wrap past the last slot. The remaining tests cover
 * failed access and construction, which throw with exact messages, and the release of popped
 * elements.
 */
#include "foundation/containers/stream_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kova {
namespace {

using platform::ArgumentException;
using platform::IndexOutOfRangeException;
using platform::InvalidOperationException;

// Runs a script of pushes and pops: "B5" push back 5, "F9" push front 9, "b" pop back, "f" pop front.
void Apply(StreamBuffer<int>& buffer, const std::string& script) {
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    switch (word[0]) {
      case 'B': buffer.PushBack(std::stoi(word.substr(1))); break;
      case 'F': buffer.PushFront(std::stoi(word.substr(1))); break;
      case 'b': buffer.PopBack(); break;
      case 'f': buffer.PopFront(); break;
      // FAIL returns from Apply alone, so the caller still runs its own checks.
      default: FAIL() << "bad step " << word;
    }
  }
}

// Goes through begin and end of a const buffer, a second way to read the contents beside ToArray.
std::vector<int> Iterated(const StreamBuffer<int>& buffer) {
  std::vector<int> out;
  for (int v : buffer) out.push_back(v);
  return out;
}

TEST(StreamBufferTest, PushesAndPopsAtBothEndsWithOverwriteWhenFull) {
  struct Case {
    const char* name;
    int capacity;
    std::vector<int> items;
    std::string script;
    std::vector<int> expected;
  };
  // The case wrapped both ways goes 1 2, then 0 1 2, then 9 0 1 2; the two pops leave 0 1, and 7
  // is added at the back. In the capacity-one case each push replaces the single element,
  // whichever end it comes from.
  const Case cases[] = {
      {"push back over the front", 3, {}, "B1 B2 B3 B4", {2, 3, 4}},
      {"then push front over the back", 3, {}, "B1 B2 B3 B4 F9", {9, 2, 3}},
      {"push front into empty", 3, {}, "F1 F2", {2, 1}},
      {"full from the constructor, push back", 3, {1, 2, 3}, "B4", {2, 3, 4}},
      {"full from the constructor, push front", 3, {1, 2, 3}, "F0", {0, 1, 2}},
      {"pops at both ends", 4, {1, 2, 3, 4}, "f b", {2, 3}},
      {"wrapped both ways", 4, {}, "B1 B2 F0 F9 f b B7", {0, 1, 7}},
      {"around the seam many times", 3, {}, "B1 B2 B3 f B4 f B5 f B6 f B7", {5, 6, 7}},
      {"capacity one", 1, {}, "B1 B2 F3", {3}},
      {"emptied and refilled", 2, {5}, "f B6 F4", {4, 6}},
  };
  for (const auto& c : cases) {
    StreamBuffer<int> buffer(c.capacity, c.items);
    Apply(buffer, c.script);
    EXPECT_EQ(buffer.ToArray(), c.expected) << c.name;
    EXPECT_EQ(Iterated(buffer), c.expected) << c.name;
    // An assert, because the loop below indexes the expected values up to Size and would read past
    // their end if the buffer held more.
    ASSERT_EQ(buffer.Size(), static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(buffer.Capacity(), c.capacity) << c.name;
    EXPECT_EQ(buffer.IsFull(), buffer.Size() == c.capacity) << c.name;
    EXPECT_EQ(buffer.Front(), c.expected.front()) << c.name;
    EXPECT_EQ(buffer.Back(), c.expected.back()) << c.name;
    for (int i = 0; i < buffer.Size(); ++i) EXPECT_EQ(buffer[i], c.expected[static_cast<std::size_t>(i)]) << c.name;
  }
}

TEST(StreamBufferTest, ReadsAndWritesAcrossTheSeam) {
  StreamBuffer<int> buffer(4);
  Apply(buffer, "B1 B2 B3 B4 f f B5 B6");  // slots now 5 6 3 4, front at slot 2
  ASSERT_EQ(buffer.ToArray(), (std::vector<int>{3, 4, 5, 6}));
  // Indexes count from the front at slot 2: index 1 is slot 3, the last one, and index 2 wraps to
  // slot 0.
  buffer[1] = 40;  // before the seam
  buffer[2] = 50;  // after it
  buffer.Front() = 30;
  buffer.Back() = 60;
  EXPECT_EQ(buffer.ToArray(), (std::vector<int>{30, 40, 50, 60}));
  buffer.PopBack();
  EXPECT_EQ(buffer.Back(), 50);
  buffer.PopFront();
  buffer.PopFront();
  EXPECT_EQ(buffer.Front(), 50);
  EXPECT_EQ(Iterated(buffer), (std::vector<int>{50}));
}

TEST(StreamBufferTest, PopFrontOfAFullBufferEndingAtTheLastSlotKeepsTheBack) {
  StreamBuffer<int> buffer(3, {1, 2, 3});
  buffer.PopFront();
  EXPECT_EQ(buffer.Back(), 3);
  EXPECT_EQ(buffer.Front(), 2);
}

TEST(StreamBufferTest, EmptyAndOutOfRangeAccessFailsAndChangesNothing) {
  struct Case {
    const char* name;
    std::vector<int> items;
    std::function<void(StreamBuffer<int>&)> call;
    bool indexError;  // IndexOutOfRangeException, else InvalidOperationException
    std::string message;
  };
  // Reading and taking from an empty buffer raise the same type with different texts; a bad index
  // raises its own type and names the index.
  const Case cases[] = {
      {"front", {}, [](auto& b) { b.Front(); }, false, "Cannot access an empty buffer."},
      {"back", {}, [](auto& b) { b.Back(); }, false, "Cannot access an empty buffer."},
      {"pop back", {}, [](auto& b) { b.PopBack(); }, false, "Cannot take elements from an empty buffer."},
      {"pop front", {}, [](auto& b) { b.PopFront(); }, false, "Cannot take elements from an empty buffer."},
      {"index into empty", {}, [](auto& b) { b[0]; }, true, "Cannot access index 0. Buffer is empty"},
      {"index past the end", {7, 8}, [](auto& b) { b[2] = 1; }, true, "Cannot access index 2. Buffer size is 2"},
      {"negative index", {7, 8}, [](auto& b) { b[-1]; }, true, "Cannot access index -1. Buffer size is 2"},
  };
  for (const auto& c : cases) {
    // Capacity 3 with at most two items makes index 2 a valid slot but no element, so the index
    // has to be checked against the size.
    StreamBuffer<int> buffer(3, c.items);
    try {
      c.call(buffer);
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const IndexOutOfRangeException& e) {
      EXPECT_TRUE(c.indexError) << c.name;
      EXPECT_EQ(e.Message(), c.message) << c.name;
    } catch (const InvalidOperationException& e) {
      EXPECT_FALSE(c.indexError) << c.name;
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
    // Checked after each failed call, the write through index 2 included: the items are as they
    // were.
    EXPECT_EQ(buffer.ToArray(), c.items) << c.name;
  }
}

TEST(StreamBufferTest, ConstructionRefusesBadCapacityAndTooManyItems) {
  struct Case {
    int capacity;
    std::vector<int> items;
    std::string message;
    std::string paramName;
  };
  // Four items for capacity 3 are refused outright; the overwriting of a full buffer applies to
  // pushes, not to construction.
  const Case cases[] = {
      {0, {}, "buffer capacity error.", "capacity"},
      {-2, {}, "buffer capacity error.", "capacity"},
      {3, {1, 2, 3, 4}, "items count big than capacity", "items"},
  };
  for (const auto& c : cases) {
    try {
      StreamBuffer<int> buffer(c.capacity, c.items);
      ADD_FAILURE() << "capacity " << c.capacity << ": no exception";
    } catch (const ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ParamName(), c.paramName);
    }
  }
}

TEST(StreamBufferTest, EmptyBufferIteratesNothing) {
  StreamBuffer<int> buffer(2);
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_TRUE(buffer.ToArray().empty());
  EXPECT_TRUE(Iterated(buffer).empty());
}

TEST(StreamBufferTest, PoppingLetsGoOfTheElement) {
  StreamBuffer<std::shared_ptr<int>> buffer(2);
  auto front = std::make_shared<int>(1);
  auto back = std::make_shared<int>(2);
  buffer.PushBack(front);
  buffer.PushBack(back);
  buffer.PopFront();
  buffer.PopBack();
  // A slot that still held its pointer would make this 2: popping must clear the slot at once, not
  // when it is next overwritten.
  EXPECT_EQ(front.use_count(), 1);
  EXPECT_EQ(back.use_count(), 1);
}

}  // namespace
}  // namespace kova
