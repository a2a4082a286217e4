// The frame's drawing as a whole: order of canvases and cameras, what a camera clears and
// sees, canvas groups, the screen read-back and when the screen is rastered at all.
#include <gtest/gtest.h>

#include "platform/bundles/image_decoder.h"
#include "tests/platform/render/render_fixture.h"

namespace kova::platform {
namespace {

class FrameRendererTest : public testing::RenderFixture {
 protected:
  // A full-screen image of one colour under `parent`.
  Image* Fill(Transform* parent, const Color& color, Vector2 size = {kWidth, kHeight}, Vector2 at = {0, 0}) {
    // Positions count from the centre of the screen with y going up, so an image at {-40, 0} is
    // read back around pixel (40, 60).
    auto* image = MakeGraphic<Image>("Fill", parent, size, at);
    image->SetColor(color);
    return image;
  }
  Camera* MakeCamera(const std::string& name, float depth, const Color& background) {
    auto* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->SetDepth(depth);
    // With a solid clear, a camera paints its viewport in its background colour even when it has
    // nothing to draw, so the tests can tell cameras apart by colour alone.
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    camera->SetOrthographic(true);
    return camera;
  }
  static Color32 Red() { return {255, 0, 0, 255}; }
  static Color32 Green() { return {0, 255, 0, 255}; }
  static Color32 Blue() { return {0, 0, 255, 255}; }
};

TEST_F(FrameRendererTest, ReadBackRowsStartFromTheBottom) {
  Canvas* canvas = MakeCanvas();
  // Half the height, centred a quarter below the middle, reaches from the bottom edge exactly to
  // the midline.
  Fill(canvas->transform(), {1, 0, 0, 1}, {kWidth, kHeight / 2.0f}, {0, -kHeight / 4.0f});  // bottom half red
  Fill(canvas->transform(), {0, 0, 1, 1}, {kWidth, kHeight / 2.0f}, {0, kHeight / 4.0f});   // top half blue
  StepFrames(1);
  auto* texture = Object::Create<Texture2D>(kWidth, kHeight, TextureFormat::RGB24, false);
  // No render texture is active, so this reads the screen.
  texture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0);
  texture->Apply();
  EXPECT_EQ(texture->GetPixel(0, 0), (Color{1, 0, 0, 1})) << "row 0 is the bottom";
  EXPECT_EQ(texture->GetPixel(5, kHeight - 1), (Color{0, 0, 1, 1}));

  auto* part = Object::Create<Texture2D>(10, 10, TextureFormat::RGB24, false);
  // The 10 rows straddle the midline: rows 0 to 4 are red and rows 5 to 9 blue.
  part->ReadPixels({20, kHeight / 2.0f - 5, 10, 10}, 0, 0);
  EXPECT_EQ(part->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(part->GetPixel(0, 9), (Color{0, 0, 1, 1}));
  EXPECT_EQ(part->GetPixel(3, 4).a, 1) << "RGB24 reads opaque";

  const std::vector<std::uint8_t> png = EncodeToPNG(*part);
  const DecodedImage decoded = DecodeImage(png, "read-back");
  ASSERT_EQ(decoded.width, 10);
  // Four bytes per pixel, so indices 0 and 2 are the red and blue of the first pixel.
  EXPECT_EQ(decoded.rgba[0], 0) << "a PNG's first row is the top: blue";
  EXPECT_EQ(decoded.rgba[2], 255);
}

TEST_F(FrameRendererTest, ReadBackOutsideTheScreenKeepsTheRestAndWarns) {
  Canvas* canvas = MakeCanvas();
  Fill(canvas->transform(), {0, 1, 0, 1});
  StepFrames(1);
  auto* texture = Object::Create<Texture2D>(20, 20, TextureFormat::RGB24, false);
  // Cleared so that the count below sees only the warning from this read.
  Console::ClearRecent();
  // Starts 10 pixels short of the right and top edges, so only the lower left 10 x 10 of the 20 x
  // 20 rectangle exists. (9, 9) is the last pixel copied, and (15, 15) has no source.
  texture->ReadPixels({kWidth - 10.0f, kHeight - 10.0f, 20, 20}, 0, 0);
  EXPECT_EQ(CountLines(LogType::Warning), 1);
  EXPECT_EQ(texture->GetPixel(9, 9), (Color{0, 1, 0, 1}));
  EXPECT_EQ(texture->GetPixel(15, 15), Color::Black()) << "the part outside the screen stays as it was";
  // Only texels 15 to 19 on each axis can be written. (16, 16) receives screen pixel (1, 1).
  texture->ReadPixels({0, 0, 20, 20}, 15, 15);  // lands partly outside the texture
  EXPECT_EQ(texture->GetPixel(16, 16), (Color{0, 1, 0, 1}));
}

TEST_F(FrameRendererTest, TheScreenIsRasteredOnlyWhenSomethingReadsIt) {
  Canvas* canvas = MakeCanvas();
  Fill(canvas->transform(), {1, 0, 0, 1});
  FrameRenderer& renderer = FrameRenderer::Get();
  StepFrames(5);
  EXPECT_EQ(renderer.screenRasterCount(), 0);
  renderer.ScreenFrame();
  renderer.ScreenFrame();
  EXPECT_EQ(renderer.screenRasterCount(), 1) << "once per frame however often it is read";
  // A new frame makes the rastered picture stale, so the next read has to raster again.
  StepFrames(1);
  EXPECT_EQ(renderer.ScreenFrame().Pixel(0, 0), Red());
  EXPECT_EQ(renderer.screenRasterCount(), 2);
}

TEST_F(FrameRendererTest, CanvasesSortByLayerThenOrderAndNestedCanvasesSortApart) {
  Canvas* back = MakeCanvas("Back");
  // The order is higher than the front canvas's 1 on purpose: the front one must win by its layer,
  // before orders are compared.
  back->SetSortingOrder(5);
  Canvas* front = MakeCanvas("Front");
  front->SetSortingOrder(1);
  front->SetSortingLayerName("Top");
  Fill(back->transform(), {1, 0, 0, 1}, {40, 40}, {-40, 0});
  Fill(front->transform(), {0, 1, 0, 1}, {40, 40}, {-40, 0});
  // In the back canvas: a nested canvas drawn above the front one, and one that sorts with its
  // parent, drawn in hierarchy order.
  Image* host = Fill(back->transform(), {0, 0, 1, 1}, {40, 40}, {40, 0});
  // The canvas goes on the same object as the blue image, so that image moves with it. In layer
  // "Top", order 2 beats the front canvas's 1 and blue covers yellow.
  auto* nested = host->gameObject()->AddComponent<Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingLayerName("Top");
  nested->SetSortingOrder(2);
  Fill(front->transform(), {1, 1, 0, 1}, {40, 40}, {40, 0});
  RectTransform* plain = MakeRect("Plain", back->transform());
  // Without override sorting this canvas stays in its parent's sequence, so the cyan image, a
  // later sibling, covers the magenta one.
  plain->gameObject()->AddComponent<Canvas>();
  Fill(plain, {1, 0, 1, 1}, {20, 20}, {0, 40});
  Fill(back->transform(), {0, 1, 1, 1}, {20, 20}, {0, 40});

  const FrameBuffer& frame = Frame();
  EXPECT_EQ(frame.Pixel(40, 60), Green()) << "the Top layer above the default layer";
  EXPECT_EQ(frame.Pixel(120, 60), Blue()) << "a nested canvas with its own order sorts apart";
  EXPECT_EQ(frame.Pixel(80, 100), (Color32{0, 255, 255, 255})) << "a nested canvas without it keeps hierarchy order";

  // Both canvases are now in one layer, so order decides: 3 beats 1 and red covers green.
  back->SetSortingLayerName("Top");
  back->SetSortingOrder(3);
  EXPECT_EQ(Frame().Pixel(40, 60), Red());
}

TEST_F(FrameRendererTest, CanvasGroupsFadeWhatIsBelowThem) {
  Canvas* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("Outer", canvas->transform());
  // White at half alpha over black gives about 128. Once the graphic's own alpha is 0.5 too, 0.5 *
  // 0.5 = 0.25 gives about 64.
  outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* faded = Fill(outer, {1, 1, 1, 1}, {40, 40}, {-40, 0});
  Image* free = Fill(outer, {1, 1, 1, 1}, {40, 40}, {40, 0});
  // This group has no alpha set and ignores the outer one, so the image stays at 255.
  free->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  const FrameBuffer& frame = Frame();
  EXPECT_NEAR(frame.Pixel(40, 60).r, 128, 1);
  EXPECT_EQ(frame.Pixel(120, 60).r, 255);
  faded->SetColor({1, 1, 1, 0.5f});
  EXPECT_NEAR(Frame().Pixel(40, 60).r, 64, 1) << "the group's alpha multiplies the graphic's";
}

TEST_F(FrameRendererTest, CamerasClearAndDrawInDepthOrderInsideTheirViewports) {
  Camera* back = MakeCamera("Back", 0, {1, 0, 0, 1});
  Camera* front = MakeCamera("Front", 1, {0, 0, 1, 1});
  // The right half of the screen, so (10, 10) belongs to the back camera alone and (150, 10) lies
  // in both viewports.
  front->SetRect({0.5f, 0, 0.5f, 1});
  const FrameBuffer& frame = Frame();
  EXPECT_EQ(frame.Pixel(10, 10), Red());
  EXPECT_EQ(frame.Pixel(150, 10), Blue());
  // Depth 2 now exceeds the front camera's 1, so this camera's full-screen clear wipes out the
  // blue half.
  back->SetDepth(2);
  EXPECT_EQ(Frame().Pixel(150, 10), Red()) << "the deeper camera draws last";
  back->SetDepth(0);
  front->SetClearFlags(CameraClearFlags::Depth);
  EXPECT_EQ(Frame().Pixel(150, 10), Red()) << "a depth-only clear keeps the colour below";
}

TEST_F(FrameRendererTest, CameraCanvasesDrawWithTheirCameraAndItsCullingMask) {
  Camera* camera = MakeCamera("UI Camera", 0, {0, 0, 0, 1});
  camera->SetRect({0, 0, 0.5f, 1});  // the left half of the screen
  camera->transform()->SetPosition({0, 0, -10});
  Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5);
  // Half the screen's width fills the canvas, because a camera canvas is sized by its camera's
  // viewport. The pixels at x = 77 and x = 82 check either side of the edge at 80.
  Fill(canvas->transform(), {0, 1, 0, 1}, {kWidth / 2.0f, kHeight}, {0, 0});  // its whole viewport
  const FrameBuffer& frame = Frame();
  EXPECT_EQ(frame.Pixel(2, 2), Green());
  EXPECT_EQ(frame.Pixel(77, 117), Green());
  EXPECT_EQ(frame.Pixel(82, 60), (Color32{0, 0, 0, 255})) << "nothing outside the viewport";

  // Only the canvas's own object changes layer, yet the image below it disappears: the canvas's
  // layer is what the culling mask is tested against. The camera still clears to black.
  canvas->gameObject()->SetLayer(5);
  camera->SetCullingMask(~(1 << 5));
  EXPECT_EQ(Frame().Pixel(40, 60), (Color32{0, 0, 0, 255})) << "a layer the camera does not see";
}

}  // namespace
}  // namespace kova::platform

namespace kova::platform {
namespace {

class RenderTextureTest : public testing::RenderFixture {};

TEST_F(RenderTextureTest, CamerasWithATargetRenderEveryFrameAndRawImagesSampleIt) {
  // A camera drawing a camera canvas (green square on blue) into a render texture...
  auto* target = Object::Create<RenderTexture>(32, 32);
  auto* camera = GameObject::Create("Model Camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 1, 1});
  camera->SetTargetTexture(target);
  camera->transform()->SetPosition({0, 0, -10});
  Canvas* modelCanvas = MakeCanvas("Model");
  modelCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  modelCanvas->SetWorldCamera(camera);
  // The canvas takes its size from the 32 x 32 target, so the centred square covers pixels 8 to
  // 23. (16, 16) falls inside it and (2, 2) on the background.
  auto* square = MakeGraphic<Image>("Square", modelCanvas->transform(), {16, 16});
  square->SetColor({0, 1, 0, 1});
  StepFrames(1);
  EXPECT_EQ(FrameRenderer::Get().screenRasterCount(), 0) << "the screen itself was not needed";
  EXPECT_EQ(target->frame().Pixel(16, 16), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(target->frame().Pixel(2, 2), (Color32{0, 0, 255, 255}));

  // ...which a raw image on the screen shows, and ReadPixels reads while it is active.
  Canvas* screenCanvas = MakeCanvas("Screen");
  // At 64 x 64 the view doubles the texture and starts at screen pixel (48, 28). Pixel (80, 60)
  // therefore shows texel (16, 16), and (52, 32) shows texel (2, 2).
  auto* view = MakeGraphic<RawImage>("View", screenCanvas->transform(), {64, 64});
  view->SetTexture(target);
  const FrameBuffer& frame = Frame();
  EXPECT_EQ(frame.Pixel(80, 60), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(frame.Pixel(52, 32), (Color32{0, 0, 255, 255}));
  // While a render texture is active, ReadPixels takes its pixels from there. The setting is
  // static, so it is reset afterwards to keep later reads on the screen.
  RenderTexture::SetActive(target);
  auto* copy = Object::Create<Texture2D>(32, 32, TextureFormat::RGB24, false);
  copy->ReadPixels({0, 0, 32, 32}, 0, 0);
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(copy->GetPixel(16, 16), (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace kova::platform
