/*
 * Lets Lua scripts set up and read the sprite-glyph label.
 */
#include "uikit/lua/image_label_binder.h"

#include "platform/lua.h"
#include "uikit/widgets/c_image_label.h"

namespace kova {

namespace lua = platform::lua;

void BindImageLabels(lua_State* L) {
  // Font, Text, Space and Align are assigned through setters, so script changes pass through the
  // label's own code. SelfTransform and totalLength have a getter alone and are read-only.
  lua::Class<CImageLabel, platform::Behaviour>(L, "CImageLabel")
      .Property("Font", &CImageLabel::Font, &CImageLabel::SetFont)
      .Property("Text", &CImageLabel::Text, &CImageLabel::SetText)
      .Property("Space", &CImageLabel::Space, &CImageLabel::SetSpace)
      .Property("Align", &CImageLabel::Align, &CImageLabel::SetAlign)
      .Property("SelfTransform", &CImageLabel::SelfTransform)
      .Property("totalLength", &CImageLabel::totalLength)
      .Method("RefreshLabel", &CImageLabel::RefreshLabel);
  // Lives under the class table, as in CImageLabel.AlignType.Center.
  lua::Enum<CImageLabel::AlignType>(L, "CImageLabel.AlignType",
                                    {{"Left", CImageLabel::AlignType::Left},
                                     {"Center", CImageLabel::AlignType::Center},
                                     {"Right", CImageLabel::AlignType::Right}});
}

}  // namespace kova
