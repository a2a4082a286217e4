// The small scene and UI components: tile meshes and the iso conversions, sorting orders, blur
// weights, colour collection, guide clicks and the flip-book.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "modules/components/c_guide_click.h"
#include "modules/components/c_tile_mesh.h"
#include "modules/components/change_color.h"
#include "modules/components/change_order.h"
#include "modules/components/image_animation.h"
#include "modules/components/ui_gaussian_blur.h"
#include "platform/console.h"
#include "platform/render.h"
#include "platform/testing.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::Vector2;
using platform::Vector3;

// The UI components hang under one root with a RectTransform, made by Ui(). The renderer tests
// build their own objects outside it.
class SceneComponents : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    root_ = platform::GameObject::Create("Root");
    root_->AddComponent<platform::RectTransform>();
  }
  platform::GameObject* Ui(const std::string& name) { return KovaUIUtil::CreateGameObject(root_, name)->gameObject(); }
  platform::GameObject* root_ = nullptr;
};

// Deriving from the tile lets the test call OnPopulateMesh directly, without a canvas rebuild, and
// read back the mesh it fills.
struct TileProbe : CTileMesh {
  platform::UIMesh Mesh() {
    platform::VertexHelper vh;
    vh.AddVert({9, 9, 9}, {}, {});  // cleared first
    OnPopulateMesh(vh);
    platform::UIMesh mesh;
    vh.FillMesh(mesh);
    return mesh;
  }
};

TEST_F(SceneComponents, TileVerticesUvsAndTrianglesForFlatIsometricAndWallFaces) {
  // Isometric corners are (x + y, (y - x) / 2) of the flat ones: (-5, 5) becomes (0, 5). A wall
  // stands on the edge x 5 and is raised by its height after that conversion. So (5, 5) becomes
  // (10, 0) and then (10, 4); raising first would give (14, 2).
  struct Case {
    const char* name;
    bool iso;
    float height;
    std::array<Vector3, 4> positions;
    std::array<Vector2, 4> uvs;
  } cases[] = {
      {"flat", false, 0, {{{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}}}, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
      {"flat isometric", true, 0, {{{-10, 0, 0}, {0, 5, 0}, {10, 0, 0}, {0, -5, 0}}}, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
      {"wall", false, 4, {{{5, 9, 0}, {5, 5, 0}, {5, -5, 0}, {5, -1, 0}}}, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
      {"isometric wall", true, 4, {{{10, 4, 0}, {10, 0, 0}, {0, -5, 0}, {0, -1, 0}}}, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
  };
  auto* tile = Ui("Tile")->AddComponent<TileProbe>();
  tile->SetColor({1, 0, 0, 0.5f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tile->isIsometric = c.iso;
    tile->height = c.height;
    const platform::UIMesh mesh = tile->Mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(mesh.vertices[i].position, c.positions[i]) << i;
      EXPECT_EQ(mesh.vertices[i].uv0, c.uvs[i]) << i;
      // Half alpha is 127.5 of 255 and rounds up to 128.
      EXPECT_EQ(mesh.vertices[i].color, (platform::Color32{255, 0, 0, 128})) << i;
    }
    // The two triangles share the diagonal from vertex 0 to vertex 2, so four vertices are enough.
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  }
}

TEST_F(SceneComponents, TheTwoIsoConversionsAreNotInverses) {
  const Vector3 p{3, 7, 11};
  // x + y = 10 and (y - x) / 2 = 2; z is dropped. The other conversion gives y + x / 2 = 8.5 and y
  // - x / 2 = 5.5.
  EXPECT_EQ(CTileMesh::IosToScreen(p), (Vector3{10, 2, 0}));
  EXPECT_EQ(CTileMesh::ScreenbToIso(p), (Vector3{8.5f, 5.5f, 0}));
  EXPECT_EQ(CTileMesh::ScreenbToIso(CTileMesh::IosToScreen(p)), (Vector3{7, -3, 0}));  // (y, -x), not p
}

TEST_F(SceneComponents, SortingOrdersReachInactiveRenderers) {
  for (auto [order, want] : {std::pair{ChangeOrder::sorting::effUp, 300}, std::pair{ChangeOrder::sorting::effDown, 100}}) {
    platform::GameObject* effect = platform::GameObject::Create("Effect");
    platform::GameObject* hidden = platform::GameObject::Create("Hidden");
    hidden->transform()->SetParent(effect->transform());
    auto* shown = effect->AddComponent<platform::MeshRenderer>();
    auto* off = hidden->AddComponent<platform::MeshRenderer>();
    // The child is switched off before ChangeOrder is added, so the search for renderers has to
    // include inactive objects to find it.
    hidden->SetActive(false);
    // The order is set after the component is added and before its first frame, and that frame
    // still applies the chosen value to both renderers.
    effect->AddComponent<ChangeOrder>()->sortingOrder = order;
    StepFrames(1);
    EXPECT_EQ(shown->sortingOrder(), want);
    EXPECT_EQ(off->sortingOrder(), want);
    platform::Object::DestroyImmediate(effect);
  }
}

TEST_F(SceneComponents, BlurWeightsForRadiusOneAndTheDefaultsAreWrittenOnceAndBadSettingsWriteNothing) {
  auto blurOn = [this](int radius, float sigma) {
    platform::GameObject* object = Ui("Blur");
    auto* image = object->AddComponent<platform::Image>();
    // Every call gets a material of its own, so values written for one radius cannot be mistaken
    // for those of another, and an untouched material still reads zero.
    image->SetMaterial(platform::Object::Create<platform::Material>(platform::Shader::Find("UI/Default")));
    auto* blur = object->AddComponent<UIGaussianBlur>();
    blur->radius = radius;
    blur->sigma = sigma;
    StepFrames(1);
    blur->radius = 1;  // later changes have no effect
    StepFrames(1);
    return image->material();
  };
  platform::Material* one = blurOn(1, 3);
  // The Gaussian at distance 1 with sigma 3 is exp(-1 / (2 * 9)), about 0.946. It counts twice,
  // once for each side, so the centre weight is 1 / 2.892, about 0.346.
  const float w0 = 1 / (1 + 2 * std::exp(-1.0f / 18));
  EXPECT_NEAR(one->GetVector("_Weight0").x, w0, 1e-6);
  EXPECT_EQ(one->GetVector("_Weight0").w, 1);
  EXPECT_EQ(one->GetVector("_Weight1"), (platform::Vector4{}));  // an odd radius leaves its last tap out

  platform::Material* defaults = blurOn(6, 3);
  const std::vector<float> w = UIGaussianBlur::Weights(6, 3);
  float sum = w[0];
  // The centre is counted once and the others twice, since each stands for a sample on both sides.
  for (int i = 1; i <= 6; ++i) sum += 2 * w[i];
  EXPECT_NEAR(sum, 1, 1e-6);
  for (int k = 1; k <= 3; ++k) {
    const float a = w[2 * k - 1], b = w[2 * k];
    EXPECT_NEAR(defaults->GetVector("_Weight" + std::to_string(k)).x, a + b, 1e-6) << k;
    // Neighbouring weights a and b share one tap, placed at their weighted mean distance. For k 1
    // the distances are 1 and 2, so equal weights would put it at 1.5; the larger a pulls it a
    // little closer.
    EXPECT_NEAR(defaults->GetFloat("_Offset" + std::to_string(k)), ((2 * k - 1) * a + 2 * k * b) / (a + b), 1e-5) << k;
  }
  // Radius 6 makes three pairs, which leaves the fourth weight unwritten.
  EXPECT_EQ(defaults->GetVector("_Weight4"), (platform::Vector4{}));
  EXPECT_NEAR(blurOn(2, -3)->GetVector("_Weight0").x, UIGaussianBlur::Weights(2, 3)[0], 1e-6);  // a negative sigma is valid

  // A zero or NaN sigma and a negative radius must each leave the material as it was and put a
  // message in the console. The recent messages are cleared per case so that an earlier one cannot
  // satisfy the check.
  for (auto [radius, sigma] : {std::pair{6, 0.0f}, std::pair{6, NAN}, std::pair{-1, 3.0f}}) {
    platform::Console::ClearRecent();
    platform::Material* none = blurOn(radius, sigma);
    EXPECT_EQ(none->GetVector("_Weight0"), (platform::Vector4{})) << radius << " " << sigma;
    EXPECT_FALSE(platform::Console::Recent().empty());
  }
}

TEST_F(SceneComponents, ColoursAreCollectedFromEveryMeshRendererAndReappliedAfterANewOne) {
  platform::Shader* tinted = platform::Object::Create<platform::Shader>(
      "Test/Tinted", std::vector<platform::ShaderProperty>{{"_Color", platform::ShaderPropertyType::Color, {}}});
  platform::Shader* plain = platform::Object::Create<platform::Shader>("Test/Plain", std::vector<platform::ShaderProperty>{});
  platform::GameObject* model = platform::GameObject::Create("Model");
  // The renderer goes under the model with a material of its own, and is switched off afterwards
  // if asked, so the collection must also look into inactive children.
  auto addRenderer = [&](const char* name, platform::Shader* shader, bool active) {
    platform::GameObject* part = platform::GameObject::Create(name);
    part->transform()->SetParent(model->transform());
    auto* renderer = part->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(platform::Object::Create<platform::Material>(shader));
    part->SetActive(active);
    return renderer;
  };
  auto* body = addRenderer("Body", tinted, true);
  auto* hidden = addRenderer("Hidden", tinted, false);
  auto* glass = addRenderer("Glass", plain, true);
  platform::Material* shared = body->sharedMaterial();
  auto* changer = model->AddComponent<ChangeColor>();
  const platform::Color red{1, 0, 0, 1};
  changer->SetColor(red);  // before the first frame: collects first
  EXPECT_EQ(body->material()->GetColor("_Color"), red);
  EXPECT_EQ(hidden->material()->GetColor("_Color"), red);
  EXPECT_FALSE(glass->material()->HasProperty("_Color"));
  EXPECT_NE(shared->GetColor("_Color"), red);  // instances, not the shared material
  auto* added = addRenderer("Added", tinted, true);
  // UpdateColor collects the renderers anew and applies the stored colour, which is how a part
  // added after the first collection gets it without another SetColor.
  changer->UpdateColor();
  EXPECT_EQ(added->material()->GetColor("_Color"), red);
  EXPECT_EQ(changer->color(), red);
}

TEST_F(SceneComponents, GuideClicksReachTheirCallbacksAndAreIgnoredWithoutThem) {
  auto* guide = Ui("Guide")->AddComponent<CGuideClick>();
  // One event object serves all calls, so the click handler can compare addresses and show that it
  // receives the very event passed in.
  platform::PointerEventData event(nullptr);
  std::vector<std::string> heard;
  auto all = [&] {
    guide->OnPointerDown(event);
    guide->OnPointerUp(event);
    guide->OnPointerClick(event);
  };
  all();
  EXPECT_TRUE(heard.empty());
  guide->AddMouseDown([&](platform::PointerEventData&) { heard.push_back("down"); });
  guide->AddMouseUp([&](platform::PointerEventData&) { heard.push_back("up"); });
  guide->AddClick([&](platform::PointerEventData& e) { heard.push_back(&e == &event ? "click" : "other"); });
  all();
  // Only the release callback goes. The second round must therefore add "down" and "click" with no
  // "up" between them.
  guide->RemoveMouseUp();
  all();
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click", "down", "click"}));
}

TEST_F(SceneComponents, TheFlipBookAdvancesOncePerPeriodWrapsAndAtMostOneStepAFrame) {
  platform::testing::TempFolder builtin;
  std::filesystem::create_directories(builtin.Path() / "FirstRes/UI/CoolingView");
  // Each picture has its index as its width, so the native size check can tell which one was
  // loaded: cd_2 is 2 by 3 pixels.
  for (int i = 2; i <= 4; ++i) {
    const auto png = platform::EncodePixelsToPNG(std::vector<platform::Color32>(static_cast<std::size_t>(i) * 3), i, 3, true);
    std::ofstream(builtin.Path() / ("FirstRes/UI/CoolingView/cd_" + std::to_string(i) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  platform::Resources::SetBuiltinFolder(builtin.Path());
  platform::GameObject* object = Ui("Cooling");
  auto* image = object->AddComponent<platform::Image>();
  auto* book = object->AddComponent<ImageAnimation>();
  book->sourceName = "cd";
  book->startIndex = 2;
  book->endIndex = 4;
  // Speed is in steps per second, so a period lasts 0.1 s. Two frames of 0.06 s reach 0.12 and
  // show cd_2, leaving 0.02. The 1.0 s frame takes one step and leaves 0.92, enough for the short
  // frames after it to step as well.
  book->speed = 10;
  StepFrames(1, 0.06);
  EXPECT_EQ(image->sprite(), nullptr);  // 0.06 s: not yet a period
  StepFrames(1, 0.06);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name(), "cd_2");
  EXPECT_EQ(object->GetComponent<platform::RectTransform>()->sizeDelta(), (Vector2{2, 3}));  // native size
  StepFrames(1, 1.0);  // a long frame still advances one step
  EXPECT_EQ(image->sprite()->name(), "cd_3");
  StepFrames(1, 0.01);  // what was left of the long frame
  EXPECT_EQ(image->sprite()->name(), "cd_4");
  // The index moves on as soon as a picture is shown, so with cd_4 on screen it already names the
  // next one, 2.
  EXPECT_EQ(book->currentIndex(), 2);  // wrapped after endIndex
  StepFrames(1, 0.01);
  EXPECT_EQ(image->sprite()->name(), "cd_2");

  book->speed = 0;
  const std::string shown = image->sprite()->name();
  StepFrames(20, 1.0);
  EXPECT_EQ(image->sprite()->name(), shown);  // speed 0 never advances
}

}  // namespace
}  // namespace kova
