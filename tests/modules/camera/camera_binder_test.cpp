// The map camera as the scripts reach it: the "C_CameraModule" global its layer publishes, the
// errors before InitCamera, the layer modes, map sizes and shake records made in Lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modules/camera/camera_module.h"
#include "modules/modules.h"
#include "platform/app.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"
#include "platform/testing.h"
#include "runtime/luahost/lua_register.h"

namespace kova {
namespace {

// Runs Lua chunks against the module singleton, then looks at that same instance from C++, so a
// test can check both sides of one call. Locals end with their chunk; globals such as raises stay
// until the Lua state goes.
class CameraBinderTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Screen::Reset();
    // The camera module is a singleton, so a camera, layer mode or stored shake from an earlier
    // test would otherwise carry over into this one.
    CameraModule::DestroyInstance();
    platform::MainThreadQueue::MarkMainThread();
    state_ = std::make_unique<platform::LuaState>();
    platform::BindLua(state_->L());
    modules::BindLua(state_->L());
    // raises fails when the call succeeds as well as when the message differs. The true passed to
    // find turns Lua patterns off, so the expected text is matched literally.
    state_->DoString(R"(
      function raises(fn, part)
        local ok, message = pcall(fn)
        assert(not ok, "no error")
        assert(tostring(message):find(part, 1, true), tostring(message))
      end
    )");
  }
  void TearDown() override {
    // The Lua state may still hold the boxed module in its global, so it is closed before the
    // instance is destroyed.
    state_.reset();
    CameraModule::DestroyInstance();
    platform::Screen::Reset();
    EngineFixture::TearDown();
  }
  // The global as the Lua host publishes it, through the provider this layer registered.
  void Publish() {
    ASSERT_TRUE(LuaRegister::HasProvider("C_CameraModule"));
    platform::lua::Push(state_->L(), platform::Value(platform::BoxShared(CameraModule::Instance())));
    lua_setglobal(state_->L(), "C_CameraModule");
  }
  std::unique_ptr<platform::LuaState> state_;
};

TEST_F(CameraBinderTest, ScriptsSetUpTheMapCameraThroughTheGlobal) {
  Publish();
  // SetCameraData before InitCamera is accepted but makes no camera. The 75 pixels per unit come
  // from orthographic size 5, a view 10 units high, on a screen 750 pixels high. The curve has a
  // single key, so Evaluate(5) gives its value 3; scaleValue is not part of that result.
  state_->DoString(R"(
    local cam = C_CameraModule
    raises(function() return cam:UnitsPerPixel() end, "no map camera")
    raises(function() return cam:WorldToScreenPos(Vector3.New(0, 0, 0)) end, "no map camera")
    cam:SetCameraData()
    assert(cam:GetCam() == nil)
    cam:InitCamera(nil)
    assert(cam:GetCam() ~= nil)
    cam:ChangeCameraLayer(CameraModule.LayerMode.Plot_Total)
    cam:SetMapMaxWh(2048, 1024)
    local world = cam:GetWorldPosByUiPos(Vector2.New(512, 256))
    assert(math.abs(world.x - 10.24) < 1e-4 and world.y == 0, "world x")
    local ui = cam:GetUiPosByWorldPos(world)
    assert(math.abs(ui.x - 512) < 1e-3 and math.abs(ui.y - 256) < 1e-3, "ui back")
    assert(math.abs(cam:PixelsPerUnit() - 75) < 1e-4, "pixels per unit at 750 high")
    cam:SetMapCanClick(false)
    raises(function() return cam:WorldToUIPos(Vector3.New(0, 0, 0)) end, "no UI camera")
    local hit = cam:GetHitObj(cam:GetCam())
    assert(hit.collider == nil and hit.transform == nil, "nothing struck")
    assert(cam:GetHitObj2D(cam:GetCam()).collider == nil, "nothing under the pointer")

    local key = CameraKeyframeVo.New()
    key.value = 3
    local keys = CameraPosCurveVo.New()
    keys.keys = {key}
    local curve = CurveVo.New()
    curve.option = CurveOption.Position
    curve.scaleValue = 2
    curve.aniCurvePosX = keys
    assert(curve.AniCurveY == nil, "no key list, no curve")
    assert(curve.AniCurveX:Evaluate(5) == 3, "the curve from the keys")
    local shake = CameraShakeVo.New()
    shake.id = "hit"
    shake.curveList = {curve}
    shakeDone = false
    cam:OnShake(shake, function() shakeDone = true end)
  )");
  CameraModule& module = *CameraModule::Instance();
  // 1280 is the Plot_Total mask, set by the script through the global and seen here on the camera
  // itself.
  EXPECT_EQ(module.GetCam()->cullingMask(), 1280);
  EXPECT_FALSE(module.MapCanClick());
  EXPECT_TRUE(module.HasShake());
  // No focus is ever set, so frames pass without playing the shake or calling back.
  StepFrames(5);
  EXPECT_TRUE(module.HasShake());
  // shakeDone was assigned without local in the first chunk, which is why this second chunk can
  // read it.
  state_->DoString(R"(assert(shakeDone == false, "the shake's callback never runs"))");
}

}  // namespace
}  // namespace kova
