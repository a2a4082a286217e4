/*
 * Checks what remains usable once an engine object is destroyed, seen through Ref, Value, Callable
 * and plain pointers. Destroy waits for the end of the frame while DestroyImmediate acts at once,
 * but the memory is freed only by a later frame. Tests that touch a destroyed object through a
 * plain pointer therefore step no frame in between.
 */
#include <gtest/gtest.h>

#include "platform/core.h"
#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;
using testing::Log;
using testing::Recorder;

class ObjectTest : public EngineFixture {};

struct Counter : Behaviour {
  int value = 0;
  // Returns the running total, so the result shows that the call reached this very object.
  int Add(int n) { return value += n; }
};

TEST_F(ObjectTest, RefTurnsFalseOnlyAfterOnDestroyAndCallingThroughItRaises) {
  Log log;
  Recorder* recorder = Recorder::On(GameObject::Create("A"), log);
  const Ref<Recorder> ref = recorder;
  bool aliveInOnDestroy = false;
  // Samples the Ref from inside OnDestroy, where the object must still count as alive.
  recorder->onDestroy = [&] { aliveInOnDestroy = static_cast<bool>(ref); };

  Object::Destroy(recorder->gameObject());
  EXPECT_TRUE(ref) << "a deferred destroy waits for the end of the frame";
  StepFrames(1);
  EXPECT_TRUE(aliveInOnDestroy);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_THROW(ref->SetEnabled(false), MissingReferenceException);
  EXPECT_THROW(*ref, MissingReferenceException);
}

TEST_F(ObjectTest, AStaleRefNeverAnswersTheNextObjectInItsSlot) {
  GameObject* first = GameObject::Create("first");
  const Ref<GameObject> stale = first;
  const int firstId = first->GetInstanceID();
  Object::DestroyImmediate(first);
  // Without this frame the slot would still be taken, and the second object could not land in it.
  StepFrames(1);  // frees the memory and the slots
  GameObject* second = GameObject::Create("second");
  const Ref<GameObject> fresh = second;
  EXPECT_FALSE(stale);
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(stale == fresh);
  // Instance ids are not handed out again, even when a slot is.
  EXPECT_NE(firstId, second->GetInstanceID());
  EXPECT_NE(second->GetInstanceID(), second->transform()->GetInstanceID());
}

TEST_F(ObjectTest, RefsConvertToBaseClassesAndCompareByObject) {
  auto* counter = GameObject::Create("A")->AddComponent<Counter>();
  const Ref<Counter> derived = counter;
  const Ref<Component> base = derived;
  EXPECT_EQ(base.Get(), static_cast<Component*>(counter));
  EXPECT_TRUE(Ref<Object>(counter) == Ref<Object>(base));
  EXPECT_FALSE(Ref<Object>(counter) == Ref<Object>(counter->gameObject()));
  EXPECT_FALSE(Ref<Counter>());
}

TEST_F(ObjectTest, ValuesCarryTheRunTimeClassAndTurnNullWithTheObject) {
  // Supplies the class name that the checks below expect, as in "Hero (Counter)".
  DeclareClass<Counter, Behaviour>("Counter");
  auto* counter = GameObject::Create("Hero")->AddComponent<Counter>();
  const Value value = ToValue(counter);
  const Value object = ToValue(counter->gameObject());
  EXPECT_EQ(value.AsObjectBox()->Class().name, "Counter");
  EXPECT_EQ(value.ToText(), "Hero (Counter)");
  EXPECT_EQ(object.ToText(), "Hero (GameObject)");
  EXPECT_EQ(value.AsObject<Behaviour>(), counter);
  EXPECT_EQ(FromValue<Component*>(value), counter);
  // Asking a live object for an unrelated class raises. After the destroy below, the same kind of
  // request gives null instead.
  EXPECT_THROW(FromValue<Transform*>(value), InvalidCastException);
  EXPECT_TRUE(value == ToValue(counter)) << "two boxes of one object are one identity";

  // Only the component dies here; its game object stays.
  Object::DestroyImmediate(counter);
  EXPECT_EQ(value.AsObjectBox()->Get(), nullptr);
  EXPECT_EQ(value.ToText(), "null");
  EXPECT_EQ(FromValue<Counter*>(value), nullptr);
  EXPECT_TRUE(value == value);
}

TEST_F(ObjectTest, ACallableOnADestroyedComponentRaisesInsteadOfCallingIt) {
  auto* counter = GameObject::Create("A")->AddComponent<Counter>();
  const Callable add = Callable::Method(counter, &Counter::Add, "Add");
  // The total starts at 0, so adding 2 returns 2.
  EXPECT_EQ(add.Invoke({2}).ToInt64(), 2);
  Object::DestroyImmediate(counter);
  EXPECT_THROW(add.Invoke({2}), MissingReferenceException);
}

TEST_F(ObjectTest, ChangesThroughAPointerKeptPastDestroyRaiseInsteadOfReachingTheScene) {
  GameObject* gone = GameObject::Create("gone");
  Transform* root = GameObject::Create("root")->transform();
  Object::DestroyImmediate(gone);
  EXPECT_THROW(gone->transform()->SetParent(root), MissingReferenceException);
  EXPECT_THROW(gone->transform()->SetAsFirstSibling(), MissingReferenceException);
  EXPECT_THROW(gone->AddComponent<Counter>(), MissingReferenceException);
  EXPECT_THROW(gone->SetActive(false), MissingReferenceException);
  // The refused calls left nothing half done: root gained no child and is the scene's only root
  // object.
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(ObjectTest, AssetsAreObjectsOwnedByTheEngine) {
  auto* asset = Object::Create<TextAsset>("notes", std::vector<std::uint8_t>{'h', 'i'});
  const Ref<TextAsset> ref = asset;
  EXPECT_EQ(asset->ToString(), "notes (TextAsset)");
  EXPECT_EQ(asset->text(), "hi");
  // Assets follow the same deferred path as game objects, so the Ref is checked after a frame.
  Object::Destroy(asset);
  StepFrames(1);
  EXPECT_FALSE(ref);
}

// Uses plain TEST, since the fixture would bring an engine along.
TEST(ObjectWithoutEngineTest, MakingObjectsNeedsAnEngine) {
  EXPECT_THROW(GameObject::Create("A"), InvalidOperationException);
  EXPECT_FALSE(Engine::HasCurrent());
  // Unlike creation, the frame count can be read without an engine and is then 0.
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace kova::platform
