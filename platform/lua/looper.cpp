/*
 * Runs one fixed-size collector step per frame on the state's main thread, reached through a
 * shared token that can outlive the state.
 */
#include "platform/lua/looper.h"

#include "platform/lua/context.h"
#include "platform/lua/lua_state.h"

namespace kova::platform {
namespace {
constexpr int kStepKB = 64;  // of collector work per frame
}

void LuaLooper::SetState(LuaState& state) { token_ = lua::detail::ContextOf(state.L()).token; }

void LuaLooper::Update() {
  if (token_ && token_->ctx != nullptr) lua_gc(token_->ctx->main, LUA_GCSTEP, kStepKB);
}

}  // namespace kova::platform
