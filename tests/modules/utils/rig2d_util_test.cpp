// Skeleton names from a packed bundle's skeleton data, and completion handlers on its state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "modules/utils/rig2d_util.h"
#include "platform/bundles.h"
#include "platform/testing.h"

namespace kova {
namespace {

class Rig2D : public platform::testing::EngineFixture {};

// Packs a one-skeleton folder into a bundle, loads the data back and plays it, so the names have
// passed through the packer and the loader, not just the parser.
TEST_F(Rig2D, NamesComeInTheDataOrderAndTwoHandlersRunTwicePerCompletion) {
  platform::testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "in/Rig2D/Hero");
  std::ofstream(folder.Path() / "in/Rig2D/Hero/hero.skeleton.json")
      << R"({"animations": [{"name": "run", "duration": 0.5}, {"name": "idle", "duration": 1}], "skins": ["red", "blue"]})";
  platform::BundlePacker::Pack(folder.Path() / "in", folder.Path() / "out");
  // The packed path is lower case: the source folder Rig2D/Hero comes out as rig2d/hero.ab.
  platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile((folder.Path() / "out/rig2d/hero.ab").string());
  ASSERT_NE(bundle, nullptr);
  auto* data = bundle->LoadAsset<platform::SkeletonData>("hero");
  ASSERT_NE(data, nullptr);

  platform::GameObject* hero = platform::GameObject::Create("Hero");
  // The object stays inactive until both fields are set, so the component has its data and
  // animation name by the time it becomes active.
  hero->SetActive(false);
  auto* animation = hero->AddComponent<platform::SkeletonAnimation>();
  animation->skeletonData = data;
  animation->animationName = "run";
  hero->SetActive(true);
  EXPECT_EQ(Rig2DUtil::GetAnimationNames(animation), (std::vector<std::string>{"run", "idle"}));
  EXPECT_EQ(Rig2DUtil::GetSkinNames(animation), (std::vector<std::string>{"red", "blue"}));

  int runs = 0;
  Rig2DUtil::AddStateComFun(animation->state(), [&runs] { ++runs; });
  // A second handler adds to the first instead of replacing it, so each completion raises the
  // count by two.
  Rig2DUtil::AddStateComFun(animation->state(), [&runs] { ++runs; });
  // Four steps make 0.4 s, short of the 0.5 s that "run" lasts.
  StepFrames(4, 0.1);
  EXPECT_EQ(runs, 0);
  StepFrames(1, 0.1);  // 0.5 s: the looping run completes once
  EXPECT_EQ(runs, 2);
  // Five more steps reach 1.0 s, the end of the second loop, and the count goes from 2 to 4.
  StepFrames(5, 0.1);
  EXPECT_EQ(runs, 4);

  data->Clear();  // the cache's release operation
  // Cleared data gives an empty list, while a null component is an error.
  EXPECT_TRUE(Rig2DUtil::GetAnimationNames(animation).empty());
  EXPECT_THROW(Rig2DUtil::GetSkinNames(nullptr), platform::ArgumentNullException);
  bundle->Unload(true);
}

TEST_F(Rig2D, ABadSkeletonDescriptorIsRefused) {
  // Each text breaks one rule: a root that is no object, an animation without a name, a negative
  // duration, a repeated name, a skin that is no string.
  for (const char* bad : {"[]", R"({"animations": [{"duration": 1}]})", R"({"animations": [{"name": "a", "duration": -1}]})",
                          R"({"animations": [{"name": "a"}, {"name": "a"}]})", R"({"skins": [1]})"}) {
    EXPECT_THROW(platform::SkeletonData::Parse(bad, "bad.skeleton.json"), platform::FormatException) << bad;
  }
}

}  // namespace
}  // namespace kova
