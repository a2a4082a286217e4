// Renderers besides canvases: unlit, depth-tested meshes sorted with the camera's canvases,
// per-renderer materials and meshes, kept by clones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bundles.h"
#include "platform/bundles/mesh_data.h"
#include "tests/platform/render/render_fixture.h"

namespace kova::platform {
namespace {

// Sets up a camera at z = -5 that looks along +z at the origin and clears to opaque black, so a
// black pixel in the tests means nothing was drawn there. Pixel (80, 60) is the middle of the
// screen.
class MeshRendererTest : public testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    camera->transform()->SetPosition({0, 0, -5});
  }
  // Pure white selects the textured shader, so a test can put a texture on the cube afterwards;
  // other colours use the plain colour shader. Each cube gets a material of its own, while the
  // mesh is the shared built-in one.
  MeshRenderer* Cube(const std::string& name, const Vector3& at, const Color& color) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(at);
    object->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto* material = Object::Create<Material>(Shader::Find(color == Color::White() ? "Unlit/Texture" : "Unlit/Color"));
    material->SetColor("_Color", color);
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  Camera* camera = nullptr;
};

TEST_F(MeshRendererTest, NearerTrianglesWinWhateverTheDrawingOrder) {
  // The cubes are shifted 0.3 to either side but both still cover the middle pixel, so its colour
  // tells which one won.
  Cube("Far", {0.3f, 0, 1}, {1, 0, 0, 1});
  MeshRenderer* near = Cube("Near", {-0.3f, 0, 0}, {0, 1, 0, 1});
  const FrameBuffer& frame = Frame();
  EXPECT_EQ(frame.Pixel(80, 60), (Color32{0, 255, 0, 255})) << "the near cube covers the middle";
  near->SetSortingOrder(-1);  // drawn first now
  // With the near cube drawn first, the far one comes later over the same pixel, and only the
  // depth test can keep it green.
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 255, 0, 255}));
  // At z = 3 it lies behind the red cube at z = 1, so the result has to turn round although the
  // drawing order stays.
  near->transform()->SetPosition({-0.3f, 0, 3});
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{255, 0, 0, 255}));
}

TEST_F(MeshRendererTest, CullingMaskAndBehindTheCameraDrawNothing) {
  MeshRenderer* cube = Cube("Cube", {0, 0, 0}, {1, 1, 1, 1});
  cube->gameObject()->SetLayer(3);
  // Clears bit 3 alone, which hides the cube's layer and leaves the others visible.
  camera->SetCullingMask(~(1 << 3));
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 0, 0, 255}));
  // -1 has every bit set, so the next check depends on the cube's position and not on the mask.
  camera->SetCullingMask(-1);
  // The camera stands at z = -5 looking towards +z, so z = -10 is behind it.
  cube->transform()->SetPosition({0, 0, -10});
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 0, 0, 255}));
}

TEST_F(MeshRendererTest, ACanvasDrawsFirstOnATieAndOrdersDecideOtherwise) {
  MeshRenderer* cube = Cube("Cube", {0, 0, 0}, {1, 0, 0, 1});
  Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  // Puts the canvas plane at z = -5 + 4 = -1, nearer than the cube's centre at 0. That the cube
  // still shows over it below comes from the drawing order, not from distance.
  canvas->SetPlaneDistance(4);
  auto* panel = MakeGraphic<Image>("Panel", canvas->transform(), {kWidth, kHeight});
  panel->SetColor({0, 0, 1, 1});
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{255, 0, 0, 255})) << "the canvas first, the cube over it";
  canvas->SetSortingOrder(1);
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 0, 255, 255}));
}

TEST_F(MeshRendererTest, MaterialAndMeshReadsMakeCopiesOfTheirOwn) {
  MeshRenderer* a = Cube("A", {0, 0, 0}, {1, 1, 1, 1});
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  // b holds the same material, so it shows whether a's later copy leaves other users of the
  // original alone.
  b->SetSharedMaterial(a->sharedMaterial());
  // The first read of material() copies the shared material and puts the copy in its place on this
  // renderer, so sharedMaterial() returns the copy from then on. Later reads give that same copy.
  Material* own = a->material();
  EXPECT_NE(own, b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(a->material(), own) << "made once";
  EXPECT_EQ(own->name(), b->sharedMaterial()->name() + " (Instance)");
  auto* filter = a->gameObject()->GetComponent<MeshFilter>();
  // The filter's mesh() works the same way: a private copy on first read, then the same one again.
  Mesh* mesh = filter->mesh();
  EXPECT_NE(mesh, Mesh::Cube());
  // Six faces with four corners each: the copy carries the vertices along.
  EXPECT_EQ(mesh->vertexCount(), 24);
  EXPECT_EQ(filter->mesh(), mesh);
}

TEST_F(MeshRendererTest, AClonedModelKeepsItsMeshAndMaterial) {
  MeshRenderer* original = Cube("Model", {0, 0, 0}, {0, 0, 1, 1});
  GameObject* clone = Instantiate(*original->gameObject());
  // The clone refers to the same mesh and material objects as the original and gets no copies.
  EXPECT_EQ(clone->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Cube());
  EXPECT_EQ(clone->GetComponent<MeshRenderer>()->sharedMaterial(), original->sharedMaterial());
  // The clone stands in the same place, so the original has to go before a blue pixel proves
  // anything about the clone. It also shows that the shared material outlives the original.
  Object::DestroyImmediate(original->gameObject());
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 0, 255, 255})) << "the clone draws alone";
}

TEST_F(MeshRendererTest, MeshAssetsComeFromBundlesAndBadOnesAreRefused) {
  testing::TempFolder temp;
  std::filesystem::create_directories(temp / "in" / "Models" / "Tri");
  // The asset is called Tri, the file name without .mesh.json. The stream is a temporary, closed
  // before the packer runs.
  std::ofstream(temp / "in" / "Models" / "Tri" / "Tri.mesh.json")
      << R"({ "vertices": [[-1, -1, 0], [1, -1, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0.5, 1]],
              "colors": [[255, 0, 0, 255], [255, 0, 0, 255], [255, 0, 0, 255]], "triangles": [0, 1, 2] })";
  BundlePacker::Pack(temp / "in", temp / "out");
  AssetBundle* bundle = AssetBundle::LoadFromFile((temp / "out" / BundlePacker::BundleFileName("Models/Tri")).string());
  ASSERT_NE(bundle, nullptr);
  auto* mesh = bundle->LoadAsset<Mesh>("Tri");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 3);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));

  GameObject* object = GameObject::Create("Tri");
  object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  // No material is set, so the red below can only come from the mesh's vertex colours.
  object->AddComponent<MeshRenderer>();
  EXPECT_EQ(Frame().Pixel(80, 55), (Color32{255, 0, 0, 255})) << "vertex colours without a material";

  struct Case {
    const char* name;
    const char* json;
  };
  // Each entry breaks one rule. With one vertex only index 0 is valid, so 1 is refused; two
  // indices make no whole triangle; a uv list that is present must have an entry per vertex,
  // though it may be left out; 300 is beyond a colour byte; and vertices are required.
  const Case bad[] = {
      {"index past the vertices", R"({ "vertices": [[0, 0, 0]], "triangles": [0, 0, 1] })"},
      {"a partial triangle", R"({ "vertices": [[0, 0, 0]], "triangles": [0, 0] })"},
      {"uv per vertex", R"({ "vertices": [[0, 0, 0]], "uv": [], "triangles": [] })"},
      {"colour range", R"({ "vertices": [[0, 0, 0]], "colors": [[0, 0, 0, 300]], "triangles": [] })"},
      {"no vertices", R"({ "triangles": [] })"},
  };
  for (const Case& c : bad) EXPECT_THROW(MeshData::Parse(c.json, "bad.mesh.json"), FormatException) << c.name;
}

TEST_F(MeshRendererTest, TexturedCube) {
  camera->SetBackgroundColor({0.2f, 0.2f, 0.25f, 1});
  camera->transform()->SetPosition({0, 0, -2.2f});
  MeshRenderer* cube = Cube("Cube", {0, 0, 0}, {1, 1, 1, 1});
  // Turned about two axes so that more than one face is seen at a slant, which exercises texture
  // mapping in perspective.
  cube->transform()->SetRotation(Quaternion::Euler(25, 35, 0));
  // Integer division by 2 makes checks two texels wide: texel (0, 0) gives 0 and is yellow, (2, 0)
  // gives 1 and is blue, (2, 2) gives 2 and is yellow again.
  Texture2D* checks = MakeTexture(8, 8, [](int x, int y) -> Color32 {
    return ((x / 2 + y / 2) % 2 == 0) ? Color32{240, 200, 60, 255} : Color32{60, 120, 220, 255};
  });
  // Point sampling keeps the edges of the checks hard, without blended colours between them.
  checks->SetFilterMode(FilterMode::Point);
  cube->sharedMaterial()->SetMainTexture(checks);
  EXPECT_TRUE(testing::MatchesGolden(Frame(), "textured_cube"));
}

}  // namespace
}  // namespace kova::platform
