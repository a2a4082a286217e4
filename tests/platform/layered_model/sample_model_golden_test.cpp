// The sample character model (sample/bundles/Model2D/Servant/hero01) drawn by the runtime into
// a camera's render texture, at rest and with its head turned and an eye shut, held against
// golden pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/bundles/image_decoder.h"
#include "platform/render/camera.h"
#include "platform/render/camera_after_render.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/testing.h"
#include "tests/platform/layered_model/model_fixture.h"
#include "tests/platform/render/golden_image.h"

namespace kova::platform {
namespace {

// Loads the sample character from disk, draws it through a camera hook into a 96 x 96 render
// texture and compares the picture with a stored one. SetUp builds the whole chain: the model
// document, its two textures, the canvas matrix, the camera and the hook. Each test then only sets
// parameters, calls Update to turn them into points, and steps one frame, in which the hook draws.
// The path is relative, so the tests must run from the folder that holds sample.
const std::string kSample = "sample/bundles/Model2D/Servant/hero01/";

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector and no error here, so a wrong path shows
  // only where the bytes are decoded.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The picture as a texture: the decoder gives the top row first, textures keep the bottom row first.
Texture2D* LoadTexture(const std::string& path) {
  const DecodedImage image = DecodeImage(ReadFile(path), path);
  std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Turns the rows over, four bytes to a pixel: in a picture 4 high, texture row 0 is read
      // from picture row 3.
      const std::size_t from = (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
      pixels[static_cast<std::size_t>(y) * image.width + x] = {image.rgba[from], image.rgba[from + 1], image.rgba[from + 2],
                                                               image.rgba[from + 3]};
    }
  }
  return Object::Create<Texture2D>(image.width, image.height, std::move(pixels));
}

class SampleModelGolden : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    model = LayeredModel::LoadModel(ReadFile(kSample + "hero01.moc/hero01.moc.json"));
    // A failed ASSERT in SetUp skips the test body, so the tests can use the model without
    // checking it again.
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->loadError(), "");
    model->SetTexture(0, LoadTexture(kSample + "hero01.1024/texture_00/texture_00.png"));
    model->SetTexture(1, LoadTexture(kSample + "hero01.1024/texture_01/texture_01.png"));
    ModelMatrix matrix(model->canvasWidth(), model->canvasHeight());
    matrix.SetHeight(2);
    matrix.SetCenterPosition(0, 0);
    model->SetMatrix(matrix.GetArray());
    target = Object::Create<RenderTexture>(96, 96);
    auto* camera = GameObject::Create("Model Camera")->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The view is 2.2 units high and the model 2, which leaves a margin of about 4 pixels above
    // and below.
    camera->SetOrthographicSize(1.1f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.9f, 0.9f, 0.8f, 1});
    camera->SetTargetTexture(target);
    camera->transform()->SetPosition({0, 0, -10});
    FrameRenderer::Get();
    hook = CameraAfterRender::Add(*camera, [this](DrawContext& context) { model->Draw(context.frame, context.viewport, context.projector); });
  }
  void TearDown() override {
    // The hook's function holds this fixture and its model, so it goes before the engine and the
    // camera are torn down.
    CameraAfterRender::Remove(hook);
    EngineFixture::TearDown();
  }
  std::unique_ptr<LayeredModel> model;
  RenderTexture* target = nullptr;
  // Still 0 when SetUp stops early; TearDown runs even then and passes it to Remove.
  AfterRenderId hook = 0;
};

TEST_F(SampleModelGolden, AtRest) {
  model->Update();
  StepFrames(1);
  EXPECT_TRUE(testing::MatchesGolden(target->frame(), "layered_model_hero01_rest"));
}

TEST_F(SampleModelGolden, HeadTurnedAndAnEyeShut) {
  // Sets a head turn, a tilt, one shut eye and moved hair together, so one picture covers how they
  // combine.
  model->SetParamFloat("PARAM_ANGLE_X", 30);
  model->SetParamFloat("PARAM_ANGLE_Z", -20);
  model->SetParamFloat("PARAM_EYE_R_OPEN", 0);
  model->SetParamFloat("PARAM_HAIR_FRONT", 20);
  model->Update();
  StepFrames(1);
  EXPECT_TRUE(testing::MatchesGolden(target->frame(), "layered_model_hero01_turned"));
}

}  // namespace
}  // namespace kova::platform
