/*
 * Checks that components can be added to and fetched from a game object by a type's registered
 * name. The fixture starts the engine and then registers the probe types, which the tests reach
 * through strings and the Component base alone. A name that can't give a component yields null and
 * leaves the object as it was.
 */
#include <gtest/gtest.h>

#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/testing.h"
#include "tests/support/reflection_probe/probe_types.h"

namespace kova::platform {
namespace {

class ComponentsByNameTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    testprobe::RegisterTypes();
  }
};

TEST_F(ComponentsByNameTest, AddsATypeKnownOnlyByItsRegisteredName) {
  GameObject* object = GameObject::Create("boot");
  Component* added = AddComponent(*object, "Assets.Script.Example");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(object->name(), "woken");  // Awake ran inside the add
  EXPECT_EQ(GetComponent(*object, "Assets.Script.Example"), added);
  EXPECT_NE(GetComponent(*object, "Transform"), nullptr) << "a base type name finds its components too";

  const TypeInfo* type = Types::Find("Assets.Script.Example");
  ASSERT_NE(type, nullptr);
  // Reading the field through the boxed component shows that reflection reaches the very instance
  // that was added.
  EXPECT_EQ(type->FindField("speed")->Get(Value(BoxObject(added))).ToInt64(), 3);
}

TEST_F(ComponentsByNameTest, UnknownOrNonComponentNamesGiveNone) {
  GameObject* object = GameObject::Create("boot");
  const std::size_t before = object->components().size();
  EXPECT_EQ(AddComponent(*object, "Assets.Script.Missing"), nullptr);
  // The probe library registers this name, yet no component comes of it.
  EXPECT_EQ(AddComponent(*object, "Kova.Probe.OnlyInLibrary"), nullptr);
  EXPECT_EQ(GetComponent(*object, "Assets.Script.Missing"), nullptr);
  EXPECT_EQ(object->components().size(), before);
}

}  // namespace
}  // namespace kova::platform
