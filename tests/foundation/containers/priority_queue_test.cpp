/*
 * Drives a queue that serves items by priority, the smaller number first unless it is built with
 * true, and in order of arrival within one priority. Enqueue can also put an item at the front of
 * its priority. Most ordering cases are scripts of Op values that RunAndDrain plays before
 * emptying the queue into one string, so a case is a script and the expected serving order. The
 * other tests query the queue, clear one or all priorities, and dequeue from an empty queue, which
 * throws and leaves it usable.
 */
#include "foundation/containers/priority_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kova::KvEngine::Tools {
namespace {

using platform::IndexOutOfRangeException;

// One step of a script run against a queue: enqueue `item`, or dequeue into the output.
struct Op {
  enum Kind { Enqueue, Dequeue } kind;
  std::string item;
  int priority = 0;
  bool atFirst = false;
};
Op E(std::string item, int priority, bool atFirst = false) { return {Op::Enqueue, std::move(item), priority, atFirst}; }
Op D() { return {Op::Dequeue, {}, 0, false}; }

// Runs the ops, then drains the queue; returns every dequeued item in order.
std::string RunAndDrain(PriorityQueue<std::string>& queue, const std::vector<Op>& ops) {
  // Results are joined without a separator, so the cases use one-letter items: "bac" is b, then a,
  // then c.
  std::string out;
  for (const auto& op : ops) {
    if (op.kind == Op::Enqueue) {
      queue.Enqueue(op.item, op.priority, op.atFirst);
    } else {
      out += queue.Dequeue();
    }
  }
  while (queue.Count() > 0) out += queue.Dequeue();
  return out;
}

TEST(PriorityQueueTest, ServesInPriorityOrderFirstInFirstOutWithinOne) {
  struct Case {
    const char* name;
    bool isBigPriority;
    std::vector<Op> ops;
    std::string expected;
  };
  // In the cursor case a, b and c wait at 2, 1 and 3. The first dequeue takes b and empties
  // priority 1, d then enters ahead of a at 2, and the second dequeue takes d; draining adds a and
  // c, giving "bdac". In the case after it, c at 1 overtakes b, still waiting at 4, although
  // serving had already begun at 4.
  const Case cases[] = {
      {"smaller first", false, {E("a", 5), E("b", 3), E("c", 5)}, "bac"},
      {"larger first", true, {E("a", 5), E("b", 3), E("c", 5)}, "acb"},
      {"front of its priority", false, {E("a", 5), E("b", 5, true)}, "ba"},
      {"front in larger-first", true, {E("a", 1), E("b", 4), E("c", 4, true), E("d", 4)}, "cbda"},
      {"front of a new list is just the item", false, {E("a", 2, true), E("b", 2)}, "ab"},
      {"negative before zero", false, {E("a", 0), E("b", -1), E("c", -7)}, "cba"},
      {"worse than zero into an empty queue", false, {E("a", 7), E("b", 9)}, "ab"},
      {"cursor moves to the next best when a list empties", false,
       {E("a", 2), E("b", 1), E("c", 3), D(), E("d", 2, true), D()}, "bdac"},
      {"better item arriving after a dequeue", false, {E("a", 4), E("b", 4), D(), E("c", 1)}, "acb"},
      {"emptied and refilled at another priority", false, {E("a", 3), D(), E("b", 8), E("c", 6)}, "acb"},
      {"many priorities larger first", true, {E("a", -2), E("b", 10), E("c", 0), E("d", 10), E("e", 3)}, "bdeca"},
  };
  for (const auto& c : cases) {
    PriorityQueue<std::string> queue(c.isBigPriority);
    EXPECT_EQ(RunAndDrain(queue, c.ops), c.expected) << c.name;
    EXPECT_EQ(queue.Count(), 0) << c.name;
  }
}

TEST(PriorityQueueTest, NewQueueIsEmptyAndDequeueFailsWithoutChangingIt) {
  PriorityQueue<std::string> queue;
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(queue.GetCount(0), 0);
  // An absent item also answers 0, a valid priority, so Contains is needed to tell the two apart.
  EXPECT_EQ(queue.GetPriority("x"), 0);
  EXPECT_FALSE(queue.Contains("x"));
  EXPECT_FALSE(queue.IsInPriorityQueue(0, "x"));
  EXPECT_THROW(queue.Dequeue(), IndexOutOfRangeException);

  queue.Enqueue("a", 1);
  EXPECT_EQ(queue.Dequeue(), "a");
  EXPECT_THROW(queue.Dequeue(), IndexOutOfRangeException);
  EXPECT_EQ(queue.Count(), 0);
  // The queue last served priority 1; an item at 4 must still be found after the failed dequeue.
  queue.Enqueue("b", 4);
  EXPECT_EQ(queue.Dequeue(), "b");
}

TEST(PriorityQueueTest, LookupsAnswerPerPriority) {
  PriorityQueue<std::string> queue;
  queue.Enqueue("zero", 0);
  queue.Enqueue("twice", 9);
  // The same text waits at 9 and at 4. GetPriority answers 9 because that priority was used first,
  // although 4 is served earlier.
  queue.Enqueue("twice", 4);
  queue.Enqueue("four", 4);

  struct Case {
    std::string item;
    int priority;            // GetPriority: first in order of first use
    bool contains;
    std::vector<int> queuedAt;
    std::vector<int> notAt;
  };
  const Case cases[] = {
      {"zero", 0, true, {0}, {4, 9, 42}},
      {"twice", 9, true, {9, 4}, {0, 42}},
      {"four", 4, true, {4}, {0, 9}},
      {"absent", 0, false, {}, {0, 4, 9, 42}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queue.GetPriority(c.item), c.priority) << c.item;
    EXPECT_EQ(queue.Contains(c.item), c.contains) << c.item;
    for (int p : c.queuedAt) EXPECT_TRUE(queue.IsInPriorityQueue(p, c.item)) << c.item << " at " << p;
    for (int p : c.notAt) EXPECT_FALSE(queue.IsInPriorityQueue(p, c.item)) << c.item << " at " << p;
  }
  EXPECT_EQ(queue.Count(), 4);
  EXPECT_EQ(queue.GetCount(4), 2);
  EXPECT_EQ(queue.GetCount(9), 1);
  EXPECT_EQ(queue.GetCount(42), 0);
}

TEST(PriorityQueueTest, HandlesCompareByIdentity) {
  PriorityQueue<std::shared_ptr<int>> queue;
  auto first = std::make_shared<int>(1);
  // Equal value, different object: shared pointers compare by address, so the twin is not found.
  auto twin = std::make_shared<int>(1);
  queue.Enqueue(first, 2);
  EXPECT_TRUE(queue.Contains(first));
  EXPECT_FALSE(queue.Contains(twin));
  EXPECT_EQ(queue.Dequeue(), first);
}

TEST(PriorityQueueTest, ClearOfOnePriorityMovesTheCursorWhenItWasCurrent) {
  struct Case {
    const char* name;
    std::vector<Op> ops;
    int cleared;
    int countAfter;
    std::string drained;
  };
  // Clearing 3 in the first case removes a and b, so the count falls from 3 to 1 and serving moves
  // on to c at 8. In the waiting case b at 1 is current, so clearing 3 leaves it next in line.
  const Case cases[] = {
      {"current priority with another left", {E("a", 3), E("b", 3), E("c", 8)}, 3, 1, "c"},
      {"current priority zero", {E("a", 0), E("b", 5), E("c", 6)}, 0, 2, "bc"},
      {"a priority never used", {E("a", 3), E("b", 1)}, 42, 2, "ba"},
      {"a waiting priority", {E("a", 3), E("b", 1), E("c", 3)}, 3, 1, "b"},
      {"the only priority", {E("a", 3)}, 3, 0, ""},
  };
  for (const auto& c : cases) {
    PriorityQueue<std::string> queue;
    for (const auto& op : c.ops) queue.Enqueue(op.item, op.priority, op.atFirst);
    queue.Clear(c.cleared);
    EXPECT_EQ(queue.Count(), c.countAfter) << c.name;
    EXPECT_EQ(queue.GetCount(c.cleared), 0) << c.name;
    EXPECT_EQ(RunAndDrain(queue, {}), c.drained) << c.name;
  }
}

TEST(PriorityQueueTest, ClearEmptiesEveryPriorityAndServesNewItems) {
  PriorityQueue<std::string> queue(true);
  queue.Enqueue("a", 7);
  queue.Enqueue("b", -3);
  queue.Enqueue("c", 0);
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  for (int p : {7, -3, 0}) EXPECT_EQ(queue.GetCount(p), 0) << p;
  EXPECT_FALSE(queue.Contains("a"));
  EXPECT_THROW(queue.Dequeue(), IndexOutOfRangeException);

  // Larger numbers come first here: f at 7, e at 2, d at -3. Priorities 7 and -3 are reused after
  // the clear, while 2 is new.
  EXPECT_EQ(RunAndDrain(queue, {E("d", -3), E("e", 2), E("f", 7, true)}), "fed");
}

}  // namespace
}  // namespace kova::KvEngine::Tools
