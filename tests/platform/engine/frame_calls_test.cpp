// The per-step call lists: components listed by what their class overrides still get their
// Update and LateUpdate in creation order, however they were made, and follow enabling,
// disabling and destruction during the walk.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/frame_calls.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;
using testing::Log;

Log* gLog = nullptr;

struct Quiet : Behaviour {};
struct UpdateOnly : Behaviour {
 protected:
  void Update() override { gLog->push_back(name() + ".Update"); }
};
struct LateOnly : Behaviour {
 public:
  void LateUpdate() override { gLog->push_back(name() + ".LateUpdate"); }  // public on purpose
};
// Overrides reached through a base class that declares them.
struct FromBase : UpdateOnly {};
struct Both : UpdateOnly {
 protected:
  void LateUpdate() override { gLog->push_back(name() + ".LateUpdate"); }
};

static_assert(!detail::FrameCallsOf::Update<Quiet>() && !detail::FrameCallsOf::LateUpdate<Quiet>());
static_assert(detail::FrameCallsOf::Update<UpdateOnly>() && !detail::FrameCallsOf::LateUpdate<UpdateOnly>());
static_assert(!detail::FrameCallsOf::Update<LateOnly>() && detail::FrameCallsOf::LateUpdate<LateOnly>());
static_assert(detail::FrameCallsOf::Update<FromBase>() && !detail::FrameCallsOf::LateUpdate<FromBase>());
static_assert(detail::FrameCallsOf::Update<Both>() && detail::FrameCallsOf::LateUpdate<Both>());

class FrameCallsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    gLog = &log;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    gLog = nullptr;
  }
  Log log;
};

TEST_F(FrameCallsTest, EveryWayOfMakingAComponentKeepsCreationOrder) {
  Types::Register<Both, Behaviour>("Tests.FrameCalls.Both", "Tests");
  GameObject::Create("q")->AddComponent<Quiet>();
  GameObject::Create("u")->AddComponent<UpdateOnly>();
  GameObject::Create("l")->AddComponent<LateOnly>();
  GameObject::Create("f")->AddComponent<FromBase>();
  GameObject* byName = GameObject::Create("n");
  ASSERT_NE(AddComponent(*byName, "Tests.FrameCalls.Both"), nullptr);
  // Made outside AddComponent<T>: its class is not looked at, so it is listed for both calls.
  GameObject::Create("p")->AddComponent(std::unique_ptr<Component>(new Both()));
  StepFrames(1);
  EXPECT_EQ(log, (Log{"u.Update", "f.Update", "n.Update", "p.Update", "l.LateUpdate", "n.LateUpdate", "p.LateUpdate"}));
}

// From its own Update in the second frame switches the other behaviour off; in the third, on
// again, and destroys the third behaviour.
struct Switcher : Behaviour {
  Behaviour* other = nullptr;
  GameObject* doomed = nullptr;
  int frame = 0;

 protected:
  void Update() override {
    gLog->push_back("switch");
    ++frame;
    if (frame == 2) other->SetEnabled(false);
    if (frame == 3) other->SetEnabled(true);
    if (frame == 3) Object::DestroyImmediate(doomed);
  }
};

TEST_F(FrameCallsTest, EnablingDisablingAndDestroyingDuringTheWalkAreSeenAtOnce) {
  auto* switcher = GameObject::Create("s")->AddComponent<Switcher>();
  switcher->other = GameObject::Create("b")->AddComponent<Both>();
  switcher->doomed = GameObject::Create("d")->AddComponent<Both>()->gameObject();
  StepFrames(1);  // Start, then the first Update of each
  log.clear();
  StepFrames(2);
  // Frame 2: b is off for both calls. Frame 3: b is back for both (already started); d is gone.
  EXPECT_EQ(log, (Log{"switch", "d.Update", "d.LateUpdate", "switch", "b.Update", "b.LateUpdate"}));
  log.clear();
  StepFrames(1);
  EXPECT_EQ(log, (Log{"switch", "b.Update", "b.LateUpdate"}));
}

}  // namespace
}  // namespace kova::platform
