/*
 * Fills AsynQueue and takes items back singly or in batches. DequeueList returns a reference to
 * one list that the queue owns and refills, so a caller must finish with a batch before asking for
 * the next or calling Clear.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/asyn_queue.h"

namespace kova {
namespace {

TEST(AsynQueueTest, BatchesReuseOneListAndTakeTheOldestFirst) {
  AsynQueue<int> queue;
  for (int i = 0; i < 45; ++i) queue.AddQueue(i);
  EXPECT_EQ(queue.MaxExeNum(), 30);
  std::vector<int>& first = queue.DequeueList();
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(first.front(), 0);
  EXPECT_EQ(first.back(), 29);
  queue.SetMaxExeNum(10);
  std::vector<int>& second = queue.DequeueList();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second, (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
  // Of 45 items, batches of 30 and 10 leave 40 to 44.
  EXPECT_EQ(queue.Count(), 5);
  EXPECT_EQ(queue.Dequeue(), 40);
}

TEST(AsynQueueTest, DequeueOfAnEmptyQueueFails) {
  AsynQueue<std::string> queue;
  EXPECT_THROW(queue.Dequeue(), platform::EmptyQueueException);
  EXPECT_TRUE(queue.DequeueList().empty());
}

TEST(AsynQueueTest, ClearEmptiesQueueAndTheBatchList) {
  AsynQueue<int> queue;
  for (int i = 0; i < 40; ++i) queue.AddQueue(i);
  std::vector<int>& batch = queue.DequeueList();
  queue.Clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
}  // namespace kova
