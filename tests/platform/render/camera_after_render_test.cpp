// Per-camera after-render hooks: order, only their own camera, a throwing hook reported while the
// rest still run, and none for a destroyed camera.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/camera_after_render.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

class CameraAfterRenderTest : public testing::EngineFixture {
 protected:
  // Gives the camera its own 4 x 4 target, so that stepping a frame is enough to make it render
  // and nobody has to read the screen.
  Camera* MakeCamera(const char* name) {
    auto* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->SetTargetTexture(Object::Create<RenderTexture>(4, 4));
    return camera;
  }
};

TEST_F(CameraAfterRenderTest, HooksRunInOrderForTheirCameraAndSurviveAThrowingOne) {
  FrameRenderer::Get();
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  std::string ran;
  // The hooks capture locals by reference, so they must be removed before the test returns.
  const AfterRenderId first = CameraAfterRender::Add(*a, [&](DrawContext& context) {
    ran += context.camera == a ? "1" : "?";
    context.frame.Clear({9, 9, 9, 255}, context.viewport);
  });
  const AfterRenderId thrower = CameraAfterRender::Add(*a, [&](DrawContext&) { throw std::runtime_error("hook broke"); });
  const AfterRenderId second = CameraAfterRender::Add(*a, [&](DrawContext&) { ran += "2"; });
  const AfterRenderId other = CameraAfterRender::Add(*b, [&](DrawContext&) { ran += "b"; });
  StepFrames(1);
  // Only "12" is searched for, because where the b lands depends on which camera renders first.
  EXPECT_NE(ran.find("12"), std::string::npos) << ran;
  EXPECT_NE(ran.find('b'), std::string::npos);
  EXPECT_EQ(static_cast<RenderTexture*>(a->targetTexture())->frame().Pixel(1, 1), (Color32{9, 9, 9, 255}))
      << "drawn after the camera cleared its target";

  // Two of A's hooks go by id and B's loses its camera while still registered, which leaves
  // exactly "2" for the next frame.
  CameraAfterRender::Remove(first);
  CameraAfterRender::Remove(thrower);
  Object::DestroyImmediate(b->gameObject());
  ran.clear();
  StepFrames(1);
  EXPECT_EQ(ran, "2");
  CameraAfterRender::Remove(second);
  // This id outlived its camera, and removing it must still be accepted.
  CameraAfterRender::Remove(other);
}

}  // namespace
}  // namespace kova::platform
