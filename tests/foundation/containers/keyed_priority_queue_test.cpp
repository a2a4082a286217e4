/*
 * Checks a binary heap that orders entries by smallest priority and then smallest key, and allows
 * repeated keys and priorities. Entries leave through Dequeue at the head or through Remove by
 * key, and FirstElementChanged reports the old and new head values when the head changes. Small
 * tables pin exact orders and events, and a random run compares the queue with a sorted multimap.
 * Some tests rely on slot order, the heap's array layout, which is sorted only along each path
 * from the root.
 */
#include "foundation/containers/keyed_priority_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kova {
namespace {

using Queue = KeyedPriorityQueue<std::string, std::string, int>;

struct Entry {
  std::string key;
  std::string value;
  int priority;
};

void Fill(Queue& queue, const std::vector<Entry>& entries) {
  for (const auto& e : entries) queue.Enqueue(e.key, e.value, e.priority);
}

// Empties the queue; the loop ends at the absent value that Dequeue gives for an empty queue.
std::string Drain(Queue& queue) {
  std::string out;
  while (auto value = queue.Dequeue()) out += *value + " ";
  return out;
}

// Records every head change as "old>new", "-" standing for an absent element.
class HeadRecorder {
 public:
  explicit HeadRecorder(Queue& queue) {
    // The listener captures this and is not removed, so the recorder must stay in place and must
    // not be destroyed before the queue's last head change.
    queue.FirstElementChanged.Add([this, &queue](Queue& sender, const Queue::EventArgs& e) {
      EXPECT_EQ(&sender, &queue);
      events += e.OldFirstElement().value_or("-") + ">" + e.NewFirstElement().value_or("-") + " ";
    });
  }
  // Taking the text also clears it, so each check sees only the events since the previous one.
  std::string Take() { return std::exchange(events, {}); }

  std::string events;
};

TEST(KeyedPriorityQueueTest, DequeuesBySmallestPriorityThenSmallestKey) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string expected;
  };
  // Arrival order does not matter when the keys differ. Entries equal in both priority and key are
  // the exception: the later q comes out before p.
  const Case cases[] = {
      {"equal priorities by key", {{"k1", "a", 5}, {"k2", "b", 3}, {"k3", "c", 3}}, "b c a "},
      {"keys reversed on arrival", {{"k3", "c", 3}, {"k2", "b", 3}, {"k1", "a", 3}}, "a b c "},
      {"negative priorities", {{"a", "x", 0}, {"b", "y", -4}, {"c", "z", 2}}, "y x z "},
      {"an equal entry goes above the earlier one", {{"k", "p", 1}, {"k", "q", 1}, {"j", "r", 2}}, "q p r "},
      {"one entry", {{"k", "only", 9}}, "only "},
  };
  for (const auto& c : cases) {
    Queue queue;
    Fill(queue, c.entries);
    EXPECT_EQ(queue.Count(), static_cast<int>(c.entries.size())) << c.name;
    EXPECT_EQ(Drain(queue), c.expected) << c.name;
    EXPECT_EQ(queue.Count(), 0) << c.name;
  }
}

TEST(KeyedPriorityQueueTest, EmptyQueueAnswersAbsent) {
  Queue queue;
  HeadRecorder heads(queue);
  EXPECT_EQ(queue.Dequeue(), std::nullopt);
  EXPECT_EQ(queue.Peek(), std::nullopt);
  EXPECT_EQ(queue.Remove("k"), std::nullopt);
  EXPECT_EQ(queue.FindByPriority("k", 100, [](const std::string&) { return true; }), std::nullopt);
  EXPECT_TRUE(queue.Keys().empty());
  // Calls on an empty queue change no head, so they must raise no event.
  EXPECT_EQ(heads.Take(), "");
}

TEST(KeyedPriorityQueueTest, FirstElementChangedReportsEveryHeadChange) {
  struct Step {
    enum Kind { Enqueue, Dequeue, Remove, Clear } kind;
    Entry entry;
    std::string result;  // Dequeue and Remove: the value returned, "-" for absent
    std::string events;
  };
  // Events appear only when the head is replaced: after c, a and b are in, adding d at 4 is silent
  // because c at 3 stays first, and taking c then reports c>d. Clear raises nothing even though it
  // removes g, so the following Enqueue reports an absent old head.
  const Step steps[] = {
      {Step::Enqueue, {"k5", "a", 5}, "", "->a "},
      {Step::Enqueue, {"k7", "b", 7}, "", ""},
      {Step::Enqueue, {"k3", "c", 3}, "", "a>c "},
      {Step::Enqueue, {"k4", "d", 4}, "", ""},
      {Step::Dequeue, {}, "c", "c>d "},
      {Step::Remove, {"k9", "", 0}, "-", ""},
      {Step::Remove, {"k7", "", 0}, "b", ""},
      {Step::Remove, {"k4", "", 0}, "d", "d>a "},
      {Step::Enqueue, {"k6", "e", 6}, "", ""},
      {Step::Remove, {"k6", "", 0}, "e", ""},
      {Step::Dequeue, {}, "a", "a>- "},
      {Step::Enqueue, {"k1", "f", 1}, "", "->f "},
      {Step::Remove, {"k1", "", 0}, "f", "f>- "},
      {Step::Enqueue, {"k2", "g", 2}, "", "->g "},
      {Step::Clear, {}, "", ""},
      {Step::Enqueue, {"k8", "h", 8}, "", "->h "},
  };
  Queue queue;
  HeadRecorder heads(queue);
  int index = 0;
  for (const auto& s : steps) {
    std::optional<std::string> result;
    switch (s.kind) {
      case Step::Enqueue: queue.Enqueue(s.entry.key, s.entry.value, s.entry.priority); break;
      case Step::Dequeue: result = queue.Dequeue(); break;
      case Step::Remove: result = queue.Remove(s.entry.key); break;
      case Step::Clear: queue.Clear(); break;
    }
    if (s.kind == Step::Dequeue || s.kind == Step::Remove) {
      EXPECT_EQ(result.value_or("-"), s.result) << "step " << index;
    }
    EXPECT_EQ(heads.Take(), s.events) << "step " << index;
    ++index;
  }
  EXPECT_EQ(queue.Count(), 1);
  EXPECT_EQ(queue.Peek(), "h");
}

TEST(KeyedPriorityQueueTest, RemovingADeepEntryKeepsTheOrderWhenTheLastEntryMustRise) {
  // Arrival in this order lays the heap out as 1 / 4 2 / 5 6 7 3 (slot order); removing 5 moves
  // 3 into its slot under 4, where it has to climb or 4 would come out before it.
  Queue queue;
  for (int p : {1, 4, 2, 5, 6, 7, 3}) queue.Enqueue("k" + std::to_string(p), std::to_string(p), p);
  // This guards the setup: in another layout, removing k5 would not need the moved entry to climb.
  EXPECT_EQ(queue.Values(), (std::vector<std::string>{"1", "4", "2", "5", "6", "7", "3"}));
  EXPECT_EQ(queue.Remove("k5"), "5");
  EXPECT_EQ(Drain(queue), "1 2 3 4 6 7 ");
}

TEST(KeyedPriorityQueueTest, MatchesASortedReferenceUnderRandomUse) {
  // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
  std::mt19937 random(20240611);
  Queue queue;
  std::multimap<std::pair<int, std::string>, std::string> reference;
  for (int round = 0; round < 3000; ++round) {
    // Half the rounds add, three in ten take the head and two in ten remove by key, so the queue
    // tends to grow but still meets the empty case.
    const int action = static_cast<int>(random() % 10);
    if (action < 5) {
      const int priority = static_cast<int>(random() % 40) - 20;
      // Sixty keys and forty priorities over 3000 rounds produce many duplicates, while the round
      // number keeps each value unique and so identifies the exact entry.
      const std::string key = "k" + std::to_string(random() % 60);
      const std::string value = std::to_string(round);
      queue.Enqueue(key, value, priority);
      reference.emplace(std::pair(priority, key), value);
    } else if (action < 8) {
      const auto value = queue.Dequeue();
      if (reference.empty()) {
        ASSERT_EQ(value, std::nullopt);
        continue;
      }
      ASSERT_TRUE(value.has_value());
      // Any of the entries equal to the smallest (priority, key) may come out.
      const auto [first, last] = reference.equal_range(reference.begin()->first);
      const auto hit = std::find_if(first, last, [&](const auto& e) { return e.second == *value; });
      ASSERT_NE(hit, last) << "round " << round;
      reference.erase(hit);
    } else {
      const std::string key = "k" + std::to_string(random() % 60);
      const auto value = queue.Remove(key);
      const auto hit = std::find_if(reference.begin(), reference.end(), [&](const auto& e) {
        // Several entries may share the key at different priorities, and any of them may be
        // removed. The value returned tells which one to erase from the reference.
        return e.first.second == key && value && e.second == *value;
      });
      if (value) {
        ASSERT_NE(hit, reference.end()) << "round " << round;
        reference.erase(hit);
      } else {
        // An absent result is right only if no entry has the key.
        ASSERT_TRUE(std::none_of(reference.begin(), reference.end(), [&](const auto& e) { return e.first.second == key; }));
      }
    }
    ASSERT_EQ(queue.Count(), static_cast<int>(reference.size()));
  }
}

TEST(KeyedPriorityQueueTest, FindByPriorityLooksOnlyAtEntriesAtLeastAsHigh) {
  Queue queue;
  Fill(queue, {{"a", "v1", 1}, {"b", "v3", 3}, {"c", "v5", 5}, {"d", "v3b", 3}, {"e", "v8", 8}});
  // Slot order a b c d e: pre-order visits a, b, d, e, then c.
  struct Case {
    std::string key;
    int priority;
    std::vector<std::string> accepted;
    std::string found;  // "-" for absent
  };
  // The bound is the pair of priority and key, and a branch is left once its entry sorts after it.
  // With ("z", 3) both b and d qualify and b is visited first. With ("a", 3) the entry b already
  // sorts later, so nothing is found. An entry equal to the bound still counts, as ("c", 5) shows.
  // With ("z", 100), d is reached before c, so v3b wins over v5.
  const Case cases[] = {
      {"z", 3, {"v3", "v3b"}, "v3"},  {"a", 3, {"v3", "v3b"}, "-"}, {"b", 3, {"v3b", "v5"}, "-"},
      {"z", 3, {"v5"}, "-"},          {"z", 8, {"v8"}, "v8"},       {"a", 1, {"v1"}, "v1"},
      {"z", 100, {"v5", "v3b"}, "v3b"}, {"z", 0, {"v1"}, "-"},      {"c", 5, {"v5"}, "v5"},
  };
  for (const auto& c : cases) {
    const auto found = queue.FindByPriority(c.key, c.priority, [&](const std::string& v) {
      return std::find(c.accepted.begin(), c.accepted.end(), v) != c.accepted.end();
    });
    EXPECT_EQ(found.value_or("-"), c.found) << c.key << " " << c.priority;
  }
  int visits = 0;
  EXPECT_EQ(queue.FindByPriority("a", 0, [&](const std::string&) {
    ++visits;
    return true;
  }), std::nullopt);
  // The head (1, "a") already sorts after (0, "a"), so the search ends before calling the
  // predicate.
  EXPECT_EQ(visits, 0);
}

TEST(KeyedPriorityQueueTest, KeysAndValuesFollowSlotOrder) {
  Queue queue;
  // k1 arrives second and rises above k2, which makes slot order the same as sorted order here.
  Fill(queue, {{"k2", "b", 2}, {"k1", "a", 1}, {"k3", "c", 3}});
  EXPECT_EQ(queue.Keys(), (std::vector<std::string>{"k1", "k2", "k3"}));
  EXPECT_EQ(queue.Values(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(KeyedPriorityQueueTest, ListenersComeAndGoFromOtherThreads) {
  Queue queue;
  std::atomic<int> calls{0};
  const auto kept = queue.FirstElementChanged.Add([&](Queue&, const Queue::EventArgs&) { ++calls; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // Each thread removes the listener it just added, so 800 additions and removals overlap
        // and only the kept listener may remain. The queue's entries are not touched until the
        // threads have joined.
        queue.FirstElementChanged.Remove(queue.FirstElementChanged.Add([](Queue&, const Queue::EventArgs&) {}));
      }
    });
  }
  for (auto& t : threads) t.join();
  queue.Enqueue("k", "v", 1);
  EXPECT_EQ(calls, 1);
  queue.FirstElementChanged.Remove(kept);
  // Priority 0 does replace the head, so the unchanged count proves that the listener is gone.
  queue.Enqueue("j", "w", 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kova
