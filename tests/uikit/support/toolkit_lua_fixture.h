// The toolkit fixture with a real Lua state: the platform's types and the toolkit's binders
// bound, and helpers to run code and read results back.
#pragma once

#include <memory>
#include <string>

#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/lua/ui_root_binder.h"
#include "uikit/lua/ui_util_binder.h"

namespace kova::testing {

class ToolkitLuaFixture : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    platform::MainThreadQueue::MarkMainThread();
    state_ = std::make_unique<platform::LuaState>();
    platform::BindLua(state_->L());
    BindUIRoot(state_->L());
    BindUIUtil(state_->L());
  }
  void TearDown() override {
    state_.reset();
    ToolkitFixture::TearDown();
  }

  lua_State* L() const { return state_->L(); }
  platform::LuaState& state() const { return *state_; }
  void Run(const std::string& code) { state_->DoString(code); }
  // The value of a Lua expression.
  template <class T>
  T Eval(const std::string& expression) {
    state_->DoString("__eval = function() return " + expression + " end");
    return state_->FindFunction("__eval")->Invoke<T>();
  }
  // The message of the Lua error the code raises ("" when none).
  std::string ErrorOf(const std::string& code) {
    try {
      state_->DoString(code);
    } catch (const platform::LuaException& e) {
      return e.Message();
    }
    return {};
  }

 private:
  std::unique_ptr<platform::LuaState> state_;
};

}  // namespace kova::testing
