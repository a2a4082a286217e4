/*
 * Checks the listeners as templates use them: each component type is looked up by name, added to a
 * fresh object through reflection, and, where it has an authored field, that field is written and
 * read back through the same field entry. A last check reads the default click sound.
 */
#include <gtest/gtest.h>

#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "tests/uikit/listener/listener_fixture.h"
#include "uikit/listener/c_box_collider.h"
#include "uikit/listener/c_click.h"
#include "uikit/listener/c_enter_exit.h"

namespace kova {
namespace {

class ListenerTypesTest : public testing::ListenerFixture {};

// What a template authors on the listeners: the components by their names, and their fields.
TEST_F(ListenerTypesTest, TemplatesAddTheListenersByNameAndSetTheirFields) {
  struct Case {
    const char* typeName;
    const char* field;  // authored field, or null
    platform::Value value;
  };
  const Case cases[] = {
      {"KovaUI.Script.Core.CClick", "clickSound", platform::Value("ui_tab")},
      {"CBoxCollider", "showWhiteSource", platform::Value(false)},
      {"CEnterExit", nullptr, {}},
  };
  for (const Case& c : cases) {
    const platform::TypeInfo* type = platform::Types::Find(c.typeName, "KovaUI");
    ASSERT_NE(type, nullptr) << c.typeName;
    platform::GameObject* go = MakeRect(c.typeName, canvas->transform())->gameObject();
    platform::Component* added = platform::AddComponent(*go, *type);
    ASSERT_NE(added, nullptr) << c.typeName;
    // A row without a field checks just that the type is found and can be added.
    if (c.field == nullptr) continue;
    const platform::FieldInfo* field = type->FindField(c.field);
    ASSERT_NE(field, nullptr) << c.typeName;
    field->Set(added, c.value);
    EXPECT_EQ(field->Get(added), c.value) << c.typeName;
  }
  // Read from a component newly added to the button, which the loop above did not touch, so this
  // is the default and not the value written there.
  EXPECT_EQ(platform::Types::Find("KovaUI.Script.Core.CClick", "KovaUI")->FindField("clickSound")->Get(
                UIEventListener::AddClick(button, {})),
            platform::Value("cClickSound"));
}

}  // namespace
}  // namespace kova
