#include <filesystem>
#include <fstream>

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
  // Packs a start-up bundle of the sample's two templates and the loading picture.
  void PackStartUpWithPicture() {
    const fs::path input = root_ / "bundles";
    const fs::path folder = input / "UI/1FirstRes/Prefabs/1FirstRes";
    fs::create_directories(folder);
    for (const char* name : {"ApkLoading.template.json", "SystemAlert.template.json"}) {
      fs::copy_file(fs::path("sample/bundles/UI/1FirstRes/Prefabs/1FirstRes") / name, folder / name);
    }
    fs::copy_file("sample/bundles/UI/1FirstRes/Textures/Loading/Loading.png", folder / "Picture.png");
    BundlePacker::Pack(input, folders_.shipped);
  }
};

TEST_F(FirstResManagerTest, BuildsTheMapOnceAndReleasesTheBundleAFrameLater) {
  PackSampleBundles();
  int calls = 0;
  Manager().LoadFirstRes([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_NE(Manager().fontAb(), nullptr);
  AssetBundle* firstRes = Manager().firstResAb();
  ASSERT_NE(firstRes, nullptr);
  EXPECT_NE(Manager().GetRes<Template>("ApkLoading"), nullptr);
  EXPECT_EQ(Manager().GetRes<Texture2D>("ApkLoading"), nullptr);  // of another kind

  StepFrames(1);
  EXPECT_EQ(Manager().firstResAb(), nullptr);
  EXPECT_FALSE(Ref<AssetBundle>(firstRes));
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

  Single<FirstResManager>::DestroyInstance();
  Single<SimpleLoadAbRes>::DestroyInstance();
  fs::remove(folders_.shipped / "ui/1firstres/prefabs/1firstres.ab");
  Manager().LoadFirstRes([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Manager().HasMap());
  bool loaderSaidSo = false;
  for (const auto& entry : Console::Recent()) loaderSaidSo |= entry.text.find("1firstres.ab") != std::string::npos;
  EXPECT_TRUE(loaderSaidSo);
  EXPECT_EQ(Manager().GetInstance("ApkLoading"), nullptr);
}

TEST_F(FirstResManagerTest, DisposeUnloadsPicturesAndKeepsTheMap) {
  PackStartUpWithPicture();
  Manager().LoadFirstRes(nullptr);
  Texture2D* picture = Manager().GetTexture("Picture");
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->isReadable());
  Manager().Dispose();
  EXPECT_EQ(Manager().firstResAb(), nullptr);
  EXPECT_FALSE(picture->isReadable());
  EXPECT_TRUE(Manager().HasMap());
  EXPECT_NE(Manager().GetInstance("SystemAlert"), nullptr);
}

}  // namespace
}  // namespace kova::testing
