// The layered model's sample framework on the runtime clock: motions and their fades under the
// priority manager, the seeded eye blink, the easing target point and the pendulums.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/layered_model/model_fixture.h"

namespace kova::platform {
namespace {

using testing::Bytes;

// Drives the time-dependent helpers of the layered model against the small fixture model and
// checks the parameter values they write. Each test loads a fresh model after the runtime is
// started, and the runtime is disposed before the engine fixture goes down. The motion and blink
// tests set the engine clock by hand through At and then call UpdateParam, so no frames are
// stepped. The target point and the pendulum take their time step as an argument to Advance and do
// not depend on that clock.
class LayeredFramework : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LayeredModelRuntime::Init();
    model_ = testing::SmallModel();
  }
  void TearDown() override {
    LayeredModelRuntime::Dispose();
    EngineFixture::TearDown();
  }
  // Motion keys and fades count in milliseconds while the engine clock takes seconds, so At(500)
  // sets 0.5.
  void At(double ms) { SetEngineTime(ms / 1000); }
  std::unique_ptr<LayeredModel> model_;
};

// The first curve rises and then holds. The second names a parameter the small model does not
// declare, which must neither stop the loading nor disturb the first curve. No duration is given,
// so the last key, at 2000, sets it.
const char* kNod = R"({"curves": [{"id": "PARAM_ANGLE_X", "keys": [[0, 0], [1000, 20], [2000, 20]]},
                                   {"id": "PARAM_NOSE", "keys": [[0, 5]]}]})";

TEST_F(LayeredFramework, AMotionFollowsItsKeysWeighedByItsFades) {
  auto nod = LayeredMotion::LoadMotion(Bytes(kNod));
  ASSERT_NE(nod, nullptr);
  EXPECT_EQ(nod->durationMs(), 2000);
  // Without fades the motion has full weight from start to end, so the values read below are the
  // bare key values.
  nod->SetFadeIn(0);
  nod->SetFadeOut(0);
  MotionQueueManager manager;
  At(0);
  manager.StartMotionPrio(nod, 2);
  EXPECT_EQ(manager.currentPriority(), 2);
  At(500);
  EXPECT_TRUE(manager.UpdateParam(*model_));
  EXPECT_FLOAT_EQ(model_->GetParamFloat("PARAM_ANGLE_X"), 10) << "linear between keys; PARAM_NOSE skipped";
  // The exact duration already counts as ended. The same UpdateParam call that finds this also
  // drops the priority back to 0.
  At(2000);
  EXPECT_FALSE(manager.UpdateParam(*model_)) << "ended: nothing applied";
  EXPECT_TRUE(manager.IsFinished());
  EXPECT_EQ(manager.currentPriority(), 0);

  // With a 1000 ms fade-in the key value comes in at half weight half way through it.
  nod->SetFadeIn(1000);
  // A weighed value blends with what the parameter already holds, so it must start from 0. The
  // motion starts at 2000, so at 2500 its key value is 10 and its fade weight 0.5: 0 * 0.5 + 10 *
  // 0.5 = 5.
  model_->SetParamFloat("PARAM_ANGLE_X", 0);
  manager.StartMotionPrio(nod, 2);
  At(2500);
  manager.UpdateParam(*model_);
  EXPECT_FLOAT_EQ(model_->GetParamFloat("PARAM_ANGLE_X"), 5);
  manager.StopAllMotions();
  EXPECT_TRUE(manager.IsFinished());
}

TEST_F(LayeredFramework, ReservationsKeepLowerPrioritiesFromCuttingIn) {
  MotionQueueManager manager;
  // A reservation is granted only above both the priority already reserved and the one playing.
  // After 2 is reserved, 2 and 1 are refused and 3 replaces it.
  EXPECT_TRUE(manager.ReserveMotion(2));
  EXPECT_FALSE(manager.ReserveMotion(2)) << "reserved already";
  EXPECT_FALSE(manager.ReserveMotion(1));
  EXPECT_TRUE(manager.ReserveMotion(3));
  manager.StartMotionPrio(LayeredMotion::LoadMotion(Bytes(kNod)), 3);
  EXPECT_EQ(manager.reservePriority(), 0) << "the reservation is used up";
  EXPECT_FALSE(manager.ReserveMotion(3)) << "a priority-3 motion plays";
  manager.SetReservePriority(0);
  manager.StopAllMotions();
  // With nothing reserved and nothing playing, even priority 1 is accepted.
  EXPECT_TRUE(manager.ReserveMotion(1));
}

TEST_F(LayeredFramework, MotionDocumentsThatCannotPlayAreNone) {
  // In order: no JSON, no curves, a curve without keys, keys going back in time, a negative time,
  // a curve without an id, and a number for loop.
  for (const char* bad : {"nope", "{}", R"({"curves": [{"id": "A", "keys": []}]})",
                          R"({"curves": [{"id": "A", "keys": [[10, 1], [5, 2]]}]})", R"({"curves": [{"id": "A", "keys": [[-1, 1]]}]})",
                          R"({"curves": [{"keys": [[0, 1]]}]})", R"({"curves": [], "loop": 1})"}) {
    EXPECT_EQ(LayeredMotion::LoadMotion(Bytes(bad)), nullptr) << bad;
  }
  auto loop = LayeredMotion::LoadMotion(Bytes(R"({"loop": true, "duration": 100, "curves": [{"id": "PARAM_ANGLE_X", "keys": [[0, 0], [100, 10]]}]})"));
  ASSERT_NE(loop, nullptr);
  // Apply is called directly with weight 1, past the manager and the clock. 150 ms in a 100 ms
  // loop is 50 ms, half way from 0 to 10.
  loop->Apply(*model_, 150, 1);
  EXPECT_FLOAT_EQ(model_->GetParamFloat("PARAM_ANGLE_X"), 5) << "a loop wraps";
}

TEST_F(LayeredFramework, TheEyeBlinkIsTheSameForTheSameSeedAndClosesTheEyes) {
  EyeBlink a(7), b(7);
  bool closed = false, reopened = false;
  // The openness must be exactly 0 at one of the 10 ms steps, so the shut phase has to last long
  // enough to be sampled. An open eye counts as reopened only after a shut one, since the eyes may
  // start open.
  for (double ms = 0; ms < 20000; ms += 10) {
    const float open = a.OpennessAt(ms);
    ASSERT_EQ(open, b.OpennessAt(ms)) << ms;
    ASSERT_GE(open, 0);
    ASSERT_LE(open, 1);
    if (open == 0) closed = true;
    if (closed && open == 1) reopened = true;
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(reopened);

  // Through the model on the runtime clock: some frame within 8 s has the eyes shut.
  EyeBlink blink(7);
  bool shut = false;
  for (int frame = 0; frame < 800 && !shut; ++frame) {
    At(frame * 10.0);
    blink.UpdateParam(*model_);
    // Both parameters default to 1, so two zeros in the same frame can only come from the blink.
    shut = model_->GetParamFloat("PARAM_EYE_L_OPEN") == 0 && model_->GetParamFloat("PARAM_EYE_R_OPEN") == 0;
  }
  EXPECT_TRUE(shut);
}

TEST_F(LayeredFramework, TheTargetPointEasesToThePointAndBackWithoutOvershooting) {
  TargetPoint point;
  point.Set(1, 0.5f);
  double last = 0;
  // Five steps of 1/60 s must each bring X closer, yet together cover less than half the way.
  for (int i = 0; i < 5; ++i) {
    point.Advance(1.0 / 60);
    EXPECT_GT(point.GetX(), last) << "moving toward the point";
    last = point.GetX();
  }
  EXPECT_LT(point.GetX(), 0.5) << "eased, not jumped";
  // Two more seconds of steps. The limit is checked after each one, because an overshoot that
  // swings back would not show in the final value.
  for (int i = 0; i < 120; ++i) {
    point.Advance(1.0 / 60);
    ASSERT_LE(point.GetX(), 1.0f);
  }
  EXPECT_FLOAT_EQ(point.GetX(), 1);
  EXPECT_FLOAT_EQ(point.GetY(), 0.5f);
  point.Set(0, 0);
  for (int i = 0; i < 120; ++i) point.Advance(1.0 / 60);
  EXPECT_FLOAT_EQ(point.GetX(), 0) << "back at rest";
}

TEST_F(LayeredFramework, APendulumSwingsWhenItsPivotMovesAndSettles) {
  const char* doc = R"({"physics": [{"length": 0.5, "air": 3, "input": [{"id": "PARAM_ANGLE_X", "weight": 0.02}],
                                      "output": [{"id": "PARAM_HAIR", "weight": 1}]}]})";
  auto physics = PendulumPhysics::Load(Bytes(doc));
  ASSERT_NE(physics, nullptr);
  // This step runs with the pivot still at 0, so the jump that follows is measured from a resting
  // pendulum.
  physics->Advance(*model_, 0.1);
  EXPECT_EQ(model_->GetParamFloat("PARAM_HAIR"), 0) << "still at rest";
  model_->SetParamFloat("PARAM_ANGLE_X", 30);  // the pivot jumps 0.6 right
  physics->Advance(*model_, 1.0 / 60);
  EXPECT_LT(physics->AngleDegrees(0), -1) << "it swings back from the push";
  EXPECT_FLOAT_EQ(model_->GetParamFloat("PARAM_HAIR"), static_cast<float>(physics->AngleDegrees(0)));
  // Five seconds in steps of 0.25 s, far coarser than a frame, so the swing must also die down
  // when time advances in big steps.
  for (int i = 0; i < 20; ++i) physics->Advance(*model_, 0.25);
  EXPECT_NEAR(physics->AngleDegrees(0), 0, 0.5) << "air settles it";

  // Besides text that holds no physics, a zero length, an input without an id and an entry without
  // outputs are refused.
  for (const char* bad : {"x", "{}", R"({"physics": [{"length": 0, "input": [], "output": []}]})",
                          R"({"physics": [{"input": [{"weight": 1}], "output": []}]})", R"({"physics": [{"input": []}]})"}) {
    EXPECT_EQ(PendulumPhysics::Load(Bytes(bad)), nullptr) << bad;
  }
}

}  // namespace
}  // namespace kova::platform
