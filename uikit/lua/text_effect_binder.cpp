/*
 * Lets scripts adjust the two text effects, each bound as a UIBehaviour.
 */
#include "uikit/lua/text_effect_binder.h"

#include "platform/lua.h"
#include "uikit/texteffects/c_outline.h"
#include "uikit/texteffects/gradient.h"

namespace kova {

namespace lua = platform::lua;

void BindTextEffects(lua_State* L) {
  lua::Class<COutline, platform::UIBehaviour>(L, "COutline").Field("pxNum", &COutline::pxNum);
  // Colours go through setters, unlike pxNum, which is a plain field write.
  lua::Class<Gradient, platform::UIBehaviour>(L, "Gradient")
      .Property("TopColor", &Gradient::TopColor, &Gradient::SetTopColor)
      .Property("BottomColor", &Gradient::BottomColor, &Gradient::SetBottomColor);
}

}  // namespace kova
