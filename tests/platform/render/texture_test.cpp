/*
 * Checks pixel reads, sprite coordinates, shader lookup and material values on objects built in
 * memory, without drawing a frame. The sampling and refusal tests share one tiny texture whose
 * four pixels all differ, so that a swapped row or column shows in the result. The later tests
 * link the types: a sprite measures itself against its texture, a material takes its name,
 * defaults and queue from a shader found by name, and a copy starts from the values set on its
 * source.
 */
#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;

class TextureTest : public EngineFixture {
 protected:
  // 2 x 2: bottom row transparent black, opaque white; top row opaque red, half-transparent blue.
  Texture2D* MakeQuad(bool readable = true) {
    // Rows run from the bottom up, so pixel (x, y) is at index y * 2 + x: red, at (0, 1), is index
    // 2.
    return Object::Create<Texture2D>(
        2, 2, std::vector<Color32>{{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 128}}, readable,
        "quad");
  }
};

TEST_F(TextureTest, BilinearSamplesBetweenPixelCentres) {
  Texture2D* texture = MakeQuad();
  struct Case {
    const char* what;
    float u, v;
    Color expected;
  };
  // With two pixels a side the centres lie at 0.25 and 0.75, where one pixel counts alone. At
  // (0.5, 0.5) all four weigh a quarter: green is 1 / 4 because white alone has any, and alpha is
  // (0 + 1 + 1 + 128/255) / 4.
  const Case cases[] = {
      {"bottom-left centre", 0.25f, 0.25f, {0, 0, 0, 0}},
      {"top-left centre", 0.25f, 0.75f, {1, 0, 0, 1}},
      {"between the bottom two", 0.5f, 0.25f, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"the middle", 0.5f, 0.5f, {0.5f, 0.25f, 0.5f, (2 + 128 / 255.0f) / 4}},
      {"outside clamps to the edge", -3, 0.25f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Color got = texture->GetPixelBilinear(c.u, c.v);
    EXPECT_NEAR(got.r, c.expected.r, 1e-3f) << c.what;
    EXPECT_NEAR(got.g, c.expected.g, 1e-3f) << c.what;
    EXPECT_NEAR(got.b, c.expected.b, 1e-3f) << c.what;
    EXPECT_NEAR(got.a, c.expected.a, 1e-3f) << c.what;
  }
  // u = 1.25 now wraps to 0.25, the centre of the left column, which is red in the top row.
  // Clamped, it would read the blue pixel on the right, whose red is 0.
  texture->SetWrapMode(TextureWrapMode::Repeat);
  EXPECT_NEAR(texture->GetPixelBilinear(1.25f, 0.75f).r, 1, 1e-3f) << "repeat wraps to the left column";
  EXPECT_EQ(texture->GetPixel(1, 1).b, 1);
}

TEST_F(TextureTest, UnreadableAndUnloadedTexturesRefusePixelReads) {
  Texture2D* sealed = MakeQuad(false);
  EXPECT_FALSE(sealed->isReadable());
  EXPECT_THROW(sealed->GetPixelBilinear(0.5f, 0.5f), InvalidOperationException);

  Texture2D* texture = MakeQuad();
  // Unloading gives up the pixels but not the object: its size still reads back, while pixel reads
  // fail as they do for a texture made unreadable.
  texture->Unload();
  EXPECT_FALSE(texture->isReadable());
  EXPECT_EQ(texture->width(), 2);
  EXPECT_THROW(texture->GetPixels32(), InvalidOperationException);

  // Sizes are checked when the object is made: a side of 0 or one past the limit is out of range,
  // for render textures too. A pixel list that doesn't fit the size, here 3 pixels for 2 x 2, is a
  // plain argument error.
  EXPECT_THROW(Object::Create<Texture2D>(0, 4), ArgumentOutOfRangeException);
  EXPECT_THROW(Object::Create<Texture2D>(kMaxTextureSide + 1, 4), ArgumentOutOfRangeException) << "past the limit";
  EXPECT_THROW(Object::Create<RenderTexture>(4, 1 << 20), ArgumentOutOfRangeException);
  EXPECT_THROW(Object::Create<Texture2D>(2, 2, std::vector<Color32>(3)), ArgumentException);
  EXPECT_EQ(Texture2D::whiteTexture(), Texture2D::whiteTexture());
  EXPECT_EQ(Texture2D::whiteTexture()->GetPixel(3, 3), Color::White());
}

TEST_F(TextureTest, SpriteCoordinates) {
  Texture2D* atlas = Object::Create<Texture2D>(200, 100);
  auto* sprite = Object::Create<Sprite>(atlas, Rect{50, 20, 100, 40}, Vector2{0.5f, 0}, 100.0f, Vector4{10, 5, 20, 15});
  const Vector4 outer = sprite->outerUV();
  const Vector4 inner = sprite->innerUV();
  // Outer coordinates are the rect over the texture size: left 50 / 200 = 0.25, top (20 + 40) /
  // 100 = 0.6.
  EXPECT_FLOAT_EQ(outer.x, 0.25f);
  EXPECT_FLOAT_EQ(outer.w, 0.6f);
  // The border is left, bottom, right, top in pixels and moves each edge inwards: (50 + 10) / 200,
  // (20 + 5) / 100, (150 - 20) / 200 and (60 - 15) / 100.
  EXPECT_FLOAT_EQ(inner.x, 0.3f);
  EXPECT_FLOAT_EQ(inner.y, 0.25f);
  EXPECT_FLOAT_EQ(inner.z, 0.65f);
  EXPECT_FLOAT_EQ(inner.w, 0.45f);
  // The pivot is given as a fraction of the rect but read back in pixels: 0.5 * 100 = 50.
  EXPECT_EQ(sprite->pivot(), (Vector2{50, 0}));
  Object::DestroyImmediate(atlas);
  EXPECT_EQ(sprite->texture(), nullptr);
}

TEST_F(TextureTest, ShadersByNameBuiltInThenFromTheHost) {
  Shader* ui = Shader::Find("UI/Default");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(Shader::Find("UI/Default"), ui) << "made once";
  EXPECT_TRUE(ui->HasProperty("_Stencil"));
  EXPECT_TRUE(Shader::Find("UI/Gray")->HasProperty("_GraySwitch"));
  EXPECT_FALSE(ui->HasProperty("_GraySwitch"));
  for (const char* name : {"UI/Particles/Hidden", "Particles/Additive", "Particles/Alpha Blended", "Unlit/Transparent",
                           "UI/Particles/Additive", "UI/Particles/Alpha Blended", "UI/Unlit/Transparent"}) {
    EXPECT_NE(Shader::Find(name), nullptr) << name;
  }
  EXPECT_TRUE(Shader::Find("UI/Unlit/Transparent")->HasProperty("_MaxY"));
  EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);

  auto* glow = Object::Create<Shader>("Custom/Glow", std::vector<ShaderProperty>{{"_Power", ShaderPropertyType::Float, {2}}});
  // The host is asked for names the built-in table lacks, and answers null for those it doesn't
  // know either.
  Shader::SetHostLookup([glow](std::string_view name) { return name == "Custom/Glow" ? glow : nullptr; });
  EXPECT_EQ(Shader::Find("Custom/Glow"), glow);
  EXPECT_EQ(Shader::Find("UI/Default"), ui) << "the built-in table comes first";
  // Without the lookup the name is unknown again, so a shader found through the host isn't
  // remembered by name.
  Shader::SetHostLookup({});
  EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);
}

TEST_F(TextureTest, MaterialValuesDefaultsAndCopies) {
  auto* material = Object::Create<Material>(Shader::Find("UI/Default"));
  EXPECT_EQ(material->name(), "UI/Default");
  EXPECT_EQ(material->color(), Color::White()) << "the shader's default";
  EXPECT_EQ(material->GetFloat("_StencilComp"), 8);
  EXPECT_EQ(material->GetFloat("_Undeclared"), 0);
  EXPECT_EQ(material->renderQueue(), Shader::kTransparentQueue);

  material->SetFloat("_Stencil", 3);
  material->SetColor("_Color", {1, 0, 0, 1});
  material->SetFloat("_Undeclared", 7);
  material->SetMainTexture(Texture2D::whiteTexture());
  material->EnableKeyword("GLOW");
  material->EnableKeyword("GLOW");
  material->SetRenderQueue(3100);
  material->SetHideFlags(HideFlags::DontSave | HideFlags::NotEditable);
  EXPECT_FALSE(material->HasProperty("_Undeclared"));
  EXPECT_EQ(material->GetFloat("_Undeclared"), 7) << "set values read back even when undeclared";
  EXPECT_EQ(material->shaderKeywords().size(), 1u);
  // The flags combine as bits, 60 = 32 + 16 + 8 + 4, and DontUnloadUnusedAsset is among them
  // without being named above.
  EXPECT_EQ(material->hideFlags(), 60);
  EXPECT_NE(material->hideFlags() & HideFlags::DontUnloadUnusedAsset, 0);

  auto* copy = Object::Create<Material>(*material);
  EXPECT_EQ(copy->GetInt("_Stencil"), 3);
  EXPECT_EQ(copy->mainTexture(), Texture2D::whiteTexture());
  EXPECT_TRUE(copy->IsKeywordEnabled("GLOW"));
  EXPECT_EQ(copy->renderQueue(), 3100);
  copy->SetFloat("_Stencil", 9);
  EXPECT_EQ(material->GetInt("_Stencil"), 3) << "the copy has values of its own";

  // A material may have no shader: it then declares no properties and falls back to the geometry
  // queue.
  auto* bare = Object::Create<Material>(nullptr);
  EXPECT_FALSE(bare->HasProperty("_Color"));
  EXPECT_EQ(bare->renderQueue(), Shader::kGeometryQueue);
}

}  // namespace
}  // namespace kova::platform
