// The sample game's presentation data, packed as scripts/run packs it: the tween screen whose
// button plays its configured subtree, the item widget, the clip, the skeleton and the built-in
// cooling frames.
#include <gtest/gtest.h>

#include "modules/components/image_animation.h"
#include "modules/modules.h"
#include "modules/utils/rig2d_util.h"
#include "platform/bundles.h"
#include "platform/media.h"
#include "platform/testing.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "uikit/render/c_base_render.h"

namespace kova {
namespace {

// Packs the sample game's bundles into a temporary folder once for the suite, then checks what can
// be loaded out of it. A test asks Asset for a bundle file and an asset name and gets a typed
// pointer or null, which it asserts on before going further. The folder is static and shared by
// the tests, while the opened bundles belong to the running test, so TearDown unloads them before
// the engine fixture goes.
class SampleModules : public platform::testing::EngineFixture {
 protected:
  static void SetUpTestSuite() {
    packed_ = new platform::testing::TempFolder();
    platform::BundlePacker::Pack("sample/bundles", packed_->Path());
  }
  static void TearDownTestSuite() { delete packed_; }
  void TearDown() override {
    for (platform::AssetBundle* bundle : loaded_) bundle->Unload(true);
    EngineFixture::TearDown();
  }
  template <class T>
  T* Asset(const std::string& file, const std::string& name) {
    platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile((packed_->Path() / file).string());
    if (bundle == nullptr) return nullptr;
    // Recorded before the asset is looked up, so TearDown unloads the bundle even when LoadAsset
    // finds nothing.
    loaded_.push_back(bundle);
    return bundle->LoadAsset<T>(name);
  }

  static platform::testing::TempFolder* packed_;
  std::vector<platform::AssetBundle*> loaded_;
};
platform::testing::TempFolder* SampleModules::packed_ = nullptr;

TEST_F(SampleModules, TheTweenScreensButtonPlaysItsSubtreeAndThePopStartsTheTitle) {
  auto* screenTemplate = Asset<platform::Template>("ui/tweendemo.ab", "TweenDemo");
  ASSERT_NE(screenTemplate, nullptr);
  platform::GameObject* screen = platform::Instantiate(*screenTemplate);
  screen->SetActive(true);
  platform::Transform* panel = screen->transform()->Find("Panel");
  auto* title = dynamic_cast<platform::RectTransform*>(panel->Find("Title"));
  screen->transform()->Find("PlayButton")->GetComponent<platform::Button>()->onClick().Invoke();
  // Invoke runs the click's calls at once, so the pop's starting scale is in place before a frame
  // has passed. The title is still idle because its slide waits for the pop to complete.
  EXPECT_EQ(panel->localScale(), (platform::Vector3{0.6f, 0.6f, 1}));
  EXPECT_TRUE(platform::Tweens::IsTweening(panel));
  EXPECT_FALSE(platform::Tweens::IsTweening(title));
  // Twenty steps of 0.05 s make 1 s, which covers the 0.7 s of the two tweens in sequence and
  // leaves slack for the hand-over between them.
  StepFrames(20, 0.05);  // the pop's 0.3 s, then the title's 0.4 s slide
  EXPECT_EQ(panel->localScale(), (platform::Vector3{1, 1, 1}));
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, 60);
}

TEST_F(SampleModules, TheWidgetClipSkeletonAndCoolingFramesLoad) {
  auto* widget = Asset<platform::Template>("widget.goodsimage.ab", "Widget.GoodsImage");
  ASSERT_NE(widget, nullptr);
  platform::GameObject* goods = platform::Instantiate(*widget);
  EXPECT_NE(goods->GetComponent<CBaseRender>(), nullptr);

  auto* clip = Asset<platform::VideoClip>("video/intro.ab", "intro");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->length(), 3);

  auto* skeleton = Asset<platform::SkeletonData>("rig2d/hero.ab", "hero");
  ASSERT_NE(skeleton, nullptr);
  platform::GameObject* hero = platform::GameObject::Create("Hero");
  auto* animation = hero->AddComponent<platform::SkeletonAnimation>();
  animation->skeletonData = skeleton;
  EXPECT_EQ(Rig2DUtil::GetAnimationNames(animation), (std::vector<std::string>{"idle", "attack"}));
  EXPECT_EQ(Rig2DUtil::GetSkinNames(animation), (std::vector<std::string>{"default", "gold"}));

  // The cooling frames are loaded by path through Resources, not out of a packed bundle, so the
  // built-in folder has to be set before the first Load.
  platform::Resources::SetBuiltinFolder("sample/builtin");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NE(platform::Resources::Load<platform::Sprite>("FirstRes/UI/CoolingView/cooling_" + std::to_string(i)), nullptr) << i;
  }
}

}  // namespace
}  // namespace kova
