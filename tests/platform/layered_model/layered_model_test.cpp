// The layered model: what its document refuses, parameters, key forms and bones, hit-test
// points, and drawing into a camera's render texture through the after-render hook.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/camera_after_render.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/testing.h"
#include "tests/platform/layered_model/model_fixture.h"

namespace kova::platform {
namespace {

using testing::Bytes;

// The small model with one piece of text replaced.
std::string SmallWith(const std::string& from, const std::string& to) {
  std::string text = testing::kSmallModel;
  const auto at = text.find(from);
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. When the text is not
  // found, replace throws std::out_of_range for npos, so a case that no longer matches the fixture
  // cannot go on with an unchanged model.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(LayeredModelDocument, ContentsThatCannotBeDrawnAreLoadErrors) {
  struct Case {
    std::string text;
    std::string error;  // "" : no model at all
  };
  // Each edit breaks one rule of an otherwise good document. Four vertices allow the triangle
  // indices 0 to 3, so 4 is refused, and they need 8 numbers, so two are too few. A bone that
  // names itself as parent fails because a parent must come earlier in the list. Two keys at -30
  // fail because key values must strictly rise.
  const std::vector<Case> cases = {
      {"not json", ""},
      {"[1, 2]", ""},
      {"{}", "no \"canvas\""},
      {SmallWith("\"width\": 100", "\"width\": 0"), "canvas: size out of range"},
      {SmallWith("\"parameter\": \"PARAM_ANGLE_X\"", "\"parameter\": \"PARAM_NOSE\""), "undeclared parameter \"PARAM_NOSE\""},
      {SmallWith("[0, 1, 2, 0, 2, 3]}", "[0, 1, 2, 0, 2, 4]}"), "part D_BODY.triangles: index out of range"},
      {SmallWith("\"texture\": 1", "\"texture\": 32"), "part D_HEAD.texture: index out of range"},
      {SmallWith("[20, 80, 60, 80, 60, 40, 20, 40]", "[20, 80]"), "8 numbers expected"},
      {SmallWith("\"parent\": \"root\"", "\"parent\": \"neck\""), "parent \"neck\" is not an earlier bone"},
      {SmallWith("{\"value\": 0, \"vertices\"", "{\"value\": -30, \"vertices\""), "key values must rise"},
      {SmallWith("\"id\": \"PARAM_ANGLE_Z\"", "\"id\": \"PARAM_ANGLE_X\""), "declared twice"},
  };
  for (const Case& c : cases) {
    // There are two kinds of refusal: text that is no JSON object gives no model, while an object
    // with bad contents gives a model that carries the reason in loadError().
    const auto model = LayeredModel::LoadModel(Bytes(c.text));
    if (c.error.empty()) {
      EXPECT_EQ(model, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(model, nullptr) << c.text;
    EXPECT_NE(model->loadError().find(c.error), std::string::npos) << model->loadError();
    EXPECT_EQ(model->GetDrawDataIndex("D_BODY"), -1) << "a model with a load error has no parts";
  }
}

TEST(LayeredModelDocument, SizeLimitsBoundWhatOneDocumentAllocates) {
  std::string parts = R"({"canvas": {"width": 10, "height": 10}, "parameters": [], "parts": [)";
  // The loop includes kMaxParts itself, so it writes one part more than allowed. Each part is a
  // single valid triangle, which leaves the count as the only thing wrong.
  for (std::size_t i = 0; i <= ModelDocumentLimits::kMaxParts; ++i) {
    parts += (i ? "," : "") + std::string(R"({"id": "P)") + std::to_string(i) +
             R"(", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]})";
  }
  const auto many = LayeredModel::LoadModel(Bytes(parts + "]}"));
  ASSERT_NE(many, nullptr);
  EXPECT_NE(many->loadError().find("parts: more than 512 entries"), std::string::npos) << many->loadError();

  // Blanks between two braces are an empty JSON object, which under the size limit would give a
  // model with a "canvas" error, as "{}" does above. Getting no model at all shows that the size
  // was what refused it.
  std::string big(ModelDocumentLimits::kMaxBytes + 1, ' ');
  big.front() = '{';
  big.back() = '}';
  EXPECT_EQ(LayeredModel::LoadModel(Bytes(big)), nullptr);
}

TEST(LayeredModel, ParametersAddSetClampAndReturnToTheSavedSet) {
  auto model = testing::SmallModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->loadError(), "");
  EXPECT_EQ(model->canvasWidth(), 100);
  EXPECT_EQ(model->canvasHeight(), 200);
  EXPECT_EQ(model->GetParamFloat("PARAM_EYE_L_OPEN"), 1) << "the default";
  // Keeps the defaults, so that LoadParam at the end can bring PARAM_ANGLE_X back to 0.
  model->SaveParam();
  // The weight scales the amount added: 0 + 10 * 0.5 = 5.
  model->AddParamFloat("PARAM_ANGLE_X", 10, 0.5f);
  EXPECT_FLOAT_EQ(model->GetParamFloat("PARAM_ANGLE_X"), 5);
  // For a set, the weight blends the old value with the new one: 5 * 0.5 + 25 * 0.5 = 15.
  model->SetParamFloat("PARAM_ANGLE_X", 25, 0.5f);
  EXPECT_FLOAT_EQ(model->GetParamFloat("PARAM_ANGLE_X"), 15);
  model->AddParamFloat("PARAM_ANGLE_X", 100);
  EXPECT_FLOAT_EQ(model->GetParamFloat("PARAM_ANGLE_X"), 30) << "held at the maximum";
  model->AddParamFloat("PARAM_NOSE", 3);
  model->SetParamFloat("PARAM_NOSE", 3);
  EXPECT_EQ(model->GetParamFloat("PARAM_NOSE"), 0) << "an id the model lacks does nothing";
  model->LoadParam();
  EXPECT_EQ(model->GetParamFloat("PARAM_ANGLE_X"), 0);
}

TEST(LayeredModel, KeyFormsBlendAndBonesTurnTheTransformedPoints) {
  auto model = testing::SmallModel();
  const int head = model->GetDrawDataIndex("D_HEAD");
  // The index is the part's place in the document's list, so the body is 0 and the head 1.
  ASSERT_EQ(head, 1);
  EXPECT_EQ(model->GetDrawDataIndex("D_TAIL"), -1);
  // An index past the last part gives an empty list, not an error.
  EXPECT_TRUE(model->GetTransformedPoints(7).empty());
  EXPECT_FLOAT_EQ(model->GetTransformedPoints(head)[0], 30) << "rest positions after loading";

  model->SetParamFloat("PARAM_ANGLE_X", 15);
  model->Update();
  // Vertex 0 lies at x 30 in the key at 0 and at x 40 in the key at 30, so 15 gives 30 + 10 * 0.5
  // = 35.
  EXPECT_FLOAT_EQ(model->GetTransformedPoints(head)[0], 35) << "half way to the +30 key";
  model->SetParamFloat("PARAM_ANGLE_X", 30);
  model->Update();
  EXPECT_FLOAT_EQ(model->GetTransformedPoints(head)[0], 40);

  // Puts the head's form back to rest, so that the neck alone moves the points.
  model->SetParamFloat("PARAM_ANGLE_X", 0);
  model->SetParamFloat("PARAM_ANGLE_Z", 30);  // the neck turns 90 degrees about (50, 80)
  model->Update();
  // Points are x, y pairs, so 6 and 7 are the fourth vertex, the top-left corner.
  const auto points = model->GetTransformedPoints(head);
  // The top-left corner (30, 40), 40 above and 20 left of the pivot, turns counter-clockwise
  // as seen: it ends 40 left and 20 below the pivot.
  EXPECT_NEAR(points[6], 10, 1e-4);
  // The rotation goes through sine and cosine, hence the tolerance. Canvas y points down, so 20
  // below the pivot at 80 is 100.
  EXPECT_NEAR(points[7], 100, 1e-4);
  EXPECT_FLOAT_EQ(model->GetTransformedPoints(0)[0], 0) << "the body has no bone";
}

// Adds nothing of its own, but drawing needs the engine's objects and frames, which the plain
// tests above do without.
class LayeredModelDraw : public testing::EngineFixture {};

TEST_F(LayeredModelDraw, PartsDrawInOrderIntoTheCameraTargetAfterItRendered) {
  auto model = testing::SmallModel();
  // Textures of one solid colour make each drawn pixel exact, wherever the uvs fall. Red, green
  // and the blue background cannot be mistaken for each other.
  auto* red = Object::Create<Texture2D>(2, 2, std::vector<Color32>(4, {255, 0, 0, 255}));
  auto* green = Object::Create<Texture2D>(2, 2, std::vector<Color32>(4, {0, 255, 0, 255}));
  model->SetTexture(0, red);
  // The canvas scaled by 0.01 with y up and its centre at the origin: 1 x 2 world units.
  ModelMatrix matrix(100, 200);
  matrix.SetHeight(2);
  matrix.SetCenterPosition(0, 0);
  model->SetMatrix(matrix.GetArray());

  auto* target = Object::Create<RenderTexture>(40, 40);
  auto* camera = GameObject::Create("Model Camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  // The orthographic size is half the height seen, so the view runs from y -1 to 1, just as high
  // as the scaled canvas. The 40 pixels then hold 20 per unit, and the canvas, 1 unit wide, covers
  // columns 10 to 29.
  camera->SetOrthographicSize(1);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 1, 1});
  camera->SetTargetTexture(target);
  camera->transform()->SetPosition({0, 0, -10});
  FrameRenderer::Get();
  // The hook runs after the camera has cleared its target to blue, so the model is painted over
  // the background. It holds the model by reference and must be removed before the model goes
  // away.
  const AfterRenderId hook = CameraAfterRender::Add(*camera, [&](DrawContext& context) {
    model->Draw(context.frame, context.viewport, context.projector);
  });

  StepFrames(1);
  // World y from -1 (bottom) to 1 maps onto the 40 pixels: the body (canvas y 80..200) is the
  // lower 60 %, the head on slot 1 has no texture yet and is not drawn.
  EXPECT_EQ(target->frame().Pixel(20, 5), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(target->frame().Pixel(20, 30), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(target->frame().Pixel(2, 5), (Color32{0, 0, 255, 255})) << "outside the canvas";

  model->SetTexture(1, green);
  StepFrames(1);
  EXPECT_EQ(target->frame().Pixel(20, 30), (Color32{0, 255, 0, 255})) << "the head over canvas y 40..80";

  model->SetParamFloat("PARAM_ANGLE_X", 30);  // the head moves 10 canvas pixels right
  model->Update();
  StepFrames(1);
  EXPECT_EQ(target->frame().Pixel(13, 30), (Color32{0, 0, 255, 255}));
  // The 10 canvas pixels are 0.1 units, or 2 target pixels: the head moves from columns 16 to 23
  // onto 18 to 25, so column 25 turns green only through the shift.
  EXPECT_EQ(target->frame().Pixel(25, 30), (Color32{0, 255, 0, 255}));

  CameraAfterRender::Remove(hook);
  StepFrames(1);
  EXPECT_EQ(target->frame().Pixel(20, 5), (Color32{0, 0, 255, 255})) << "no hook, no model";

  // The hook is put back first, so that an empty picture can only be due to Release and not to a
  // missing hook.
  const AfterRenderId again =
      CameraAfterRender::Add(*camera, [&](DrawContext& context) { model->Draw(context.frame, context.viewport, context.projector); });
  model->Release();
  EXPECT_TRUE(model->released());
  StepFrames(1);
  EXPECT_EQ(target->frame().Pixel(20, 5), (Color32{0, 0, 255, 255})) << "a released model draws nothing";
  EXPECT_EQ(model->GetDrawDataIndex("D_BODY"), -1);
  CameraAfterRender::Remove(again);
}

TEST(LayeredModelMatrix, TheLongerSideSpansTwoUnitsCentredOnTheOrigin) {
  ModelMatrix tall(800, 1200);
  // The size comes before the centre because the shift depends on the scale: 2 / 1200 per canvas
  // pixel here, which moves the middle at x 400 by -400 * 2 / 1200.
  tall.SetHeight(2);
  tall.SetCenterPosition(0, 0);
  EXPECT_FLOAT_EQ(tall.TransformY(0), 1) << "the canvas top (y down) is model y 1";
  EXPECT_FLOAT_EQ(tall.TransformY(1200), -1);
  EXPECT_FLOAT_EQ(tall.TransformX(400), 0);
  EXPECT_FLOAT_EQ(tall.InvertTransformX(tall.TransformX(123)), 123);
  // Undoes 1 - 300 * 2 / 1200 = 0.5.
  EXPECT_FLOAT_EQ(tall.InvertTransformY(0.5f), 300);
  const auto m = tall.GetArray();
  EXPECT_FLOAT_EQ(m[0], 2.0f / 1200);
  // Negative because the canvas counts y downwards and the model upwards.
  EXPECT_FLOAT_EQ(m[5], -2.0f / 1200);
  EXPECT_FLOAT_EQ(m[12], -400 * 2.0f / 1200) << "the shift sits in column 3";

  ModelMatrix wide(1200, 800);
  wide.SetWidth(2);
  wide.SetCenterPosition(0, 0);
  EXPECT_FLOAT_EQ(wide.TransformX(1200), 1);
  EXPECT_FLOAT_EQ(wide.TransformY(400), 0);
}

}  // namespace
}  // namespace kova::platform
