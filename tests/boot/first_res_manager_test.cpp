/*
 * Follows the start-up resources from the packed bundles to the manager's map of templates and
 * pictures, and from there to instances. Loading calls back within the call itself, while the
 * start-up bundle is released a frame later, so the tests step frames only where that release
 * matters. Files removed from the shipped folder stand for failed loads.
 */
#include <filesystem>

#include "boot_fixture.h"

namespace kova::testing {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class FirstResManagerTest : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    LoadConfig();
  }
  FirstResManager& Manager() { return *Single<FirstResManager>::Instance(); }
};

TEST_F(FirstResManagerTest, BuildsTheMapOnceAndReleasesTheBundleAFrameLater) {
  PackSampleBundles();
  int calls = 0;
  Manager().LoadFirstRes([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_NE(Manager().fontAb(), nullptr);
  // The test's own reference, taken before the frame step. It turns false only if the bundle is
  // really unloaded, not if the manager merely drops its pointer.
  Ref<AssetBundle> firstRes = Manager().firstResAb();
  ASSERT_TRUE(firstRes);
  EXPECT_NE(Manager().GetRes<Template>("ApkLoading"), nullptr);
  EXPECT_EQ(Manager().GetRes<Texture2D>("ApkLoading"), nullptr);  // of another kind

  StepFrames(1);
  EXPECT_EQ(Manager().firstResAb(), nullptr);
  EXPECT_FALSE(firstRes);
  EXPECT_NE(Manager().fontAb(), nullptr);  // the font stays for the run

  // Instances are still made from the map after the bundle went.
  GameObject* loading = Manager().GetInstance("ApkLoading");
  ASSERT_NE(loading, nullptr);
  EXPECT_NE(loading->transform()->childCount(), 0);

  // A second load calls back at once without loading the bundle again.
  Manager().LoadFirstRes([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Manager().firstResAb(), nullptr);
}

TEST_F(FirstResManagerTest, AMissingNameIsLoggedAndGivesNothing) {
  PackSampleBundles();
  // A null callback is accepted.
  Manager().LoadFirstRes(nullptr);
  EXPECT_EQ(Manager().GetInstance("NoSuchTemplate"), nullptr);
  EXPECT_EQ(Manager().GetTexture("NoSuchPicture"), nullptr);
  EXPECT_TRUE(Logged("找不到首包资源：NoSuchTemplate"));
  EXPECT_TRUE(Logged("找不到首包资源：NoSuchPicture"));
}

TEST_F(FirstResManagerTest, AMissingFontGoesOnAndAMissingStartUpBundleStopsThere) {
  PackSampleBundles();
  fs::remove(folders_.shipped / "font/msyh.ab");
  int calls = 0;
  Manager().LoadFirstRes([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Manager().fontAb(), nullptr);

  // A manager that already has its map calls back without loading, so a fresh one is needed for
  // the removed bundle to matter.
  Single<FirstResManager>::DestroyInstance();
  Single<SimpleLoadAbRes>::DestroyInstance();
  fs::remove(folders_.shipped / "ui/1firstres/prefabs/1firstres.ab");
  Manager().LoadFirstRes([&] { ++calls; });
  // The count stays at 1: without the start-up bundle the callback does not run, so a caller
  // waiting on it does not go on.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Manager().HasMap());
  bool loaderSaidSo = false;
  // The loader's message is looked for in the platform console, not in the logger's captured
  // lines.
  for (const auto& entry : Console::Recent()) loaderSaidSo |= entry.text.find("1firstres.ab") != std::string::npos;
  EXPECT_TRUE(loaderSaidSo);
  EXPECT_EQ(Manager().GetInstance("ApkLoading"), nullptr);
}

TEST_F(FirstResManagerTest, DisposeUnloadsPicturesAndKeepsTheMap) {
  PackSampleBundles();
  Manager().LoadFirstRes(nullptr);
  Texture2D* picture = Manager().GetTexture("FirstResAtlas");  // the atlas's picture
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->isReadable());
  // No frame has passed since the load, so the bundle is still held and Dispose itself has to let
  // it go.
  Manager().Dispose();
  EXPECT_EQ(Manager().firstResAb(), nullptr);
  // The pointer is still read after Dispose: the texture object stays, and the unload shows in
  // isReadable turning false.
  EXPECT_FALSE(picture->isReadable());
  EXPECT_TRUE(Manager().HasMap());
  EXPECT_NE(Manager().GetInstance("SystemAlert"), nullptr);
}

}  // namespace
}  // namespace kova::testing
