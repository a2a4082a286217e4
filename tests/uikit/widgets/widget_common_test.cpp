// The accessors the sprite, texture and label widgets share, walked for each of them.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"
#include "uikit/widgets/c_texture.h"

namespace kova {
namespace {

using platform::Vector2;

// Runs the same tests on the three widget types. They are used through a template, so each must
// offer these accessors under the same names, or the suite does not compile.
template <class W>
class SharedAccessorTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    widget = MakeWidget<W>("Widget", MakeCanvas()->transform(), {100, 80});
  }
  W* widget = nullptr;
};

using Widgets = ::testing::Types<CSprite, CTexture, CLabel>;
TYPED_TEST_SUITE(SharedAccessorTest, Widgets);

TYPED_TEST(SharedAccessorTest, GrayUsesTheSharedMaterialAndItsSwitch) {
  // The fixture is a dependent base class in a typed test, so its members have to be reached
  // through this.
  auto* widget = this->widget;
  EXPECT_FALSE(widget->Gray());
  widget->SetGray(true);
  EXPECT_TRUE(widget->Gray());
  EXPECT_EQ(widget->material(), KovaUIAgent::grayMaterial());
  EXPECT_EQ(widget->materialForRendering()->GetFloat("_GraySwitch"), 1.0f);
  widget->SetGray(true);
  // Two calls to SetGray caused one shader lookup, because the gray material is created once and
  // then shared.
  EXPECT_EQ(this->host().shaderLookups, std::vector<std::string>{"UI/Gray"});

  widget->SetGray(false);
  EXPECT_EQ(widget->material(), widget->defaultMaterial());

  // A material of the widget's own that has the switch is set back to 0; one without is left alone.
  auto* shader = platform::Object::Create<platform::Shader>(
      "Custom", std::vector<platform::ShaderProperty>{{"_GraySwitch", platform::ShaderPropertyType::Float, {}}});
  auto* own = platform::Object::Create<platform::Material>(shader);
  own->SetFloat("_GraySwitch", 1);
  widget->SetMaterial(own);
  EXPECT_EQ(widget->materialForRendering()->GetFloat("_GraySwitch"), 0.0f);
  // Made without a shader, this material has no switch property, and assigning it must not add
  // one.
  auto* plain = platform::Object::Create<platform::Material>(nullptr);
  widget->SetMaterial(plain);
  EXPECT_FALSE(widget->materialForRendering()->HasProperty("_GraySwitch"));
}

TYPED_TEST(SharedAccessorTest, SizeAlphaWidthAndHeight) {
  auto* widget = this->widget;
  EXPECT_EQ(widget->Size(), (Vector2{100, 80}));
  widget->SetWidth(30);
  widget->SetHeight(40);
  EXPECT_EQ(widget->Size(), (Vector2{30, 40}));
  EXPECT_EQ(widget->Width(), 30);
  EXPECT_EQ(widget->Height(), 40);

  // Stretched anchors: the size is still exact.
  auto* rect = widget->rectTransform();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  // With stretched anchors the rect's size also depends on its parent, so SetSize has to work out
  // the offset instead of storing 200 x 100 as it is.
  widget->SetSize({200, 100});
  EXPECT_EQ(widget->Size(), (Vector2{200, 100}));

  widget->SetColor({0.2f, 0.4f, 0.6f, 1});
  widget->SetAlpha(0.5f);
  // Setting the alpha replaces the fourth component and keeps the other three.
  EXPECT_EQ(widget->color(), (platform::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_EQ(widget->Alpha(), 0.5f);
}

}  // namespace
}  // namespace kova
