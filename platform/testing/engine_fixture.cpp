/*
 * Gives each test its own engine whose real clock reads realTime_, which only the test moves.
 */
#include "platform/console.h"
#include "platform/core/main_thread_queue.h"
#include "platform/testing/engine_fixture.h"

namespace kova::platform::testing {

void EngineFixture::SetUp() {
  Console::Reset();
  MainThreadQueue::Clear();
  realTime_ = 0;
  engine_ = std::make_unique<Engine>();
  engine_->SetRealClock([this] { return realTime_; });
}

void EngineFixture::TearDown() {
  // The engine goes first, so whatever its destruction may queue is cleared too.
  engine_.reset();
  MainThreadQueue::Clear();
}

void EngineFixture::StepFrames(int count, double frameTime) {
  for (int i = 0; i < count; ++i) {
    // Advanced before the tick, so code in the frame already reads the new time.
    realTime_ += frameTime;
    engine_->Tick(frameTime);
  }
}

}  // namespace kova::platform::testing
