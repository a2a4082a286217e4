// The fixture of the item render tests: the toolkit's Lua fixture with the widget and render
// bindings, a full-screen canvas, and a script render class "ItemRender" that records every call
// it gets in `calls` and keeps its instances only weakly (in `alive`), so a test can see that no
// reference to them is left.
#pragma once

#include <string>

#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/lua/render_binder.h"
#include "uikit/lua/widget_binder.h"

namespace kova::testing {

class RenderLuaFixture : public ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    BindWidgets(L());
    BindRenders(L());
    canvas = MakeCanvas();
    Run(R"(
      calls = {}
      alive = setmetatable({}, {__mode = "v"})
      local function log(s) calls[#calls + 1] = s end
      ItemRender = {}
      function ItemRender.new(option)
        local self = {option = option}
        alive[#alive + 1] = self
        log("new:" .. tostring(option and option.tag))
        return self
      end
      function ItemRender.setObj(self, obj) self.obj = obj; log("setObj:" .. obj.name) end
      function ItemRender.setData(self, data) self.data = data; log("setData:" .. tostring(data.id)) end
      function ItemRender.setActive(self, v) log("setActive:" .. tostring(v)) end
      function ItemRender.scrollTween(self, i) log("scrollTween:" .. i) end
      function ItemRender.tweenIn(self, f) log("tweenIn:" .. type(f)); if f then f() end end
      function ItemRender.tweenOut(self) log("tweenOut") end
      function ItemRender.release(self) log("release") end
    )");
  }
  // Calls made so far, joined with spaces, and forgotten.
  std::string TakeCalls() {
    const auto text = Eval<std::string>("table.concat(calls, ' ')");
    Run("calls = {}");
    return text;
  }
  // Instances still reachable after a full collection.
  int AliveAfterCollection() {
    Run("collectgarbage('collect'); collectgarbage('collect')");
    return Eval<int>("(function() local n = 0 for _ in pairs(alive) do n = n + 1 end return n end)()");
  }

  platform::Canvas* canvas = nullptr;
};

}  // namespace kova::testing
