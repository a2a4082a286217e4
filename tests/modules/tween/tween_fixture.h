// The tween tests' fixture: a fresh engine whose frames also tick the frame loop (as the game
// entry does), a UI root to build subtrees under, and helpers to make steps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "modules/modules.h"
#include "platform/ui.h"
#include "tests/runtime/luahost/lua_host_fixture.h"
#include "uikit/util/kova_ui_util.h"

namespace kova::testing {

class TweenFixture : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    LoopManager::Dispose();
    root_ = platform::GameObject::Create("Root");
    root_->AddComponent<platform::RectTransform>();
  }
  void TearDown() override {
    platform::Object::DestroyImmediate(root_);
    LoopManager::Dispose();
    LuaHostFixture::TearDown();
  }

  // A UI object under `parent` (the root when null).
  platform::GameObject* Ui(const std::string& name, platform::GameObject* parent = nullptr) {
    return KovaUIUtil::CreateGameObject(parent ? parent : root_, name)->gameObject();
  }
  // Frames of `dt` seconds: the tweens step, then the frame loop ticks.
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) {
      StepFrames(1, dt);
      LoopManager::Loop();
    }
  }
  static TweenNode Step(TweenFunc func, float end, float time, float delay = 0) {
    TweenNode node;
    node.TweenFunc = func;
    node.Args.Fval = end;
    node.Args.Vec3 = {end, end, end};
    node.Time = time;
    node.Delay = delay;
    node.EaseType = static_cast<int>(platform::Ease::Linear);
    node.IsInitArgs = false;
    return node;
  }

  platform::GameObject* root_ = nullptr;
};

}  // namespace kova::testing
