/*
 * Gives scripts the sprite, symbol font, texture and label classes, each chained onto a platform
 * base in a single call to BindWidgets. Values that need work on assignment are properties with a
 * getter and a setter, plain switches are fields bound by member pointer, and the tween shortcuts
 * are lambdas that pass the widget's address to a platform tween function and return its result.
 * The member pointers and lambdas hold no state, so the function can bind another Lua state in the
 * same way.
 */
#include "uikit/lua/widget_binder.h"

#include <utility>

#include "platform/lua.h"
#include "platform/tween.h"
#include "uikit/widgets/c_font.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"
#include "uikit/widgets/c_texture.h"

namespace kova {

using platform::Color;
using platform::ColorGradient;
namespace lua = platform::lua;

// The tween shortcuts return the tween's handle (aimed at the widget) for chained settings.
void BindWidgets(lua_State* L) {

  // Path, SpriteName, Atlas and the size and colour properties go through setters, while autoSnap,
  // showWhiteSource and raycastConsiderAlpha are stored directly with no setter to react. In the
  // tween shortcuts the first number or colour is the end value and d the duration.
  // DOGradientColor takes its gradient by value and moves it on, which spares a second copy. The
  // tween receives the raw address of the sprite, so the sprite has to be alive while the tween
  // runs.
  lua::Class<CSprite, platform::Image>(L, "CSprite")
      .Property("Path", &CSprite::Path, &CSprite::SetPath)
      .Property("SpriteName", &CSprite::SpriteName, &CSprite::SetSpriteName)
      .Property("Atlas", &CSprite::Atlas, &CSprite::SetAtlas)
      .Property("Size", &CSprite::Size, &CSprite::SetSize)
      .Property("Width", &CSprite::Width, &CSprite::SetWidth)
      .Property("Height", &CSprite::Height, &CSprite::SetHeight)
      .Property("Alpha", &CSprite::Alpha, &CSprite::SetAlpha)
      .Property("Gray", &CSprite::Gray, &CSprite::SetGray)
      .Method("AddNativeSize", &CSprite::AddNativeSize)
      .Method("RemoveNativeSize", &CSprite::RemoveNativeSize)
      .Method("CheckAtlasSprite", &CSprite::CheckAtlasSprite)
      .Method("RefreshSprite", &CSprite::RefreshSprite)
      .Field("autoSnap", &CSprite::autoSnap)
      .Field("showWhiteSource", &CSprite::showWhiteSource)
      .Field("raycastConsiderAlpha", &CSprite::raycastConsiderAlpha)
      .Method("IsRaycastLocationValid", &CSprite::IsRaycastLocationValid)
      .Method("DOColor", [](CSprite& s, Color to, float d) { return platform::TweenColor(&s, to, d); })
      .Method("DOBlendableColor",
              [](CSprite& s, Color to, float d) { return platform::TweenBlendableColor(&s, to, d); })
      .Method("DOGradientColor",
              [](CSprite& s, ColorGradient g, float d) { return platform::TweenGradientColor(&s, std::move(g), d); })
      .Method("DOFillAmount", [](CSprite& s, float to, float d) { return platform::TweenFillAmount(&s, to, d); })
      .Method("DOFade", [](CSprite& s, float to, float d) { return platform::TweenAlpha(&s, to, d); });

  // The symbol calls are methods, but atlas, keyList and valueList are also open as fields, so a
  // script can replace them without passing through AddSymbol or RemoveSymbol.
  lua::Class<CFont, platform::Behaviour>(L, "CFont")
      .Method("AddSymbol", &CFont::AddSymbol)
      .Method("RemoveSymbol", &CFont::RemoveSymbol)
      .Method("RenameSymbol", &CFont::RenameSymbol)
      .Method("ChangeSymbol", &CFont::ChangeSymbol)
      .Method("MatchSymbol", &CFont::MatchSymbol)
      .Method("MarkAsChanged", &CFont::MarkAsChanged)
      .Field("atlas", &CFont::atlas)
      .Field("keyList", &CFont::keyList)
      .Field("valueList", &CFont::valueList);

  // ABNameEqual is static, so scripts call it on the class without a texture at hand. The tween
  // set is smaller than the sprite's: gradient and fill amount are bound for CSprite alone.
  // loadWhenDisable and alphaHitTestMinimumThreshold are plain fields, so setting them does not by
  // itself start a load or any other work.
  lua::Class<CTexture, platform::RawImage>(L, "CTexture")
      .Property("Path", &CTexture::Path, &CTexture::SetPath)
      .Method("SetLoadCompleteBack", &CTexture::SetLoadCompleteBack)
      .Static("ABNameEqual", &CTexture::ABNameEqual)
      .Property("Size", &CTexture::Size, &CTexture::SetSize)
      .Property("Width", &CTexture::Width, &CTexture::SetWidth)
      .Property("Height", &CTexture::Height, &CTexture::SetHeight)
      .Property("Alpha", &CTexture::Alpha, &CTexture::SetAlpha)
      .Property("Gray", &CTexture::Gray, &CTexture::SetGray)
      .Field("autoSnap", &CTexture::autoSnap)
      .Field("raycastConsiderAlpha", &CTexture::raycastConsiderAlpha)
      .Field("showWhiteSource", &CTexture::showWhiteSource)
      .Field("alphaHitTestMinimumThreshold", &CTexture::alphaHitTestMinimumThreshold)
      .Field("loadWhenDisable", &CTexture::loadWhenDisable)
      .Method("IsRaycastLocationValid", &CTexture::IsRaycastLocationValid)
      .Method("DOColor", [](CTexture& t, Color to, float d) { return platform::TweenColor(&t, to, d); })
      .Method("DOBlendableColor",
              [](CTexture& t, Color to, float d) { return platform::TweenBlendableColor(&t, to, d); })
      .Method("DOFade", [](CTexture& t, float to, float d) { return platform::TweenAlpha(&t, to, d); });

  // ShowText and IsOver have a getter and no setter, which makes them read-only to scripts. The
  // braces after PlayDialogicText supply defaults for its last three arguments: 1.0, the Linear
  // ease and nil. The ease is cast to int because it travels as a plain number in a
  // platform::Value. Keep this list in step with the method's parameters, since a change in their
  // order would give a default to the wrong one.
  lua::Class<CLabel, platform::Text>(L, "CLabel")
      .Property("Size", &CLabel::Size, &CLabel::SetSize)
      .Property("Width", &CLabel::Width, &CLabel::SetWidth)
      .Property("Height", &CLabel::Height, &CLabel::SetHeight)
      .Property("Alpha", &CLabel::Alpha, &CLabel::SetAlpha)
      .Property("Gray", &CLabel::Gray, &CLabel::SetGray)
      .Method("ValidSize", &CLabel::ValidSize)
      .Method("AddSizeChange", &CLabel::AddSizeChange)
      .Method("RemoveSizeChange", &CLabel::RemoveSizeChange)
      .Property("ShowText", &CLabel::ShowText)
      .Property("IsOver", &CLabel::IsOver)
      .Method("PlayDialogicText", &CLabel::PlayDialogicText,
              {platform::Value(1.0f), platform::Value(static_cast<int>(platform::Ease::Linear)), platform::Value()})
      .Method("StopDialogicText", &CLabel::StopDialogicText)
      .Field("raycastConsiderAlpha", &CLabel::raycastConsiderAlpha)
      .Method("IsRaycastLocationValid", &CLabel::IsRaycastLocationValid);
}

}  // namespace kova
