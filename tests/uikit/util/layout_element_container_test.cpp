/*
 * Checks a layout placeholder that reports its own rect's size as its preferred size and can
 * resize that rect through setters. The fixture puts the container and a change counter on one 120
 * x 80 object under a 400 x 300 parent. Tests resize the rect or the container and then compare
 * what the layout helper, the container and the rect say. The last test builds the component from
 * its type name instead, as a template would.
 */
#include "uikit/util/layout_element_container.h"

#include <gtest/gtest.h>

#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova {
namespace {

using platform::LayoutUtility;
using platform::RectTransform;
using platform::Vector2;
using Axis = platform::RectTransform::Axis;

// Counts the rect's size changes on the placeholder's object.
class DimensionCounter : public platform::UIBehaviour {
 public:
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

class LayoutElementContainerTest : public testing::ToolkitFixture {
 protected:
  // The base SetUp runs first because MakeRect comes from it. The counter shares the container's
  // object, so it receives the same rect's size notifications.
  void SetUp() override {
    ToolkitFixture::SetUp();
    parent = MakeRect("parent", nullptr, {400, 300});
    rect = MakeRect("placeholder", parent, {120, 80});
    container = rect->gameObject()->AddComponent<LayoutElementContainer>();
    counter = rect->gameObject()->AddComponent<DimensionCounter>();
  }
  RectTransform* parent = nullptr;
  RectTransform* rect = nullptr;
  LayoutElementContainer* container = nullptr;
  DimensionCounter* counter = nullptr;
};

TEST_F(LayoutElementContainerTest, AsksForItsCurrentSizeAndNeverToGrow) {
  struct Case {
    const char* name;
    Vector2 size;
  };
  const Case cases[] = {{"as made", {120, 80}}, {"resized", {64, 200}}, {"empty", {0, 0}}};
  for (const Case& c : cases) {
    // The rect is resized directly, without going through the container, so the preferred size has
    // to follow the rect itself and not a size stored by a setter.
    rect->SetSizeDelta(c.size);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*rect, Axis::Horizontal), c.size.x) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*rect, Axis::Vertical), c.size.y) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinSize(*rect, Axis::Horizontal), 0) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(*rect, Axis::Horizontal), 0) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(*rect, Axis::Vertical), 0) << c.name;
    // The container's own flexible width is negative, while the layout helper above reports 0 for
    // it: a negative value reads as no wish to grow.
    EXPECT_LT(container->flexibleWidth(), 0) << c.name;
    EXPECT_EQ(container->layoutPriority(), 0) << c.name;
  }
}

TEST_F(LayoutElementContainerTest, SizeSettersChangeTheRectOnlyWhenTheSizeDiffers) {
  // Stretched horizontally: the width is still set exactly, through the current anchors.
  rect->SetAnchorMin({0, 0.5f});
  rect->SetAnchorMax({1, 0.5f});
  // With anchors at 0 and 1 the size delta is added to the parent's width: 400 - 280 = 120. The
  // rect thus starts at the same 120 x 80 as before.
  rect->SetSizeDelta({-280, 80});
  ASSERT_FLOAT_EQ(container->Width(), 120);
  struct Case {
    const char* name;
    void (*apply)(LayoutElementContainer*);
    Vector2 size;
    bool changes;
  };
  // The rows share one container and build on each other, so their order matters: "same width"
  // leaves the size alone only because the row before it already set 150.
  const Case cases[] = {
      {"same size", [](LayoutElementContainer* c) { c->SetSize({120, 80}); }, {120, 80}, false},
      {"width", [](LayoutElementContainer* c) { c->SetWidth(150); }, {150, 80}, true},
      {"same width", [](LayoutElementContainer* c) { c->SetWidth(150); }, {150, 80}, false},
      {"height", [](LayoutElementContainer* c) { c->SetHeight(33); }, {150, 33}, true},
      {"both", [](LayoutElementContainer* c) { c->SetSize({10, 20}); }, {10, 20}, true},
  };
  for (const Case& c : cases) {
    // Set-up and anchor changes may already have raised the counter, so each row compares against
    // the count taken just before its call.
    const int before = counter->changes;
    c.apply(container);
    EXPECT_EQ(container->Size(), c.size) << c.name;
    EXPECT_FLOAT_EQ(rect->rect().width, c.size.x) << c.name;
    EXPECT_FLOAT_EQ(rect->rect().height, c.size.y) << c.name;
    // Only whether the count moved is checked, not by how much, since one call may change both
    // width and height.
    EXPECT_EQ(counter->changes > before, c.changes) << c.name;
  }
  EXPECT_EQ(container->SelfTransform(), rect);
  // The anchors are still stretched, so the setters reached the exact widths by changing the size
  // and not by collapsing the anchors.
  EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.5f));
}

TEST_F(LayoutElementContainerTest, TemplatesSetItsTypeByName) {
  const platform::TypeInfo* type = platform::Types::Find("LayoutElementContainer");
  ASSERT_NE(type, nullptr);
  auto* made = dynamic_cast<LayoutElementContainer*>(
      platform::AddComponent(*platform::GameObject::Create("goods"), "LayoutElementContainer"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->layoutType, LayoutElementContainer::Type::Original);
  // The field is written through reflection as a plain integer, and 2 has to land on HeadImage.
  // Renumbering the enum would break templates that store the number.
  type->FindField("layoutType")->Set(made, platform::Value(2));
  EXPECT_EQ(made->layoutType, LayoutElementContainer::Type::HeadImage);
}

}  // namespace
}  // namespace kova
