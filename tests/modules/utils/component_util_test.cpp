// ComponentUtil over real packed bundles: templates fetched only when loaded, item widgets in
// place of layout placeholders, and screen captures at the end of the frame.
#include <gtest/gtest.h>

#include "modules/utils/component_util.h"
#include "platform/app.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/mass_loader.h"
#include "tests/runtime/support/asset_fixture.h"
#include "uikit/render/c_base_render.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/layout_element_container.h"

namespace kova::testing {
namespace {

class ComponentUtilTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    ReadManifests("{}");
    PackBundle(ComponentUtil::kGoodsImage,
               {{std::string(ComponentUtil::kGoodsImage) + ".template.json",
                 R"({"name": "GoodsImage", "transform": {"type": "RectTransform"}, "components": [{"type": "CBaseRender"}]})"}},
               Shipped());
  }
  // Loads the widget template and keeps its handle, as an earlier screen would have.
  AssetVOPtr LoadWidget() {
    AssetVOPtr handle;
    MassLoader::Load(ComponentUtil::kGoodsImage, ResType::UI, 100, [&handle](const AssetVOPtr& vo) { handle = vo; },
                     LoadType::Async, nullptr);
    EXPECT_TRUE(StepUntilDone([&] { return handle != nullptr; }));
    return handle;
  }
  // A parent holding three placeholders, the middle one 40 x 30 at (5, 6).
  platform::GameObject* Placeholder() {
    parent_ = platform::GameObject::Create("List");
    parent_->AddComponent<platform::RectTransform>();
    platform::GameObject* middle = nullptr;
    for (const char* name : {"Slot0", "Slot1", "Slot2"}) {
      platform::GameObject* slot = KovaUIUtil::CreateGameObject(parent_, name)->gameObject();
      slot->AddComponent<LayoutElementContainer>()->SetSize({40, 30});
      if (std::string(name) == "Slot1") middle = slot;
    }
    middle->transform()->SetLocalPosition({5, 6, 0});
    return middle;
  }

  platform::GameObject* parent_ = nullptr;
};

TEST_F(ComponentUtilTest, ATemplateNotYetLoadedGivesNullAndItsLateAnswerMakesNoInstance) {
  EXPECT_EQ(ComponentUtil::GetUIPrefab(ComponentUtil::kGoodsImage), nullptr);
  AssetVOPtr handle = LoadWidget();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->refCount(), 0);  // nobody took an instance from the late answer
  platform::GameObject* made = ComponentUtil::GetUIPrefab(ComponentUtil::kGoodsImage);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->GetComponent<CBaseRender>(), nullptr);
  EXPECT_EQ(handle->refCount(), 1);
}

TEST_F(ComponentUtilTest, AWidgetTakesOverThePlaceholdersNamePositionSizeAndSiblingIndex) {
  platform::GameObject* placeholder = Placeholder();
  EXPECT_EQ(ComponentUtil::CreateGoodsImage(placeholder), nullptr);  // not loaded: the placeholder stays
  EXPECT_EQ(parent_->transform()->GetChild(1)->gameObject(), placeholder);

  ASSERT_NE(LoadWidget(), nullptr);
  const platform::Ref<platform::GameObject> placeholderRef(placeholder);
  platform::GameObject* widget = ComponentUtil::CreateGoodsImage(placeholder);
  ASSERT_NE(widget, nullptr);
  StepFrames(1);  // the placeholder goes at the end of the frame
  EXPECT_FALSE(placeholderRef);
  EXPECT_EQ(widget->name(), "Slot1");
  EXPECT_EQ(widget->transform()->parent(), parent_->transform());
  EXPECT_EQ(widget->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(widget->transform()->localPosition(), (platform::Vector3{5, 6, 0}));
  EXPECT_EQ(widget->GetComponent<CBaseRender>()->Size(), (platform::Vector2{40, 30}));
  platform::Object::DestroyImmediate(parent_);
}

TEST_F(ComponentUtilTest, ACaptureCallsBackOnceAfterTheFrameWithTheRectanglesSize) {
  int calls = 0;
  int width = 0, height = 0;
  platform::TextureFormat format{};
  ComponentUtil::CaptureScreenshot({0, 0, 100, 50}, [&](platform::Texture2D* texture) {
    ++calls;
    width = texture->width();
    height = texture->height();
    format = texture->format();
  });
  EXPECT_EQ(calls, 0);  // not before the frame has been drawn
  StepFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 50);
  EXPECT_EQ(format, platform::TextureFormat::RGB24);
  const platform::Rect offScreen[] = {{-1, 0, 10, 10}, {0, 0, 0, 10},
                                      {static_cast<float>(platform::Screen::Width()) - 5, 0, 10, 10}};
  for (const platform::Rect& rect : offScreen) {
    EXPECT_THROW(ComponentUtil::CaptureScreenshot(rect, [&](platform::Texture2D*) { ++calls; }), platform::ArgumentException);
  }
  StepFrames(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kova::testing
