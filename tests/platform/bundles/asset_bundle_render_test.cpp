/*
 * Checks how textures, atlases, sprites, shaders and materials come out of a bundle. Most tests
 * write a small source tree, pack it with BundlePacker, load the resulting archive and compare the
 * objects with the numbers in the sources. Two conversions run through the expectations: pictures
 * and atlas rectangles count rows from the top, while textures and sprites count them from the
 * bottom. The rest concerns lookup by name and class, where materials find their shaders and
 * textures, and what an unload destroys.
 */
#include <gtest/gtest.h>

#include "platform/bundles.h"
#include "platform/render.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

using testing::WriteFile;

class RenderAssetTest : public testing::BundleFixture {
 protected:
  // UI/Skin: a PNG, a JPEG, an atlas over a PNG, a shader and two materials, packed by kova-pack's code.
  AssetBundle* LoadSkin() {
    const auto tree = temp_ / "tree";
    WriteFile(tree / "UI/Skin/icon.png", testing::EncodePng(3, 2, testing::PatternPixels(3, 2)));
    WriteFile(tree / "UI/Skin/photo.jpg", testing::EncodeJpeg(20, 10, 10, 200, 30));
    WriteFile(tree / "UI/Skin/sheet.png", testing::EncodePng(8, 6, testing::PatternPixels(8, 6)));
    // The atlas rectangles are x, y, width and height in the 8 by 6 sheet, with y measured from
    // its top edge.
    WriteFile(tree / "UI/Skin/Skin.atlas.json", R"({"texture": "sheet.png", "pixelsPerUnit": 50, "sprites": [
        {"name": "corner", "rect": [0, 0, 2, 2], "pivot": [0, 1], "border": [1, 0, 0, 1]},
        {"name": "bar", "rect": [2, 4, 6, 2]}]})");
    WriteFile(tree / "UI/Skin/flow.shader.json", R"({"shader": "Kova/UI/Flow", "renderQueue": 3000,
        "properties": [{"name": "_MainTex", "type": "texture"}, {"name": "_Speed", "type": "float", "default": 1.5}]})");
    // Textures are given by asset name, not by file: "icon" is the PNG and "Skin" the atlas's
    // picture. No render queue is given, so the shader's applies.
    WriteFile(tree / "UI/Skin/flowing.material.json", R"({"shader": "Kova/UI/Flow", "keywords": ["FAST"],
        "properties": {"_Speed": 3, "_Tint": [1, 0.5, 0.25], "_MainTex": "icon", "_Mask": "Skin"}})");
    WriteFile(tree / "UI/Skin/gray.material.json", R"({"shader": "UI/Gray", "renderQueue": 3100,
        "properties": {"_GraySwitch": 1}})");
    // The folder UI/Skin becomes the archive ui/skin.ab, with its path in lower case.
    BundlePacker::Pack(tree, folders_.shipped);
    return AssetBundle::LoadFromFile((folders_.shipped / "ui/skin.ab").string());
  }
};

TEST_F(RenderAssetTest, TexturesKeepTheirSizeAndPixels) {
  AssetBundle* bundle = LoadSkin();
  ASSERT_NE(bundle, nullptr);
  auto* icon = bundle->LoadAsset<Texture2D>("icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 3);
  EXPECT_EQ(icon->height(), 2);
  ASSERT_TRUE(icon->isReadable());
  // The picture's top row is the texture's upper row: textures count rows from the bottom.
  const auto pattern = testing::PatternPixels(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Turns a bottom-up row into the pattern's top-down one, at four bytes a pixel. For x = 0, y
      // = 0 the offset is (1 * 3 + 0) * 4 = 12, the start of the picture's lower row.
      const std::size_t at = (static_cast<std::size_t>(1 - y) * 3 + x) * 4;
      const Color32 expected{pattern[at], pattern[at + 1], pattern[at + 2], pattern[at + 3]};
      EXPECT_EQ(icon->GetPixels32()[static_cast<std::size_t>(y) * 3 + x], expected) << x << "," << y;
    }
  }
  auto* photo = bundle->LoadAsset<Texture2D>("photo");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 20);
  EXPECT_EQ(photo->height(), 10);
  // Pixel 55 lies in row 2, column 15, since 2 * 20 + 15 = 55. The picture has a single colour, so
  // the row direction does not matter here.
  const Color32 c = photo->GetPixels32()[55];
  // JPEG is lossy, so each colour channel may be off by up to 3. It carries no alpha, and the
  // texture must come out opaque.
  EXPECT_NEAR(c.r, 10, 3);
  EXPECT_NEAR(c.g, 200, 3);
  EXPECT_NEAR(c.b, 30, 3);
  EXPECT_EQ(c.a, 255);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RenderAssetTest, AnAtlasGivesItsPictureAndItsNamedSprites) {
  AssetBundle* bundle = LoadSkin();
  ASSERT_NE(bundle, nullptr);
  // The atlas is named like its folder: it is the main asset, picture first, then sprites.
  const auto all = bundle->LoadAllAssets();
  // The folder's other assets follow these three, so only a minimum is required; it also guards
  // the indexing below.
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0]->ToString(), "Skin (Texture2D)");
  EXPECT_EQ(all[1]->ToString(), "corner (Sprite)");
  EXPECT_EQ(all[2]->ToString(), "bar (Sprite)");

  auto* sheet = bundle->LoadAsset<Texture2D>("Skin");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->height(), 6);
  auto* corner = bundle->LoadAsset<Sprite>("corner");
  ASSERT_NE(corner, nullptr);
  // Sprites share the very texture object that the bundle hands out under the atlas's name.
  EXPECT_EQ(corner->texture(), sheet);
  // The sheet is 6 high, so y becomes 6 - 0 - 2 = 4.
  EXPECT_EQ(corner->rect(), (Rect{0, 4, 2, 2}));  // the top-left corner, counted from the bottom
  // The source pivot is a fraction of the sprite's size, the loaded one is in pixels: (0, 1) of a
  // 2 by 2 sprite gives (0, 2).
  EXPECT_EQ(corner->pivot(), (Vector2{0, 2}));
  EXPECT_EQ(corner->border(), (Vector4{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(corner->pixelsPerUnit(), 50);
  // The same flip for a lower sprite: 6 - 4 - 2 = 0.
  EXPECT_EQ(bundle->LoadAsset<Sprite>("bar")->rect(), (Rect{2, 0, 6, 2}));
  EXPECT_EQ(bundle->LoadAsset("bar", ClassOf<Sprite>()), bundle->LoadAsset<Sprite>("bar"));
}

TEST_F(RenderAssetTest, ASpriteAndAnAssetOfTheSameNameAnswerInIndexOrder) {
  // Pack: "bar.png", then the atlas "zed" with the sprites "bar", "zed" and "zz", then "zz.png".
  const auto tree = temp_ / "tree";
  WriteFile(tree / "UI/Pack/bar.png", testing::EncodePng(3, 2, testing::PatternPixels(3, 2)));
  WriteFile(tree / "UI/Pack/sheet.png", testing::EncodePng(8, 6, testing::PatternPixels(8, 6)));
  WriteFile(tree / "UI/Pack/zz.png", testing::EncodePng(3, 2, testing::PatternPixels(3, 2)));
  WriteFile(tree / "UI/Pack/zed.atlas.json", R"({"texture": "sheet.png", "sprites": [
      {"name": "bar", "rect": [2, 4, 6, 2]}, {"name": "zz", "rect": [0, 0, 2, 2]}, {"name": "zed", "rect": [0, 0, 1, 1]}]})");
  BundlePacker::Pack(tree, folders_.shipped);
  AssetBundle* bundle = AssetBundle::LoadFromFile((folders_.shipped / "ui/pack.ab").string());
  ASSERT_NE(bundle, nullptr);
  struct Case {
    const char* name;
    const ClassInfo* type;  // null: any class
    std::string expected;   // ToString of the answer, "" for none
  };
  // A lookup passes over the index entries in order and answers with the first object that fits
  // both name and class; an atlas offers its texture and then its sprites at its own place in that
  // order.
  const Case cases[] = {
      {"bar", nullptr, "bar (Texture2D)"},             // the texture comes first
      {"bar", &ClassOf<Sprite>(), "bar (Sprite)"},     // the atlas after it holds the sprite
      {"zz", nullptr, "zz (Sprite)"},                  // the atlas comes before the texture
      {"zz", &ClassOf<Texture2D>(), "zz (Texture2D)"},
      {"zed", nullptr, "zed (Texture2D)"},              // the atlas's own object before its sprite
      {"zed", &ClassOf<Sprite>(), "zed (Sprite)"},
      {"none", nullptr, ""},
      {"none", &ClassOf<Sprite>(), ""},
  };
  for (const Case& c : cases) {
    // Without a class the one-argument overload is called, so both forms of the lookup are
    // covered.
    Object* found = c.type != nullptr ? bundle->LoadAsset(c.name, *c.type) : bundle->LoadAsset(c.name);
    EXPECT_EQ(found != nullptr ? found->ToString() : "", c.expected) << c.name;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RenderAssetTest, MaterialsTakeTheirShaderAndTexturesFromTheBundleFirst) {
  AssetBundle* bundle = LoadSkin();
  ASSERT_NE(bundle, nullptr);
  // A shader is looked up by the name declared inside its file, not by the file name "flow".
  auto* flow = bundle->LoadAsset<Shader>("Kova/UI/Flow");
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->renderQueue(), 3000);
  ASSERT_TRUE(flow->HasProperty("_Speed"));
  // A float property keeps its default in the x component of a vector.
  EXPECT_FLOAT_EQ(flow->FindProperty("_Speed")->defaultValue.x, 1.5f);

  auto* flowing = bundle->LoadAsset<Material>("flowing");
  ASSERT_NE(flowing, nullptr);
  EXPECT_EQ(flowing->name(), "flowing");
  // The same object is expected, not merely an equal shader: the material must use the one its
  // bundle holds.
  EXPECT_EQ(flowing->shader(), flow);
  EXPECT_EQ(flowing->renderQueue(), 3000);
  EXPECT_TRUE(flowing->IsKeywordEnabled("FAST"));
  // The material's own 3 replaces the shader's default of 1.5.
  EXPECT_FLOAT_EQ(flowing->GetFloat("_Speed"), 3);
  // The source gives three numbers; the missing fourth component becomes 0.
  EXPECT_EQ(flowing->GetVector("_Tint"), (Vector4{1, 0.5f, 0.25f, 0}));
  EXPECT_EQ(flowing->mainTexture(), bundle->LoadAsset<Texture2D>("icon"));
  EXPECT_EQ(flowing->GetTexture("_Mask"), bundle->LoadAsset<Texture2D>("Skin"));

  auto* gray = bundle->LoadAsset<Material>("gray");
  ASSERT_NE(gray, nullptr);
  // This bundle holds no shader of that name, so the material falls back to the one that
  // Shader::Find knows.
  EXPECT_EQ(gray->shader(), Shader::Find("UI/Gray"));
  // A render queue written in the material is the one that counts.
  EXPECT_EQ(gray->renderQueue(), 3100);
  EXPECT_FLOAT_EQ(gray->GetFloat("_GraySwitch"), 1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RenderAssetTest, UnloadWithAssetsDestroysTexturesSpritesAndMaterialsButNotBuiltInShaders) {
  AssetBundle* bundle = LoadSkin();
  ASSERT_NE(bundle, nullptr);
  // A Ref tests false once its object is destroyed, which lets the test look at the assets after
  // the unload without touching a dead pointer.
  Ref<Texture2D> icon(bundle->LoadAsset<Texture2D>("icon"));
  Ref<Sprite> bar(bundle->LoadAsset<Sprite>("bar"));
  Ref<Material> gray(bundle->LoadAsset<Material>("gray"));
  Ref<Shader> builtin(Shader::Find("UI/Gray"));
  bundle->Unload(true);
  EXPECT_FALSE(icon);
  EXPECT_FALSE(bar);
  EXPECT_FALSE(gray);
  // The gray material used this shader but the bundle did not hold it, so it must outlive both.
  EXPECT_TRUE(builtin);
}

TEST_F(RenderAssetTest, AMaterialOfAnUnknownShaderComesWithoutOneAndAWarning) {
  const auto file = temp_ / "m.ab";
  // Both materials are listed correctly in the index, so the bundle itself loads; what is wrong
  // with them shows when each is asked for.
  testing::WriteZip(file, {{"bundle.json", R"({"assets": [{"name": "m", "kind": "material", "file": "m.json"},
                                                         {"name": "n", "kind": "material", "file": "n.json"}]})"},
                           {"m.json", R"({"shader": "Elsewhere/Shader"})"},
                           {"n.json", R"({"shader": "UI/Default", "properties": {"_MainTex": "missing"}})"}});
  AssetBundle* bundle = AssetBundle::LoadFromFile(file.string());
  ASSERT_NE(bundle, nullptr);
  auto* m = bundle->LoadAsset<Material>("m");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), nullptr);
  bool warned = false;
  for (const auto& entry : Console::Recent()) {
    // The flag gathers over the recent entries, because the warning need not be the last one
    // logged.
    warned |= entry.type == LogType::Warning && entry.text.find("Elsewhere/Shader") != std::string::npos;
  }
  EXPECT_TRUE(warned);
  // A texture the bundle does not hold is damage: that material does not load.
  EXPECT_EQ(bundle->LoadAsset("n"), nullptr);
  // Exactly one error also shows that the unknown shader was logged as a warning and not as an
  // error.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("names the texture missing"), std::string::npos) << Errors()[0];
}

}  // namespace
}  // namespace kova::platform
