// The per-frame looper: a component given the Lua state that, every frame, advances the state's
// collector by a step. Userdata are small to Lua but may hold large client objects; without
// steady steps, shares the scripts dropped would be released only when Lua itself allocates
// enough. Add it to the client's scene object; it does nothing once its state is closed.
#pragma once

#include <memory>

#include "platform/engine/component.h"

namespace kova::platform {

class LuaState;
namespace lua::detail {
struct StateToken;
}

class LuaLooper : public Behaviour {
 public:
  void SetState(LuaState& state);

 protected:
  void Update() override;

 private:
  std::shared_ptr<lua::detail::StateToken> token_;
};

}  // namespace kova::platform
