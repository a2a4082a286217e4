/*
 * Tests the loader that opens asset bundles by name during startup. The fixture packs small
 * bundles into the shipped or the downloaded folder, and the tests follow a name as it becomes a
 * path, a cached bundle and then an asset. The cache is tied to the resolved path, so a file that
 * appears in the downloaded folder changes what a name means for both loading and unloading. The
 * configuration must be loaded first, because the paths come from it.
 */
#include "foundation/simple_load_ab_res.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "foundation/coroutine_util.h"
#include "platform/bundles.h"
#include "platform/codec/base64.h"
#include "platform/engine/text_asset.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using platform::AssetBundle;
using platform::TextAsset;

// A 1 x 1 PNG (grey and alpha), as small as a picture gets.
constexpr std::string_view kTinyPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

void Write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The configuration store loaded on Android, and bundles packed into the shipped folder (read
// through the package URL) or the downloaded one.
class StartupBundles : public testing::ConfiguredEngine {
 protected:
  void SetUp() override {
    ConfiguredEngine::SetUp();
    LoadConfig();
    // Drops a loader left from earlier, so that the test starts with an empty cache.
    SimpleLoadAbRes::DestroyInstance();
  }
  void TearDown() override {
    SimpleLoadAbRes::DestroyInstance();
    ConfiguredEngine::TearDown();
  }
  // Packs one bundle named `name` holding a text asset "text" with `text`.
  void PackText(const fs::path& output, const std::string& name, std::string_view text) {
    // The folder below the source root gives the bundle its name and the file stem gives the asset
    // its name: UI/A/text.txt becomes asset "text" in bundle ui/a.ab.
    platform::testing::TempFolder source;
    Write(source.Path() / name / "text.txt", text);
    platform::BundlePacker::Pack(source.Path(), output);
  }
  fs::path Shipped() const { return folders_.shipped; }
  // Must be the same folder as ResPathPackOut, or the loader would not see what is packed here.
  fs::path Downloaded() const { return folders_.writable / "res"; }
  SimpleLoadAbRes& Loader() { return *SimpleLoadAbRes::Instance(); }
  AssetBundle* LoadNow(const std::string& name) {
    AssetBundle* loaded = nullptr;
    int calls = 0;
    Loader().LoadResource(name, [&](AssetBundle* bundle) {
      loaded = bundle;
      ++calls;
    });
    // The synchronous load has to call back exactly once before it returns. The callback writes to
    // locals, so a later call would be too late.
    EXPECT_EQ(calls, 1);
    return loaded;
  }
  static std::string TextOf(AssetBundle* bundle) {
    auto* text = bundle == nullptr ? nullptr : bundle->LoadAsset<TextAsset>("text");
    return text == nullptr ? "<none>" : text->text();
  }
  // The loader's own error lines holding `text` (the engine's lines about the file, which the
  // logger also takes, are not counted).
  std::vector<std::string> Errors(std::string_view text) const {
    std::vector<std::string> errors;
    for (const auto& line : captured_.Lines()) {
      // rfind with position 0 matches only at the start of the line.
      if (line.rfind("[Error]", 0) == 0 && line.find(text) != std::string::npos) errors.push_back(line);
    }
    return errors;
  }
  // Steps frames until `done` holds (the bundle worker runs in between).
  void Await(const std::function<bool()>& done) { ASSERT_TRUE(StepUntil(done)); }
};

TEST(BundleNames, TheExtensionIsAddedUnlessItIsExactlyAb) {
  struct Case {
    const char* name;
    const char* real;
  };
  // The test is case-sensitive and looks only at the end of the name, so "ui/A.AB" gains a second
  // extension and "dir.ab/file" still gets its first.
  const Case cases[] = {
      {"Font/msyh", "Font/msyh.ab"}, {"ui/a.ab", "ui/a.ab"},         {"ui/A.AB", "ui/A.AB.ab"},
      {"ui/a.abc", "ui/a.abc.ab"},   {"dir.ab/file", "dir.ab/file.ab"}, {"", ".ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(SimpleLoadAbRes::GetRealAbName(c.name), c.real) << c.name;
}

TEST_F(StartupBundles, ThePathIsTheDownloadedFileWhenOneExistsElseThePackage) {
  PackText(Shipped(), "UI/A", "shipped");
  // The extension is added before the name is lowered: "UI/A.AB" becomes "UI/A.AB.ab" and then
  // "ui/a.ab.ab". No such bundle was packed, which shows that the package path is returned without
  // checking that the file exists.
  EXPECT_EQ(SimpleLoadAbRes::GetResUrl("UI/A.AB"), SystemConfig::ResPathPackIn() + "/ui/a.ab.ab");
  EXPECT_EQ(SimpleLoadAbRes::GetResUrl("UI/A"), SystemConfig::ResPathPackIn() + "/ui/a.ab");
  EXPECT_EQ(SimpleLoadAbRes::GetResUrl("UI/A").rfind("jar:file://", 0), 0u);
  PackText(Downloaded(), "UI/A", "downloaded");
  EXPECT_EQ(SimpleLoadAbRes::GetResUrl("UI/A"), SystemConfig::ResPathPackOut() + "/ui/a.ab");
  EXPECT_EQ(TextOf(LoadNow("UI/A")), "downloaded");
}

TEST_F(StartupBundles, ALoadedBundleIsKeptAndHandedOutAgain) {
  PackText(Shipped(), "UI/A", "shipped");
  AssetBundle* first = LoadNow("UI/A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TextOf(first), "shipped");
  // Both spellings resolve to the same path, so this finds the cached bundle.
  EXPECT_EQ(LoadNow("ui/a.ab"), first);
  AssetBundle* async = nullptr;
  Loader().LoadResourceAsync("UI/A", [&](AssetBundle* bundle) { async = bundle; });
  EXPECT_EQ(async, first);  // cached: at once, inside the call
}

TEST_F(StartupBundles, AFailedLoadIsCachedUntilUnloaded) {
  EXPECT_EQ(LoadNow("UI/Missing"), nullptr);
  const std::string path = SimpleLoadAbRes::GetResUrl("UI/Missing");
  EXPECT_EQ(Errors("可能不存在或者ab有问题 Load Ab failed:" + path).size(), 1u);

  // The file is good now, but the cached failure still answers for the path.
  PackText(Shipped(), "UI/Missing", "now here");
  EXPECT_EQ(LoadNow("UI/Missing"), nullptr);  // no new attempt
  bool called = false;
  Loader().LoadResourceAsync("UI/Missing", [&](AssetBundle* bundle) {
    called = true;
    EXPECT_EQ(bundle, nullptr);
  });
  EXPECT_TRUE(called);
  // Still the single error from the first attempt, so neither later request tried the file again.
  EXPECT_EQ(Errors("Load Ab failed").size(), 1u);

  // Unloading also forgets a failure, which is what allows a new attempt.
  Loader().UnloadAb("UI/Missing");
  EXPECT_EQ(TextOf(LoadNow("UI/Missing")), "now here");
}

TEST_F(StartupBundles, AnAsynchronousLoadCallsBackInALaterFrame) {
  PackText(Shipped(), "UI/A", "shipped");
  AssetBundle* loaded = nullptr;
  bool called = false;
  Loader().LoadResourceAsync("UI/A", [&](AssetBundle* bundle) {
    loaded = bundle;
    called = true;
  });
  EXPECT_FALSE(called);
  Await([&] { return called; });
  EXPECT_EQ(TextOf(loaded), "shipped");
  EXPECT_EQ(LoadNow("UI/A"), loaded);
}

TEST_F(StartupBundles, ASecondRequestDuringALoadLoadsAgainAndTheLaterResultIsKept) {
  PackText(Shipped(), "UI/A", "shipped");
  std::vector<AssetBundle*> results;
  Loader().LoadResourceAsync("UI/A", [&](AssetBundle* bundle) { results.push_back(bundle); });
  // The first load has not finished, so nothing is cached yet and this request starts its own
  // load.
  Loader().LoadResourceAsync("UI/A", [&](AssetBundle* bundle) { results.push_back(bundle); });
  Await([&] { return results.size() == 2; });
  ASSERT_NE(results[0], nullptr);
  ASSERT_NE(results[1], nullptr);
  EXPECT_NE(results[0], results[1]);
  // The second result has replaced the first in the cache.
  EXPECT_EQ(LoadNow("UI/A"), results[1]);

  // A Ref tests false once its object is destroyed, so it can be asked after an unload where a raw
  // pointer could not.
  const platform::Ref<AssetBundle> earlier(results[0]), later(results[1]);
  Loader().UnloadAb("UI/A");
  EXPECT_FALSE(later);
  EXPECT_TRUE(earlier);  // not tracked: it stays with the caller it was given to
}

TEST_F(StartupBundles, UnloadingAfterADownloadedCopyAppearedFindsNothing) {
  PackText(Shipped(), "UI/A", "shipped");
  const platform::Ref<AssetBundle> shipped(LoadNow("UI/A"));
  auto* text = shipped->LoadAsset<TextAsset>("text");
  const platform::Ref<TextAsset> asset(text);
  // From here on the same name resolves to another path, under which nothing is cached.
  PackText(Downloaded(), "UI/A", "downloaded");

  Loader().UnloadAb("UI/A");
  EXPECT_TRUE(shipped);  // the name now resolves to the downloaded file
  EXPECT_TRUE(asset);
  EXPECT_EQ(TextOf(LoadNow("UI/A")), "downloaded");
}

TEST_F(StartupBundles, UnloadingByNameDestroysTheBundleAndItsAssets) {
  PackText(Shipped(), "UI/A", "shipped");
  const platform::Ref<AssetBundle> bundle(LoadNow("UI/A"));
  const platform::Ref<TextAsset> asset(bundle->LoadAsset<TextAsset>("text"));
  Loader().UnloadAb("UI/A");
  EXPECT_FALSE(bundle);
  EXPECT_FALSE(asset);
  // These three calls must do nothing: a path already forgotten, one never loaded, and an empty
  // name.
  Loader().UnloadAb("UI/A");      // forgotten: nothing
  Loader().UnloadAb("UI/Never");  // never loaded: nothing
  Loader().UnloadAb("");
  AssetBundle* again = LoadNow("UI/A");
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(TextOf(again), "shipped");
}

TEST_F(StartupBundles, UnloadingABundleWaitsAFrameKeepsItsAssetsAndLetsItLoadAfresh) {
  PackText(Shipped(), "UI/A", "shipped");
  const platform::Ref<AssetBundle> bundle(LoadNow("UI/A"));
  const platform::Ref<TextAsset> asset(bundle->LoadAsset<TextAsset>("text"));
  // This overload takes the bundle itself and returns a routine, which has to be run for anything
  // to happen.
  CoroutineUtil::DoCoroutine(Loader().UnloadAb(bundle.Get()));
  EXPECT_TRUE(bundle);
  StepFrames();
  EXPECT_FALSE(bundle);
  // Unlike unloading by name, this way leaves assets already taken from the bundle alive.
  EXPECT_TRUE(asset);
  AssetBundle* fresh = LoadNow("UI/A");
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(TextOf(fresh), "shipped");
}

TEST_F(StartupBundles, ATextureIsTheFirstAssetWhenItIsOne) {
  PackText(Shipped(), "UI/Words", "no picture");
  {
    platform::testing::TempFolder source;
    const auto png = platform::Base64Decode(kTinyPng);
    Write(source.Path() / "UI/Bg/bg.png", std::string(png.begin(), png.end()));
    platform::BundlePacker::Pack(source.Path(), Shipped());
  }
  struct Case {
    const char* name;
    bool texture;
  };
  // A bundle whose first asset is a text and a bundle that is missing both give a null texture,
  // yet the callback still runs with the requested name.
  const Case cases[] = {{"UI/Bg", true}, {"UI/Words", false}, {"UI/Missing", false}};
  for (const Case& c : cases) {
    std::string named;
    platform::Texture2D* texture = nullptr;
    Loader().LoadUITexture(c.name, [&](const std::string& abName, platform::Texture2D* t) {
      named = abName;
      texture = t;
    });
    EXPECT_EQ(named, c.name);
    EXPECT_EQ(texture != nullptr, c.texture) << c.name;
    if (texture != nullptr) EXPECT_EQ(texture->width(), 1);
  }
  bool called = false;
  Loader().LoadUITextureAsync("UI/Bg", [&](const std::string&, platform::Texture2D* t) {
    called = true;
    EXPECT_NE(t, nullptr);
  });
  EXPECT_TRUE(called);  // cached by the synchronous load above
}

TEST_F(StartupBundles, TheBytesOfATextAssetComeOutOfItsList) {
  PackText(Shipped(), "UI/A", "bytes");
  AssetBundle* bundle = LoadNow("UI/A");
  const auto bytes = SimpleLoadAbRes::TransAbToByte(bundle->LoadAllAssets());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bytes");
  // Clears earlier lines so that the count below belongs to the empty list alone.
  captured_.Clear();
  EXPECT_FALSE(SimpleLoadAbRes::TransAbToByte({}).has_value());
  EXPECT_EQ(Errors("Tran ab to ByteArr fail").size(), 1u);
}

}  // namespace
}  // namespace kova
