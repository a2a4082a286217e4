// The character-model view as a game screen's script drives it: the path, the callbacks, the
// settings and model it hands out, motions, hit areas, the pointer conversion and the class's
// constant and release, in a real Lua state with every layer bound.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/foundation.h"
#include "modules/modules.h"
#include "platform/lua.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "tests/modules/model2d/model_view_fixture.h"
#include "uikit/uikit.h"

namespace kova::testing {
namespace {

// Runs Lua chunks against a view made in C++ and checks the results from both sides. SetUp
// prepares the asset fixture first and then binds the layers into a fresh Lua state; the view
// becomes the Lua global "view", so later chunks share it together with the counters they set. C++
// steps the frames between chunks, because loads and motions cannot advance inside one.
class Model2DScriptTest : public ModelViewFixture {
 protected:
  void SetUp() override {
    ModelViewFixture::SetUp();
    state_ = std::make_unique<platform::LuaState>();
    lua_State* L = state_->L();
    platform::BindLua(L);
    foundation::BindLua(L);
    uikit::BindLua(L);
    runtime::BindLua(L);
    modules::BindLua(L);
    state_->DoString("function __with(o) view = o end");
  }
  void TearDown() override {
    // The Lua state goes first, while the objects its globals and callbacks refer to still exist.
    state_.reset();
    ModelViewFixture::TearDown();
  }
  bool Script(const char* global) {
    // The expression is stored in a global and read back as a truth value, so nil counts as false.
    // The pop matters because this is polled frame after frame and the Lua stack would otherwise
    // grow.
    state_->DoString(std::string("__flag = ") + global);
    bool value = false;
    lua_getglobal(state_->L(), "__flag");
    value = lua_toboolean(state_->L(), -1) != 0;
    lua_pop(state_->L(), 1);
    return value;
  }
  std::unique_ptr<platform::LuaState> state_;
};

TEST_F(Model2DScriptTest, AScreenScriptLoadsTheModelAndDrivesIt) {
  Model2DGraphic* view = MakeView();
  state_->FindFunction("__with")->Call(view);
  // The callbacks are registered before the path is set, so the model's arrival cannot be missed.
  state_->DoString(R"lua(
    assert(Model2DGraphic.PRIORITY_FORCE == 3)
    assert(view.Model2DModel == nil and view.ModelSetting == nil)
    assert(view.RenderWidth == 48 and view.AngleDragX == 30 and view.LongIdleTime == 5)
    loaded, params, idle = 0, 0, 0
    view:AddMocLoad(function() loaded = loaded + 1 end)
    view:AddUpdateParam(function()
      params = params + 1
      view.Model2DModel:SetParamFloat("PARAM_EYE_L_OPEN", 0)  -- a wink the script adds each frame
    end)
    view:AddMotionFinish(function() idle = idle + 1 end)
    view.Path = "hero01"
  )lua");
  ASSERT_TRUE(StepUntilDone([&] { return Script("loaded == 1 and params > 0"); }));
  // The script's eye value of 0 survives because its callback runs after the view's own blink. The
  // stop is lifted again at the end, or the motion just requested could never start.
  state_->DoString(R"lua(
    assert(view.ModelSetting:GetModelName() == "hero01")
    assert(view.ModelSetting:GetMotionNum("idle") == 2)
    local model = view.Model2DModel
    assert(model.canvasWidth == 800 and model.canvasHeight == 1200)
    assert(model:GetParamFloat("PARAM_EYE_L_OPEN") == 0, "the script's own parameter stays set")
    assert(model:GetDrawDataIndex("D_HEAD") == 1)
    assert(view:GetHitAreaName(0, -0.5) == "body")
    assert(view:GetHitAreaID(5, 5) == "")
    assert(idle > 0)
    local p = view:ConvertWorldToModel2D(Vector2.New(10, 20))
    assert(type(p.x) == "number")
    view.OrthographicSize = 2
    assert(view.OrthographicSize == 2)
    view:PlayGroupRandMotion("idle", 2)
    view:SetStop(true)
    view:SetStop(false)
    Model2DGraphic.Release()
  )lua");
  ASSERT_TRUE(StepUntilDone([&] { return !view->motionManager().IsFinished(); }));
  // With the path emptied, UnloadTexture and Clear find no model and must still be harmless.
  state_->DoString(R"lua(
    view.Path = ""
    assert(view.Model2DModel == nil and view.ModelSetting == nil)
    view:UnloadTexture()
    view:Clear()
  )lua");
  EXPECT_EQ(References(kTexture0), 0);
}

}  // namespace
}  // namespace kova::testing
