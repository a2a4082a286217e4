/*
 * Tests a queue whose operations take a flag while they work. One thread checks order and the
 * empty answer, a throwing element checks that the flag is released on failure, and several
 * producers racing one consumer check that values survive contention.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "foundation/safe_queue.h"

namespace kova {
namespace {

TEST(SafeQueueTest, KeepsOrderAndAnswersNoneWhenEmpty) {
  SafeQueue<int> queue;
  int out = -1;
  EXPECT_FALSE(queue.TryDequeue(out));
  EXPECT_EQ(out, -1);
  EXPECT_TRUE(queue.TryEnqueue(1));  // the empty TryDequeue left the flag free
  queue.Enqueue(2);
  EXPECT_EQ(queue.Dequeue(), 1);
  EXPECT_TRUE(queue.TryDequeue(out));
  EXPECT_EQ(out, 2);
  EXPECT_EQ(queue.Dequeue(), std::nullopt);
}

// Copying it fails when asked to: a failure while the flag is held.
struct Fragile {
  bool fail = false;
  Fragile() = default;
  explicit Fragile(bool f) : fail(f) {}
  Fragile(const Fragile& other) : fail(other.fail) {
    if (fail) throw std::runtime_error("copy failed");
  }
  Fragile(Fragile&& other) noexcept(false) : fail(other.fail) {
    if (fail) throw std::runtime_error("move failed");
  }
  // Assignment just copies the setting, so only construction can throw.
  Fragile& operator=(Fragile&&) = default;
};

TEST(SafeQueueTest, FailureInsideReleasesTheFlag) {
  SafeQueue<Fragile> queue;
  EXPECT_THROW(queue.Enqueue(Fragile(true)), std::runtime_error);
  // TryEnqueue is used because it can answer false if the throw above left the flag held.
  EXPECT_TRUE(queue.TryEnqueue(Fragile(false)));
  Fragile out;
  EXPECT_TRUE(queue.TryDequeue(out));
}

TEST(SafeQueueTest, ProducersAndASenderThreadLoseNothing) {
  constexpr int kProducers = 4, kEach = 5000;
  SafeQueue<int> queue;
  std::atomic<int> taken{0};
  std::atomic<long long> sum{0};
  std::thread sender([&] {
    int value = 0;
    // Ends only after 4 * 5000 = 20000 values are taken, so a lost value shows as a test that
    // never finishes.
    while (taken.load() < kProducers * kEach) {
      if (queue.TryDequeue(value)) {
        sum += value;
        ++taken;
      }
    }
  });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue] {
      for (int i = 1; i <= kEach; ++i) queue.Enqueue(i);
    });
  }
  for (auto& producer : producers) producer.join();
  sender.join();
  // 4 producers each add 1 to 5000: 4 * 5000 * 5001 / 2 = 50010000.
  EXPECT_EQ(sum.load(), static_cast<long long>(kProducers) * kEach * (kEach + 1) / 2);
}

}  // namespace
}  // namespace kova
