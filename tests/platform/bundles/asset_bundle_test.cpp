/*
 * Checks loading bundles from files, finding their assets, and the lifetime of both. Most tests
 * pack the same sample tree and load the result; those about damage write an archive by hand.
 * LoadFromFile reads the archive and checks its index at once, while assets are decoded when first
 * asked for and shared from then on. This decides where a fault appears: a bad archive gives no
 * bundle, a bad asset only its own absence. Ref handles show which objects survive an unload, a
 * destroy or the end of another bundle.
 */
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/bundles.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/codec.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

using testing::ReadFile;
using testing::WriteFile;
using testing::WriteZip;

// The field values and the child's name are looked for again on the instance, so changing them
// here means changing the round-trip test.
constexpr const char* kPanel = R"({ "name": "Panel",
  "components": [ { "type": "Test.BundleProbe", "fields": { "level": 7, "label": "hp" } } ],
  "children": [ { "name": "Bar" } ] })";

// Bytes a text decoder would choke on: a byte-order mark, a NUL, invalid UTF-8.
const std::string kOddBytes = std::string("\xEF\xBB\xBFline\0\xFF\xFE end", 14);

// Adds the packed sample to the bundle fixture. Several tests rely on its exact names and
// contents, so a new file in the tree also changes the expected asset list.
class AssetBundleTest : public testing::BundleFixture {
 protected:
  // The sample tree packed with kova-pack's code: UI/Panel (main asset Panel) to ui/panel.ab.
  std::filesystem::path PackPanel() {
    const auto tree = temp_ / "tree";
    // This template is named like its folder, which makes it the main asset and puts it first in
    // the index, ahead of files whose paths sort earlier.
    WriteFile(tree / "UI/Panel/Panel.template.json", kPanel);
    WriteFile(tree / "UI/Panel/Panel.txt", "the panel's notes");
    WriteFile(tree / "UI/Panel/data.bytes", kOddBytes);
    WriteFile(tree / "UI/Panel/Main.lua", "return 1\n");
    WriteFile(tree / "UI/Panel/title.font.json", R"({"size": 20, "ascent": 16, "lineHeight": 24})");
    WriteFile(tree / "UI/Panel/click.audio.json", R"({"length": 0.25})");
    BundlePacker::Pack(tree, folders_.shipped);
    return folders_.shipped / "ui/panel.ab";
  }
};

TEST_F(AssetBundleTest, PackedBundleGivesItsAssetsInOrderWithTheMainAssetFirst) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  ASSERT_NE(bundle, nullptr);
  std::vector<std::string> names;
  // ToString shows name and class. The name is the file name without its endings, which is how the
  // template and the notes both come to be called Panel.
  for (Object* asset : bundle->LoadAllAssets()) names.push_back(asset->ToString());
  // The rest by file path, byte order: upper case first.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel (Template)", "Main (TextAsset)", "Panel (TextAsset)",
                                             "click (AudioClip)", "data (TextAsset)", "title (Font)"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AssetBundleTest, RoundTripKeepsTemplatesTextsFontsAndClips) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  ASSERT_NE(bundle, nullptr);

  auto* panel = bundle->LoadAsset<Template>("Panel");
  ASSERT_NE(panel, nullptr);
  // The template itself stays an asset; components and children are looked at on a copy made from
  // it.
  GameObject* root = Instantiate(*panel);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<testing::BundleProbe>()->level, 7);
  EXPECT_EQ(root->GetComponent<testing::BundleProbe>()->label, "hp");
  EXPECT_NE(root->transform()->Find("Bar"), nullptr);

  auto* data = bundle->LoadAsset<TextAsset>("data");
  ASSERT_NE(data, nullptr);
  // Building the string from the byte range keeps the embedded NUL, so all 14 bytes are compared
  // and not just those before it.
  EXPECT_EQ(std::string(data->bytes().begin(), data->bytes().end()), kOddBytes);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Main")->text(), "return 1\n");

  auto* font = bundle->LoadAsset<Font>("title");
  ASSERT_NE(font, nullptr);
  // The metrics scale with the size asked for: a line height of 24 at size 20 gives 24 * 40 / 20 =
  // 48 at size 40.
  EXPECT_EQ(font->metrics().LineHeight(40), 48);
  EXPECT_DOUBLE_EQ(bundle->LoadAsset<AudioClip>("click")->length(), 0.25);
}

TEST_F(AssetBundleTest, AssetsAreFoundByNameAndKind) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  ASSERT_NE(bundle, nullptr);
  // "Panel" is both the template and a text asset: the first in index order wins unless a kind is asked.
  EXPECT_NE(dynamic_cast<Template*>(bundle->LoadAsset("Panel")), nullptr);
  // Asking for a class passes over the template of the same name and goes on to the next entry
  // that fits.
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Panel")->text(), "the panel's notes");
  EXPECT_NE(dynamic_cast<TextAsset*>(bundle->LoadAsset("Panel", ClassOf<TextAsset>())), nullptr);
  EXPECT_EQ(bundle->LoadAsset("Panel", ClassOf<AudioClip>()), nullptr);
  // The class may be a base of the asset's own, so Object matches whatever bears the name.
  EXPECT_NE(bundle->LoadAsset("Panel", ClassOf<Object>()), nullptr);
  EXPECT_EQ(bundle->LoadAsset("panel"), nullptr);  // names are compared exactly
  EXPECT_EQ(bundle->LoadAsset("Nothing"), nullptr);
  // Asking for a name or class that the bundle lacks is an ordinary question answered with null,
  // and logs nothing.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AssetBundleTest, AnAssetIsHandedOutOnceWhileItLivesAndDecodedAgainAfterward) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  auto* first = bundle->LoadAsset<TextAsset>("Main");
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Main"), first);
  // LoadAllAssets hands out the same live object as the lookup by name. Main is the first text in
  // index order, hence position 0.
  EXPECT_EQ(bundle->LoadAllAssets<TextAsset>()[0], first);
  // The handle has to be taken while the object lives; afterwards it is what tells that the first
  // one is gone. Comparing the raw pointers would prove nothing, since a new object may get the
  // old address.
  Ref<TextAsset> old(first);
  Object::DestroyImmediate(first);
  // Destroying an asset does not remove it from the bundle, which can decode it again from the
  // data it keeps.
  auto* again = bundle->LoadAsset<TextAsset>("Main");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(old);
  EXPECT_EQ(again->text(), "return 1\n");
}

TEST_F(AssetBundleTest, UnloadKeepingAssetsLeavesThemUsable) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  Ref<AssetBundle> bundleRef(bundle);
  Ref<Template> panel(bundle->LoadAsset<Template>("Panel"));
  Ref<TextAsset> notes(bundle->LoadAsset<TextAsset>("Panel"));
  // False destroys the bundle object alone and leaves the assets already handed out to whoever
  // holds them.
  bundle->Unload(false);
  EXPECT_FALSE(bundleRef);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->text(), "the panel's notes");
  EXPECT_NE(Instantiate(*panel), nullptr);
  // An unloaded bundle raises on a lookup instead of answering null, so it cannot be mistaken for
  // a bundle that lacks the asset.
  EXPECT_THROW(bundle->LoadAsset("Panel"), MissingReferenceException);
  bundle->Unload(true);  // a second unload does nothing
  // The second call asked for the assets to go too, yet they stay: the first unload has already
  // released them from the bundle.
  EXPECT_TRUE(notes);
}

TEST_F(AssetBundleTest, UnloadWithAssetsDestroysThemButNotTheirInstances) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  Ref<Template> panel(bundle->LoadAsset<Template>("Panel"));
  Ref<Font> font(bundle->LoadAsset<Font>("title"));
  Ref<GameObject> instance(Instantiate(*panel));
  // True takes the template and the font with the bundle. The instance is an object of the scene
  // and not an asset, so it stays with its field values intact.
  bundle->Unload(true);
  EXPECT_FALSE(panel);
  EXPECT_FALSE(font);
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->GetComponent<testing::BundleProbe>()->level, 7);
}

TEST_F(AssetBundleTest, DestroyingTheBundleObjectUnloadsItKeepingItsAssets) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(PackPanel().string());
  Ref<AssetBundle> bundleRef(bundle);
  Ref<TextAsset> notes(bundle->LoadAsset<TextAsset>("Panel"));
  Object::Destroy(bundle);
  // Destroy takes effect during a frame, unlike DestroyImmediate, so one frame has to pass before
  // the handles are checked.
  StepFrames(1);
  EXPECT_FALSE(bundleRef);
  // The outcome is that of Unload(false): the bundle goes and its assets stay.
  EXPECT_TRUE(notes);
}

TEST_F(AssetBundleTest, TheSameFileLoadsTwiceAsTwoIndependentBundles) {
  const std::string path = PackPanel().string();
  AssetBundle* first = AssetBundle::LoadFromFile(path);
  AssetBundle* second = AssetBundle::LoadFromFile(path);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  Ref<TextAsset> fromSecond(second->LoadAsset<TextAsset>("Main"));
  // Each bundle decodes its own objects, even from one path; if they were shared, unloading the
  // first would take away the second's text.
  EXPECT_NE(first->LoadAsset<TextAsset>("Main"), fromSecond.Get());
  first->Unload(true);
  EXPECT_TRUE(fromSecond);
  EXPECT_EQ(second->LoadAsset<TextAsset>("Main"), fromSecond.Get());
}

TEST_F(AssetBundleTest, TheLoadedBundleNoLongerReadsItsFile) {
  const auto file = PackPanel();
  AssetBundle* bundle = AssetBundle::LoadFromFile(file.string());
  // Main has not been asked for yet, so its decoding below must work from bytes read during the
  // load.
  std::filesystem::remove(file);  // a download replacing the file, say
  ASSERT_NE(bundle->LoadAsset<TextAsset>("Main"), nullptr);
  EXPECT_EQ(bundle->name(), file.string());
}

TEST_F(AssetBundleTest, AnAssetThatDoesNotDecodeIsLeftOutWithAnError) {
  const auto file = temp_ / "broken.ab";
  // The index is sound and both files exist; the fault is inside the template, whose component
  // type is not known. That is why the bundle loads and only Ghost is missing.
  WriteZip(file, {{"bundle.json", R"({"assets": [
                      {"name": "Ghost", "kind": "template", "file": "ghost.json"},
                      {"name": "Ok", "kind": "text", "file": "ok.txt"}]})"},
                  {"ghost.json", R"({"name": "Ghost", "components": [{"type": "No.Such.Type"}]})"},
                  {"ok.txt", "fine"}});
  AssetBundle* bundle = AssetBundle::LoadFromFile(file.string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadAsset("Ghost"), nullptr);
  // Asking for everything tries Ghost again. A failure is not remembered, so it logs a second
  // time, which makes the two errors counted below.
  const auto all = bundle->LoadAllAssets();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->name(), "Ok");
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Ghost"), std::string::npos) << errors[0];
  // The place of the fault is written as the archive's path, a colon and the file inside it.
  EXPECT_NE(errors[0].find(file.string() + ":ghost.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("No.Such.Type"), std::string::npos) << errors[0];
}

TEST_F(AssetBundleTest, ABadFileLoadsAsNoneWithAnErrorNamingIt) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> write;
    const char* reason;
  };
  const std::string index = R"({"assets": [{"name": "a", "kind": "text", "file": "a.txt"}]})";
  // The reasons follow the stages of a load: opening the file, recognising the archive, reading
  // the index, checking its entries and unpacking the files they list. The first case writes
  // nothing, so its path does not exist.
  const Case cases[] = {
      {"missing file", [](const auto&) {}, "no such file"},
      {"not a zip", [](const auto& f) { WriteFile(f, "just some text, no archive"); }, "not a zip archive"},
      {"empty file", [](const auto& f) { WriteFile(f, ""); }, "not a zip archive"},
      {"no index", [](const auto& f) { WriteZip(f, {{"a.txt", "x"}}); }, "no bundle.json"},
      {"index not JSON", [](const auto& f) { WriteZip(f, {{"bundle.json", "{"}, {"a.txt", "x"}}); }, "bundle.json"},
      {"index without assets", [](const auto& f) { WriteZip(f, {{"bundle.json", "{}"}}); }, "no \"assets\" array"},
      {"unknown kind",
       [](const auto& f) { WriteZip(f, {{"bundle.json", R"({"assets":[{"name":"a","kind":"movie","file":"a"}]})"}}); },
       "unknown kind \"movie\""},
      {"listed file missing", [&](const auto& f) { WriteZip(f, {{"bundle.json", index}}); },
       "lists the file a.txt, which the archive does not hold"},
      {"damaged entry",
       [&](const auto& f) {
         WriteZip(f, {{"bundle.json", index}, {"a.txt", std::string(4000, 'q')}});
         std::string bytes = ReadFile(f);
         // The name also stands in the central directory, which begins at the signature searched
         // for. Searching backwards from there finds the copy in front of the entry's data.
         const auto at = bytes.rfind("a.txt", bytes.find("PK\x01\x02"));  // the local header of a.txt
         // Adding 5 steps over the name "a.txt". XOR with a value other than zero is sure to
         // change the byte.
         bytes[at + 5 + 20] ^= 0x5A;                                       // a byte of its deflated data
         WriteFile(f, bytes);
       },
       "a.txt"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case expects exactly one error, so those of the case before have to go first.
    Console::ClearRecent();
    // A new name each round, bad0.ab, bad1.ab and so on, keeps one case from finding the file of
    // another.
    const auto file = temp_ / ("bad" + std::to_string(n++) + ".ab");
    c.write(file);
    EXPECT_EQ(AssetBundle::LoadFromFile(file.string()), nullptr);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
}

TEST_F(AssetBundleTest, ThePackageUrlOnAndroidReadsTheShippedFolder) {
  // The platform is set before the shipped folder is asked for, because the form of that address
  // depends on it.
  testing::SetPlatform(PlatformKind::Android);
  PackPanel();
  const std::string url = Application::ShippedDataFolder() + "/ui/panel.ab";
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  ASSERT_EQ(url.rfind("jar:file://", 0), 0u);
  AssetBundle* bundle = AssetBundle::LoadFromFile(url);
  ASSERT_NE(bundle, nullptr);
  // The bundle keeps the URL it was asked for as its name, not the path that was read in its
  // place.
  EXPECT_EQ(bundle->name(), url);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Main")->text(), "return 1\n");

  struct Case {
    std::string url;
    const char* reason;
  };
  // The first URL has a valid form and fails at the file. The other two are refused for their
  // form: one climbs out of the package with "..", the other is neither a local file nor a package
  // URL.
  const Case cases[] = {
      {Application::PackageUrl() + "/ui/none.ab", "no such file"},
      {Application::PackageUrl() + "/../shipped/ui/panel.ab", "not a local file or package URL"},
      {"http://127.0.0.1/ui/panel.ab", "not a local file or package URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Console::ClearRecent();
    EXPECT_EQ(AssetBundle::LoadFromFile(c.url), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(c.url), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find(c.reason), std::string::npos) << Errors()[0];
  }
}

}  // namespace
}  // namespace kova::platform
